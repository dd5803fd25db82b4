// Comparison of secrets (password encodings) in a time that depends on the
// texts' lengths only, never on where they first differ.
#ifndef ZYBSAME_H
#define ZYBSAME_H

#ifdef __cplusplus
extern "C" {
#endif

// 1 when both texts are equal (null counts as empty), else 0.
int zybSameSecret(const char* a, const char* b);

#ifdef __cplusplus
}
#endif

#endif
