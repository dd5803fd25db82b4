// Configuration handler: pending parameters and registry variables of one
// instance or of the global profile registry.
#include "zybincfg.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "sqlf_param_info.h"
#include "zybibounded.h"
#include "zybiexec.h"
#include "zybiexp.h"
#include "zybiinst.h"
#include "zybiinstops.h"
#include "zybiload.h"
#include "zybiproc.h"
#include "zybiprodq.h"
#include "zybiquote.h"
#include "zybirspf.h"
#include "zybisecret.h"
#include "zybisqlca.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybiutility.h"
#include "zybsqloenv.h"
#include "zybure.h"

namespace {

// Response-file values and registry values: at most 1023 characters.
const int VALUE_TEXT_SIZE = 1024;

int findParmByName(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < ZYB_CFG_PARM_ROWS; ++i)
    if (strcmp(ZYBCfgHandler::configVars[i].name, name) == 0) return i;
  return -1;
}

int findParmByToken(int token) {
  for (int i = 0; i < ZYB_CFG_PARM_ROWS; ++i)
    if (ZYBCfgHandler::configVars[i].token == token) return i;
  return -1;
}

int findVarByName(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < ZYB_CFG_ENV_VAR_ROWS; ++i)
    if (strcmp(ZYBCfgHandler::rspEnvVars[i].name, name) == 0) return i;
  return -1;
}

// A new value replaces and frees the old one.
void storeValue(char*& slot, const char* value) {
  char* copy = iStrDup(value);
  if (copy == nullptr) return;
  delete[] slot;
  slot = copy;
}

// A value short enough to keep that the response file's rules accept for the
// keyword, in the instance's section (the top-level rules without one).
bool isAcceptedValue(const Instance* instance, const char* name, const char* value) {
  char section[256];
  section[0] = '\0';
  if (instance != nullptr) instance->getRspSetID(section);
  return value != nullptr && strlen(value) < static_cast<size_t>(VALUE_TEXT_SIZE) &&
         IsValueOk(section[0] != '\0' ? section : nullptr, name, value,
                   URE::getInstance()->getResponseFile());
}

// The previous current instance of the client library, made current again
// when the guard ends (an empty name switches nothing).
class CurrentInstanceGuard {
 public:
  CurrentInstanceGuard() {
    struct sqlca ca;
    memset(&ca, 0, sizeof(ca));
    if (iGetCurrentZYBInstance(saved, &ca) != 0) saved[0] = '\0';
  }
  ~CurrentInstanceGuard() {
    if (armed && saved[0] != '\0') iSwitchCurrentZYBInstance(saved);
  }
  void arm() { armed = true; }
  CurrentInstanceGuard(const CurrentInstanceGuard&) = delete;
  CurrentInstanceGuard& operator=(const CurrentInstanceGuard&) = delete;

 private:
  char saved[ZYB_CURRENT_INSTANCE_SIZE] = "";
  bool armed = false;
};

void sendEvent(int type, const char* fn, int tpoint, int rc, int message, MsgTokenHolder& tokens) {
  ureSendInfo(type, fn, tpoint, rc, message, &tokens, 0, 1);
}

// The value as a message token: a secret's value shows masked.
const char* shownValue(const char* name, const char* value) {
  return iIsSecretKeyword(name) ? URE_MASKED_VALUE : value;
}

template <typename Number>
Number numberAt(const char* value) {
  Number number;
  memcpy(&number, value, sizeof(number));
  return number;
}

// One "name=value" line of a value read from the machine, in its own type.
void printValue(const char* name, int type, char* value) {
  switch (type) {
    case SQLF_TYPE_INT16:
      printf("%s=%d\n", name, numberAt<int16_t>(value));
      break;
    case SQLF_TYPE_UINT16:
      printf("%s=%u\n", name, numberAt<uint16_t>(value));
      break;
    case SQLF_TYPE_INT32:
      printf("%s=%d\n", name, numberAt<int32_t>(value));
      break;
    case SQLF_TYPE_UINT32:
      printf("%s=%u\n", name, numberAt<uint32_t>(value));
      break;
    case SQLF_TYPE_UINT64:
      printf("%s=%llu\n", name, static_cast<unsigned long long>(numberAt<uint64_t>(value)));
      break;
    case SQLF_TYPE_TEXT:
      printf("%s=%s\n", name, value);
      break;
    case SQLF_TYPE_FLOAT32:
      printf("%s=%f\n", name, numberAt<float>(value));
      break;
    default:
      break;
  }
}

}  // namespace

