#include "zybitasktirv.h"

#include <cstdio>
#include <cstring>
#include <string>
#include "zybibounded.h"
#include "zybiexp.h"
#include "zybigroup.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybiproc.h"
#include "zybiprot.h"
#include "zybisrvf.h"
#include "zybitaskcmd.h"
#include "zybitaskcodes.h"
#include "zybitaskrun.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

const char* const CONFIGURE_FUNCTION = "TaskConfigureTIRV::execute";
const char* const REPLICATION_BASE = "zybrepd";
const int PATH_SIZE = 1024;
const int REPLICATION_NAME_SIZE = 64;
const int PORT_TEXT_SIZE = 10;

Instance* markedInstance() {
  InstanceManager* manager = URE::getInstance()->getInstanceManager();
  return manager ? manager->getTirvInstance() : nullptr;
}

// The variables the file-link manager reads from its instance's profile.
struct ProfileVariable {
  const char* name;
  std::string value;
};

int setVariables(Instance* instance, const char* name, const char* directory) {
  URETraceScope t("TaskConfigureTIRV::setVariables");
  ITCP* tcpip = instance->getTCPIP();
  char port[PORT_TEXT_SIZE];
  snprintf(port, sizeof(port), "%d", tcpip ? static_cast<int>(tcpip->getPortNumber()) : 0);
  const ProfileVariable variables[] = {
      {"TIRV_INSTALL_PATH", directory}, {"TIRV_INSTANCE_NAME", name},  {"ZYB_RR_TO_RS", "ON"},
      {"ZYB_HASH_JOIN", "ON"},          {"TIRV_LOG_LEVEL", "LOG_ERR"}, {"TIRV_PORT", port},
  };
  int status = URE_TASK_SUCCESS;
  for (const ProfileVariable& variable : variables) {
    const int rc = instance->setProfileRegVar(variable.name, variable.value.c_str());
    if (rc == 0) continue;
    ureTraceErrorText(t.name(), 10, variable.name);
    ureTraceErrorInt(t.name(), 11, rc);
    status = URE_TASK_FAILED;
  }
  const int rc = instance->commitCfgVarChanges();
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 20, rc);
    status = URE_TASK_FAILED;
  }
  return t.ret(status);
}

// Runs "<directory>/adm/tirv setup" as the instance's owner; 0, or 2 after
// its message.
int runSetup(const char* name, const char* directory) {
  URETraceScope t("TaskConfigureTIRV::runSetup");
  const std::string program = std::string(directory) + "/adm/tirv";
  TaskCommandLine command(URE_COMMAND_SIZE);
  command.program(program).word("setup");
  if (!command.fits()) {
    ureTraceErrorText(t.name(), 10, "COMMAND_TOO_LONG");
    return t.ret(URE_TASK_FAILED);
  }
  IUser owner(name, nullptr, nullptr, nullptr, -1, -1);
  InstallProcess process(command.line());
  process.setUser(&owner);
  int rc = process.execute(1, 0);
  unsigned long exitCode = 0;
  if (rc == 0) rc = process.exitCode(exitCode);
  if (rc == 0 && exitCode == 0) return t.ret(URE_TASK_SUCCESS);
  if (rc == 0) process.printOutputToLog(CONFIGURE_FUNCTION, 1);
  const int code = rc != 0 ? rc : static_cast<int>(exitCode);
  MsgTokenHolder tokens(program.c_str());
  tokens.addToken(static_cast<int32_t>(code));
  ureSendInfo(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, CONFIGURE_FUNCTION, 60, code,
              TSK_MSG_TIRV_SETUP_FAILED, &tokens, 0, 1);
  return t.ret(URE_TASK_FAILED);
}

