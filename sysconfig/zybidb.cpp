// Database records: fields, connection, the warehouse probe, the create
// command and the commit into the database's instance.
#include "zybidb.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include "zybibounded.h"
#include "zybidblist.h"
#include "zybiexec.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybiinstops.h"
#include "zybiload.h"
#include "zybiproc.h"
#include "zybiquote.h"
#include "zybischema.h"
#include "zybisyscodes.h"
#include "zybitblspc.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybiutility.h"
#include "zybsqloenv.h"
#include "zybure.h"

namespace {

const long NO_HANDLE = -2;
const char LDAP_VARIABLE[] = "ZYB_ENABLE_LDAP";
const size_t CREATE_COMMAND_SIZE = 1024;
const size_t REGISTRY_VALUE_SIZE = 256;

char* copyOut(const char* field, char* buffer, size_t fieldSize) {
  static char own[IDataBase::SYSTEM_NAME_SIZE];
  char* target = buffer ? buffer : own;
  memcpy(target, field, fieldSize);
  return target;
}

const char* orEmpty(const char* text) { return text ? text : ""; }
const char* nullWhenEmpty(const char* text) { return text && text[0] ? text : nullptr; }

int resolveEngineFunction(int number, UREFunction* function) {
  char location[1024];
  location[0] = '\0';
  URE::getInstance()->getRuntimeLocation(location);
  return ureCacheGetFunction(location, number, function, 1);
}

InstanceManager* manager() { return URE::getInstance()->getInstanceManager(); }

// Makes an instance current for the guard's life and puts the one that was
// current back afterwards (an unreadable current instance is not restored).
class CurrentInstanceSwitch {
 public:
  CurrentInstanceSwitch() { saved[0] = '\0'; }
  ~CurrentInstanceSwitch() {
    if (saved[0] != '\0') manager()->SwitchCurrentZYBInstance(saved);
  }
  // Saves the current instance and makes the named one current; the
  // switch's code.
  int makeCurrent(const char* instance) {
    if (manager()->GetCurrentZYBInstance(saved) != 0) saved[0] = '\0';
    return manager()->SwitchCurrentZYBInstance(instance);
  }

 private:
  char saved[ZYB_CURRENT_INSTANCE_SIZE];
};

}  // namespace

// ---------------------------------------------------------------------------
// The record.
// ---------------------------------------------------------------------------

IDataBase::IDataBase(const char* dbName) {
  URETraceScope t("IDataBase::IDataBase");
  init(dbName, dbName, nullptr, nullptr, IDB_ENTRY_UNKNOWN, nullptr, 1, nullptr, 0, 0, nullptr);
}

IDataBase::IDataBase(const char* dbName, const char* dbAlias, const char* dbDrive,
                     const char* dbRelease, char type, Instance* owner, unsigned int local,
                     const char* system, int port, I_AUTH_TYPE auth, const char* service) {
  URETraceScope t("IDataBase::IDataBase");
  init(dbName, dbAlias, dbDrive, dbRelease, type, owner, local, system, port, auth, service);
}

void IDataBase::init(const char* dbName, const char* dbAlias, const char* dbDrive,
                     const char* dbRelease, char type, Instance* owner, unsigned int local,
                     const char* system, int port, I_AUTH_TYPE auth, const char* service) {
  roles = 0;
  setName(dbName);
  setAlias(dbAlias);
  setDrive(dbDrive);
  setDBRelease(dbRelease);
  entryType = type;
  existsFlag = 0;
  inRspFile = 0;
  installCreated = 0;
  setSystemName(system);
  setNodeName(nullptr);
  setServiceName(service);
  portNumber = port;
  localFlag = local;
  authType = auth;
  instance = owner;
  firstHandle = NO_HANDLE;
  dbHandle = NO_HANDLE;
  schemaMgr = new IDataBaseSchemaMgr(this);
  tablespaceMgr = new ITablespaceMgr(this);
}

IDataBase::~IDataBase() {
  URETraceScope t("IDataBase::~IDataBase");
  delete schemaMgr;
  delete tablespaceMgr;
}

char* IDataBase::getName(char* buffer) const { return copyOut(name, buffer, sizeof(name)); }
char* IDataBase::getAlias(char* buffer) const { return copyOut(alias, buffer, sizeof(alias)); }
char* IDataBase::getDrive(char* buffer) const { return copyOut(drive, buffer, sizeof(drive)); }
char* IDataBase::getDBRelease(char* buffer) const {
  return copyOut(release, buffer, sizeof(release));
}
char* IDataBase::getSystemName(char* buffer) const {
  return copyOut(systemName, buffer, sizeof(systemName));
}
char* IDataBase::getServiceName(char* buffer) const {
  return copyOut(serviceName, buffer, sizeof(serviceName));
}
char* IDataBase::getNodeName(char* buffer) const {
  return copyOut(nodeName, buffer, sizeof(nodeName));
}

