// The instance list, the machine's instances and the engine's instance
// manager.
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <new>
#include "base/zybguard.h"
#include "zybibounded.h"
#include "zybicurinst.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybiinstops.h"
#include "zybiload.h"
#include "zybiprodq.h"
#include "zybisqlca.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybiutility.h"
#include "zybsqloenv.h"
#include "zybure.h"

namespace {

// The configuration file's fields that the list reads.
const size_t CONFIG_READ_SIZE = 4096;
const size_t NODE_TYPE_OFFSET = 40;
const size_t SERVICE_OFFSET = 100;
const size_t SERVICE_FIELD = 15;
// Names the profile registry lists: at most 11 characters.
const size_t REGISTRY_NAME_SIZE = 12;
const size_t LIST_NAME_SIZE = 11;

// Reads the first bytes of an instance's configuration file into config
// (CONFIG_READ_SIZE bytes) in one read. The file lies in the owner's home:
// it is opened without following a link and without blocking, and only a
// regular file with one name that the owner or the running user owns is
// read. The count read, or -1 when the file cannot be opened so.
ssize_t readConfigFile(const char* path, const char* ownerName, unsigned char* config) {
  IUser owner(ownerName, nullptr, nullptr, nullptr, -1, -1);
  const uid_t account = owner.exists() ? static_cast<uid_t>(owner.getUID()) : ZYB_GUARD_NO_ACCOUNT;
  const int fd = zybOpenGuarded(path, O_RDONLY, 0, account);
  if (fd < 0) return -1;
  const ssize_t got = read(fd, config, CONFIG_READ_SIZE);
  close(fd);
  return got;
}

const int INSTANCE_TYPE_ORDINARY = 1;
const int INSTANCE_TYPE_FILE_LINK = 8;

}  // namespace

InstanceList::InstanceList(int version) : listVersion(0), tirvInstance(nullptr) {
  URETraceScope t("InstanceList::InstanceList");
  setVersion(version);
  iInitZYBStaticData();
}

InstanceList::~InstanceList() { URETraceScope t("InstanceList::~InstanceList"); }

int InstanceList::setVersion(int version) {
  URETraceScope t("InstanceList::setVersion");
  switch (version) {
    case 2:
    case 5:
    case 6:
    case 7:
    case 8:
      listVersion = version;
      return t.ret(0);
    default:
      return t.ret(URE_RC_TYPE_NOT_SUPPORTED);
  }
}

int InstanceList::setTirvInstance(char* instanceName) {
  URETraceScope t("InstanceList::setTirvInstance");
  Instance* found = nullptr;
  int rc = instanceName ? getInstance(instanceName, &found) : URE_RC_NOT_FOUND;
  if (rc == 0) tirvInstance = found;
  return t.ret(rc);
}

int InstanceList::setTirvInstance(Instance* instance) {
  URETraceScope t("InstanceList::setTirvInstance");
  if (!isInstanceInList(instance)) return t.ret(URE_RC_NOT_FOUND);
  tirvInstance = instance;
  return t.ret(0);
}

Instance* InstanceList::addInstance(const char* instanceName, unsigned int existing) {
  URETraceScope t("InstanceList::addInstance");
  if (!instanceName || strlen(instanceName) > LIST_NAME_SIZE) return nullptr;
  Instance* found = nullptr;
  if (getInstance(instanceName, &found) == 0) {
    ureTraceText(t.name(), 10, instanceName);
    return found;
  }
  UREInstance* instance = new (std::nothrow) UREInstance(instanceName, existing);
  if (!instance) return nullptr;
  append(instance);
  return instance;
}

int InstanceList::getInstance(const char* wanted, Instance** out) {
  URETraceScope t("InstanceList::getInstance");
  if (!wanted) return t.ret(URE_RC_NOT_FOUND);
  for (INODE<Instance>* node = head; node; node = node->next) {
    char current[InstanceData::NAME_SIZE];
    if (node->element && strcmp(node->element->getName(current), wanted) == 0) {
      if (out) *out = node->element;
      return t.ret(0);
    }
  }
  return t.ret(URE_RC_NOT_FOUND);
}

unsigned int InstanceList::isInstanceInList(Instance* instance) {
  URETraceScope t("InstanceList::isInstanceInList");
  if (!instance) return 0;
  for (INODE<Instance>* node = head; node; node = node->next)
    if (node->element == instance) return 1;
  return 0;
}

int InstanceList::getNumberOfInstances() const { return getCount(); }

unsigned int InstanceList::getTypesForInstance(const Instance* instance) const {
  return instance && instance == tirvInstance ? INSTANCE_TYPE_FILE_LINK : INSTANCE_TYPE_ORDINARY;
}

