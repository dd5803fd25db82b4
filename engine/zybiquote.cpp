#include "zybiquote.h"

#include <cstring>

#include "zybibounded.h"
#include "zybicodes.h"
#include "zybitrc.h"

std::string iShellQuote(const char* value) {
  URETraceScope t("iShellQuote");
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
  URETraceScope t("iShellQuote");
  if (buffer == nullptr || size == 0) return t.ret(URE_RC_BUFFER_TOO_SMALL);
  return t.ret(iCopyBounded(buffer, size, iShellQuote(value).c_str()));
}
