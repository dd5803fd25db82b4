// The instance record: identity, protocols, pending configuration changes
// and the plain operations on them.
#include "zybiinst.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include "zybibounded.h"
#include "zybiexp.h"
#include "zybiinstops.h"
#include "zybiload.h"
#include "zybiproc.h"
#include "zybiprodq.h"
#include "zybiquote.h"
#include "zybure.h"
#include "zybincfg.h"
#include "zybiprot.h"
#include "zybisrvf.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybiutility.h"
#include "zybsqloenv.h"

namespace {

const char* const SQLLIB = "/sqllib";

}  // namespace

InstanceData::InstanceData(const char* instanceName)
    : owner(nullptr), fencedUser(nullptr), nodeType(1), hostName(""), wordWidth("32"), version(8),
      existsFlag(0), autostart(0) {
  URETraceScope t("InstanceData::InstanceData");
  name[0] = '\0';
  setName(instanceName);
}

InstanceData::~InstanceData() {
  URETraceScope t("InstanceData::~InstanceData");
  delete fencedUser;
  delete owner;
}

char* InstanceData::getName(char* buffer) const {
  URETraceScope t("InstanceData::getName");
  static char own[NAME_SIZE];
  return iCopyOut(buffer, own, sizeof(own), name);
}

void InstanceData::setName(const char* instanceName) {
  URETraceScope t("InstanceData::setName");
  iCopyCut(name, sizeof(name), instanceName);
  char query[NAME_SIZE + 3];
  iCopyBounded(query, name);
  existsFlag = sqloPRegProfilePE(SQLO_PROF_IS_REGISTERED, query, SQLO_NODE_INSTANCE) == 0 ? 1 : 0;
  ureTraceInt(t.name(), 10, static_cast<int32_t>(existsFlag));
}

IUser* InstanceData::getUser() const { return owner; }

IUser* InstanceData::getFencedUser() const { return fencedUser; }

void InstanceData::setUser(const IUser& user) {
  URETraceScope t("InstanceData::setUser");
  IUser* copy = new (std::nothrow) IUser(user);
  if (!copy) return;
  delete owner;
  owner = copy;
  char login[IUser::NAME_SIZE + 1];
  setName(owner->getName(login));
}

void InstanceData::setFencedUser(const IUser& user) {
  URETraceScope t("InstanceData::setFencedUser");
  IUser* copy = new (std::nothrow) IUser(user);
  if (!copy) return;
  delete fencedUser;
  fencedUser = copy;
}

char* InstanceData::getFencedUserName(char* buffer) const {
  URETraceScope t("InstanceData::getFencedUserName");
  static char own[IUser::NAME_SIZE + 1];
  char* target = buffer ? buffer : own;
  if (!fencedUser) return target;
  return fencedUser->getName(target);
}

int InstanceData::getNodeType() const { return nodeType.getValue(); }

void InstanceData::setNodeType(int type) {
  URETraceScope t("InstanceData::setNodeType");
  ureTraceInt(t.name(), 10, type);
  nodeType.setValue(type);
}

int InstanceData::getOldNodeType() const { return nodeType.getCommittedValue(); }

void InstanceData::setOldNodeType(int type) {
  URETraceScope t("InstanceData::setOldNodeType");
  ureTraceInt(t.name(), 10, type);
  nodeType.setCommittedValue(type);
}

char* InstanceData::getNodeTypeStr(char* buffer) const {
  URETraceScope t("InstanceData::getNodeTypeStr");
  static char own[20];
  const char* text = "";
  switch (getNodeType()) {
    case 0:
    case 3:
      text = "standalone";
      break;
    case 1:
      text = "iyo";
      break;
    case 2:
      text = "client";
      break;
    case 4:
      text = "ovu";
      break;
    case 5:
      text = "satellite";
      break;
    default:
      break;
  }
  return iCopyOut(buffer, own, sizeof(own), text);
}

char* InstanceData::getWordWidth(char* buffer) const {
  static char own[3];
  return iCopyOut(buffer, own, sizeof(own), wordWidth.getValue());
}

void InstanceData::setWordWidth(const char* width) { wordWidth.setValue(width); }

char* InstanceData::getHostName(char* buffer) const {
  static char own[256];
  return iCopyOut(buffer, own, sizeof(own), hostName.getValue());
}