void IDataBase::setName(const char* text) { iCopyCut(name, sizeof(name), orEmpty(text)); }
void IDataBase::setAlias(const char* text) { iCopyCut(alias, sizeof(alias), orEmpty(text)); }
void IDataBase::setDrive(const char* text) { iCopyCut(drive, sizeof(drive), orEmpty(text)); }
void IDataBase::setDBRelease(const char* text) {
  iCopyCut(release, sizeof(release), orEmpty(text));
}
void IDataBase::setSystemName(const char* text) {
  iCopyCut(systemName, sizeof(systemName), orEmpty(text));
}
void IDataBase::setServiceName(const char* text) {
  iCopyCut(serviceName, sizeof(serviceName), orEmpty(text));
}
void IDataBase::setNodeName(const char* text) {
  iCopyCut(nodeName, sizeof(nodeName), orEmpty(text));
}

IDataBaseSchemaMgr* IDataBase::getSchemaMgr(IUser* user) const {
  if (existsFlag) schemaMgr->collectSchemaInfo(user);
  return schemaMgr;
}

ITablespaceMgr* IDataBase::getTablespaceMgr(IUser* user) const {
  if (existsFlag) tablespaceMgr->collectTablespaceInfo(user);
  return tablespaceMgr;
}

int IDataBase::ProcessDDLFile(const char* file) {
  (void)file;
  return 0;
}

// ---------------------------------------------------------------------------
// Connections and the warehouse probe.
// ---------------------------------------------------------------------------

void IDataBase::stopIfInstallStarted() {
  if (!instance || !instance->installStarted()) return;
  char instanceName[InstanceData::NAME_SIZE];
  if (manager()->StopZYBInstance(instance->getName(instanceName)) == 0)
    instance->setInstallStarted(0);
}

int IDataBase::connectToDataBase(IUser* user) {
  URETraceScope t("IDataBase::connectToDataBase");
  if (instance && !instance->isActive()) {
    char instanceName[InstanceData::NAME_SIZE];
    int rc = manager()->StartZYBInstance(instance->getName(instanceName));
    if (rc != 0) return t.ret(rc);
    instance->setInstallStarted(1);
  }
  char login[IUser::NAME_SIZE + 1] = "";
  char password[IUser::PASSWORD_SIZE + 1] = "";
  const char* loginName = nullptr;
  const char* passwordText = nullptr;
  if (user) {
    loginName = user->getFullName(login);
    passwordText = user->getPassword(password);
  }
  int rc = iConnectToDataBase(&firstHandle, &dbHandle, alias, loginName, passwordText);
  explicit_bzero(password, sizeof(password));
  if (rc != 0) {
    stopIfInstallStarted();
    return t.ret(rc);
  }
  return t.ret(0);
}

int IDataBase::disconnect() {
  URETraceScope t("IDataBase::disconnect");
  int rc = iDisConnectFromDataBase(alias, firstHandle, dbHandle);
  stopIfInstallStarted();
  return t.ret(rc);
}

void IDataBase::detectWHDatabase(IUser* user) {
  URETraceScope t("IDataBase::detectWHDatabase");
  if (!existsFlag || (roles & IDB_WAREHOUSE_CONTROL)) return;
  if (connectToDataBase(user) != 0) return;
  if (iDetectWHDatabase(name, dbHandle)) roles |= IDB_WAREHOUSE_CONTROL;
  disconnect();
}

int iConnectToDataBase(long* firstHandle, long* dbHandle, const char* alias, const char* user,
                       const char* password) {
  URETraceScope t("iConnectToDataBase");
  UREFunction function = nullptr;
  int rc = resolveEngineFunction(URE_FN_isysConnectToDataBase, &function);
  if (rc != 0) return t.ret(rc);
  const int16_t answer = ureFunctionAs<IsysConnectToDataBaseFn>(function)(firstHandle, dbHandle,
                                                                           alias, user, password);
  if (answer == 0) return t.ret(0);
  // The password is never a token.
  MsgTokenHolder tokens(orEmpty(alias));
  tokens.addToken(orEmpty(user));
  tokens.addToken(static_cast<int32_t>(answer));
  ureSendInfo(URE_TYPE_LOG_ERROR, t.name(), 20, answer, SYS_DB_CONNECT_FAILED, &tokens, 0, 1);
  return t.ret(SYS_DB_CONNECT_FAILED);
}