ZYBCfgHandler::ZYBCfgHandler(Instance* boundInstance) : instance(boundInstance) {
  URETraceScope t("ZYBCfgHandler::ZYBCfgHandler");
  for (char*& slot : envValues) slot = nullptr;
  for (char*& slot : cfgValues) slot = nullptr;
}

ZYBCfgHandler::~ZYBCfgHandler() {
  URETraceScope t("ZYBCfgHandler::~ZYBCfgHandler");
  for (char*& slot : envValues) iSafeDeleteString(&slot);
  for (char*& slot : cfgValues) iSafeDeleteString(&slot);
}

Instance* ZYBCfgHandler::getInstance() const {
  URETraceScope t("ZYBCfgHandler::getInstance");
  return instance;
}

unsigned int ZYBCfgHandler::getType() const {
  if (instance == nullptr) return ZYB_CFG_TYPE_GLOBAL;
  // While the manager is being built its instances are ordinary ones.
  InstanceManager* manager = URE::getInstance()->getInstanceManager();
  return manager != nullptr ? manager->getTypesForInstance(instance) : 1;
}

int ZYBCfgHandler::rowApplies(unsigned int mask) const { return (mask & getType()) != 0 ? 1 : 0; }

const char* ZYBCfgHandler::instanceName(char* buffer) const {
  buffer[0] = '\0';
  if (instance != nullptr) instance->getName(buffer);
  return buffer;
}

// "<instance directory>/zybsystm"; 5006 when it does not fit, 5021 when
// the instance has no directory.
int ZYBCfgHandler::systemFilePath(char* buffer, unsigned long size) const {
  char directory[1024];
  directory[0] = '\0';
  if (instance != nullptr) instance->getPath(directory);
  if (directory[0] == '\0') return URE_RC_NOT_FOUND;
  if (iCopyBounded(buffer, size, directory) != 0) return URE_RC_BUFFER_TOO_SMALL;
  if (buffer[strlen(buffer) - 1] != '/' && iAppendBounded(buffer, size, "/") != 0)
    return URE_RC_BUFFER_TOO_SMALL;
  return iAppendBounded(buffer, size, "zybsystm") != 0 ? URE_RC_BUFFER_TOO_SMALL : 0;
}

int ZYBCfgHandler::reportMissingSystemFile(const char* fn, const char* path) const {
  MsgTokenHolder tokens(path);
  sendEvent(URE_TYPE_LOG_ERROR, fn, 10, 0, SYS_CFG_NO_SYSTEM_FILE, tokens);
  return SYS_CFG_NO_SYSTEM_FILE;
}

int ZYBCfgHandler::initializeParms() {
  URETraceScope t("ZYBCfgHandler::initializeParms");
  char section[256];
  section[0] = '\0';
  if (instance != nullptr) instance->getRspSetID(section);
  char value[VALUE_TEXT_SIZE];
  // An empty value (a keyword given as BLANK) leaves the slot as it was: an
  // empty parameter or variable is nothing to write.
  if (instance != nullptr && section[0] != '\0') {
    for (int i = 0; i < ZYB_CFG_PARM_ROWS; ++i) {
      value[0] = '\0';
      if (ureReadRspFile(configVars[i].name, URE_RSP_TEXT, 1, nullptr, value, sizeof(value),
                         section, nullptr) == 0 &&
          value[0] != '\0')
        storeValue(cfgValues[i], value);
    }
  }
  const char* prefix = instance != nullptr ? section : nullptr;
  for (int i = 0; i < ZYB_CFG_ENV_VAR_ROWS; ++i) {
    value[0] = '\0';
    if (ureReadRspFile(rspEnvVars[i].name, URE_RSP_TEXT, 1, nullptr, value, sizeof(value), prefix,
                       nullptr) == 0 &&
        value[0] != '\0')
      storeValue(envValues[i], value);
  }
  return t.ret(0);
}

