// The administration server: whether it is configured and runs, its start
// and stop, its install information, configuration values and contact list
// (through the product's run-time loaded libraries), and the install task
// that creates it with its user account.
#ifndef ZYBIKIVCFG_H
#define ZYBIKIVCFG_H

#include "zybisys.h"
#include "zybitask.h"

class IUser;

// Identifier of the administration-server install task.
const int URE_TASK_ID_KIV = 39;

// 1 when a product is installed and the server's install information names
// a directory that exists, else 0.
unsigned int iIsKIVConfigured();
// Fills the (zeroed) record; the library's result or the loader's code. A
// record with a field that is not terminated within its size is refused
// (5006) and left zeroed.
int iGetKIVinstallInfo(kivInstallInfo* info);
// Starts the server as its recorded user: 0 (also when no user is
// recorded), the start command's exit code, or the failing step's code.
int iStartKIV();
// 1 when the server exists and runs, else 0.
unsigned int iIsKIVRunning();
// Stops the server: 0 (also when it did not run), the stop's SQL code, or a
// code of the install path or the loader.
int iStopKIV(unsigned int flag);
// The seven arguments go to the library unchanged; its result or the
// loader's code.
int iZybKivCfgSet(const char* first, const char* second, const char* third, const char* fourth,
                  int parameter, const char* value, int version);
int iZybKivCfgGet(const char* first, const char* second, const char* third, const char* fourth,
                  int parameter, char* value, int version);
// The library is called with (third, first, second).
int iZybGetContacts(char* first, char* second, int third);

// Creates the administration server and its account where none is
// configured; status 0 or 2.
class TaskKIVConfig : public InstallTask {
 public:
  TaskKIVConfig();
  TaskKIVConfig(const char* name, const char* group, const char* password, const char* home,
                int gid, int uid);
  explicit TaskKIVConfig(IUser* user);
  ~TaskKIVConfig();
  TaskKIVConfig(const TaskKIVConfig&) = delete;
  TaskKIVConfig& operator=(const TaskKIVConfig&) = delete;

  int execute() override;
  int isNeeded() override;
  int getId() override;

  // The held user, still owned by the task (null until one is set).
  IUser* getKIVUserInfo();
  // Holds a copy of the given user in place of the held one.
  void setKIVUserInfo(IUser* user);
  // Replaces the held user by one made from the response file's values;
  // 0 or the code of the last read.
  int getRspSettings();
  // Creates the account when needed and runs the creation command; 0 or a
  // failure code (its message sent).
  int createKIV();

 private:
  // Runs the drop of a recorded server whose directory is gone.
  void dropStaleServer();
  IUser* kivUser;
};

#endif
