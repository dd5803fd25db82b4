// Helpers shared by the utility sources only.
#ifndef ZYBIUTILPRIV_H
#define ZYBIUTILPRIV_H

#include <string>

// The path without one leading and one trailing double quote.
std::string iUnquotedPath(const char* path);

// Copies text into a fixed buffer of size bytes; 0, or 5006 (and an empty
// buffer) when it does not fit.
int iCopyToBuffer(const std::string& text, char* buffer, size_t size);

#endif
