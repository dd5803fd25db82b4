// The one rule for secret values: a keyword (or a response-file line) whose
// name contains "PASSWORD" or "PWD", in any letter case, has its value shown
// as "********" in traces, logs, events and message tokens.
#ifndef ZYBISECRET_H
#define ZYBISECRET_H

#include <cstddef>
#include <cstring>

// True when the name (or a whole line) holds "PASSWORD" or "PWD" in any case.
// Defined beside the exported response-file read, its first user.
bool iIsSecretKeyword(const char* keyword);
// What a secret value is shown as: "********".
extern const char* const URE_MASKED_VALUE;

// The value as it may be shown: the mask for a secret keyword, else the value
// itself (null stays null).
const char* iShownValue(const char* name, const char* value);

// A buffer of this size holds any shown name of a response-file line.
const size_t KEYWORD_NAME_SHOWN_SIZE = 1040;

// A keyword name as it may be shown. A response-file line without "=" is all
// name, so a secret value written after a secret keyword name (a forgotten
// "=") would be shown with it: for a secret name, whatever follows its leading
// run of name characters (letters, digits, "_", ".") is shown as the mask.
// Answers the name itself when nothing is hidden, else buffer (size bytes).
const char* iShownKeywordName(const char* name, char* buffer, size_t size);

// A fixed buffer for a secret read in clear (a password), wiped when it goes.
template <size_t Size>
struct SecretBuffer {
  char text[Size] = {0};
  SecretBuffer() = default;
  SecretBuffer(const SecretBuffer&) = delete;
  SecretBuffer& operator=(const SecretBuffer&) = delete;
  ~SecretBuffer() { explicit_bzero(text, sizeof(text)); }
};

#endif