// An instance without a response-file section checks its values by the
// top-level keyword rules.
int ZYBCfgHandler::setDBMCfgParm(const char* name, const char* value) {
  URETraceScope t("ZYBCfgHandler::setDBMCfgParm");
  if (instance == nullptr) {
    ureTraceErrorInt(t.name(), 25, SYS_CFG_UNAVAILABLE);
    return t.ret(SYS_CFG_UNAVAILABLE);
  }
  const int row = findParmByName(name);
  if (row < 0 || !rowApplies(configVars[row].typeMask)) return t.ret(SYS_CFG_PARM_UNKNOWN);
  if (!isAcceptedValue(instance, name, value)) return t.ret(SYS_CFG_PARM_REFUSED);
  storeValue(cfgValues[row], value);
  return t.ret(0);
}

int ZYBCfgHandler::getDBMCfgParm(const char* name, char* buf) const {
  URETraceScope t("ZYBCfgHandler::getDBMCfgParm");
  if (instance == nullptr) {
    ureTraceErrorInt(t.name(), 10, SYS_CFG_UNAVAILABLE);
    return t.ret(SYS_CFG_UNAVAILABLE);
  }
  CurrentInstanceGuard current;
  const int row = findParmByName(name);
  if (row < 0 || cfgValues[row] != nullptr) return t.ret(SYS_CFG_PARM_UNKNOWN);

  current.arm();
  buf[0] = '\0';
  char own[256];
  if (iSwitchCurrentZYBInstance(instanceName(own)) != 0) {
    ureTraceErrorInt(t.name(), 20, SYS_CFG_UNAVAILABLE);
    return t.ret(SYS_CFG_UNAVAILABLE);
  }
  if (!iIsAnyProductInstalled()) return t.ret(SYS_CFG_UNAVAILABLE);
  char location[1024];
  location[0] = '\0';
  URE::getInstance()->getRuntimeLocation(location);
  UREFunction function = nullptr;
  if (ureCacheGetFunction(location, URE_FN_isysSqlfxsys, &function, 1) != 0)
    return t.ret(SYS_CFG_UNAVAILABLE);
  SqlfParameterRequest request;
  memset(&request, 0, sizeof(request));
  request.token = static_cast<uint16_t>(configVars[row].token);
  request.value = buf;
  struct sqlca ca;
  memset(&ca, 0, sizeof(ca));
  const int rc = ureFunctionAs<IsysSqlfxsysFn>(function)(1, &request, &ca);
  if (rc != 0) {
    buf[0] = '\0';
    ureTraceErrorInt(t.name(), 40, rc);
    return t.ret(SYS_CFG_UNAVAILABLE);
  }
  return t.ret(0);
}

int ZYBCfgHandler::setProfileRegVar(const char* name, const char* value) {
  URETraceScope t("ZYBCfgHandler::setProfileRegVar");
  const int row = findVarByName(name);
  if (row < 0) return t.ret(SYS_CFG_VAR_UNKNOWN);
  if (!rowApplies(rspEnvVars[row].typeMask))
    return t.ret(instance == nullptr ? SYS_CFG_VAR_NOT_GLOBAL : SYS_CFG_VAR_NOT_FOR_INSTANCE);
  if (!isAcceptedValue(instance, name, value)) return t.ret(SYS_CFG_VAR_REFUSED);
  storeValue(envValues[row], value);
  return t.ret(0);
}

int ZYBCfgHandler::getProfileRegVar(const char* name, char* buf) const {
  URETraceScope t("ZYBCfgHandler::getProfileRegVar");
  const int row = findVarByName(name);
  if (row < 0) return t.ret(SYS_CFG_VAR_UNKNOWN);
  if (envValues[row] != nullptr) {
    iCopyBounded(buf, VALUE_TEXT_SIZE, envValues[row]);
    return t.ret(0);
  }
  char own[256];
  const char* target =
      instance != nullptr && instance->exists() ? instanceName(own) : SQLO_GLOBAL_PROFILE;
  std::string variable = rspEnvVars[row].name;
  const int rc =
      sqloPRegValuePE(SQLO_PREG_GET, nullptr, &variable[0], buf, target, SQLO_NODE_INSTANCE);
  if (rc != 0) buf[0] = '\0';
  return t.ret(rc);
}

