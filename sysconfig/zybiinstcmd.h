// The command lines of the product's instance commands: create, file-link
// create, update and client-profile import. Every value (the install path
// included) enters the line as one single-quoted word; a line that does not
// fit its buffer is refused whole, never cut.
#ifndef ZYBIINSTCMD_H
#define ZYBIINSTCMD_H

#include <cstddef>

// What the create command of an ordinary instance is given.
struct InstanceCreateArgs {
  const char* installPath;
  const char* authType;
  int traceOn;
  const char* nodeTypeText;  // "standalone" gives no -s piece
  int nodeType;              // 2 (client) gives no -u piece
  const char* fencedUser;    // null or empty: none
  const char* serviceName;   // null or empty: the port, when not 0
  unsigned long port;
  const char* instanceName;
};

// What the create command of the file-link manager's instance is given.
struct TirvCreateArgs {
  const char* installPath;
  const char* group;
  int traceOn;
  const char* backupDir;  // null: no -b piece
  const char* serviceName;
  unsigned long port;
  const char* instanceName;
};

// Each answers 0 with the line in the buffer, 5006 when it does not fit (the
// buffer then holds an empty text); the create line also answers 5076 for a
// non-client instance without a fenced user.
int iBuildInstanceCreateLine(const InstanceCreateArgs& args, char* buffer, size_t size);
int iBuildTirvCreateLine(const TirvCreateArgs& args, char* buffer, size_t size);
// fencedUser null: the "-k" form (tirv ignores it).
int iBuildInstanceUpdateLine(const char* installPath, int tirv, const char* fencedUser,
                             const char* instanceName, char* buffer, size_t size);
int iBuildProfileImportLine(const char* installPath, const char* profile, char* buffer,
                            size_t size);

#endif
