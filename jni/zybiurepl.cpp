// Natives of JUREProgressInfo: progress records, made by Java or wrapped for
// an event.
#include <new>

#include "com_vorlix_zyb_install_core_JUREProgressInfo.h"
#include "zybiinfo.h"
#include "zybijniutil.h"
#include "zybitrc.h"

namespace {

const uint32_t TASK_NAME_SIZE = 256;

UREProgressInfo* getUREProgressInfoObject(JNIEnv* env, jobject object, const char* function) {
  return iFromHandle<UREProgressInfo>(iGetHandle(env, object, function, true));
}

}  // namespace

#define PROGRESS_NATIVE(name) Java_com_vorlix_zyb_install_core_JUREProgressInfo_##name

extern "C" {

JNIEXPORT jlong JNICALL PROGRESS_NATIVE(createNewUREProgressInfo)(JNIEnv* env, jobject,
                                                                  jint progressType, jint taskId,
                                                                  jint value, jstring function,
                                                                  jint tpoint) {
  URETraceScope t(__func__);
  JavaChars name(env, function, t.name());
  if (!name.get()) return 0;
  return iToHandle(new (std::nothrow) UREProgressInfo(progressType, taskId,
                                                      static_cast<int64_t>(value), name.get(),
                                                      tpoint, 0));
}

JNIEXPORT void JNICALL PROGRESS_NATIVE(setRunningTimeNative)(JNIEnv* env, jobject object,
                                                             jint value) {
  URETraceScope t(__func__);
  UREProgressInfo* record = getUREProgressInfoObject(env, object, t.name());
  if (record) record->setRunningTime(static_cast<uint32_t>(value));
}

JNIEXPORT void JNICALL PROGRESS_NATIVE(setPercentNative)(JNIEnv* env, jobject object,
                                                         jint value) {
  URETraceScope t(__func__);
  UREProgressInfo* record = getUREProgressInfoObject(env, object, t.name());
  if (record) record->setPercent(static_cast<uint32_t>(value));
}

JNIEXPORT void JNICALL PROGRESS_NATIVE(setStatusNative)(JNIEnv* env, jobject object,
                                                        jint value) {
  URETraceScope t(__func__);
  UREProgressInfo* record = getUREProgressInfoObject(env, object, t.name());
  if (record) record->setStatus(value);
}

JNIEXPORT void JNICALL PROGRESS_NATIVE(setProgressTypeNative)(JNIEnv* env, jobject object,
                                                              jint value) {
  URETraceScope t(__func__);
  UREProgressInfo* record = getUREProgressInfoObject(env, object, t.name());
  if (record) record->setProgressType(value);
}

JNIEXPORT void JNICALL PROGRESS_NATIVE(setTaskIDNative)(JNIEnv* env, jobject object,
                                                        jint value) {
  URETraceScope t(__func__);
  UREProgressInfo* record = getUREProgressInfoObject(env, object, t.name());
  if (record) record->setTaskID(value);
}

JNIEXPORT void JNICALL PROGRESS_NATIVE(setTaskNameNative)(JNIEnv* env, jobject object,
                                                          jstring name) {
  URETraceScope t(__func__);
  JavaChars text(env, name, t.name());
  if (!text.get()) return;
  UREProgressInfo* record = getUREProgressInfoObject(env, object, t.name());
  if (record) record->setTaskName(text.get());
}

JNIEXPORT jint JNICALL PROGRESS_NATIVE(getRunningTimeNative)(JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREProgressInfo* record = getUREProgressInfoObject(env, object, t.name());
  return record ? static_cast<jint>(record->getRunningTime()) : 0;
}

JNIEXPORT jint JNICALL PROGRESS_NATIVE(getPercentNative)(JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREProgressInfo* record = getUREProgressInfoObject(env, object, t.name());
  return record ? static_cast<jint>(record->getPercent()) : 0;
}

JNIEXPORT jint JNICALL PROGRESS_NATIVE(getStatusNative)(JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREProgressInfo* record = getUREProgressInfoObject(env, object, t.name());
  return record ? record->getStatus() : 0;
}

JNIEXPORT jint JNICALL PROGRESS_NATIVE(getProgressTypeNative)(JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREProgressInfo* record = getUREProgressInfoObject(env, object, t.name());
  return record ? record->getProgressType() : 0;
}

JNIEXPORT jint JNICALL PROGRESS_NATIVE(getTaskIDNative)(JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREProgressInfo* record = getUREProgressInfoObject(env, object, t.name());
  return record ? record->getTaskID() : 0;
}

JNIEXPORT jstring JNICALL PROGRESS_NATIVE(getTaskNameNative)(JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREProgressInfo* record = getUREProgressInfoObject(env, object, t.name());
  if (!record) return nullptr;
  char name[TASK_NAME_SIZE] = {0};
  record->getTaskName(name, sizeof(name));
  name[sizeof(name) - 1] = '\0';
  return iCreateJavaString(env, name, 1);
}

JNIEXPORT jboolean JNICALL PROGRESS_NATIVE(isFilesetNative)(JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREProgressInfo* record = getUREProgressInfoObject(env, object, t.name());
  return record && record->isFileset() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