int InstanceData::exists() const { return existsFlag ? 1 : 0; }

void InstanceData::setExists(unsigned int flag) {
  URETraceScope t("InstanceData::setExists");
  existsFlag = flag;
}

INSTALL_VERSION InstanceData::getVersion() const { return version; }

void InstanceData::setVersion(INSTALL_VERSION release) { version = release; }

unsigned int InstanceData::getAutostart() const { return autostart; }

void InstanceData::setAutostart(unsigned int flag) {
  URETraceScope t("InstanceData::setAutostart");
  ureTraceInt(t.name(), 10, static_cast<int32_t>(flag));
  autostart = flag;
}

char* InstanceData::getPath(char* buffer) const {
  URETraceScope t("InstanceData::getPath");
  static char own[1024];
  char* target = buffer ? buffer : own;
  getInstanceDirectory(target, sizeof(own));
  return target;
}

int InstanceData::getInstanceDirectory(char* buffer, unsigned long size) const {
  URETraceScope t("InstanceData::getInstanceDirectory");
  if (!buffer || size == 0) return t.ret(0);
  buffer[0] = '\0';
  char home[IUser::HOME_SIZE];
  home[0] = '\0';
  if (owner) owner->getHomeDir(home);
  // Without a home directory there is no instance directory.
  if (home[0] == '\0') return t.ret(0);
  iCopyCut(buffer, size, (std::string(home) + SQLLIB).c_str());
  return t.ret(0);
}

Instance::Instance(const char* instanceName)
    : InstanceData(instanceName), cfgHandler(nullptr), tcpip(nullptr), netbios(nullptr), oldPort(0),
      authType(""), installerStarted(0), databases(nullptr) {
  URETraceScope t("Instance::Instance");
  clientImportProfile[0] = oldServiceName[0] = rspSetID[0] = '\0';
  owner = new (std::nothrow) IUser(name, nullptr, nullptr, nullptr, -1, -1);
  // The handler first: the protocol reads the instance's service through it.
  cfgHandler = new (std::nothrow) ZYBCfgHandler(this);
  tcpip = new (std::nothrow) ITCP(this);
  netbios = new (std::nothrow) INetbios(this, nullptr, 0);
}

Instance::~Instance() {
  URETraceScope t("Instance::~Instance");
  delete netbios;
  delete tcpip;
  delete cfgHandler;
}

int Instance::setService(const char* serviceName, int port) {
  URETraceScope t("Instance::setService");
  if (!tcpip) return t.ret(URE_RC_NO_MEMORY);
  return t.ret(tcpip->setService(serviceName, static_cast<unsigned long>(port)));
}

int Instance::getServiceName(char* buffer) const {
  URETraceScope t("Instance::getServiceName");
  if (buffer) buffer[0] = '\0';
  if (!tcpip) return t.ret(URE_RC_NO_MEMORY);
  return t.ret(tcpip->getServiceName(buffer));
}

int Instance::getPortNumber() const { return tcpip ? static_cast<int>(tcpip->getPortNumber()) : 0; }

int Instance::setOldServiceName(const char* serviceName) {
  URETraceScope t("Instance::setOldServiceName");
  if (!serviceName || serviceName[0] == '\0') return t.ret(URE_RC_NOT_SUPPORTED);
  return t.ret(setOldService(serviceName, 0));
}

int Instance::setOldService(const char* serviceName, int port) {
  URETraceScope t("Instance::setOldService");
  const bool haveName = serviceName && serviceName[0] != '\0';
  if (!haveName && port == 0) return t.ret(SYS_ACC_USER_NOT_WRITABLE);
  char found[IServiceFile::NAME_BUFFER];
  found[0] = '\0';
  IServiceFile* services = IServiceFile::getInstance();
  if (haveName && port == 0) {
    port = services ? static_cast<int>(services->getPort(serviceName)) : 0;
    if (port == 0) return t.ret(SYS_ACC_USER_NOT_WRITABLE);
  } else if (!haveName) {
    if (!services || services->getServiceName(static_cast<unsigned long>(port), found) != 0)
      return t.ret(SYS_ACC_USER_NOT_WRITABLE);
    serviceName = found;
  }
  iCopyCut(oldServiceName, sizeof(oldServiceName), serviceName);
  oldPort = port;
  ureTraceText(t.name(), 10, oldServiceName);
  char current[IServiceFile::NAME_BUFFER];
  current[0] = '\0';
  if (tcpip) tcpip->getServiceName(current);
  if (current[0] == '\0' && getPortNumber() == 0) return t.ret(setService(oldServiceName, oldPort));
  return t.ret(0);
}

