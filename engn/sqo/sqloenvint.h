// What the parts of the profile registry share inside the library: the
// process's registry object, the system-variable cache and the
// administration-server test. Not exported.
#ifndef SQLOENVINT_H
#define SQLOENVINT_H

#include <cstring>
#include <string>

#include "zybibounded.h"
#include "zybsqloenv.h"

struct EnvRegistry;

// The process's registry object (null while closed).
EnvRegistry*& EnvProcessRegistry();
// Opens the process's registry when it is not open, fetching the system
// variables first; 0 or the open's code.
int EnvEnsureRegistry();
// Closes and forgets the process's registry with every cached profile.
void EnvCloseProcessRegistry();

// System-variable cache.
void EnvQueryZYBSystemVariables();
void EnvClearZYBSystemVariables();
const char* EnvCurrentInstance();  // null when neither ZYBINSTANCE nor ZYBINSTDEF is set
int EnvCurrentNode();              // -1 when ZYBNODE is not set
const char* EnvCachedInstDef();    // null when not set
// Actions 10 and 11 of the profile service: ZYBPATH or ZYBINSTPROF.
void EnvSetSystemPath(int index, const char* text);

int EnvIsAdminServerInstance(const char* instance);
// True when the variable cache holds a value that came from a profile.
bool EnvCachedFromProfile(int index);
// 1 when the variable cache found the current instance to be the
// administration server's.
int EnvInAdminServer();
// A system variable from the environment, else from the global profile, cut
// to the buffer: 1 when found, 0 when not.
int EnvGetZYBSysVar(int index, char* buffer, unsigned size);

// After another process changed a profile: the cached global profile and
// the instance's (or the current instance's) profile of the node are read
// again from their files.
void EnvRefreshCachedProfiles(const char* instance, int node);

// Copies text cut to size - 1 characters (the registry's rule for values).
inline void EnvCopyCut(char* out, size_t size, const char* text) {
  if (out == nullptr || size == 0) return;
  iCopyBounded(out, size, std::string(text, strnlen(text, size - 1)).c_str());
}

// Parts of the process state the reset below reaches.
void EnvResetNameEnumeration();
void EnvResetInstanceEnumeration();
void EnvEmptyProcessBlock();

// Tests: back to the state of a fresh process (caches, registry, enumeration).
void EnvResetForTests();

#endif
