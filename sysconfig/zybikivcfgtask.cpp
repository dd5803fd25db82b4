// The install task that creates the administration server and its user
// account where no server is configured.
#include <cstring>
#include <new>
#include <string>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybikivcfg.h"
#include "zybilog.h"
#include "zybiprodq.h"
#include "zybiproc.h"
#include "zybiquote.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybiutility.h"

namespace {

const char* const CREATE_FUNCTION = "TaskKIVConfig::createKIV()";
const char* const EXECUTE_FUNCTION = "TaskKIVConfig::execute()";
const size_t CREATE_COMMAND_SIZE = 1024;
const size_t DROP_COMMAND_SIZE = 2046;

// The server editions, in the order they are asked for.
const char* const SERVER_EDITIONS[] = {"PROD_OVU", "PROD_IYO", "PROD_SOLO", "PROD_HALVERD_GRAND"};

const char* orNull(const char* text) { return text[0] != '\0' ? text : nullptr; }

// Reads a text keyword; a failed read leaves the buffer empty and is traced.
int readText(const char* keyword, char* buffer, int size, int tpoint) {
  buffer[0] = '\0';
  int rc = ureReadRspFile(keyword, URE_RSP_TEXT, 1, nullptr, buffer, size, nullptr, nullptr);
  if (rc != 0) {
    buffer[0] = '\0';
    ureTraceErrorInt("TaskKIVConfig::getRspSettings", tpoint, rc);
  }
  return rc;
}

int readNumber(const char* keyword, int* value, int tpoint) {
  *value = -1;
  int rc = ureReadRspFile(keyword, URE_RSP_INT, 1, value, nullptr, 0, nullptr, nullptr);
  if (rc != 0) {
    *value = -1;
    ureTraceErrorInt("TaskKIVConfig::getRspSettings", tpoint, rc);
  }
  return rc;
}

// The install path followed by a product command, as one quoted word;
// false when the install path is not available.
bool productCommand(const char* relative, std::string* word) {
  char installPath[1024];
  if (iGetZYBInstallPath(installPath, sizeof(installPath)) != 0) return false;
  *word = iShellQuote((std::string(installPath) + relative).c_str());
  return true;
}

void sendCreateFailure(int tpoint, int rc, int message, const char* first, uint64_t code) {
  MsgTokenHolder tokens(first);
  tokens.addToken(code);
  ureSendInfo(URE_TYPE_LOG_ERROR, CREATE_FUNCTION, tpoint, rc, message, &tokens, 0, 0);
}

}  // namespace

TaskKIVConfig::TaskKIVConfig() : kivUser(nullptr) {
  URETraceScope t("TaskKIVConfig::TaskKIVConfig()");
}

TaskKIVConfig::TaskKIVConfig(const char* name, const char* group, const char* password,
                             const char* home, int gid, int uid)
    : kivUser(new (std::nothrow) IUser(name, password, group, home, uid, gid)) {
  URETraceScope t("TaskKIVConfig::TaskKIVConfig(user values)");
}

TaskKIVConfig::TaskKIVConfig(IUser* user)
    : kivUser(user != nullptr ? new (std::nothrow) IUser(*user) : nullptr) {
  URETraceScope t("TaskKIVConfig::TaskKIVConfig(IUser*)");
}

TaskKIVConfig::~TaskKIVConfig() {
  URETraceScope t("TaskKIVConfig::~TaskKIVConfig");
  delete kivUser;
}

IUser* TaskKIVConfig::getKIVUserInfo() { return kivUser; }

// The copy is made before the held user goes: the given one may be it.
void TaskKIVConfig::setKIVUserInfo(IUser* user) {
  URETraceScope t("TaskKIVConfig::setKIVUserInfo");
  IUser* copy = user != nullptr ? new (std::nothrow) IUser(*user) : nullptr;
  delete kivUser;
  kivUser = copy;
}

int TaskKIVConfig::getId() { return URE_TASK_ID_KIV; }

int TaskKIVConfig::isNeeded() {
  URETraceScope t("TaskKIVConfig::isNeeded()");
  for (const char* edition : SERVER_EDITIONS)
    if (iIsProductInstalled(edition)) return t.ret(1);
  return t.ret(0);
}

int TaskKIVConfig::getRspSettings() {
  URETraceScope t("TaskKIVConfig::getRspSettings");
  char name[31];
  char group[9];
  char password[43];
  char home[1024];
  int uid = -1;
  int gid = -1;
  readText("KIV_USERNAME", name, sizeof(name), 10);
  readText("KIV_GROUP_NAME", group, sizeof(group), 14);
  readText("KIV_PASSWORD", password, sizeof(password), 30);
  readText("KIV_HOME_DIRECTORY", home, sizeof(home), 60);
  readNumber("KIV_UID", &uid, 70);
  int rc = readNumber("KIV_GID", &gid, 80);
  IUser* user = new (std::nothrow)
      IUser(orNull(name), orNull(password), orNull(group), orNull(home), uid, gid);
  explicit_bzero(password, sizeof(password));
  delete kivUser;
  kivUser = user;
  return t.ret(rc);
}

