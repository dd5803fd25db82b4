// Delivery of engine events to the wizard's Java listeners, and the lookup of
// display names on the wizard's Java side.
//
// Both need the JNI environment of the Java call in progress. Until the
// wizard's event classes are wired in, an event that arrives while an
// environment is held is dropped like one that arrives without, and names are
// not looked up.
#include <cstring>

#include "zybiobs.h"
#include "zybitrc.h"
#include "zybure.h"

void generateJavaEvent(const UREBaseInfo* record) {
  URETraceScope t("generateJavaEvent");
  JNIEnv* env = URE::getInstance()->getCurrentCallerHandle();
  if (env == nullptr) {
    ureTraceErrorText(t.name(), 10, "JNI Error");
    return;
  }
  // Held environment: the Java objects of the event classes are not created yet.
}

int iGetJavaString(const char* pool, const char* key, char* buffer, int size) {
  URETraceScope t("iGetJavaString");
  if (pool == nullptr || strcmp(pool, "CompStringPool") != 0) return t.ret(-1);
  if (URE::getInstance()->getCurrentCallerHandle() == nullptr) return t.ret(-1);
  // The wizard's resource class is not called yet: no name is available.
  return t.ret(-1);
}
