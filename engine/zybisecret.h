// The one rule for secret values: a keyword (or a response-file line) whose
// name contains "PASSWORD" or "PWD", in any letter case, has its value shown
// as "********" in traces, logs, events and message tokens.
#ifndef ZYBISECRET_H
#define ZYBISECRET_H

// True when the name (or a whole line) holds "PASSWORD" or "PWD" in any case.
// Defined beside the exported response-file read, its first user.
bool iIsSecretKeyword(const char* keyword);
// What a secret value is shown as: "********".
extern const char* const URE_MASKED_VALUE;

// The value as it may be shown: the mask for a secret keyword, else the value
// itself (null stays null).
const char* iShownValue(const char* name, const char* value);

#endif