OldInstances::OldInstances(const char* text) : InstanceList(0) {
  URETraceScope t("OldInstances::OldInstances");
  (void)text;
  if (getCount() == 0) {
    char registered[REGISTRY_NAME_SIZE];
    memset(registered, 0, sizeof(registered));
    int action = SQLO_PROF_FIRST_INSTANCE;
    while (sqloPRegProfilePE(action, registered, SQLO_NODE_INSTANCE) == 0) {
      action = SQLO_PROF_NEXT_INSTANCE;
      ureTraceText(t.name(), 50, registered);
      if (strlen(registered) >= InstanceData::NAME_SIZE) {
        // An instance name holds 8 characters: a longer one names no instance of ours.
        ureTraceErrorText(t.name(), 50, registered);
      } else if (iIsInstanceValid(registered)) {
        Instance* instance = addInstance(registered, 1);
        if (instance) instance->setExists(1);
      }
      memset(registered, 0, sizeof(registered));
    }
  }
  getInstancesInfo();
}

OldInstances::~OldInstances() { URETraceScope t("OldInstances::~OldInstances"); }

void OldInstances::getInstancesInfo() {
  URETraceScope t("OldInstances::getInstancesInfo");
  for (INODE<Instance>* node = head; node; node = node->next) {
    Instance* instance = node->element;
    if (!instance) continue;
    char path[1024];
    instance->getPath(path);
    instance->setOldNodeType(2);
    if (path[0] == '\0') {
      ureTraceErrorText(t.name(), 10, "NO_INSTANCE_DIRECTORY");
      continue;
    }
    if (path[strlen(path) - 1] != '/' && iAppendBounded(path, "/") != 0) continue;
    if (iAppendBounded(path, "zybsystm") != 0) continue;
    char owner[InstanceData::NAME_SIZE];
    instance->getName(owner);
    unsigned char config[CONFIG_READ_SIZE];
    const ssize_t count = readConfigFile(path, owner, config);
    if (count < 0) {
      ureTraceErrorText(t.name(), 20, path);
      continue;
    }
    const size_t got = static_cast<size_t>(count);
    if (got < NODE_TYPE_OFFSET + 2) {
      // Too short for a node type: the instance counts as a client.
      ureTraceErrorText(t.name(), 30, path);
      continue;
    }
    uint16_t type = 0;
    memcpy(&type, config + NODE_TYPE_OFFSET, sizeof(type));
    instance->setOldNodeType(type);
    if (got < SERVICE_OFFSET + SERVICE_FIELD) {
      ureTraceErrorText(t.name(), 40, path);
      continue;
    }
    char service[SERVICE_FIELD + 1];
    memcpy(service, config + SERVICE_OFFSET, SERVICE_FIELD);
    service[SERVICE_FIELD] = '\0';
    if (service[0] != '\0') instance->setOldServiceName(service);
  }
}

InstanceManager::InstanceManager(const char* text) : OldInstances(text) {
  URETraceScope t("InstanceManager::InstanceManager");
}

InstanceManager::~InstanceManager() { URETraceScope t("InstanceManager::~InstanceManager"); }

int InstanceManager::SwitchCurrentZYBInstance(const char* instanceName) {
  URETraceScope t("InstanceManager::SwitchCurrentZYBInstance");
  if (!instanceName || instanceName[0] == '\0') return t.ret(SYS_INST_ONE_ERROR);
  return t.ret(iSwitchCurrentZYBInstance(instanceName));
}

int InstanceManager::GetCurrentZYBInstance(char* buffer) {
  URETraceScope t("InstanceManager::GetCurrentZYBInstance");
  if (!buffer) return t.ret(SYS_INST_ONE_ERROR);
  sqlca area;
  memset(&area, 0, sizeof(area));
  return t.ret(iGetCurrentZYBInstance(buffer, &area));
}

int InstanceManager::StartZYBInstance(const char* instanceName) {
  URETraceScope t("InstanceManager::StartZYBInstance");
  Instance* instance = nullptr;
  if (!instanceName || getInstance(instanceName, &instance) != 0) return t.ret(SYS_INST_ONE_ERROR);
  if (instance->isActive()) return t.ret(0);
  CurrentInstanceGuard current(*this);
  int rc = current.makeCurrent(instanceName);
  if (rc != 0) return t.ret(rc);
  rc = iStartZYBInstance(instanceName);
  if (rc == 0) instance->setInstallStarted(1);
  return t.ret(rc);
}

