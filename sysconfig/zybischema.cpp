// Schemas of a database, read once through the database's connection.
#include "zybischema.h"

#include <cstring>
#include <new>
#include "zybibounded.h"
#include "zybidb.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybiinstops.h"
#include "zybiload.h"
#include "zybisys.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

// The engine's answer that carries no further error text.
const int SCHEMA_ANSWER_WITHOUT_DETAIL = 120;

}  // namespace

IDataBaseSchema::IDataBaseSchema(const char* schemaName) { setName(schemaName); }

void IDataBaseSchema::setName(const char* schemaName) {
  iCopyCut(name, sizeof(name), schemaName ? schemaName : "");
}

char* IDataBaseSchema::getName(char* buffer) const {
  static char own[NAME_SIZE];
  char* out = buffer ? buffer : own;
  memcpy(out, name, sizeof(name));
  return out;
}

IDataBaseSchemaMgr::IDataBaseSchemaMgr(IDataBase* owner) : state(PENDING), database(owner) {}

int iGetSchemaNames(const char* dbName, long handle, char*** names, int* count) {
  URETraceScope t("iGetSchemaNames");
  char location[1024] = "";
  URE::getInstance()->getRuntimeLocation(location);
  UREFunction function = nullptr;
  int rc = ureCacheGetFunction(location, URE_FN_isysGetSchemaNames, &function, 1);
  if (rc != 0) return t.ret(rc);
  char state[8] = "";
  int32_t code = 0;
  char message[1024] = "";
  const int answer =
      ureFunctionAs<IsysGetSchemaNamesFn>(function)(handle, names, count, state, &code, message);
  if (answer == 0) return t.ret(0);
  MsgTokenHolder tokens(dbName ? dbName : "");
  tokens.addToken(static_cast<int32_t>(answer));
  if (answer != SCHEMA_ANSWER_WITHOUT_DETAIL) {
    char stateText[sizeof(state) + 1];
    memcpy(stateText, state, sizeof(state));
    stateText[sizeof(state)] = '\0';
    message[sizeof(message) - 1] = '\0';
    tokens.addToken(stateText);
    tokens.addToken(code);
    tokens.addToken(message);
  }
  ureSendInfo(URE_TYPE_LOG_ERROR, t.name(), 20, answer, SYS_DB_SCHEMAS_FAILED, &tokens, 0, 1);
  return t.ret(SYS_DB_SCHEMAS_FAILED);
}

int IDataBaseSchemaMgr::collectSchemaInfo(IUser* user) {
  URETraceScope t("IDataBaseSchemaMgr::collectSchemaInfo");
  if (!database || !database->exists() || state != PENDING) return t.ret(0);
  InstanceManager* instances = URE::getInstance()->getInstanceManager();
  char saved[ZYB_CURRENT_INSTANCE_SIZE];
  if (instances->GetCurrentZYBInstance(saved) != 0) saved[0] = '\0';
  char instanceName[InstanceData::NAME_SIZE] = "";
  if (database->getInstance()) database->getInstance()->getName(instanceName);
  bool switched = false;
  if (iStricmp(instanceName, saved) != 0) {
    const int rc = instances->SwitchCurrentZYBInstance(instanceName);
    if (rc != 0) return t.ret(rc);
    switched = true;
  }
  int rc = database->connectToDataBase(user);
  if (rc == 0) {
    char** names = nullptr;
    int count = 0;
    char dbName[IDataBase::NAME_SIZE];
    rc = iGetSchemaNames(database->getName(dbName), database->getDBHandle(), &names, &count);
    if (rc != 0 || count <= 0 || !names) {
      state = FAILED;
    } else {
      for (int i = 0; i < count; ++i) {
        IDataBaseSchema* schema = new (std::nothrow) IDataBaseSchema(names[i]);
        if (schema) append(schema);
      }
      state = COLLECTED;
    }
    delete[] names;
    database->disconnect();
  }
  if (switched && saved[0] != '\0') instances->SwitchCurrentZYBInstance(saved);
  return t.ret(rc);
}

int IDataBaseSchemaMgr::isSchemaInDataBase(const char* schemaName) {
  if (!schemaName || !schemaName[0]) return 0;
  reset();
  char listed[IDataBaseSchema::NAME_SIZE];
  while (IDataBaseSchema* schema = getNext())
    if (iStricmp(schema->getName(listed), schemaName) == 0) return 1;
  return 0;
}
