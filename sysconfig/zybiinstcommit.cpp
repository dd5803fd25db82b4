// What an instance changes on the machine: create, update, migrate, its
// service, autostart and configuration changes, and the client profile.
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <memory>
#include <new>
#include "zybiinfo.h"
#include "zybiexp.h"
#include "zybiinst.h"
#include "zybiinstcmd.h"
#include "zybiproc.h"
#include "zybiprodq.h"
#include "zybiprot.h"
#include "zybisrvf.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiugrpfile.h"
#include "zybiuser.h"
#include "zybiutility.h"
#include "zybosse.h"
#include "zybure.h"

namespace {

const char* const COMMIT = "Instance::commit";
const int EVENT_ERROR_OUTPUT = 0x24000001;
const int CREATE_LINE_SIZE = 2048;
const int LINE_SIZE = 1024;
const int INSTANCE_TYPE_FILE_LINK = 8;

void sendEvent(int type, const char* function, int tpoint, int rc, int message,
               MsgTokenHolder& tokens) {
  ureSendInfo(type, function, tpoint, rc, message, &tokens, 0, 1);
}

// 0 with the exit code; non-zero when the command did not run.
int runCommand(InstallProcess& process, unsigned long& code, uint32_t announce) {
  code = 0;
  process.execute(1, announce);
  return process.exitCode(code);
}

}  // namespace

int Instance::isTirv() const {
  InstanceManager* manager = URE::getInstance()->getInstanceManager();
  return manager && (manager->getTypesForInstance(this) & INSTANCE_TYPE_FILE_LINK) ? 1 : 0;
}

int Instance::commit() {
  URETraceScope t("Instance::commit");
  int result = 0;
  if (getVersion() < 8) {
    ureTraceText(t.name(), 10, "MIGRATING_INSTANCE");
    result = migrate();
    if (result != 0) return t.ret(result);
  } else if (!exists()) {
    if (getNodeType() == 4 && tcpip) {
      result = tcpip->commitFCM();
      if (result != 0) return t.ret(result);
    }
    result = create();
    if (result != 0) return t.ret(result);
    MsgTokenHolder tokens(name);
    sendEvent((URE_TYPE_LOG | URE_TYPE_INFO_EXTRA), COMMIT, 100, 0, SYS_INST_CREATED, tokens);
  } else if (rspSetID[0] != '\0') {
    const unsigned int upgrade =
        iIsNodeTypeGreater(getNodeType(), getOldNodeType()) && iIsNodeTypeInstalled(getNodeType())
            ? 1
            : 0;
    int rc = update(upgrade);
    if (rc != 0) ureTraceErrorInt(t.name(), 30, rc);
  }
  // A services entry that was not written (the TCP/IP commit reported it)
  // fails the instance as a configuration that was not written does; the
  // steps after it still run.
  const int tcpResult = tcpip ? tcpip->commit() : URE_RC_NO_MEMORY;
  if (tcpResult != 0) ureTraceErrorInt(t.name(), 40, tcpResult);
  if (getNodeType() != 2) {
    int rc = commitAutoStart();
    if (rc != 0) ureTraceErrorInt(t.name(), 50, rc);
  }
  int cfgResult = commitCfgVarChanges();
  if (cfgResult != 0) {
    MsgTokenHolder tokens(name);
    tokens.addToken(static_cast<int32_t>(cfgResult));
    sendEvent(URE_TYPE_LOG_ERROR, COMMIT, 20, cfgResult, SYS_INST_CFG_COMMIT_FAILED, tokens);
  }
  result = cfgResult != 0 ? cfgResult : tcpResult;
  if (isTirv() || !tcpip || !tcpip->isDetected()) return t.ret(result);
  int serviceResult = commitService();
  // A failed configuration or services commit stays failed whatever the
  // service step did.
  return t.ret(serviceResult != 0 ? serviceResult : result);
}

