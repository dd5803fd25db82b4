// Masking of secret response-file values.
#include "zybisecret.h"

#include "zybitrc.h"

const char* iShownValue(const char* name, const char* value) {
  URETraceScope t("iShownValue");
  if (value == nullptr) return nullptr;
  return iIsSecretKeyword(name) ? URE_MASKED_VALUE : value;
}