int ZYBCfgHandler::commit() {
  URETraceScope t("ZYBCfgHandler::commit");
  const int parameters = commitDbmCfg();
  if (parameters != 0) ureTraceErrorInt(t.name(), 10, parameters);
  const int variables = commitProfileReg();
  if (variables != 0) ureTraceErrorInt(t.name(), 20, variables);
  return t.ret(variables != 0 ? variables : parameters);
}

// Each parameter's outcome is reported by its own event; the result is the
// first failure (a missing "zybsystm" included), so the instance's commit
// sees that its parameters were not all written.
int ZYBCfgHandler::commitDbmCfg() {
  URETraceScope t("ZYBCfgHandler::commitDbmCfg");
  const char* fn = "ZYBCfgHandler::commitDbmCfg";
  char path[1100];
  const int pathRc = systemFilePath(path, sizeof(path));
  if (pathRc == URE_RC_NOT_FOUND) return t.ret(0);
  if (pathRc != 0) return t.ret(pathRc);
  if (!iFileExists(path)) return t.ret(reportMissingSystemFile(fn, path));

  char own[256];
  instanceName(own);
  int result = 0;
  for (int i = 0; i < ZYB_CFG_PARM_ROWS; ++i) {
    if (cfgValues[i] == nullptr) continue;
    MsgTokenHolder tokens(configVars[i].name);
    tokens.addToken(shownValue(configVars[i].name, cfgValues[i]));
    tokens.addToken(own);
    if (!rowApplies(configVars[i].typeMask)) {
      sendEvent(URE_TYPE_LOG | URE_TYPE_INFO_EXTRA, fn, 40, SYS_CFG_PARM_NOT_APPLICABLE,
                SYS_CFG_PARM_NOT_APPLICABLE, tokens);
      continue;
    }
    const int rc = set_dbm_parameter(configVars[i].token, cfgValues[i]);
    if (rc == 0) {
      sendEvent(URE_TYPE_LOG | URE_TYPE_INFO_EXTRA, fn, 20, 0, SYS_CFG_PARM_SET, tokens);
    } else {
      tokens.addToken(static_cast<int32_t>(rc));
      sendEvent(URE_TYPE_LOG | URE_TYPE_INFO_EXTRA, fn, 30, rc, SYS_CFG_PARM_FAILED, tokens);
      if (result == 0) result = SYS_CFG_PARM_FAILED;
    }
  }
  return t.ret(result);
}

int ZYBCfgHandler::set_dbm_parameter(int token, const char* value) {
  URETraceScope t("ZYBCfgHandler::set_dbm_parameter");
  char path[1100];
  const int pathRc = systemFilePath(path, sizeof(path));
  if (pathRc != 0 && pathRc != URE_RC_NOT_FOUND) return t.ret(pathRc);
  if (pathRc == URE_RC_NOT_FOUND || !iFileExists(path)) {
    if (pathRc == URE_RC_NOT_FOUND) iCopyBounded(path, "zybsystm");
    return t.ret(reportMissingSystemFile(t.name(), path));
  }
  const int row = findParmByToken(token);
  if (row < 0) {
    ureTraceErrorInt(t.name(), 65, token);
    return t.ret(SYS_CFG_PARM_UNKNOWN);
  }
  char installPath[1024];
  int rc = iGetZYBInstallPath(installPath, sizeof(installPath));
  if (rc != 0) return t.ret(rc);
  // Every word reaches the processor as one argument; none is read by a shell.
  std::string command = iShellQuote((std::string(installPath) + "/bin/zyb").c_str());
  command += " update dbm config using ";
  command += iShellQuote(configVars[row].name);
  command += " ";
  command += iShellQuote(value != nullptr ? value : "");

  // The owner is the instance's user; an instance without one is owned by
  // the account named like it.
  char own[256];
  IUser* owner = instance->getUser();
  std::unique_ptr<IUser> byName;
  if (owner == nullptr) {
    byName.reset(new IUser(instanceName(own), nullptr, nullptr, nullptr, -1, -1));
    owner = byName.get();
  }
  const uint32_t secret = iIsSecretKeyword(configVars[row].name) ? 1 : 0;
  InstallProcess process(command.c_str(), nullptr, 0, 0, secret);
  process.setUser(owner);
  rc = process.execute(1, 0);
  unsigned long exitCode = 0;
  if (rc == 0) rc = process.exitCode(exitCode);
  if (rc != 0 || exitCode != 0) process.printOutputToLog(t.name(), 1);
  return t.ret(rc != 0 ? rc : static_cast<int>(exitCode));
}