int Instance::commitService() {
  URETraceScope t("Instance::commitService");
  char serviceName[LINE_SIZE];
  if (ureReadRspFile("SVCENAME", URE_RSP_TEXT, 1, nullptr, serviceName, sizeof(serviceName),
                     rspSetID, nullptr) != 0) {
    getServiceName(serviceName);
  }
  int port = 0;
  if (ureReadRspFile("PORT_NUMBER", URE_RSP_INT, 1, &port, nullptr, 0, rspSetID, nullptr) != 0) {
    port = getPortNumber();
  }
  int rc = setService(serviceName, port);
  if (rc != 0) {
    MsgTokenHolder tokens(name);
    sendEvent(URE_TYPE_LOG_ERROR, COMMIT, 210, rc, SYS_SRV_PORT_OUT_OF_RANGE, tokens);
    return t.ret(SYS_SRV_PORT_OUT_OF_RANGE);
  }
  return t.ret(0);
}

int Instance::commitOwner() {
  URETraceScope t("Instance::commitOwner");
  if (!owner) return t.ret(URE_RC_NO_MEMORY);
  int rc = owner->commit();
  if (rc == 0) return t.ret(0);
  if (owner->exists()) return t.ret(0);
  MsgTokenHolder tokens(name);
  sendEvent(URE_TYPE_LOG_ERROR, COMMIT, 6, rc, SYS_ACC_USER_TOOL_FAILED, tokens);
  return t.ret(rc);
}

// The owner's home directory, made 0700 when missing and given to the owner
// (when the owner exists) through the open directory, never through a link.
int Instance::makeHomeDirectory(int soFar) {
  URETraceScope t("Instance::makeHomeDirectory");
  char home[IUser::HOME_SIZE];
  owner->getHomeDir(home);
  if (home[0] != '\0' && iDirectoryExists(home)) return t.ret(soFar);
  if (home[0] == '\0' || mkdir(home, 0700) != 0) {
    MsgTokenHolder tokens(name);
    tokens.addToken("HOME_DIRECTORY_DOES_NOT_EXIST");
    sendEvent(URE_TYPE_LOG_ERROR, COMMIT, 25, soFar, SYS_INST_CREATE_FAILED, tokens);
    return t.ret(SYS_INST_CREATE_FAILED);
  }
  if (!owner->exists()) {
    ureTraceErrorText(t.name(), 10, "OWNER_DOES_NOT_EXIST");
    return t.ret(soFar);
  }
  int fd = open(home, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 ||
      fchown(fd, static_cast<uid_t>(owner->getUID()), static_cast<gid_t>(owner->getGID())) != 0) {
    ureTraceErrorInt(t.name(), 20, errno);
  }
  if (fd >= 0) close(fd);
  return t.ret(soFar);
}

int Instance::commitFencedUser() {
  URETraceScope t("Instance::commitFencedUser");
  if (!fencedUser) return t.ret(0);
  int rc = fencedUser->commit();
  if (rc == 0 || fencedUser->exists()) return t.ret(0);
  MsgTokenHolder tokens(name);
  tokens.addToken("FENCED_USER_DOES_NOT_EXIST");
  sendEvent(URE_TYPE_LOG_ERROR, COMMIT, 9, rc, SYS_INST_CREATE_FAILED, tokens);
  return t.ret(rc);
}

int Instance::runCreate(const char* command) {
  URETraceScope t("Instance::runCreate");
  std::unique_ptr<InstallProcess> process(new (std::nothrow) InstallProcess(command));
  if (!process) return t.ret(URE_RC_NO_MEMORY);
  unsigned long code = 0;
  const int ran = runCommand(*process, code, 1);
  if (ran == 0 && code == 0) {
    setExists(1);
    return t.ret(0);
  }
  process->traceOutput(t.name(), 60);
  MsgTokenHolder tokens(name);
  tokens.addToken(static_cast<uint64_t>(ran == 0 ? code : 0));
  sendEvent(URE_TYPE_LOG_ERROR, COMMIT, 6, static_cast<int>(code), SYS_INST_CREATE_FAILED, tokens);
  process->printOutputToLog(COMMIT, EVENT_ERROR_OUTPUT);
  return t.ret(SYS_INST_CREATE_FAILED);
}

