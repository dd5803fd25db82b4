// Commands of the utilities: a plain shell run and the product's
// profile-registry tool.
#ifndef ZYBIEXEC_H
#define ZYBIEXEC_H

#include <cstdint>

typedef int32_t SQLO_ENV_INDEX;

// Runs the command line through the shell and returns the raw wait status;
// the reference and the flags are neither read nor written.
int iExec(const char* command, unsigned long& exitCode, unsigned long flags);

// Sets a profile-registry variable with the product's "zybiset" tool, for the
// instance when one is named, else globally. The index is not read (callers
// pass null and -1); a null variable name gives 5144. After a successful run
// the process's cached copies of the profiles it changed are read again.
int iAddProfileRegVar(SQLO_ENV_INDEX* index, const char* variable, const char* value,
                      const char* instance, int node);

#endif
