// A password's buffer in a validator step: room for the longest password a
// step reads (42 characters and the terminator), wiped when it goes, so no
// copy of the password outlives the check.
#ifndef ZYBIVALSECRET_H
#define ZYBIVALSECRET_H

#include <cstdint>
#include <cstring>

struct IValidatorSecret {
  static const uint32_t SIZE = 43;
  char text[SIZE] = {0};
  IValidatorSecret() = default;
  IValidatorSecret(const IValidatorSecret&) = delete;
  IValidatorSecret& operator=(const IValidatorSecret&) = delete;
  ~IValidatorSecret() { explicit_bzero(text, sizeof(text)); }
};

#endif