int Instance::create() {
  URETraceScope t("Instance::create");
  const int tirv = isTirv();
  int result = commitOwner();
  char group[IUser::GROUP_SIZE];
  group[0] = '\0';
  if (tirv) {
    ureGetTIRVGroup(group, 9, nullptr);
    char login[IUser::NAME_SIZE + 1];
    owner->getName(login);
    int rc = GroupFileManager::getGroupFileManager()->callAddUserToGroup(login, group);
    if (rc != 0) {
      MsgTokenHolder tokens(login);
      tokens.addToken(group);
      sendEvent(URE_TYPE_LOG_ERROR, COMMIT, 19, rc, SYS_ACC_MEMBERSHIP_FAILED, tokens);
      return t.ret(SYS_INST_COMMAND_FAILED);
    }
  }
  result = makeHomeDirectory(result);
  if (result == SYS_INST_CREATE_FAILED) return t.ret(result);
  commitFencedUser();
  char installPath[CREATE_LINE_SIZE];
  result = iGetZYBInstallPath(installPath, CREATE_LINE_SIZE - 1);
  if (result != 0) return t.ret(result);
  char serviceName[IServiceFile::NAME_BUFFER];
  getServiceName(serviceName);
  char command[CREATE_LINE_SIZE];
  const int traceOn = URETrace::getInstance()->isEnabled() ? 1 : 0;
  if (tirv) {
    char backup[LINE_SIZE];
    const bool haveBackup = ureReadRspFile("TIRV_BACKUP_DIR_NAME", URE_RSP_TEXT, 1, nullptr, backup,
                                           sizeof(backup), rspSetID, nullptr) == 0;
    TirvCreateArgs args = {installPath, group,
                           traceOn,     haveBackup ? backup : nullptr,
                           serviceName, static_cast<unsigned long>(getPortNumber()),
                           name};
    result = iBuildTirvCreateLine(args, command, sizeof(command));
  } else {
    char authentication[80];
    char typeText[20];
    char fenced[IUser::NAME_SIZE + 1];
    fenced[0] = '\0';
    InstanceCreateArgs args = {installPath,   getAuthType(authentication),
                               traceOn,       getNodeTypeStr(typeText),
                               getNodeType(), getFencedUserName(fenced),
                               serviceName,   static_cast<unsigned long>(getPortNumber()),
                               name};
    result = iBuildInstanceCreateLine(args, command, sizeof(command));
  }
  if (result != 0) return t.ret(result);
  return t.ret(runCreate(command));
}

int Instance::update(unsigned int upgradeType) {
  URETraceScope t("Instance::update");
  char installPath[LINE_SIZE];
  int rc = iGetZYBInstallPath(installPath, LINE_SIZE);
  if (rc != 0) return t.ret(rc);
  const int tirv = isTirv();
  char fenced[IUser::NAME_SIZE + 1];
  fenced[0] = '\0';
  const char* fencedName = nullptr;
  if (!tirv && upgradeType != 0) {
    if (!fencedUser) return t.ret(SYS_INST_NO_FENCED_USER);
    if (!fencedUser->exists()) fencedUser->commit();
    if (!fencedUser->exists()) return t.ret(SYS_INST_NO_FENCED_USER);
    fencedName = fencedUser->getName(fenced);
  }
  char command[LINE_SIZE];
  rc = iBuildInstanceUpdateLine(installPath, tirv, fencedName, name, command, sizeof(command));
  if (rc != 0) return t.ret(rc);
  InstallProcess process(command);
  unsigned long code = 0;
  if (runCommand(process, code, 0) != 0) return t.ret(SYS_INST_UPDATE_FAILED);
  if (code != 0) {
    process.traceOutput(t.name(), 60);
    process.printOutputToLog(t.name(), EVENT_ERROR_OUTPUT);
    return t.ret(SYS_INST_UPDATE_FAILED);
  }
  return t.ret(0);
}

