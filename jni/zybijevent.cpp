// Delivery of engine events to the wizard's Java listeners, and the lookup of
// display names on the wizard's Java side. Both reach Java only through the
// environment that an entry native lends to the engine, on its own thread.
#include <cstring>

#include "zybibounded.h"
#include "zybicodes.h"
#include "zybijniutil.h"
#include "zybiobs.h"
#include "zybitrc.h"
#include "zybure.h"

namespace {

// The Java class of one kind of event record, with what each event needs,
// looked up once and kept for the process.
struct EventClass {
  jclass cls = nullptr;
  jmethodID constructor = nullptr;
  jmethodID alertListeners = nullptr;
  jfieldID handle = nullptr;
};

const int KIND_PROGRESS = 1;
const int KIND_INFO = 2;

// Looks the class up on first use; false (traced under the function's
// name) when it or one of its members is missing.
bool lookUpEventClass(JNIEnv* env, const char* name, EventClass& entry, const char* function) {
  if (entry.cls) return true;
  jclass local = env->FindClass(name);
  if (iJavaFailedCleared(env, function, 15) || !local) return false;
  EventClass found;
  found.constructor = env->GetMethodID(local, "<init>", "(J)V");
  if (iJavaFailedCleared(env, function, 20) || !found.constructor) {
    ureTraceErrorText(function, 20, "Null MethodID");
    env->DeleteLocalRef(local);
    return false;
  }
  found.alertListeners = env->GetMethodID(local, "alertListeners", "()V");
  if (iJavaFailedCleared(env, function, 30) || !found.alertListeners) {
    ureTraceErrorText(function, 30, "Null MethodID");
    env->DeleteLocalRef(local);
    return false;
  }
  found.handle = env->GetFieldID(local, "nativeObjAddr", "J");
  if (iJavaFailedCleared(env, function, 35) || !found.handle) {
    env->DeleteLocalRef(local);
    return false;
  }
  found.cls = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  if (!found.cls) return false;
  entry = found;
  return true;
}

}  // namespace

void generateJavaEvent(const UREBaseInfo* record) {
  URETraceScope t("generateJavaEvent");
  if (record == nullptr) return;
  JNIEnv* env = iCallerEnvOnThisThread();
  if (env == nullptr) {
    ureTraceErrorText(t.name(), 10, "JNI Error");
    return;
  }
  static EventClass infoClass;
  static EventClass progressClass;
  EventClass* entry = nullptr;
  const char* name = nullptr;
  switch (record->getObjectType()) {
    case KIND_INFO:
      entry = &infoClass;
      name = "com/vorlix/zyb/install/core/JUREInfo";
      break;
    case KIND_PROGRESS:
      entry = &progressClass;
      name = "com/vorlix/zyb/install/core/JUREProgressInfo";
      break;
    default:
      return;
  }
  if (!lookUpEventClass(env, name, *entry, t.name())) return;
  jobject event = env->NewObject(entry->cls, entry->constructor,
                                 iToHandle(const_cast<UREBaseInfo*>(record)));
  if (iJavaFailedCleared(env, t.name(), 40) || !event) return;
  env->CallVoidMethod(event, entry->alertListeners);
  // A listener that throws changes nothing for the engine or its next observer.
  iJavaFailedCleared(env, t.name(), 50);
  // The record ends with this notification: a kept event reads nothing.
  env->SetLongField(event, entry->handle, 0);
  env->DeleteLocalRef(event);
}

int iGetJavaString(const char* pool, const char* key, char* buffer, int size) {
  URETraceScope t("iGetJavaString");
  JNIEnv* env = iCallerEnvOnThisThread();
  if (env == nullptr) {
    ureTraceErrorText(t.name(), 10, "null env");
    return t.ret(-1);
  }
  if (pool == nullptr || key == nullptr || buffer == nullptr || size <= 0 ||
      strcmp(pool, "CompStringPool") != 0) {
    return t.ret(-1);
  }
  jclass cls = env->FindClass("com/vorlix/zyb/install/util/IResourceUtil");
  if (iJavaFailedCleared(env, t.name(), 20) || !cls) {
    ureTraceErrorText(t.name(), 20, "class not found");
    return t.ret(-1);
  }
  jmethodID method = env->GetStaticMethodID(cls, "getCompNameBytes", "(Ljava/lang/String;)[B");
  if (iJavaFailedCleared(env, t.name(), 30) || !method) {
    ureTraceErrorText(t.name(), 30, "method not found");
    env->DeleteLocalRef(cls);
    return t.ret(-1);
  }
  jstring javaKey = iCreateJavaString(env, key, 0);
  if (iJavaFailedCleared(env, t.name(), 40) || !javaKey) {
    env->DeleteLocalRef(cls);
    return t.ret(-1);
  }
  jbyteArray bytes =
      static_cast<jbyteArray>(env->CallStaticObjectMethod(cls, method, javaKey));
  env->DeleteLocalRef(javaKey);
  env->DeleteLocalRef(cls);
  if (iJavaFailedCleared(env, t.name(), 50) || !bytes) {
    ureTraceErrorText(t.name(), 50, "function call failed");
    return t.ret(-1);
  }
  const jsize length = env->GetArrayLength(bytes);
  jbyte* elements = env->GetByteArrayElements(bytes, nullptr);
  if (!elements) {
    env->ExceptionClear();
    ureTraceErrorText(t.name(), 60, "function call failed");
    env->DeleteLocalRef(bytes);
    return t.ret(-1);
  }
  const char* text = reinterpret_cast<const char*>(elements);
  const size_t textLength = strnlen(text, static_cast<size_t>(length));
  int rc = 0;
  if (textLength < static_cast<size_t>(size)) {
    memcpy(buffer, text, textLength);
    buffer[textLength] = '\0';
    ureTraceText(t.name(), 70, buffer);
  } else {
    ureTraceErrorText(t.name(), 80, "buffer too small");
    rc = URE_RC_BUFFER_TOO_SMALL;
  }
  env->ReleaseByteArrayElements(bytes, elements, JNI_ABORT);
  env->DeleteLocalRef(bytes);
  return t.ret(rc);
}
