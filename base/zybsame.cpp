/*
 * Folds every byte difference into one accumulator and looks at it only after the loop, so no
 * mismatch ends the work early.
 */
#include "zybsame.h"

#include <string.h>

extern "C" int zybSameSecret(const char* a, const char* b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  const size_t lengthA = strlen(a);
  const size_t lengthB = strlen(b);
  const size_t longer = lengthA > lengthB ? lengthA : lengthB;
  unsigned char difference = lengthA != lengthB;
  for (size_t i = 0; i < longer; ++i) {
    // Past its end the shorter text counts as zeros; unequal lengths have already set difference.
    const unsigned char x = i < lengthA ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < lengthB ? static_cast<unsigned char>(b[i]) : 0;
    difference |= static_cast<unsigned char>(x ^ y);
  }
  return difference == 0 ? 1 : 0;
}
