// Java strings of C texts in the locale's encoding.
#include "zyblocale.h"

#include <stdint.h>
#include <string.h>
#include <wchar.h>
#include <new>
#include <vector>

namespace {

const uint32_t LAST_CODE_POINT = 0x10FFFF;
const uint32_t FIRST_SURROGATE = 0xD800;
const uint32_t LAST_SURROGATE = 0xDFFF;
const uint32_t FIRST_SUPPLEMENTARY = 0x10000;
const uint32_t LOW_SURROGATE = 0xDC00;

// Appends the UTF-16 form of one character; false for a value that is no
// character.
bool appendUtf16(uint32_t c, std::vector<jchar>& units) {
  if (c > LAST_CODE_POINT || (c >= FIRST_SURROGATE && c <= LAST_SURROGATE)) return false;
  if (c < FIRST_SUPPLEMENTARY) {
    units.push_back(static_cast<jchar>(c));
    return true;
  }
  c -= FIRST_SUPPLEMENTARY;
  units.push_back(static_cast<jchar>(FIRST_SURROGATE + (c >> 10)));
  units.push_back(static_cast<jchar>(LOW_SURROGATE + (c & 0x3FF)));
  return true;
}

// The text's characters in UTF-16; false when a byte sequence is no
// character of the locale's encoding.
bool decode(const char* text, std::vector<jchar>& units) {
  size_t left = strlen(text);
  units.reserve(left);
  mbstate_t state;
  memset(&state, 0, sizeof(state));
  while (left > 0) {
    wchar_t character = 0;
    const size_t used = mbrtowc(&character, text, left, &state);
    if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2) || used == 0) {
      return false;
    }
    if (!appendUtf16(static_cast<uint32_t>(character), units)) return false;
    text += used;
    left -= used;
  }
  return true;
}

}  // namespace

extern "C" jstring createJavaString(JNIEnv* env, const char* text) {
  if (env == nullptr || text == nullptr) return nullptr;
  try {
    std::vector<jchar> units;
    if (!decode(text, units)) return nullptr;
    if (units.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    static const jchar none = 0;
    return env->NewString(units.empty() ? &none : units.data(), static_cast<jsize>(units.size()));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
