// Reversible scrambling of response-file values (passwords written in a
// response file so that they cannot be read at a glance). Not a cipher.
#ifndef ZYBISCRAMBLE_H
#define ZYBISCRAMBLE_H

#include <cstddef>

// Appends the scrambled form of plain (three digits per byte) to the string
// already in out; out needs room for 3 * strlen(plain) more bytes. Returns out,
// or null when an argument is null.
char* iEncrypt(const char* plain, char* out);
// Writes the clear form of text into out (strlen(text) / 3 + 1 bytes).
// Returns out, or null (out untouched) for a null argument or a length that is
// not a multiple of three.
char* iDecrypt(const char* text, char* out);

// The same for callers with a fixed buffer of outSize bytes: when the result
// would not fit, null is returned and out is left untouched.
char* iEncrypt(const char* plain, char* out, size_t outSize);
char* iDecrypt(const char* text, char* out, size_t outSize);

#endif
