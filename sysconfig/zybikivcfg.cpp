// The administration server's functions over the product's engine function
// library and the server's control library.
#include "zybikivcfg.h"

#include <cstring>
#include <string>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiload.h"
#include "zybiprodq.h"
#include "zybiproc.h"
#include "zybiquote.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

const size_t START_COMMAND_SIZE = 2046;
const size_t INSTALL_PATH_SIZE = 1024;

// A function of the engine function library, always from the install
// path's /lib (the loader takes the runtime location as the directory).
int engineFunction(int number, UREFunction* function) {
  char location[1024];
  location[0] = '\0';
  URE::getInstance()->getRuntimeLocation(location);
  return ureCacheGetFunction(location, number, function, 1);
}

// A function of the control library, from the install path's "/kiv/lib".
int controlFunction(int number, UREFunction* function) {
  char directory[INSTALL_PATH_SIZE];
  int rc = iGetZYBInstallPath(directory, sizeof(directory));
  if (rc != 0) return rc;
  rc = iAppendBounded(directory, "/kiv/lib");
  if (rc != 0) return rc;
  return ureCacheGetFunction(directory, number, function, 1);
}

bool terminatedWithin(const char* field, size_t size) {
  return memchr(field, '\0', size) != nullptr;
}

void sendStartFailure(int tpoint, int rc, int message, MsgTokenHolder* tokens) {
  ureSendInfo(URE_TYPE_LOG_ERROR, "iStartKIV", tpoint, rc, message, tokens, 0, 0);
}

// The server's start command: its "bin/zybadmin" as one quoted word, then
// "start"; 5006 when it does not fit the command's buffer.
int startCommand(const char* directory, std::string* command) {
  std::string program = directory;
  if (program.empty() || program.back() != '/') program += '/';
  program += "bin/zybadmin";
  *command = iShellQuote(program.c_str()) + " start";
  return command->size() < START_COMMAND_SIZE ? 0 : URE_RC_BUFFER_TOO_SMALL;
}

}  // namespace

int iGetKIVinstallInfo(kivInstallInfo* info) {
  URETraceScope t("iGetKIVinstallInfo");
  UREFunction function = nullptr;
  int rc = engineFunction(URE_FN_isysGetKIVInstallInfo, &function);
  if (rc != 0) return t.ret(rc);
  rc = ureFunctionAs<IsysGetKIVInstallInfoFn>(function)(info);
  if (rc != 0) return t.ret(rc);
  // A field without its terminator would be read past its end.
  if (!terminatedWithin(info->first, sizeof info->first) ||
      !terminatedWithin(info->directory, sizeof info->directory) ||
      !terminatedWithin(info->user, sizeof info->user)) {
    memset(info, 0, sizeof(*info));
    ureTraceErrorText(t.name(), 10, "KIV_INFO_NOT_TERMINATED");
    return t.ret(URE_RC_BUFFER_TOO_SMALL);
  }
  return t.ret(0);
}

unsigned int iIsKIVConfigured() {
  URETraceScope t("iIsKIVConfigured");
  if (!iIsAnyProductInstalled()) {
    ureTraceText(t.name(), 10, "NO_PRODUCTS_ARE_INSTALLED");
    return static_cast<unsigned int>(t.ret(0));
  }
  kivInstallInfo info;
  memset(&info, 0, sizeof(info));
  if (iGetKIVinstallInfo(&info) != 0) return static_cast<unsigned int>(t.ret(0));
  ureTraceText(t.name(), 20, info.first);
  ureTraceText(t.name(), 21, info.directory);
  ureTraceText(t.name(), 22, info.user);
  if (!iDirectoryExists(info.directory)) {
    ureTraceText(t.name(), 30, "KIV_DIRECTORY_IS_GONE");
    return static_cast<unsigned int>(t.ret(0));
  }
  ureTraceText(t.name(), 40, "KIV_IS_CONFIGURED");
  return static_cast<unsigned int>(t.ret(1));
}