int Instance::setFCMPorts(int begin, int end) {
  URETraceScope t("Instance::setFCMPorts");
  if (!tcpip) return t.ret(URE_RC_NO_MEMORY);
  char service[4 + NAME_SIZE];
  snprintf(service, sizeof(service), "ZYB_%s", name);
  return t.ret(tcpip->setFCMPorts(service, static_cast<unsigned long>(begin),
                                  static_cast<unsigned long>(end)));
}

int Instance::getFCMBeginPort() const {
  return tcpip ? static_cast<int>(tcpip->getFCMBeginPort()) : 0;
}

int Instance::getFCMEndPort() const { return tcpip ? static_cast<int>(tcpip->getFCMEndPort()) : 0; }

int Instance::getMaxLogicalNodes() const {
  return tcpip ? static_cast<int>(tcpip->getMaxLogicalNodes()) : 0;
}

ITCP* Instance::getTCPIP() { return tcpip; }

INetbios* Instance::getNetbios() { return netbios; }

void Instance::setAuthType(const char* type) {
  URETraceScope t("Instance::setAuthType");
  authType.setValue(type);
}

char* Instance::getAuthType(char* buffer) const {
  URETraceScope t("Instance::getAuthType");
  static char own[80];
  char* target = iCopyOut(buffer, own, sizeof(own), authType.getValue());
  if (!exists() || target[0] != '\0') return target;
  char value[1024];
  if (getDBMCfgParm("AUTHENTICATION", value) != 0) return target;
  static const char* const TEXTS[] = {"SERVER",
                                      "CLIENT",
                                      "DCS",
                                      "DCE",
                                      "SERVER_ENCRYPT",
                                      "DCS_ENCRYPT",
                                      "DCE_SERVER_ENCRYPT",
                                      "KERBEROS",
                                      "KERBEROS_SERVER_ENCRYPT"};
  uint16_t code = 0;
  memcpy(&code, value, sizeof(code));
  const char* text = code < sizeof(TEXTS) / sizeof(TEXTS[0]) ? TEXTS[code] : "SERVER";
  return iCopyOut(target, own, sizeof(own), text);
}

int Instance::setDBMCfgParm(const char* parm, const char* value) {
  return cfgHandler ? cfgHandler->setDBMCfgParm(parm, value) : URE_RC_NO_MEMORY;
}

int Instance::getDBMCfgParm(const char* parm, char* out) const {
  return cfgHandler ? cfgHandler->getDBMCfgParm(parm, out) : URE_RC_NO_MEMORY;
}

int Instance::setProfileRegVar(const char* variable, const char* value) {
  return cfgHandler ? cfgHandler->setProfileRegVar(variable, value) : URE_RC_NO_MEMORY;
}

int Instance::getProfileRegVar(const char* variable, char* out) const {
  return cfgHandler ? cfgHandler->getProfileRegVar(variable, out) : URE_RC_NO_MEMORY;
}

int Instance::commitCfgVarChanges() {
  URETraceScope t("Instance::commitCfgVarChanges");
  return t.ret(cfgHandler ? cfgHandler->commit() : URE_RC_NO_MEMORY);
}

void Instance::printProfileReg() {
  if (cfgHandler) cfgHandler->printProfileReg();
}

void Instance::printDBMCfg() {
  if (cfgHandler) cfgHandler->printDBMCfg();
}

int Instance::getDBMCfgFileName(char* buffer, unsigned long size, int type) const {
  URETraceScope t("Instance::getDBMCfgFileName");
  if (!buffer || size == 0) return t.ret(0);
  const char* file = "";
  switch (type) {
    case 1:
      file = "zybsyssv";
      break;
    case 0:
    case 3:
    case 5:
      file = "zybsyssr";
      break;
    case 2:
      file = "zybsysrq";
      break;
    case 4:
      file = "zybsysmp";
      break;
    default:
      break;
  }
  iCopyCut(buffer, size, file);
  return t.ret(0);
}

