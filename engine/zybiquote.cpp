#include "zybiquote.h"

#include <cstring>

std::string iShellQuote(const char* value) {
  std::string word = "'";
  for (const char* p = value ? value : ""; *p; ++p) {
    if (*p == '\'')
      word += "'\\''";
    else
      word += *p;
  }
  word += "'";
  return word;
}

int iShellQuote(const char* value, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return 5006;
  const std::string word = iShellQuote(value);
  if (word.size() >= size) {
    buffer[0] = '\0';
    return 5006;
  }
  memcpy(buffer, word.c_str(), word.size() + 1);
  return 0;
}