int configure() {
  URETraceScope t("TaskConfigureTIRV::configure");
  char installPath[PATH_SIZE];
  installPath[0] = '\0';
  if (iGetZYBInstallPath(installPath, sizeof(installPath)) != 0) {
    ureTraceErrorText(t.name(), 10, "NO_INSTALL_PATH");
    return t.ret(URE_TASK_FATAL);
  }
  Instance* instance = markedInstance();
  if (instance == nullptr) {
    ureTraceErrorText(t.name(), 20, "NO_TIRV_INSTANCE");
    return t.ret(URE_TASK_FAILED);
  }
  char name[InstanceData::NAME_SIZE];
  instance->getName(name);
  // Room for any home directory and "/sqllib": the path is never cut.
  char directory[IUser::HOME_SIZE + 16];
  instance->getInstanceDirectory(directory, sizeof(directory));
  if (directory[0] != '/') {
    // Without an owner's home there is no instance directory to work in.
    ureTraceErrorText(t.name(), 30, "NO_INSTANCE_DIRECTORY");
    ureTraceErrorText(t.name(), 31, name);
    return t.ret(URE_TASK_FAILED);
  }
  int status = setVariables(instance, name, directory);
  if (installPath[0] == '\0') {
    ureTraceErrorText(t.name(), 40, "EMPTY_INSTALL_PATH");
    return t.ret(URE_TASK_FAILED);
  }
  if (runSetup(name, directory) != URE_TASK_SUCCESS) status = URE_TASK_FAILED;
  return t.ret(status);
}

int readReplicationName(char* name, int size) {
  return iReadTaskValue("TIRV_OQACOPYD_SVCENAME", nullptr, name, size);
}

int readReplicationPort(int* port) {
  return ureReadRspFile("TIRV_OQACOPYD_PORT", URE_RSP_INT, 1, port, nullptr, 0, nullptr, nullptr);
}

}  // namespace

TaskCreateTIRVGroup::TaskCreateTIRVGroup() {
  URETraceScope t("TaskCreateTIRVGroup::TaskCreateTIRVGroup");
  setEstTime(1);
}

TaskCreateTIRVGroup::~TaskCreateTIRVGroup() {
  URETraceScope t("TaskCreateTIRVGroup::~TaskCreateTIRVGroup");
}

int TaskCreateTIRVGroup::getId() { return TSK_ID_CREATE_TIRV_GROUP; }

int TaskCreateTIRVGroup::isNeeded() {
  URETraceScope t("TaskCreateTIRVGroup::isNeeded");
  return t.ret(markedInstance() != nullptr ? 1 : 0);
}

int TaskCreateTIRVGroup::execute() {
  URETraceScope t("TaskCreateTIRVGroup::execute");
  beginExecute();
  int status = URE_TASK_SUCCESS;
  char group[InstanceData::NAME_SIZE];
  memset(group, 0, sizeof(group));
  int gid = -1;
  int rc = ureGetTIRVGroup(group, sizeof(group), &gid);
  if (rc != 0) {
    ureTraceErrorText(t.name(), 10, "NO_TIRV_GROUP");
    status = URE_TASK_FAILED;
  } else {
    IGroup record(gid, group);
    rc = record.commit();
    if (rc != 0) {
      MsgTokenHolder tokens(group);
      ureSendInfo(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, t.name(), 20, rc,
                  TSK_MSG_TIRV_GROUP_FAILED, &tokens, 0, 1);
      status = URE_TASK_FAILED;
    }
  }
  endExecute(0, status);
  return t.ret(status);
}

TaskConfigureTIRV::TaskConfigureTIRV() {
  URETraceScope t("TaskConfigureTIRV::TaskConfigureTIRV");
  setEstTime(10);
}

TaskConfigureTIRV::~TaskConfigureTIRV() {
  URETraceScope t("TaskConfigureTIRV::~TaskConfigureTIRV");
}

int TaskConfigureTIRV::getId() { return TSK_ID_CONFIGURE_TIRV; }

// The file-link manager's own database would make the task unneeded; the
// instance's databases are not known this early, so every marked instance
// is configured.
int TaskConfigureTIRV::isNeeded() {
  URETraceScope t("TaskConfigureTIRV::isNeeded");
  return t.ret(markedInstance() != nullptr ? 1 : 0);
}

int TaskConfigureTIRV::execute() {
  URETraceScope t(CONFIGURE_FUNCTION);
  beginExecute();
  const int status = configure();
  endExecute(0, status);
  return t.ret(status);
}

TaskRegisterTirvoFilesystems::TaskRegisterTirvoFilesystems() {
  URETraceScope t("TaskRegisterTirvoFilesystems::TaskRegisterTirvoFilesystems");
  setEstTime(0);
}

