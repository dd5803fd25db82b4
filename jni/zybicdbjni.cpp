// Natives of WarehouseControlDB: the names of the warehouse control database
// already on the machine, read from its global-registry record, which this
// program never writes.
#include <memory>

#include "com_vorlix_zyb_install_core_WarehouseControlDB.h"
#include "zybgenregbin.h"
#include "zybijniutil.h"
#include "zybitrc.h"

namespace {

const char* const WAREHOUSE_COMPONENT = "QVX";

// The record's value of the key; empty without a record or a readable
// registry. After any other registry failure the native exception is pending
// and null is returned at once.
jstring existingValue(JNIEnv* env, const char* key) {
  bool raised = false;
  std::unique_ptr<char[]> value(
      getGlobalRegValue(env, GENREG_RECORD_VALUE, WAREHOUSE_COMPONENT, key, &raised));
  if (raised || env->ExceptionCheck()) return nullptr;
  return iCreateJavaString(env, value ? value.get() : "", 1);
}

}  // namespace

#define WAREHOUSE_NATIVE(name) Java_com_vorlix_zyb_install_core_WarehouseControlDB_##name

extern "C" {

JNIEXPORT jstring JNICALL WAREHOUSE_NATIVE(getExistingInstanceNameNative)(JNIEnv* env, jclass) {
  URETraceScope t(__func__);
  return existingValue(env, "InstanceName");
}

JNIEXPORT jstring JNICALL WAREHOUSE_NATIVE(getExistingDatabaseNameNative)(JNIEnv* env, jclass) {
  URETraceScope t(__func__);
  return existingValue(env, "DatabaseName");
}

JNIEXPORT jstring JNICALL WAREHOUSE_NATIVE(getExistingSchemaNameNative)(JNIEnv* env, jclass) {
  URETraceScope t(__func__);
  return existingValue(env, "Qualifier");
}

}  // extern "C"