int TaskKIVConfig::createKIV() {
  URETraceScope t(CREATE_FUNCTION);
  if (kivUser == nullptr) return t.ret(URE_RC_NO_MEMORY);
  char login[IUser::NAME_SIZE];
  kivUser->getName(login);
  if (!kivUser->exists()) {
    int rc = kivUser->commit();
    if (rc != 0) {
      MsgTokenHolder tokens(kivUser->getFullName(nullptr));
      tokens.addToken(static_cast<int32_t>(rc));
      ureSendInfo(URE_TYPE_LOG_ERROR, CREATE_FUNCTION, 30, rc, SYS_MSG_KIV_USER_FAILED, &tokens,
                  0, 0);
      return t.ret(SYS_MSG_KIV_USER_FAILED);
    }
  }
  std::string command;
  if (!productCommand("/instance/kivcrt", &command)) {
    ureTraceErrorText(t.name(), 10, "NO_INSTALL_PATH");
    return t.ret(URE_RC_INSTALL_PATH_UNKNOWN);
  }
  command += "  -u " + iShellQuote(login) + " -d";
  if (command.size() >= CREATE_COMMAND_SIZE) {
    ureTraceErrorText(t.name(), 15, "CREATE_COMMAND_TOO_LONG");
    return t.ret(URE_RC_BUFFER_TOO_SMALL);
  }
  InstallProcess process(command.c_str());
  int rc = process.execute(1, 0);
  if (rc != 0) {
    sendCreateFailure(30, rc, SYS_MSG_COMMAND_NOT_RUN, command.c_str(),
                      static_cast<uint64_t>(static_cast<uint32_t>(rc)));
    return t.ret(SYS_MSG_COMMAND_NOT_RUN);
  }
  process.traceOutput(t.name(), 20);
  unsigned long exitCode = 0;
  rc = process.exitCode(exitCode);
  if (rc != 0) {
    sendCreateFailure(30, rc, SYS_MSG_KIV_COMMAND_FAILED, command.c_str(),
                      static_cast<uint64_t>(static_cast<uint32_t>(rc)));
    return t.ret(SYS_MSG_COMMAND_NOT_RUN);
  }
  if (exitCode != 0) {
    sendCreateFailure(38, 0, SYS_MSG_KIV_COMMAND_FAILED, command.c_str(),
                      static_cast<uint64_t>(static_cast<uint32_t>(exitCode)));
    process.printStdoutToLog(t.name(), 1);
    return t.ret(SYS_MSG_KIV_COMMAND_FAILED);
  }
  return t.ret(0);
}

// The server's install information names a directory that is gone: its
// registration is dropped before a new server is created. A drop that fails
// is only logged; a record without a user has nothing to drop.
void TaskKIVConfig::dropStaleServer() {
  URETraceScope t("TaskKIVConfig::dropStaleServer");
  kivInstallInfo info;
  memset(&info, 0, sizeof(info));
  if (iGetKIVinstallInfo(&info) != 0) return;
  if (info.user[0] == '\0') {
    ureTraceText(EXECUTE_FUNCTION, 45, "NO_KIV_USER_TO_DROP");
    return;
  }
  std::string command;
  if (!productCommand("/kiv/bin/zybkivcfg", &command)) {
    ureTraceErrorText(EXECUTE_FUNCTION, 40, "NO_INSTALL_PATH");
    return;
  }
  command += " -d drop " + iShellQuote(info.user);
  if (command.size() >= DROP_COMMAND_SIZE) {
    ureTraceErrorText(EXECUTE_FUNCTION, 42, "DROP_COMMAND_TOO_LONG");
    return;
  }
  InstallProcess process(command.c_str());
  process.execute(1, 0);
  process.traceOutput(EXECUTE_FUNCTION, 50);
  unsigned long exitCode = 0;
  if (process.exitCode(exitCode) != 0 || exitCode != 0) {
    process.printOutputToLog(EXECUTE_FUNCTION, 1);
    ureTraceErrorInt(EXECUTE_FUNCTION, 55, static_cast<int32_t>(exitCode));
  }
}

int TaskKIVConfig::execute() {
  URETraceScope t(EXECUTE_FUNCTION);
  beginExecute();
  getRspSettings();
  int rc = 0;
  int status = URE_TASK_SUCCESS;
  char login[IUser::NAME_SIZE] = "";
  if (kivUser != nullptr) kivUser->getName(login);
  if (iIsKIVConfigured() == 1) {
    ureTraceText(t.name(), 10, "KIV_IS_CONFIGURED");
  } else if (login[0] == '\0') {
    // Without a user there is no server to create: the install goes on.
    ureTraceText(t.name(), 20, "NO_KIV_USERNAME_NOTHING_CREATED");
  } else {
    dropStaleServer();
    rc = createKIV();
    if (rc != 0) {
      MsgTokenHolder tokens(URELogObserver::getInstance()->getLogFileName(nullptr));
      ureSendInfo(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, t.name(), 100, 0,
                  SYS_MSG_KIV_CREATE_FAILED, &tokens, 0, 0);
      status = URE_TASK_FAILED;
    }
  }
  endExecute(rc, status);
  return t.ret(status);
}
