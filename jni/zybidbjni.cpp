// Natives of Database: the databases of an instance, reached from its name
// through the engine's instance manager, and the schemas and tablespaces of
// one database found by its alias. An instance or alias the engine does not
// know raises the native exception; the tablespace question answers false.
#include <string>
#include <vector>

#include "com_vorlix_zyb_install_core_Database.h"
#include "zybicodes.h"
#include "zybicurinst.h"
#include "zybidb.h"
#include "zybidblist.h"
#include "zybiinst.h"
#include "zybiinstops.h"
#include "zybijniutil.h"
#include "zybischema.h"
#include "zybitblspc.h"
#include "zybitrc.h"
#include "zybure.h"

namespace {

const char* const INSTANCE_CALL = "InstanceManager::getInstance(const char* const, Instance**)";
const char* const MANAGER_CALL = "Instance::getInstanceIDataBaseManager()";
const char* const ALIAS_CALL =
    "IDataBaseManager::getDataBasebyAlias(const char*, const char*, IDataBase**)";

// The Java-method texts of a native's two lookups.
struct Texts {
  const char* instanceMethod;
  const char* aliasMethod;
};

const Texts SCHEMA_NAMES = {"Database.getSchemaNames(String, String)",
                            "Database.getSchemaNames(String, String)"};
const Texts TABLESPACE_NAMES = {"Database.getTablespaceNames(String, String)",
                                "Database.getTableSpaceNames(String, String)"};
const Texts HAS_SCHEMA = {"Database.hasSchema(String, String, String)",
                          "Database.hasSchema(String, String, String)"};

// A lookup that answered 0 without a result still counts as not found.
int failureCode(int rc) { return rc != 0 ? rc : URE_RC_NOT_FOUND; }

// Where a walk from an instance name to its databases stopped: the code and
// the native-call text of the lookup that failed, and whether it was the
// alias's.
struct LookupFailure {
  int code = 0;
  const char* call = nullptr;
  bool atAlias = false;
};

// The database list of the named instance; null with the failure filled in.
InstanceIDataBaseManager* findDatabases(const char* instanceName, LookupFailure& failure,
                                        const char* function) {
  InstanceManager* instances = URE::getInstance()->getInstanceManager();
  Instance* instance = nullptr;
  const int rc = instances ? instances->getInstance(instanceName, &instance) : URE_RC_NOT_FOUND;
  ureTraceInt(function, 20, rc);
  if (rc != 0 || !instance) {
    failure.code = failureCode(rc);
    failure.call = INSTANCE_CALL;
    return nullptr;
  }
  InstanceIDataBaseManager* databases = instance->getInstanceIDataBaseManager();
  if (!databases) failure.call = MANAGER_CALL;
  return databases;
}

// The database of the alias in the named instance; null with the failure
// filled in.
IDataBase* findDatabase(const char* alias, const char* instanceName, LookupFailure& failure,
                        const char* function) {
  InstanceIDataBaseManager* databases = findDatabases(instanceName, failure, function);
  if (!databases) return nullptr;
  databases->reset();
  IDataBase* database = nullptr;
  const int rc = databases->getDataBasebyAlias(alias, instanceName, &database);
  ureTraceInt(function, 30, rc);
  if (rc != 0 || !database) {
    failure.code = failureCode(rc);
    failure.call = ALIAS_CALL;
    failure.atAlias = true;
    return nullptr;
  }
  return database;
}

// The database list of the named instance; null after raising the native
// exception.
InstanceIDataBaseManager* databasesOf(JNIEnv* env, const char* instanceName, const char* javaMethod,
                                      const char* function) {
  LookupFailure failure;
  InstanceIDataBaseManager* databases = findDatabases(instanceName, failure, function);
  if (!databases) generateNativeException(env, failure.code, javaMethod, failure.call);
  return databases;
}

// The database of the alias in the named instance; null after raising the
// native exception.
IDataBase* databaseOf(JNIEnv* env, const char* alias, const char* instanceName, const Texts& texts,
                      const char* function) {
  LookupFailure failure;
  IDataBase* database = findDatabase(alias, instanceName, failure, function);
  if (!database) {
    generateNativeException(env, failure.code,
                            failure.atAlias ? texts.aliasMethod : texts.instanceMethod,
                            failure.call);
  }
  return database;
}

// The names of the list's elements, walked from its first node to the end
// or to the first node without an element.
template <class List>
std::vector<std::string> namesOf(List* list) {
  std::vector<std::string> names;
  if (!list) return names;
  list->reset();
  while (auto* element = list->getNext()) names.emplace_back(element->getName(nullptr));
  return names;
}

// A String array of the names; null when Java threw. A name that cannot be
// made a Java string without an exception leaves its element null.
jobjectArray toJavaArray(JNIEnv* env, const std::vector<std::string>& names, const char* function) {
  jclass stringClass = env->FindClass("java/lang/String");
  if (!stringClass || env->ExceptionCheck()) {
    ureTraceErrorText(function, 40, "FindClass problem");
    return nullptr;
  }
  jobjectArray array = env->NewObjectArray(static_cast<jsize>(names.size()), stringClass, nullptr);
  env->DeleteLocalRef(stringClass);
  if (!array || env->ExceptionCheck()) {
    ureTraceErrorText(function, 50, "Null objArray");
    return nullptr;
  }
  for (size_t index = 0; index < names.size(); ++index) {
    jstring text = iCreateJavaString(env, names[index].c_str(), 1);
    if (text) {
      env->SetObjectArrayElement(array, static_cast<jsize>(index), text);
      env->DeleteLocalRef(text);
    } else {
      ureTraceErrorText(function, 60, "Null jstring");
    }
    if (iJavaFailed(env, function, 70)) {
      env->DeleteLocalRef(array);
      return nullptr;
    }
  }
  return array;
}

// The tablespace names of a database of the named instance. They are read
// through a connection of the current instance, so the named instance is
// made current for the read and the earlier one put back: read from another
// instance, they would be another database's, or none for good. A failed
// switch leaves the list unread (and to be read by a later call).
std::vector<std::string> tablespacesOf(IDataBase* database, const char* instanceName,
                                       const char* function) {
  CurrentInstanceGuard current(*URE::getInstance()->getInstanceManager());
  const int rc = current.makeCurrent(instanceName);
  if (rc != 0) {
    ureTraceErrorInt(function, 35, rc);
    return {};
  }
  return namesOf(database->getTablespaceMgr(nullptr));
}

// The schema names of a database (the instance plays no part).
std::vector<std::string> schemasOf(IDataBase* database, const char*, const char*) {
  return namesOf(database->getSchemaMgr(nullptr));
}

// The names a list native answers of the database of the alias in the named
// instance, read by `read`; null when a string cannot be read, after raising
// the native exception, or when Java threw.
jobjectArray databaseNames(JNIEnv* env, jstring databaseAlias, jstring instanceName,
                           const Texts& texts,
                           std::vector<std::string> (*read)(IDataBase*, const char*, const char*),
                           const char* function) {
  JavaChars alias(env, databaseAlias, function);
  JavaChars instance(env, instanceName, function);
  if (!alias.get() || !instance.get()) return nullptr;
  IDataBase* database = databaseOf(env, alias.get(), instance.get(), texts, function);
  if (!database) return nullptr;
  return toJavaArray(env, read(database, instance.get(), function), function);
}

// The database of the alias in the engine's current instance, the one whose
// connections give the tablespaces; null (traced) when no instance is
// current or when it holds no database of that alias: the question then
// answers false, as for a tablespace the database does not hold.
IDataBase* databaseOfCurrentInstance(const char* alias, const char* function) {
  char current[ZYB_CURRENT_INSTANCE_SIZE] = "";
  InstanceManager* instances = URE::getInstance()->getInstanceManager();
  const int rc = instances ? instances->GetCurrentZYBInstance(current) : URE_RC_NOT_FOUND;
  ureTraceInt(function, 15, rc);
  if (rc != 0) {
    ureTraceErrorText(function, 17, "No current instance");
    return nullptr;
  }
  ureTraceText(function, 16, current);
  LookupFailure failure;
  IDataBase* database = findDatabase(alias, current, failure, function);
  if (!database) ureTraceErrorText(function, 38, failure.call);
  return database;
}

}  // namespace

