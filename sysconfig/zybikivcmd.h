// Commands run through the administration server: a command line processor
// statement or an operating-system command on a named host.
#ifndef ZYBIKIVCMD_H
#define ZYBIKIVCMD_H

#include <cstdint>
#include "zybisqlca.h"

// Version stamp of the request layouts, first argument of both run functions.
const int32_t URE_KIV_REQUEST_STAMP = 20020930;

// Request of a processor statement (run-time loaded function 50).
struct KivZYBCommandRequest {
  char* host;
  int32_t zero;
  char* user;
  char* password;
  char* fifth;
  char* instance;
  int32_t minusOne;
  const char* dot;
  char* command;          // the statement followed by ";"
  unsigned char flag0;    // 0
  unsigned char flag1;    // 1
  unsigned char flag2;    // 1
  char terminator;        // ';'
  int32_t reserved;
  int32_t exitCode;       // written by the server
  struct sqlca ca;        // written by the server: the statement's own outcome
  char* output;           // written by the server, in the product's memory
};

// Request of an operating-system command (run-time loaded function 51).
struct KivSysCommandRequest {
  char* host;
  int32_t zero;
  char* user;
  char* password;
  char* fifth;
  char* instance;
  int32_t minusOne;
  const char* dot;
  char* command;          // unchanged
  unsigned char flag;     // 1
  char terminator;        // ';'
  char reserved[6];
  int32_t exitCode;       // written by the server
  char* output;           // written by the server, in the product's memory
};

typedef int (*KivRunZYBCommandFn)(int32_t stamp, KivZYBCommandRequest* request, struct sqlca* ca);
typedef int (*KivRunSysCommandFn)(int32_t stamp, KivSysCommandRequest* request, struct sqlca* ca);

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