int InstanceManager::StopZYBInstance(const char* instanceName) {
  URETraceScope t("InstanceManager::StopZYBInstance");
  Instance* instance = nullptr;
  if (!instanceName || getInstance(instanceName, &instance) != 0) return t.ret(SYS_INST_ONE_ERROR);
  if (!instance->isActive()) return t.ret(0);
  CurrentInstanceGuard current(*this);
  int rc = current.makeCurrent(instanceName);
  if (rc != 0) return t.ret(rc);
  rc = iStopZYBInstance(instanceName);
  if (rc == 0 && instance->installStarted()) instance->setInstallStarted(0);
  return t.ret(rc);
}

namespace {

// Hands each listed instance with its name (traced under `function`) to
// `act`; SYS_INST_COMMIT_FAILED when `act` reported a failure for any.
template <typename Act>
int forEachNamedInstance(INODE<Instance>* head, const char* function, Act act) {
  int result = 0;
  for (INODE<Instance>* node = head; node; node = node->next) {
    Instance* instance = node->element;
    if (!instance) continue;
    char instanceName[InstanceData::NAME_SIZE];
    instance->getName(instanceName);
    ureTraceText(function, 10, instanceName);
    if (!act(instance, instanceName)) result = SYS_INST_COMMIT_FAILED;
  }
  return result;
}

}  // namespace

int InstanceManager::commit() {
  URETraceScope t("InstanceManager::commit");
  return t.ret(forEachNamedInstance(head, t.name(), [&](Instance* instance, const char* name) {
    int rc = instance->commit();
    if (rc == 0) return true;
    MsgTokenHolder tokens(name);
    ureSendInfo(URE_TYPE_LOG_ERROR, t.name(), 70, rc, SYS_INST_COMMIT_FAILED, &tokens, 0, 1);
    return false;
  }));
}

int InstanceManager::importConfigFiles() {
  URETraceScope t("InstanceManager::importConfigFiles");
  return t.ret(forEachNamedInstance(head, t.name(), [&](Instance* instance, const char* name) {
    int rc = SwitchCurrentZYBInstance(name);
    if (rc != 0) {
      ureTraceErrorInt(t.name(), 10, rc);
      return false;
    }
    // An instance without a profile (5549) has nothing to import.
    rc = instance->importConfigFile();
    return rc == 0 || rc == SYS_INST_NO_IMPORT_PROFILE;
  }));
}

Instance* InstanceManager::addRspInstance(const char* section) {
  URETraceScope t("InstanceManager::addRspInstance");
  char instanceName[InstanceData::NAME_SIZE];
  memset(instanceName, 0, sizeof(instanceName));
  int rc = ureReadRspFile("NAME", URE_RSP_TEXT, 1, nullptr, instanceName, sizeof(instanceName),
                          section, nullptr);
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 20, rc);
    return nullptr;
  }
  Instance* instance = addInstance(instanceName, 0);
  if (instance) instance->setRspSetID(section);
  return instance;
}

void test_inst() {
  InstanceManager* manager = URE::getInstance()->getInstanceManager();
  if (!manager) return;
  for (INODE<Instance>* node = manager->head; node; node = node->next) {
    char instanceName[InstanceData::NAME_SIZE];
    if (node->element) printf("Instance Name is %s\n", node->element->getName(instanceName));
  }
}

// ---------------------------------------------------------------------------
// Cataloguing in the current instance, as its owner.
// ---------------------------------------------------------------------------

namespace {

int resolveCatalogueFunction(int number, UREFunction* function) {
  char location[1024];
  location[0] = '\0';
  URE::getInstance()->getRuntimeLocation(location);
  return ureCacheGetFunction(location, number, function, 1);
}

// Runs one engine call with the process's effective user switched to the
// current instance's owner and back to the superuser afterwards; when the
// switch fails the call is not made and the switch's code is the answer.
class OwnerCall {
 public:
  int prepare() {
    int rc = URE::getInstance()->getInstanceManager()->GetCurrentZYBInstance(current);
    if (rc != 0) return rc;
    memset(&ca, 0, sizeof(ca));
    return 0;
  }
  template <typename Call>
  int run(Call call) {
    const URE* engine = URE::getInstance();
    int rc = engine->changeEffectiveUser(current);
    if (rc != 0) {
      engine->changeEffectiveUser(0);
      return rc;
    }
    rc = call(&ca);
    engine->changeEffectiveUser(0);
    return rc;
  }
  struct sqlca ca;