#define DATABASE_NATIVE(name) Java_com_vorlix_zyb_install_core_Database_##name

extern "C" {

JNIEXPORT jobjectArray JNICALL DATABASE_NATIVE(getDatabaseNamesNative)(JNIEnv* env, jclass,
                                                                       jstring instanceName) {
  URETraceScope t(__func__);
  JavaChars instance(env, instanceName, t.name());
  if (!instance.get()) return nullptr;
  InstanceIDataBaseManager* databases =
      databasesOf(env, instance.get(), "Database.getDatabaseNames(String)", t.name());
  if (!databases) return nullptr;
  return toJavaArray(env, namesOf(databases), t.name());
}

// A database name compares without regard to case; an empty one is never found.
JNIEXPORT jboolean JNICALL DATABASE_NATIVE(hasDatabaseNative)(JNIEnv* env, jclass,
                                                              jstring databaseName,
                                                              jstring instanceName) {
  URETraceScope t(__func__);
  JavaChars database(env, databaseName, t.name());
  JavaChars instance(env, instanceName, t.name());
  if (!database.get() || !instance.get()) return JNI_FALSE;
  InstanceIDataBaseManager* databases =
      databasesOf(env, instance.get(), "Database.hasDatabase(jstring, jstring)", t.name());
  if (!databases) return JNI_FALSE;
  databases->reset();
  return databases->isDataBaseInList(database.get()) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jobjectArray JNICALL DATABASE_NATIVE(getSchemaNamesNative)(JNIEnv* env, jclass,
                                                                     jstring databaseAlias,
                                                                     jstring instanceName) {
  URETraceScope t(__func__);
  return databaseNames(env, databaseAlias, instanceName, SCHEMA_NAMES, schemasOf, t.name());
}

JNIEXPORT jobjectArray JNICALL DATABASE_NATIVE(getTablespaceNamesNative)(JNIEnv* env, jclass,
                                                                         jstring databaseAlias,
                                                                         jstring instanceName) {
  URETraceScope t(__func__);
  return databaseNames(env, databaseAlias, instanceName, TABLESPACE_NAMES, tablespacesOf, t.name());
}

// A schema name compares without regard to case; an empty one is never found.
JNIEXPORT jboolean JNICALL DATABASE_NATIVE(hasSchemaNative)(JNIEnv* env, jclass,
                                                            jstring databaseAlias,
                                                            jstring instanceName,
                                                            jstring schemaName) {
  URETraceScope t(__func__);
  JavaChars alias(env, databaseAlias, t.name());
  JavaChars instance(env, instanceName, t.name());
  JavaChars schema(env, schemaName, t.name());
  if (!alias.get() || !instance.get() || !schema.get()) return JNI_FALSE;
  IDataBase* database = databaseOf(env, alias.get(), instance.get(), HAS_SCHEMA, t.name());
  if (!database) return JNI_FALSE;
  IDataBaseSchemaMgr* schemas = database->getSchemaMgr(nullptr);
  return schemas && schemas->isSchemaInDataBase(schema.get()) ? JNI_TRUE : JNI_FALSE;
}

// The tablespaces of a database are read through a connection of the current
// instance, so the database is the alias's there (two texts leave no room for
// an instance name). A tablespace name compares without regard to case; an
// empty one is never found. Nothing is raised: without a current instance, or
// for an alias it does not hold, the answer is false.
JNIEXPORT jboolean JNICALL DATABASE_NATIVE(hasTablespaceNative)(JNIEnv* env, jclass,
                                                                jstring databaseAlias,
                                                                jstring tablespaceName) {
  URETraceScope t(__func__);
  JavaChars alias(env, databaseAlias, t.name());
  JavaChars tablespace(env, tablespaceName, t.name());
  if (!alias.get() || !tablespace.get()) return JNI_FALSE;
  IDataBase* database = databaseOfCurrentInstance(alias.get(), t.name());
  if (!database) return JNI_FALSE;
  ITablespaceMgr* tablespaces = database->getTablespaceMgr(nullptr);
  return tablespaces && tablespaces->isTablespaceInDataBase(tablespace.get()) ? JNI_TRUE
                                                                              : JNI_FALSE;
}

}  // extern "C"
