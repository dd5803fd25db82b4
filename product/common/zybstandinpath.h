// Where a stand-in command lies: the tree its own directory belongs to.
#ifndef ZYBSTANDINPATH_H
#define ZYBSTANDINPATH_H

#include <string>

// The parent of the running command's directory: the install path for the
// commands under its bin/, adm/ and instance/, the instance directory for
// an instance's own copy under its adm/. Empty when it cannot be told.
std::string standinInstallPath();

#endif