int iDisConnectFromDataBase(const char* alias, long firstHandle, long dbHandle) {
  URETraceScope t("iDisConnectFromDataBase");
  UREFunction function = nullptr;
  int rc = resolveEngineFunction(URE_FN_isysDisConnectFromDataBase, &function);
  if (rc != 0) return t.ret(rc);
  const int16_t answer =
      ureFunctionAs<IsysDisConnectFromDataBaseFn>(function)(firstHandle, dbHandle);
  if (answer == 0) return t.ret(0);
  MsgTokenHolder tokens(orEmpty(alias));
  ureSendInfo(URE_TYPE_LOG_ERROR, t.name(), 40, answer, SYS_DB_DISCONNECT_FAILED, &tokens, 0, 1);
  return t.ret(SYS_DB_DISCONNECT_FAILED);
}

int iDetectWHDatabase(const char* dbName, long dbHandle) {
  URETraceScope t("iDetectWHDatabase");
  int found = 0;
  UREFunction function = nullptr;
  if (resolveEngineFunction(URE_FN_isysDetectTableInDatabase, &function) != 0) return t.ret(0);
  char current[ZYB_CURRENT_INSTANCE_SIZE];
  int rc = manager()->GetCurrentZYBInstance(current);
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 10, rc);
    return t.ret(0);
  }
  const URE* engine = URE::getInstance();
  engine->changeEffectiveUser(current);
  char state[8] = "";
  long code = 0;
  char message[1024] = "";
  const int answer = ureFunctionAs<IsysDetectTableInDatabaseFn>(function)(
      dbHandle, "businessview", state, &code, message, &found);
  engine->changeEffectiveUser(0);
  if (answer != 0) {
    char stateText[sizeof(state) + 1];
    memcpy(stateText, state, sizeof(state));
    stateText[sizeof(state)] = '\0';
    message[sizeof(message) - 1] = '\0';
    MsgTokenHolder tokens(orEmpty(dbName));
    tokens.addToken(static_cast<int32_t>(answer));
    tokens.addToken(stateText);
    tokens.addToken(code);
    tokens.addToken(message);
    ureSendInfo(URE_TYPE_LOG_ERROR, t.name(), 20, answer, SYS_DB_WH_PROBE_FAILED, &tokens, 0, 1);
  }
  return t.ret(found);
}

// ---------------------------------------------------------------------------
// Create and commit.
// ---------------------------------------------------------------------------

namespace {

void sendCreateFailure(const char* fn, int tpoint, int rc, const char* dbName) {
  MsgTokenHolder tokens(orEmpty(dbName));
  tokens.addToken(static_cast<int32_t>(0));
  tokens.addToken(static_cast<int32_t>(0));
  ureSendInfo(URE_TYPE_LOG_ERROR, fn, tpoint, rc, SYS_DB_CREATE_FAILED, &tokens, 0, 1);
}

// zyb CREATE DATABASE NAME [ON PATH] [ALIAS ALIAS], every value one quoted
// word; 5006 when the line does not fit.
int buildCreateCommand(std::string& command, const char* dbName, const char* alias,
                       const char* path) {
  command = "zyb CREATE DATABASE " + iShellQuote(orEmpty(dbName));
  if (path) command += " ON " + iShellQuote(path);
  if (alias) command += " ALIAS " + iShellQuote(alias);
  return command.size() < CREATE_COMMAND_SIZE ? 0 : URE_RC_BUFFER_TOO_SMALL;
}

void sendOutputAsError(const char* fn, int tpoint, const std::string& text) {
  if (text.empty()) return;
  std::string copy = text;
  ureSendInfoString(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, fn, tpoint, 0, &copy[0], 0);
}

}  // namespace

