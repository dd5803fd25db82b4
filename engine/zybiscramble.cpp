// Keyed byte substitution of response-file values: each clear byte becomes
// three decimal digits. It keeps passwords from being read at a glance; it is
// no protection against anyone who has this library.
#include "zybiscramble.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zybitrc.h"

namespace {

// The same key must be used wherever values are scrambled or read back, so
// that files written by the wizard can be read by a silent install. A site
// may choose its own key through ZYB_SCRAMBLE_KEY (17 letters or digits);
// anything else there leaves the default in force.
const char kDefaultKey[] = "Q7vKm2XpR9tLw4BnZ";
const size_t kKeyLength = sizeof(kDefaultKey) - 1;

bool isUsableKey(const char* key) {
  if (key == nullptr || std::strlen(key) != kKeyLength) return false;
  for (const char* p = key; *p; ++p) {
    const bool alnum = (*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z');
    if (!alnum) return false;
  }
  return true;
}

const char* currentKey() {
  const char* configured = std::getenv("ZYB_SCRAMBLE_KEY");
  return isUsableKey(configured) ? configured : kDefaultKey;
}

int keyAt(size_t i) { return static_cast<unsigned char>(currentKey()[i % kKeyLength]); }

void scrambleByte(unsigned char clear, size_t i, char* three) {
  int k = keyAt(i);
  int x = static_cast<int8_t>(static_cast<unsigned char>(clear ^ k));
  char digits[8];
  std::snprintf(digits, sizeof(digits), "%3d", 3 * k + x);
  for (int j = 0; j < 3; ++j) three[j] = digits[j] == ' ' ? '0' : digits[j];
}

unsigned char unscrambleGroup(const char* three, size_t j) {
  int n = 100 * (three[0] - '0') + 10 * (three[1] - '0') + (three[2] - '0');
  int k = keyAt(j);
  return static_cast<unsigned char>(((n - 3 * k) ^ k) & 0xFF);
}

void encryptInto(const char* plain, size_t plainLength, char* end) {
  for (size_t i = 0; i < plainLength; ++i) {
    scrambleByte(static_cast<unsigned char>(plain[i]), i, end + 3 * i);
  }
  end[3 * plainLength] = '\0';
}

void decryptInto(const char* text, size_t groups, char* out) {
  for (size_t j = 0; j < groups; ++j) out[j] = static_cast<char>(unscrambleGroup(text + 3 * j, j));
  out[groups] = '\0';
}

}  // namespace

char* iEncrypt(const char* plain, char* out) {
  URETraceScope t("iEncrypt");
  if (plain == nullptr || out == nullptr) return nullptr;
  encryptInto(plain, std::strlen(plain), out + std::strlen(out));
  return out;
}

char* iDecrypt(const char* text, char* out) {
  URETraceScope t("iDecrypt");
  if (text == nullptr || out == nullptr) return nullptr;
  size_t length = std::strlen(text);
  if (length % 3 != 0) return nullptr;
  decryptInto(text, length / 3, out);
  return out;
}

char* iEncrypt(const char* plain, char* out, size_t outSize) {
  URETraceScope t("iEncrypt");
  if (plain == nullptr || out == nullptr) return nullptr;
  size_t used = strnlen(out, outSize);
  size_t plainLength = std::strlen(plain);
  if (used == outSize || plainLength > (outSize - used - 1) / 3) {
    t.ret(1);
    return nullptr;
  }
  encryptInto(plain, plainLength, out + used);
  return out;
}

char* iDecrypt(const char* text, char* out, size_t outSize) {
  URETraceScope t("iDecrypt");
  if (text == nullptr || out == nullptr) return nullptr;
  size_t length = std::strlen(text);
  if (length % 3 != 0 || length / 3 >= outSize) {
    t.ret(1);
    return nullptr;
  }
  decryptInto(text, length / 3, out);
  return out;
}
