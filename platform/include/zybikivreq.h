// The requests the engine hands the administration server's run-time loaded
// library to run a command: their layouts cross the library boundary as they
// stand here, shared by the engine and the product's stand-in of that library.
#ifndef ZYBIKIVREQ_H
#define ZYBIKIVREQ_H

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

#endif
