// File access shared by the registries of this library.
#ifndef ZYBGENREGIO_H
#define ZYBGENREGIO_H

#include <string>

namespace genreg {

// 0 when a regular file at path can be read, else the library's code.
int checkReadable(const std::string& path);
// The whole file into contents; 0 or the library's code.
int readWholeFile(const std::string& path, std::string& contents);
// Replaces the file with contents through the atomic rewriter (mode and
// owner kept); 0 or GENREG_RC_WRITE_FAILED with the file as it was.
int rewriteWholeFile(const std::string& path, const std::string& contents);
// Stores code in *result unless *result already holds a code.
void keepFirstCode(unsigned int* result, int code);

}  // namespace genreg

#endif