int iStartKIV() {
  URETraceScope t("iStartKIV");
  kivInstallInfo info;
  memset(&info, 0, sizeof(info));
  int rc = iGetKIVinstallInfo(&info);
  if (rc != 0) {
    sendStartFailure(20, rc, SYS_MSG_KIV_INFO_UNREADABLE, nullptr);
    return t.ret(rc);
  }
  if (info.user[0] == '\0') {
    ureTraceText(t.name(), 30, "NO_KIV_USER_RECORDED");
    return t.ret(0);
  }
  IUser user(info.user, nullptr, nullptr, nullptr, -1, -1);
  std::string command;
  rc = startCommand(info.directory, &command);
  if (rc != 0) {
    ureTraceErrorText(t.name(), 40, "START_COMMAND_TOO_LONG");
    return t.ret(rc);
  }
  InstallProcess process(command.c_str());
  process.setUser(&user);
  process.execute(1, 0);
  unsigned long exitCode = 0;
  rc = process.exitCode(exitCode);
  if (rc != 0) {
    MsgTokenHolder tokens(command.c_str());
    sendStartFailure(60, rc, URE_RC_NOT_RUN_YET, &tokens);
    return t.ret(rc);
  }
  const int code = static_cast<int>(exitCode);
  if (code == 0 || code == SYS_KIV_START_STARTED || code == SYS_KIV_START_ACTIVE) return t.ret(0);
  ureTraceErrorInt(t.name(), 70, code);
  process.traceOutput(t.name(), 90);
  process.printOutputToLog(t.name(), 1);
  return t.ret(code);
}

unsigned int iIsKIVRunning() {
  URETraceScope t("iIsKIVRunning");
  UREFunction function = nullptr;
  if (controlFunction(URE_FN_isKivRunning, &function) != 0)
    return static_cast<unsigned int>(t.ret(0));
  int running = 0;
  if (ureFunctionAs<KivIsRunningFn>(function)(&running) == 0)
    return static_cast<unsigned int>(t.ret(0));
  return static_cast<unsigned int>(t.ret(running != 0 ? 1 : 0));
}

int iStopKIV(unsigned int flag) {
  URETraceScope t("iStopKIV");
  struct sqlca ca;
  memset(&ca, 0, sizeof(ca));
  UREFunction function = nullptr;
  int rc = controlFunction(URE_FN_stopKIV, &function);
  if (rc != 0) return t.ret(rc);
  ureFunctionAs<KivStopFn>(function)(flag, &ca);
  if (ca.sqlcode == 0 || ca.sqlcode == SYS_KIV_STOP_NOT_ACTIVE) return t.ret(0);
  ureTraceErrorInt(t.name(), 10, ca.sqlcode);
  return t.ret(ca.sqlcode);
}

int iZybKivCfgSet(const char* first, const char* second, const char* third, const char* fourth,
                  int parameter, const char* value, int version) {
  URETraceScope t("iZybKivCfgSet");
  UREFunction function = nullptr;
  int rc = engineFunction(URE_FN_isysZybKivCfgSet, &function);
  if (rc != 0) return t.ret(rc);
  return t.ret(ureFunctionAs<IsysZybKivCfgSetFn>(function)(first, second, third, fourth,
                                                            parameter, value, version));
}

int iZybKivCfgGet(const char* first, const char* second, const char* third, const char* fourth,
                  int parameter, char* value, int version) {
  URETraceScope t("iZybKivCfgGet");
  UREFunction function = nullptr;
  int rc = engineFunction(URE_FN_isysZybKivCfgGet, &function);
  if (rc != 0) return t.ret(rc);
  return t.ret(ureFunctionAs<IsysZybKivCfgGetFn>(function)(first, second, third, fourth,
                                                            parameter, value, version));
}

int iZybGetContacts(char* first, char* second, int third) {
  URETraceScope t("iZybGetContacts");
  UREFunction function = nullptr;
  int rc = engineFunction(URE_FN_isysZYBGetContacts, &function);
  if (rc != 0) return t.ret(rc);
  return t.ret(ureFunctionAs<IsysZYBGetContactsFn>(function)(third, first, second));
}