unsigned int Instance::installStarted() const { return installerStarted; }

void Instance::setInstallStarted(unsigned int flag) { installerStarted = flag; }

int Instance::isActive() const {
  URETraceScope t("Instance::isActive");
  return t.ret(iIsInstanceActive(name, getNodeType() == 4 ? -1 : 0));
}

void Instance::setRspSetID(const char* section) {
  URETraceScope t("Instance::setRspSetID");
  iCopyCut(rspSetID, sizeof(rspSetID), section);
}

char* Instance::getRspSetID(char* buffer) const {
  static char own[SECTION_SIZE];
  return iCopyOut(buffer, own, sizeof(own), rspSetID);
}

void Instance::setClientImportProfile(const char* path) {
  URETraceScope t("Instance::setClientImportProfile");
  iCopyCut(clientImportProfile, sizeof(clientImportProfile), path);
}

// ---------------------------------------------------------------------------
// Engine operations on one instance: activity, the current instance, start
// and stop.
// ---------------------------------------------------------------------------

namespace {

// Resolves an engine library function from the engine's runtime location.
int resolveEngineFunction(int number, UREFunction* function, unsigned int announce) {
  char location[1024];
  location[0] = '\0';
  URE::getInstance()->getRuntimeLocation(location);
  return ureCacheGetFunction(location, number, function, announce);
}

void sendInstanceError(const char* fn, int tpoint, int rc, int message, MsgTokenHolder& tokens) {
  ureSendInfo(URE_TYPE_LOG_ERROR, fn, tpoint, rc, message, &tokens, 0, 1);
}

int startFailure(const char* name, int tpoint, int rc, unsigned long code, const char* reason) {
  MsgTokenHolder tokens(name);
  tokens.addToken(static_cast<uint64_t>(code));
  tokens.addToken(reason);
  sendInstanceError("iStartZYBInstance", tpoint, rc, SYS_INST_START_FAILED, tokens);
  return SYS_INST_START_FAILED;
}

const char* orEmptyName(const char* name) { return name != nullptr ? name : ""; }

}  // namespace

unsigned int iIsInstanceActive(const char* name, int node) {
  URETraceScope t("iIsInstanceActive");
  UREFunction function = nullptr;
  const int rc = resolveEngineFunction(URE_FN_isysIsInstanceActive, &function, 1);
  if (rc != 0) {
    ureTraceInt(t.name(), 10, rc);
    return 0;
  }
  const int answer = ureFunctionAs<IsysIsInstanceActiveFn>(function)(name, node);
  t.ret(answer);
  return static_cast<unsigned int>(answer);
}

int iSwitchCurrentZYBInstance(const char* name) {
  URETraceScope t("iSwitchCurrentZYBInstance");
  if (!iIsAnyProductInstalled()) return t.ret(URE_RC_INSTALL_PATH_UNKNOWN);
  UREFunction function = nullptr;
  int rc = resolveEngineFunction(URE_FN_isysSwitchCurrentZYBInstance, &function, 0);
  if (rc != 0) return t.ret(rc);
  if (name != nullptr) ureTraceText(t.name(), 20, name);
  rc = ureFunctionAs<IsysSwitchCurrentZYBInstanceFn>(function)(name);
  if (rc == 0) return t.ret(0);
  MsgTokenHolder tokens(orEmptyName(name));
  tokens.addToken(static_cast<int32_t>(rc));
  sendInstanceError(t.name(), 40, rc, SYS_INST_SWITCH_FAILED, tokens);
  return t.ret(SYS_INST_SWITCH_FAILED);
}

int iGetCurrentZYBInstance(char* name, struct sqlca* ca) {
  URETraceScope t("iGetCurrentZYBInstance");
  if (!iIsAnyProductInstalled()) return t.ret(URE_RC_INSTALL_PATH_UNKNOWN);
  UREFunction function = nullptr;
  int rc = resolveEngineFunction(URE_FN_isysGetCurrentZYBInstance, &function, 0);
  if (rc != 0) return t.ret(rc);
  rc = ureFunctionAs<IsysGetCurrentZYBInstanceFn>(function)(name, ca);
  if (rc != 0) {
    MsgTokenHolder tokens;
    tokens.addToken(static_cast<int32_t>(rc));
    sendInstanceError(t.name(), 40, rc, SYS_INST_CURRENT_FAILED, tokens);
    return t.ret(SYS_INST_CURRENT_FAILED);
  }
  iStripBlanks(name, ZYB_CURRENT_INSTANCE_SIZE - 1);
  return t.ret(0);
}

