// Masking of secret response-file values.
#include "zybisecret.h"

#include <cctype>
#include <cstring>

#include "zybitrc.h"

const char* const URE_SECRET_MASK = "********";

namespace {

bool containsIgnoringCase(const char* text, const char* part) {
  size_t length = strlen(part);
  for (const char* p = text; *p != '\0'; ++p) {
    size_t i = 0;
    while (i < length && p[i] != '\0' &&
           toupper(static_cast<unsigned char>(p[i])) == static_cast<unsigned char>(part[i]))
      ++i;
    if (i == length) return true;
  }
  return false;
}

}  // namespace

int iIsSecretKeyword(const char* name) {
  URETraceScope t("iIsSecretKeyword");
  if (name == nullptr) return t.ret(0);
  return t.ret(containsIgnoringCase(name, "PASSWORD") || containsIgnoringCase(name, "PWD") ? 1 : 0);
}

const char* iShownValue(const char* name, const char* value) {
  URETraceScope t("iShownValue");
  if (value == nullptr) return nullptr;
  return iIsSecretKeyword(name) ? URE_SECRET_MASK : value;
}