 private:
  char current[ZYB_CURRENT_INSTANCE_SIZE] = "";
};

void sendCatalogueError(const char* fn, int rc, int message, MsgTokenHolder& tokens) {
  ureSendInfo(URE_TYPE_LOG_ERROR, fn, 20, rc, message, &tokens, 0, 1);
}

const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

int iCatalogTCPIPNode(const char* node, const char* host, const char* service) {
  URETraceScope t("iCatalogTCPIPNode");
  UREFunction function = nullptr;
  int rc = resolveCatalogueFunction(URE_FN_isysCatalogTCPIPNode, &function);
  if (rc != 0) return t.ret(rc);
  OwnerCall call;
  rc = call.prepare();
  if (rc != 0) return t.ret(rc);
  rc = call.run([&](struct sqlca* ca) {
    return ureFunctionAs<IsysCatalogTCPIPNodeFn>(function)(node, host, service, ca);
  });
  if (rc == 0) return t.ret(0);
  MsgTokenHolder tokens(orEmpty(node));
  tokens.addToken(orEmpty(host));
  tokens.addToken(orEmpty(service));
  tokens.addToken(static_cast<int32_t>(rc));
  tokens.addToken(static_cast<int32_t>(call.ca.sqlcode));
  sendCatalogueError(t.name(), rc, SYS_INST_CATALOG_NODE_FAILED, tokens);
  return t.ret(SYS_INST_CATALOG_NODE_FAILED);
}

int iCatalogDCSDatabase(const char* database, const char* target) {
  URETraceScope t("iCatalogDCSDatabase");
  UREFunction function = nullptr;
  int rc = resolveCatalogueFunction(URE_FN_isysCatalogDCSDatabase, &function);
  if (rc != 0) return t.ret(rc);
  OwnerCall call;
  rc = call.prepare();
  if (rc != 0) return t.ret(rc);
  rc = call.run([&](struct sqlca* ca) {
    return ureFunctionAs<IsysCatalogDCSDatabaseFn>(function)(database, target, ca);
  });
  if (rc == 0) return t.ret(0);
  MsgTokenHolder tokens(orEmpty(database));
  tokens.addToken(static_cast<int32_t>(rc));
  tokens.addToken(static_cast<int32_t>(call.ca.sqlcode));
  sendCatalogueError(t.name(), rc, SYS_INST_CATALOG_DCS_FAILED, tokens);
  return t.ret(SYS_INST_CATALOG_DCS_FAILED);
}

// The database is catalogued without a path (the engine takes its default
// place): callers hand the directory entry's drive, which is not a place
// to catalogue into.
int iCatalogDataBase(const char* name, const char* alias, unsigned char entryType, const char* node,
                     const char* path) {
  URETraceScope t("iCatalogDataBase");
  (void)path;
  UREFunction function = nullptr;
  UREFunction sqlcaMessage = nullptr;
  int rc = resolveCatalogueFunction(URE_FN_isysCatalogDataBase, &function);
  if (rc == 0) rc = resolveCatalogueFunction(URE_FN_isysGetSqlcaErrMsg, &sqlcaMessage);
  if (rc != 0) return t.ret(rc);
  OwnerCall call;
  rc = call.prepare();
  if (rc != 0) return t.ret(rc);
  rc = call.run([&](struct sqlca* ca) {
    return ureFunctionAs<IsysCatalogDataBaseFn>(function)(name, alias, entryType, node, "", ca);
  });
  if (rc == 0) return t.ret(0);
  MsgTokenHolder tokens(orEmpty(name));
  tokens.addToken(static_cast<int32_t>(rc));
  char text[1024];
  text[0] = '\0';
  if (ureFunctionAs<IsysGetSqlcaErrMsgFn>(sqlcaMessage)(text, sizeof(text), 79, &call.ca) > 0)
    tokens.addToken(text);
  sendCatalogueError(t.name(), rc, SYS_INST_CATALOG_DB_FAILED, tokens);
  return t.ret(SYS_INST_CATALOG_DB_FAILED);
}

int iGetSQLStateMsg(char* buffer, short bufferSize, short lineWidth, char* sqlstate) {
  URETraceScope t("iGetSQLStateMsg");
  if (sqlstate != nullptr) ureTraceText(t.name(), 10, sqlstate);
  UREFunction function = nullptr;
  int rc = resolveCatalogueFunction(URE_FN_isysGetSQLstateMsg, &function);
  if (rc != 0) return t.ret(rc);
  const int answer =
      ureFunctionAs<IsysGetSQLstateMsgFn>(function)(buffer, bufferSize, lineWidth, sqlstate);
  ureTraceInt(t.name(), 60, answer);
  if (answer > 0 && answer < bufferSize) return t.ret(0);
  switch (answer) {
    case -1:
      return t.ret(URE_RC_NO_MEMORY);
    case -2:
    case -4:
    case -5:
      return t.ret(URE_RC_TYPE_NOT_SUPPORTED);
    case -3:
      return t.ret(URE_RC_NOT_FOUND_ID);
    default:
      return t.ret(URE_RC_BUFFER_TOO_SMALL);
  }
}