// A variable row with a pending value: its event and its outcome.
int ZYBCfgHandler::commitVariableRow(int row, unsigned int type, const char* target) {
  const char* fn = "ZYBCfgHandler::commitProfileReg";
  const char* name = rspEnvVars[row].name;
  const bool global = instance == nullptr;
  MsgTokenHolder tokens(name);
  tokens.addToken(shownValue(name, envValues[row]));
  if (!global) tokens.addToken(target);
  if ((rspEnvVars[row].typeMask & type) == 0) {
    const int code = global ? SYS_CFG_VAR_NOT_GLOBAL : SYS_CFG_VAR_NOT_FOR_INSTANCE;
    sendEvent(URE_TYPE_LOG_ERROR, fn, 50, code, code, tokens);
    return code;
  }
  const int rc = iAddProfileRegVar(nullptr, name, envValues[row], target, SQLO_NODE_INSTANCE);
  if (rc == 0) {
    sendEvent(URE_TYPE_LOG | URE_TYPE_INFO_EXTRA, fn, 50, 0,
              global ? SYS_CFG_GLOBAL_VAR_SET : SYS_CFG_VAR_SET, tokens);
    return 0;
  }
  tokens.addToken(static_cast<int32_t>(rc));
  const int code = global ? SYS_CFG_VAR_REFUSED : SYS_CFG_VAR_FAILED;
  sendEvent(URE_TYPE_LOG_ERROR, fn, 40, rc, code, tokens);
  return code;
}

// Every row is handled; the result is the first row's failure, so a later
// success cannot hide it.
int ZYBCfgHandler::commitProfileReg() {
  URETraceScope t("ZYBCfgHandler::commitProfileReg");
  const unsigned int type = getType();
  ureTraceInt(t.name(), 10, static_cast<int32_t>(type));
  char own[256];
  const char* target = instance != nullptr ? instanceName(own) : SQLO_GLOBAL_PROFILE;
  int result = 0;
  for (int i = 0; i < ZYB_CFG_ENV_VAR_ROWS; ++i) {
    if (envValues[i] == nullptr) continue;
    const int outcome = commitVariableRow(i, type, target);
    if (result == 0) result = outcome;
  }
  return t.ret(result);
}

void ZYBCfgHandler::printProfileReg() const {
  URETraceScope t("ZYBCfgHandler::printProfileReg");
  printf("Profile Registry Variables:\n");
  char value[VALUE_TEXT_SIZE];
  for (int i = 0; i < ZYB_CFG_ENV_VAR_ROWS; ++i)
    if (getProfileRegVar(rspEnvVars[i].name, value) == 0)
      printf("%s=%s\n", rspEnvVars[i].name, value);
}

void ZYBCfgHandler::printDBMCfg() const {
  URETraceScope t("ZYBCfgHandler::printDBMCfg");
  printf("DBM Config parms:\n");
  for (int i = 0; i < ZYB_CFG_PARM_ROWS; ++i) {
    // Aligned for every value type the engine writes into it.
    char value[ZYB_CFG_VALUE_SIZE + 1];
    memset(value, 0, sizeof(value));
    if (getDBMCfgParm(configVars[i].name, value) != 0) continue;
    const sqlf_param_info* info = nullptr;
    sqlf_get_param_info(configVars[i].token, SQLF_KIND_DBM, &info);
    printValue(configVars[i].name, info->type, value);
  }
  fflush(stdout);
}

int iSqlfvald(sqlf_cfg_parameter* parameter, char* value, int flag) {
  URETraceScope t("iSqlfvald");
  char location[1024];
  location[0] = '\0';
  URE::getInstance()->getRuntimeLocation(location);
  UREFunction function = nullptr;
  const int rc = ureCacheGetFunction(location, URE_FN_isysSqlfvald, &function, 1);
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 10, rc);
    return t.ret(rc);
  }
  return t.ret(ureFunctionAs<IsysSqlfvaldFn>(function)(parameter, value, flag));
}
