#include "zybibounded.h"

#include <cstring>
#include <new>

#include "zybicodes.h"

char* iStrDup(const char* text) {
  return text != nullptr ? iStrDup(text, std::strlen(text)) : nullptr;
}

char* iStrDup(const char* text, size_t length) {
  if (text == nullptr) return nullptr;
  char* copy = new (std::nothrow) char[length + 1];
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

int iCopyBounded(char* target, size_t size, const char* text) {
  if (target == nullptr || size == 0) return URE_RC_BUFFER_TOO_SMALL;
  if (text == nullptr) text = "";
  size_t length = std::strlen(text);
  if (length >= size) {
    target[0] = '\0';
    return URE_RC_BUFFER_TOO_SMALL;
  }
  std::memmove(target, text, length + 1);
  return URE_OK;
}

int iAppendBounded(char* target, size_t size, const char* text) {
  if (target == nullptr || size == 0) return URE_RC_BUFFER_TOO_SMALL;
  if (text == nullptr) text = "";
  size_t used = strnlen(target, size);
  if (used == size) return URE_RC_BUFFER_TOO_SMALL;
  size_t length = std::strlen(text);
  if (length >= size - used) return URE_RC_BUFFER_TOO_SMALL;
  std::memmove(target + used, text, length + 1);
  return URE_OK;
}

int iCopyCut(char* target, size_t size, const char* text) {
  if (target == nullptr || size == 0) return URE_RC_BUFFER_TOO_SMALL;
  if (text == nullptr) text = "";
  size_t length = std::strlen(text);
  int rc = URE_OK;
  if (length >= size) {
    length = size - 1;
    rc = URE_RC_BUFFER_TOO_SMALL;
  }
  std::memmove(target, text, length);
  target[length] = '\0';
  return rc;
}
