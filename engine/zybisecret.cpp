// Masking of secret response-file values.
#include "zybisecret.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "zybitrc.h"

namespace {

bool isNameCharacter(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '.';
}

}  // namespace

const char* iShownValue(const char* name, const char* value) {
  URETraceScope t("iShownValue");
  if (value == nullptr) return nullptr;
  return iIsSecretKeyword(name) ? URE_MASKED_VALUE : value;
}

const char* iShownKeywordName(const char* name, char* buffer, size_t size) {
  URETraceScope t("iShownKeywordName");
  if (name == nullptr || !iIsSecretKeyword(name)) return name;
  // For "PWD abc" the run stops at the blank with 3, and the result is "PWD ********". "PWD" alone
  // runs to its terminator and comes back unchanged.
  size_t run = 0;
  while (name[run] != '\0' && isNameCharacter(name[run])) ++run;
  if (name[run] == '\0') return name;
  // With no buffer to build in, the mask alone is returned, giving up the readable part of the
  // name rather than showing the rest.
  if (buffer == nullptr || size == 0) return URE_MASKED_VALUE;
  if (run == 0) {
    snprintf(buffer, size, "%s", URE_MASKED_VALUE);
  } else {
    snprintf(buffer, size, "%.*s %s", static_cast<int>(run), name, URE_MASKED_VALUE);
  }
  return buffer;
}