int iCreateDataBase(const char* dbName, const char* alias, const char* path) {
  URETraceScope t("iCreateDataBase");
  const char* fn = t.name();
  std::string command;
  int rc = buildCreateCommand(command, dbName, alias, path);
  if (rc != 0) {
    sendCreateFailure(fn, 10, rc, dbName);
    return t.ret(SYS_MSG_COMMAND_NOT_RUN);
  }
  // The owner of the current instance runs it; without a current instance
  // nothing is run.
  char current[ZYB_CURRENT_INSTANCE_SIZE];
  rc = manager()->GetCurrentZYBInstance(current);
  if (rc == 0 && current[0] == '\0') rc = SYS_INST_CURRENT_FAILED;
  if (rc != 0) {
    sendCreateFailure(fn, 20, rc, dbName);
    return t.ret(SYS_MSG_COMMAND_NOT_RUN);
  }
  IUser owner(current, nullptr, nullptr, nullptr, -1, -1);
  InstallProcess process(command.c_str(), nullptr, 0, 0, 0);
  process.setUser(&owner);
  rc = process.execute(1, 0);
  if (rc != 0) {
    sendCreateFailure(fn, 30, rc, dbName);
    return t.ret(SYS_MSG_COMMAND_NOT_RUN);
  }
  unsigned long exitCode = 0;
  const int codeRc = process.exitCode(exitCode);
  const unsigned long outLength = process.getStdOutputLength();
  const unsigned long errLength = process.getErrorOutputLength();
  std::string out(std::max(outLength, errLength) + 1, '\0');
  process.getStdOutput(&out[0], out.size());
  std::string stdoutText = out.c_str();
  process.getErrorOutput(&out[0], out.size());
  std::string stderrText = out.c_str();
  ureTraceText(fn, 60, stdoutText.c_str());
  ureTraceText(fn, 70, stderrText.c_str());
  if (codeRc != 0) {
    sendCreateFailure(fn, 90, codeRc, dbName);
    return t.ret(SYS_DB_CREATE_FAILED);
  }
  if (exitCode != 0) {
    sendOutputAsError(fn, 100, stdoutText);
    sendOutputAsError(fn, 110, stderrText);
    return t.ret(SYS_DB_CREATE_FAILED);
  }
  return t.ret(0);
}

int IDataBase::create() {
  URETraceScope t("IDataBase::create");
  int rc = iCreateDataBase(name, nullWhenEmpty(alias), nullWhenEmpty(drive));
  if (rc == 0) existsFlag = 1;
  return t.ret(rc);
}

// Directory services are turned off around the create when the instance
// has them on, and turned on again whatever the create gave.
int IDataBase::createWithLdapOff(const char* instanceName) {
  URETraceScope t("IDataBase::createWithLdapOff");
  char variable[sizeof(LDAP_VARIABLE)];
  memcpy(variable, LDAP_VARIABLE, sizeof(LDAP_VARIABLE));
  char value[REGISTRY_VALUE_SIZE] = "";
  int rc = sqloPRegValuePE(SQLO_PREG_GET, nullptr, variable, value, instanceName,
                           SQLO_NODE_INSTANCE);
  if (rc != 0) ureTraceErrorInt(t.name(), 10, rc);
  bool turnedOff = false;
  if (rc == 0 && iStricmp(value, "YES") == 0) {
    rc = iAddProfileRegVar(nullptr, LDAP_VARIABLE, "NO", instanceName, SQLO_NODE_INSTANCE);
    if (rc != 0)
      ureTraceErrorInt(t.name(), 20, rc);
    else
      turnedOff = true;
  }
  const int created = create();
  if (turnedOff) {
    rc = iAddProfileRegVar(nullptr, LDAP_VARIABLE, "YES", instanceName, SQLO_NODE_INSTANCE);
    if (rc != 0) ureTraceErrorInt(t.name(), 30, rc);
  }
  return t.ret(created);
}

int IDataBase::commit() {
  URETraceScope t("IDataBase::commit");
  char instanceName[InstanceData::NAME_SIZE] = "";
  if (instance) instance->getName(instanceName);
  CurrentInstanceSwitch current;
  if (instanceName[0] != '\0') {
    // Nothing is created or catalogued under another instance.
    const int rc = current.makeCurrent(instanceName);
    if (rc != 0) return t.ret(rc);
  }
  if (localFlag && !existsFlag) {
    const int rc = createWithLdapOff(instanceName);
    if (rc != 0) return t.ret(rc);
    installCreated = 1;
    entryType = IDB_ENTRY_LOCAL;
    return t.ret(0);
  }
  if (localFlag) {
    if (entryType != IDB_ENTRY_DIRECTORY_ONLY) return t.ret(0);
    // Catalogued as a local database; it stays directory-only when that fails.
    entryType = IDB_ENTRY_LOCAL;
    const int rc = manager()->catalogDataBaseInInstance(instanceName, this);
    if (rc != 0) entryType = IDB_ENTRY_DIRECTORY_ONLY;
    return t.ret(rc);
  }
  return t.ret(manager()->catalogDataBaseInInstance(instanceName, this));
}