TaskRegisterTirvoFilesystems::~TaskRegisterTirvoFilesystems() {
  URETraceScope t("TaskRegisterTirvoFilesystems::~TaskRegisterTirvoFilesystems");
}

int TaskRegisterTirvoFilesystems::getId() { return TSK_ID_REGISTER_TIRVO_FILESYSTEMS; }

int TaskRegisterTirvoFilesystems::isNeeded() {
  URETraceScope t("TaskRegisterTirvoFilesystems::isNeeded");
  char value[PATH_SIZE];
  const int rc = iReadTaskValue("TIRVO_FILESYSTEM", nullptr, value, sizeof(value));
  return t.ret(rc == 0 ? 1 : 0);
}

int TaskRegisterTirvoFilesystems::execute() {
  URETraceScope t("TaskRegisterTirvoFilesystems::execute");
  beginExecute();
  endExecute(0, URE_TASK_SUCCESS);
  return t.ret(URE_TASK_SUCCESS);
}

TaskReserveReplicationPort::TaskReserveReplicationPort() {
  URETraceScope t("TaskReserveReplicationPort::TaskReserveReplicationPort");
  setEstTime(1);
}

TaskReserveReplicationPort::~TaskReserveReplicationPort() {
  URETraceScope t("TaskReserveReplicationPort::~TaskReserveReplicationPort");
}

int TaskReserveReplicationPort::getId() { return TSK_ID_RESERVE_REPLICATION_PORT; }

int TaskReserveReplicationPort::isNeeded() {
  URETraceScope t("TaskReserveReplicationPort::isNeeded");
  char name[REPLICATION_NAME_SIZE];
  memset(name, 0, sizeof(name));
  if (readReplicationName(name, sizeof(name)) == 0 && name[0] != '\0') return t.ret(1);
  int port = 0;
  return t.ret(readReplicationPort(&port) == 0 && port > 0 ? 1 : 0);
}

int TaskReserveReplicationPort::execute() {
  URETraceScope t("TaskReserveReplicationPort::execute");
  beginExecute();
  int status = URE_TASK_SUCCESS;
  char name[REPLICATION_NAME_SIZE];
  memset(name, 0, sizeof(name));
  int given = 0;
  int rc = readReplicationPort(&given);
  // A port the services file cannot hold is no port to reserve.
  if (rc != 0 || given < 0) {
    ureTraceErrorInt(t.name(), 10, rc != 0 ? rc : given);
    status = URE_TASK_FAILED;
  }
  uint32_t port = static_cast<uint32_t>(given);
  if (status == URE_TASK_SUCCESS) {
    if (readReplicationName(name, sizeof(name)) != 0) name[0] = '\0';
    if (name[0] == '\0' || port == 0) {
      rc = generateRequiredValues(name, sizeof(name), &port);
      if (rc != 0) {
        ureTraceErrorInt(t.name(), 20, rc);
        status = URE_TASK_FAILED;
      }
    }
  }
  if (status == URE_TASK_SUCCESS && iAddTcpServiceReported(t.name(), 30, name, port) != 0)
    status = URE_TASK_FAILED;
  endExecute(0, status);
  return t.ret(status);
}

int TaskReserveReplicationPort::generateRequiredValues(char* name, int size, uint32_t* port) {
  URETraceScope t("TaskReserveReplicationPort::generateRequiredValues");
  if (name == nullptr || size <= 0 || port == nullptr) return t.ret(-1);
  IServiceFile* services = IServiceFile::getInstance();
  if (name[0] == '\0') {
    // The services file hands out names of its own buffer's size.
    char generated[IServiceFile::NAME_BUFFER];
    memset(generated, 0, sizeof(generated));
    int rc = services->generateServiceName(REPLICATION_BASE, generated, 0);
    if (rc == 0) rc = iCopyBounded(name, static_cast<size_t>(size), generated);
    if (rc != 0) return t.ret(rc);
  }
  if (*port == 0) {
    unsigned long found = 0;
    const int rc = services->generatePort(name, &found);
    if (rc == 0) *port = static_cast<uint32_t>(found);
    return t.ret(rc);
  }
  return t.ret(0);
}