int iStartZYBInstance(const char* name) {
  URETraceScope t("iStartZYBInstance");
  const char* fn = t.name();
  IUser owner(name, nullptr, nullptr, nullptr, -1, -1);
  if (!owner.exists()) return t.ret(startFailure(orEmptyName(name), 20, 0, 0, "DOES_NOT_EXIST"));

  // The start command is one word, whatever the home directory holds.
  char home[IUser::HOME_SIZE];
  owner.getHomeDir(home);
  char command[2048];
  if (iCopyBounded(command,
                   iShellQuote((std::string(home) + "/sqllib/adm/zybstart").c_str()).c_str()) != 0)
    return t.ret(
        startFailure(name, 20, URE_RC_BUFFER_TOO_SMALL, URE_RC_BUFFER_TOO_SMALL, "LAUNCH_FAILED"));
  InstallProcess process(command, nullptr, 0, 0, 0);
  process.setUser(&owner);
  int rc = process.execute(1, 0);
  if (rc != 0)
    return t.ret(startFailure(name, 20, rc, static_cast<unsigned long>(rc), "LAUNCH_FAILED"));
  unsigned long exitCode = 0;
  rc = process.exitCode(exitCode);
  process.traceOutput(fn, 30);
  if (rc != 0)
    return t.ret(startFailure(name, 40, rc, static_cast<unsigned long>(rc), "EXIT_CODE_FAILED"));
  if (exitCode == 0 || exitCode == 1 || exitCode == 256) return t.ret(0);
  process.printOutputToLog(fn, 1);
  ureTraceErrorInt(fn, 50, static_cast<int32_t>(exitCode));
  return t.ret(startFailure(name, 60, 0, exitCode, "PROCESS_ERROR"));
}

int iStopZYBInstance(const char* name) {
  URETraceScope t("iStopZYBInstance");
  UREFunction stop = nullptr;
  UREFunction stateMessage = nullptr;
  int rc = resolveEngineFunction(URE_FN_isysStopZYBInstance, &stop, 1);
  if (rc == 0) rc = resolveEngineFunction(URE_FN_isysGetSQLstateMsg, &stateMessage, 1);
  if (rc != 0) return t.ret(rc);
  char current[ZYB_CURRENT_INSTANCE_SIZE];
  rc = URE::getInstance()->getInstanceManager()->GetCurrentZYBInstance(current);
  if (rc != 0) return t.ret(rc);

  MsgTokenHolder tokens(orEmptyName(name));
  // The stop runs as the owner, or not at all.
  const URE* engine = URE::getInstance();
  rc = engine->changeRealUser(current);
  if (rc != 0) {
    tokens.addToken(static_cast<int32_t>(rc));
    sendInstanceError(t.name(), 20, rc, SYS_INST_STOP_FAILED, tokens);
    return t.ret(SYS_INST_STOP_FAILED);
  }
  struct sqlca ca;
  memset(&ca, 0, sizeof(ca));
  rc = ureFunctionAs<IsysStopZYBInstanceFn>(stop)(&ca);
  engine->changeRealUser(0);
  if (rc == 0 || rc == SYS_SQL_INSTANCE_NOT_ACTIVE) return t.ret(0);

  char state[6];
  memcpy(state, ca.sqlstate, sizeof(ca.sqlstate));
  state[5] = '\0';
  char text[1024];
  text[0] = '\0';
  const int length =
      ureFunctionAs<IsysGetSQLstateMsgFn>(stateMessage)(text, sizeof(text), 79, state);
  tokens.addToken(static_cast<int32_t>(rc));
  if (length > 0) tokens.addToken(text);
  sendInstanceError(t.name(), 20, rc, SYS_INST_STOP_FAILED, tokens);
  return t.ret(SYS_INST_STOP_FAILED);
}
