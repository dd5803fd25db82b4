// Natives of JUREBaseInfo, valid on every event object, and the native
// listener list.
#include "zybiurebl.h"

#include <cstring>
#include <new>

#include "com_vorlix_zyb_install_core_JUREBaseInfo.h"
#include "zybijniutil.h"
#include "zybitrc.h"
#include "zybure.h"

JavaVM* jvm = nullptr;

namespace {

struct ListenerNode {
  UREListenerFunc callback;
  ListenerNode* next;
};

ListenerNode* rootFuncPtr = nullptr;
ListenerNode* lastFuncPtr = nullptr;

UREBaseInfo* getUREBaseInfoObject(JNIEnv* env, jobject object, const char* function) {
  return iFromHandle<UREBaseInfo>(iGetHandle(env, object, function, true));
}

}  // namespace

void addListenerFunc(UREListenerFunc callback) {
  URETraceScope t("addListenerFunc");
  ListenerNode* node = new (std::nothrow) ListenerNode{callback, nullptr};
  if (!node) return;
  if (lastFuncPtr) lastFuncPtr->next = node;
  else rootFuncPtr = node;
  lastFuncPtr = node;
}

void removeListenerFunc(UREListenerFunc callback) {
  URETraceScope t("removeListenerFunc");
  ListenerNode* previous = nullptr;
  for (ListenerNode* node = rootFuncPtr; node; previous = node, node = node->next) {
    if (node->callback != callback) continue;
    if (previous) previous->next = node->next;
    else rootFuncPtr = node->next;
    if (lastFuncPtr == node) lastFuncPtr = previous;
    delete node;
    return;
  }
}

void iNotifyListenerFuncs(const UREBaseInfo* record) {
  URETraceScope t("iNotifyListenerFuncs");
  for (ListenerNode* node = rootFuncPtr; node; node = node->next) node->callback(record);
}

extern "C" {

JNIEXPORT jint JNICALL
Java_com_vorlix_zyb_install_core_JUREBaseInfo_setupEnvironmentNative(JNIEnv* env, jclass) {
  URETraceScope t(__func__);
  jint rc = -1;
  if (!jvm) {
    rc = env->GetJavaVM(&jvm);
    if (rc != 0) {
      ureTraceErrorText(t.name(), 10, "JNI Error");
      jvm = nullptr;
    }
  }
  // A second registration is refused by the engine: one registration stays.
  URE::getInstance()->addObserver(*UREDisplayObserverJava::getInstance());
  return t.ret(rc);
}

JNIEXPORT jstring JNICALL Java_com_vorlix_zyb_install_core_JUREBaseInfo_getFunctionNative(
    JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREBaseInfo* record = getUREBaseInfoObject(env, object, t.name());
  if (!record) return nullptr;
  char name[256] = {0};
  record->getFunction(name, sizeof(name));
  name[sizeof(name) - 1] = '\0';
  return iCreateJavaString(env, name, 1);
}

JNIEXPORT jint JNICALL Java_com_vorlix_zyb_install_core_JUREBaseInfo_getInfoNative(
    JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREBaseInfo* record = getUREBaseInfoObject(env, object, t.name());
  return record ? static_cast<jint>(static_cast<uint32_t>(record->getInfo())) : 0;
}

JNIEXPORT jint JNICALL Java_com_vorlix_zyb_install_core_JUREBaseInfo_getTPointNative(
    JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREBaseInfo* record = getUREBaseInfoObject(env, object, t.name());
  return record ? record->getTPoint() : 0;
}

JNIEXPORT jint JNICALL Java_com_vorlix_zyb_install_core_JUREBaseInfo_getTypeNative(
    JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREBaseInfo* record = getUREBaseInfoObject(env, object, t.name());
  return record ? record->getType() : 0;
}

JNIEXPORT void JNICALL Java_com_vorlix_zyb_install_core_JUREBaseInfo_setFunctionNative(
    JNIEnv* env, jobject object, jstring name) {
  URETraceScope t(__func__);
  JavaChars text(env, name, t.name());
  if (!text.get()) return;
  UREBaseInfo* record = getUREBaseInfoObject(env, object, t.name());
  if (record) record->setFunction(text.get());
}

JNIEXPORT void JNICALL Java_com_vorlix_zyb_install_core_JUREBaseInfo_setInfoNative(
    JNIEnv* env, jobject object, jint info) {
  URETraceScope t(__func__);
  UREBaseInfo* record = getUREBaseInfoObject(env, object, t.name());
  if (record) record->setInfo(static_cast<int64_t>(info));
}

JNIEXPORT void JNICALL Java_com_vorlix_zyb_install_core_JUREBaseInfo_setTPointNative(
    JNIEnv* env, jobject object, jint tpoint) {
  URETraceScope t(__func__);
  UREBaseInfo* record = getUREBaseInfoObject(env, object, t.name());
  if (record) record->setTPoint(tpoint);
}

JNIEXPORT void JNICALL Java_com_vorlix_zyb_install_core_JUREBaseInfo_setTypeNative(
    JNIEnv* env, jobject object, jint type) {
  URETraceScope t(__func__);
  UREBaseInfo* record = getUREBaseInfoObject(env, object, t.name());
  if (record) record->setType(type);
}

JNIEXPORT void JNICALL
Java_com_vorlix_zyb_install_core_JUREBaseInfo_sendJUREBaseInfoToNativeLayerNative(
    JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREBaseInfo* record = getUREBaseInfoObject(env, object, t.name());
  if (record) iNotifyListenerFuncs(record);
}

}  // extern "C"
