// Helpers shared by the utility sources only.
#ifndef ZYBIUTILPRIV_H
#define ZYBIUTILPRIV_H

#include <string>

// The path without one leading and one trailing double quote.
std::string iUnquotedPath(const char* path);

#endif