unsigned int Instance::isUpdatable() const {
  URETraceScope t("Instance::isUpdatable");
  if (isActive()) {
    ureTraceText(t.name(), 10, "Instance is active");
    return 0;
  }
  char directory[LINE_SIZE];
  getInstanceDirectory(directory, sizeof(directory));
  std::string adm = std::string(directory) + "/adm";
  if (directory[0] == '\0' || !ossIsDirectory(adm.c_str())) {
    ureTraceText(t.name(), 20, "adm dir doesn't exist");
    return 0;
  }
  struct stat info;
  if (lstat((std::string(directory) + "/lib").c_str(), &info) != 0) {
    ureTraceText(t.name(), 30, "lib doesn't exist");
    return 0;
  }
  if (!S_ISLNK(info.st_mode)) {
    ureTraceText(t.name(), 40, "lib dir isn't a link");
    return 0;
  }
  char installPath[LINE_SIZE];
  if (iGetZYBInstallPath(installPath, LINE_SIZE) != 0) {
    ureTraceText(t.name(), 50, "Can't get install path");
    return 0;
  }
  char templateName[LINE_SIZE];
  getDBMCfgFileName(templateName, sizeof(templateName), getOldNodeType());
  if (!ossIsFile((std::string(installPath) + "/cfg/" + templateName).c_str())) {
    ureTraceText(t.name(), 60, "node file does not exist");
    return 0;
  }
  return 1;
}

int Instance::migrate() {
  URETraceScope t("Instance::migrate");
  return t.ret(0);
}

int Instance::importConfigFile() {
  URETraceScope t("Instance::importConfigFile");
  if (clientImportProfile[0] == '\0') return t.ret(SYS_INST_NO_IMPORT_PROFILE);
  char installPath[LINE_SIZE];
  int rc = iGetZYBInstallPath(installPath, LINE_SIZE);
  if (rc != 0) return t.ret(rc);
  char command[LINE_SIZE];
  rc = iBuildProfileImportLine(installPath, clientImportProfile, command, sizeof(command));
  if (rc != 0) return t.ret(rc);
  InstallProcess process("");
  process.setCommand(command);
  unsigned long code = 0;
  const int ran = runCommand(process, code, 0);
  process.traceOutput(t.name(), 30);
  if (ran != 0 || code != 0) {
    MsgTokenHolder tokens(command);
    tokens.addToken(clientImportProfile);
    if (ran != 0) {
      tokens.addToken("PROCESS_NOT_CREATED");
    } else {
      process.printOutputToLog(t.name(), EVENT_ERROR_OUTPUT);
      tokens.addToken(static_cast<uint64_t>(code));
    }
    sendEvent(EVENT_ERROR_OUTPUT, t.name(), ran != 0 ? 60 : 80, SYS_INST_COMMAND_FAILED,
              SYS_INST_IMPORT_FAILED, tokens);
    return t.ret(SYS_INST_COMMAND_FAILED);
  }
  MsgTokenHolder tokens(clientImportProfile);
  tokens.addToken(name);
  sendEvent((URE_TYPE_LOG | URE_TYPE_INFO_EXTRA), t.name(), 70, 0, SYS_INST_IMPORTED, tokens);
  return t.ret(0);
}

int Instance::commitAutoStart() {
  URETraceScope t("Instance::commitAutoStart");
  if (autostart) {
    setProfileRegVar("ZYBAUTOSTART", "YES");
    if (isTirv()) setProfileRegVar("TIRV_AUTOSTART", "YES");
  } else {
    setProfileRegVar("ZYBAUTOSTART", "NO");
  }
  return t.ret(0);
}
