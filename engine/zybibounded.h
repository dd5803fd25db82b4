// The one toolkit for text copies: heap duplicates, and copies and appends
// into fixed buffers that refuse what does not fit instead of cutting it.
#ifndef ZYBIBOUNDED_H
#define ZYBIBOUNDED_H

#include <cstddef>

// A new[] copy of text that the caller releases with delete[]; null for a
// null text or when no memory is left.
char* iStrDup(const char* text);
// The same for the first length bytes of text, terminated after them.
char* iStrDup(const char* text, size_t length);

// Copies text (null counts as empty) into target, a buffer of size bytes.
// 0, or 5006 when it does not fit whole: target is then left empty.
int iCopyBounded(char* target, size_t size, const char* text);

// Appends text to the terminated contents of target, a buffer of size bytes.
// 0, or 5006 when the result does not fit whole: target is then unchanged.
int iAppendBounded(char* target, size_t size, const char* text);

// For the few texts whose contract is to be cut to the buffer: copies what
// fits (size - 1 characters at most) and terminates; 0, or 5006 when the text
// was cut.
int iCopyCut(char* target, size_t size, const char* text);

// Copies a fixed buffer's worth; the compiler supplies the size.
template <size_t N>
inline int iCopyBounded(char (&target)[N], const char* text) {
  return iCopyBounded(target, N, text);
}
template <size_t N>
inline int iAppendBounded(char (&target)[N], const char* text) {
  return iAppendBounded(target, N, text);
}

#endif
