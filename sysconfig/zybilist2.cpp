// The instance list's and instance manager's questions about instances, and
// the engine operations on the current instance: cataloguing and SQL state
// texts.
#include <cstring>

#include "zybiexp.h"
#include "zybiinst.h"
#include "zybiinstops.h"
#include "zybiload.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybure.h"

unsigned int InstanceList::getTypesForInstance(const Instance* instance) const {
  URETraceScope t("InstanceList::getTypesForInstance");
  const unsigned int type = instance != nullptr && instance == tirvInstance ? 8u : 1u;
  t.ret(static_cast<int>(type));
  return type;
}

int InstanceManager::GetCurrentZYBInstance(char* buffer) {
  URETraceScope t("InstanceManager::GetCurrentZYBInstance");
  if (buffer == nullptr) return t.ret(-1);
  struct sqlca ca;
  memset(&ca, 0, sizeof(ca));
  return t.ret(iGetCurrentZYBInstance(buffer, &ca));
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
