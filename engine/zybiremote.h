// What the command runner needs of the administration server: a command line
// processor statement or an operating-system command run on a named host.
// The administration server's commands implement it and make the instance.
#ifndef ZYBIREMOTE_H
#define ZYBIREMOTE_H

struct sqlca;

class IRemoteCommands {
 public:
  virtual ~IRemoteCommands() {}

  // Both answer 0 after a delivered command and hand back the exit code and,
  // when `output` is not null, the output text (released by the caller with
  // _ossMemFree); otherwise the loader's code, the call's or the SQL code.
  // With noTrace the command text (which may hold a password) is not traced.
  virtual int runZYBCommand(char* command, char* instance, char* host, char* user, char* fifth,
                            char* password, struct sqlca* ca, char** output, int* exitCode,
                            unsigned int noTrace) = 0;
  virtual int runSysCommand(char* command, char* instance, char* host, char* user, char* fifth,
                            char* password, struct sqlca* ca, char** output, int* exitCode,
                            unsigned int noTrace) = 0;

  // The administration server's commands, made on first use, never freed.
  static IRemoteCommands* getInstance();
};

#endif
