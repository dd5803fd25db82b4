// Quoting of outside values for the shell: every value from the response
// file, the caller, the environment, paths and temporary names enters a
// command line as exactly one single-quoted word.
#ifndef ZYBIQUOTE_H
#define ZYBIQUOTE_H

#include <cstddef>
#include <string>

// The value as one shell word: 'it'\''s' for it's; null gives ''.
std::string iShellQuote(const char* value);

// The same into a caller buffer; 5006 when it does not fit (the buffer then
// holds an empty text), else 0.
int iShellQuote(const char* value, char* buffer, size_t size);

#endif
