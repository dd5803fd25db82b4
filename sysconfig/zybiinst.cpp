// Instance records, the instance list and the engine's instance manager.
#include "zybiinst.h"

#include <cstring>
#include <string>
#include "zybibounded.h"
#include "zybiexp.h"
#include "zybiinstops.h"
#include "zybiload.h"
#include "zybincfg.h"
#include "zybiproc.h"
#include "zybiprodq.h"
#include "zybiquote.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybiutility.h"
#include "zybure.h"

InstanceData::InstanceData()
    : nodeType(0), version(0), user(nullptr), fencedUser(nullptr), registered(0) {
  URETraceScope t("InstanceData::InstanceData");
  name[0] = path[0] = wordWidth[0] = nodeTypeStr[0] = '\0';
}

InstanceData::~InstanceData() {
  URETraceScope t("InstanceData::~InstanceData");
}

char* InstanceData::getName(char* buffer) const {
  URETraceScope t("InstanceData::getName");
  static char fallback[sizeof(name)];
  return iCopyOut(buffer, fallback, sizeof(fallback), name);
}

char* InstanceData::getPath(char* buffer) const {
  URETraceScope t("InstanceData::getPath");
  static char fallback[sizeof(path)];
  return iCopyOut(buffer, fallback, sizeof(fallback), path);
}

char* InstanceData::getWordWidth(char* buffer) const {
  URETraceScope t("InstanceData::getWordWidth");
  static char fallback[sizeof(wordWidth)];
  return iCopyOut(buffer, fallback, sizeof(fallback), wordWidth);
}

char* InstanceData::getNodeTypeStr(char* buffer) const {
  URETraceScope t("InstanceData::getNodeTypeStr");
  static char fallback[sizeof(nodeTypeStr)];
  return iCopyOut(buffer, fallback, sizeof(fallback), nodeTypeStr);
}

int InstanceData::getNodeType() const {
  URETraceScope t("InstanceData::getNodeType");
  return t.ret(nodeType);
}

int InstanceData::getVersion() const {
  URETraceScope t("InstanceData::getVersion");
  return t.ret(version);
}

IUser* InstanceData::getUser() const {
  URETraceScope t("InstanceData::getUser");
  return user;
}

IUser* InstanceData::getFencedUser() const {
  URETraceScope t("InstanceData::getFencedUser");
  return fencedUser;
}

int InstanceData::exists() const {
  URETraceScope t("InstanceData::exists");
  return t.ret(registered ? 1 : 0);
}

Instance::Instance() : active(0) {
  URETraceScope t("Instance::Instance");
  authType[0] = rspSetID[0] = '\0';
}

Instance::~Instance() {
  URETraceScope t("Instance::~Instance");
}

char* Instance::getAuthType(char* buffer) const {
  URETraceScope t("Instance::getAuthType");
  static char fallback[sizeof(authType)];
  return iCopyOut(buffer, fallback, sizeof(fallback), authType);
}

char* Instance::getRspSetID(char* buffer) const {
  URETraceScope t("Instance::getRspSetID");
  static char fallback[sizeof(rspSetID)];
  return iCopyOut(buffer, fallback, sizeof(fallback), rspSetID);
}

int Instance::isActive() const {
  URETraceScope t("Instance::isActive");
  return t.ret(active ? 1 : 0);
}

void Instance::printDBMCfg() {
  URETraceScope t("Instance::printDBMCfg");
  getCfgHandler()->printDBMCfg();
}

void Instance::printProfileReg() {
  URETraceScope t("Instance::printProfileReg");
  getCfgHandler()->printProfileReg();
}

InstanceList::InstanceList() : tirvInstance(nullptr) {
  URETraceScope t("InstanceList::InstanceList");
}

InstanceList::~InstanceList() {
  URETraceScope t("InstanceList::~InstanceList");
}

int InstanceList::getInstance(const char* wanted, Instance** out) {
  URETraceScope t("InstanceList::getInstance");
  if (!wanted) return t.ret(URE_RC_NOT_FOUND);
  saveCursor();
  for (INODE<Instance>* node = head; node; node = node->next) {
    char current[256];
    if (node->element && strcmp(node->element->getName(current), wanted) == 0) {
      if (out) *out = node->element;
      restoreCursor();
      return t.ret(0);
    }
  }
  restoreCursor();
  return t.ret(URE_RC_NOT_FOUND);
}

void InstanceList::setTirvInstance(Instance* instance) {
  URETraceScope t("InstanceList::setTirvInstance");
  tirvInstance = instance;
}

Instance* InstanceList::getTirvInstance() const {
  URETraceScope t("InstanceList::getTirvInstance");
  return tirvInstance;
}

InstanceManager::InstanceManager(const char* text) {
  URETraceScope t("InstanceManager::InstanceManager");
  (void)text;
}

InstanceManager::~InstanceManager() {
  URETraceScope t("InstanceManager::~InstanceManager");
}

// The configuration handler, made with the instance's first need of it.
ZYBCfgHandler* Instance::getCfgHandler() const {
  if (!cfgHandler) cfgHandler.reset(new ZYBCfgHandler(const_cast<Instance*>(this)));
  return cfgHandler.get();
}

int Instance::setDBMCfgParm(const char* parm, const char* value) {
  URETraceScope t("Instance::setDBMCfgParm");
  return t.ret(getCfgHandler()->setDBMCfgParm(parm, value));
}

int Instance::getDBMCfgParm(const char* parm, char* out) const {
  URETraceScope t("Instance::getDBMCfgParm");
  return t.ret(getCfgHandler()->getDBMCfgParm(parm, out));
}

int Instance::setProfileRegVar(const char* variable, const char* value) {
  URETraceScope t("Instance::setProfileRegVar");
  return t.ret(getCfgHandler()->setProfileRegVar(variable, value));
}

int Instance::getProfileRegVar(const char* variable, char* out) const {
  URETraceScope t("Instance::getProfileRegVar");
  return t.ret(getCfgHandler()->getProfileRegVar(variable, out));
}

int Instance::commitCfgVarChanges() {
  URETraceScope t("Instance::commitCfgVarChanges");
  return t.ret(getCfgHandler()->commit());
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
