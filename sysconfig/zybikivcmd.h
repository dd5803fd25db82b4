// Commands run through the administration server: a command line processor
// statement or an operating-system command on a named host.
#ifndef ZYBIKIVCMD_H
#define ZYBIKIVCMD_H

#include <cstdint>
#include "zybisys.h"

// Both answer 0 after a delivered command and hand back the exit code and,
// when `output` is not null, the output text (released by the caller with
// _ossMemFree); otherwise the loader's code, the call's or the SQL code.
// With noTrace the command text (which may hold a password) is not traced.
int iRunRemoteZYBCommand(char* command, char* instance, char* host, char* user, char* fifth,
                         char* password, struct sqlca* ca, char** output, int* exitCode,
                         unsigned int noTrace = 0);
int iRunRemoteSysCommand(char* command, char* instance, char* host, char* user, char* fifth,
                         char* password, struct sqlca* ca, char** output, int* exitCode,
                         unsigned int noTrace = 0);

#endif
