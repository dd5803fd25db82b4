// The administration server's commands as the command runner sees them.
#include "zybikivcmd.h"
#include "zybiremote.h"

namespace {

class KivRemoteCommands : public IRemoteCommands {
 public:
  int runZYBCommand(char* command, char* instance, char* host, char* user, char* fifth,
                    char* password, struct sqlca* ca, char** output, int* exitCode,
                    unsigned int noTrace) override {
    return iRunRemoteZYBCommand(command, instance, host, user, fifth, password, ca, output,
                                exitCode, noTrace);
  }
  int runSysCommand(char* command, char* instance, char* host, char* user, char* fifth,
                    char* password, struct sqlca* ca, char** output, int* exitCode,
                    unsigned int noTrace) override {
    return iRunRemoteSysCommand(command, instance, host, user, fifth, password, ca, output,
                                exitCode, noTrace);
  }
};

}  // namespace

IRemoteCommands* IRemoteCommands::getInstance() {
  static KivRemoteCommands* commands = new KivRemoteCommands();
  return commands;
}
