// Natives of JUREInfo: message records, made by Java or wrapped for an event.
#include <cstring>
#include <new>
#include <vector>

#include "com_vorlix_zyb_install_core_JUREInfo.h"
#include "zybiinfo.h"
#include "zybijniutil.h"
#include "zybitrc.h"

namespace {

const char* const TOKEN_HOLDER_CLASS = "com/vorlix/zyb/install/core/JMsgTokenHolder";

UREInfo* getUREInfoObject(JNIEnv* env, jobject object, const char* function) {
  return iFromHandle<UREInfo>(iGetHandle(env, object, function, false));
}

// Gives the new Java holder the record's tokens. A holder whose constructor
// made an engine holder gets them added to it; one whose constructor made
// none (its handle is 0) is given a copy of the record's, which it then owns
// and deletes in finalizeNative like one it made itself.
bool fillHolder(JNIEnv* env, jobject holder, const MsgTokenHolder& tokens, const char* function) {
  MsgTokenHolder* own = iFromHandle<MsgTokenHolder>(iGetHandle(env, holder, function, true));
  if (own) {
    for (uint32_t i = 0; i < tokens.getNumberOfTokens(); ++i) own->addToken(tokens.getTokenAt(i));
    return true;
  }
  MsgTokenHolder* copy = new (std::nothrow) MsgTokenHolder(tokens);
  if (!copy) return false;
  if (!iSetHandle(env, holder, iToHandle(copy))) {
    ureTraceErrorText(function, 50, "Null FieldID");
    delete copy;
    return false;
  }
  return true;
}

}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_com_vorlix_zyb_install_core_JUREInfo_createNewUREInfoNative(
    JNIEnv* env, jobject, jint type, jstring function, jint tpoint, jint info, jstring message) {
  URETraceScope t(__func__);
  JavaChars name(env, function, t.name());
  if (!name.get()) return 0;
  JavaChars text(env, message, t.name(), "Null message");
  return iToHandle(new (std::nothrow) UREInfo(type, name.get(), tpoint, static_cast<int64_t>(info),
                                              text.get() ? text.get() : "", 1));
}

JNIEXPORT jbyteArray JNICALL Java_com_vorlix_zyb_install_core_JUREInfo_getDataNative(
    JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREInfo* record = getUREInfoObject(env, object, t.name());
  if (!record || record->getDataSize() == 0 || !record->getData()) return nullptr;
  if (record->getDataSize() > static_cast<uint32_t>(INT32_MAX)) return nullptr;
  const jsize size = static_cast<jsize>(record->getDataSize());
  jbyteArray data = env->NewByteArray(size);
  if (iJavaFailed(env, t.name(), 10) || !data) return nullptr;
  env->SetByteArrayRegion(data, 0, size, static_cast<const jbyte*>(record->getData()));
  if (iJavaFailed(env, t.name(), 20)) {
    env->DeleteLocalRef(data);
    return nullptr;
  }
  return data;
}

JNIEXPORT jint JNICALL Java_com_vorlix_zyb_install_core_JUREInfo_getDataSizeNative(
    JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREInfo* record = getUREInfoObject(env, object, t.name());
  return record ? static_cast<jint>(record->getDataSize()) : 0;
}

JNIEXPORT jint JNICALL Java_com_vorlix_zyb_install_core_JUREInfo_getDataTypeNative(
    JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREInfo* record = getUREInfoObject(env, object, t.name());
  return record ? record->getDataType() : 0;
}

JNIEXPORT jstring JNICALL Java_com_vorlix_zyb_install_core_JUREInfo_getMessageNative(
    JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREInfo* record = getUREInfoObject(env, object, t.name());
  if (!record) return nullptr;
  const uint32_t size = record->getMessageSize();
  if (size == 0) return nullptr;
  std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
  if (record->getMessage(text.data(), size + 1) != 0 && text[0] == '\0') return nullptr;
  text[size] = '\0';
  return iCreateJavaString(env, text.data(), 1);
}

JNIEXPORT jint JNICALL Java_com_vorlix_zyb_install_core_JUREInfo_getMessageSizeNative(
    JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREInfo* record = getUREInfoObject(env, object, t.name());
  return record ? static_cast<jint>(record->getMessageSize()) : 0;
}

JNIEXPORT jint JNICALL Java_com_vorlix_zyb_install_core_JUREInfo_getMsgNumberNative(
    JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREInfo* record = getUREInfoObject(env, object, t.name());
  return record ? record->getMsgNumber() : 0;
}

// The holder handed out owns a copy of the record's tokens: it stays valid
// after the record has gone, and deleting it leaves the record's own.
JNIEXPORT jobject JNICALL Java_com_vorlix_zyb_install_core_JUREInfo_getMsgTokensNative(
    JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UREInfo* record = getUREInfoObject(env, object, t.name());
  if (!record) return nullptr;
  const MsgTokenHolder* tokens = record->getMsgTokens();
  if (!tokens) {
    ureTraceErrorText(t.name(), 30, "Error with memoryAddress");
    return nullptr;
  }
  jclass cls = env->FindClass(TOKEN_HOLDER_CLASS);
  if (iJavaFailed(env, t.name(), 10) || !cls) {
    ureTraceErrorText(t.name(), 10, "JNI FindClass error");
    return nullptr;
  }
  jmethodID constructor = env->GetMethodID(cls, "<init>", "()V");
  if (iJavaFailed(env, t.name(), 20) || !constructor) {
    ureTraceErrorText(t.name(), 20, "JNI Null method ID");
    env->DeleteLocalRef(cls);
    return nullptr;
  }
  jobject holder = env->NewObject(cls, constructor);
  env->DeleteLocalRef(cls);
  if (iJavaFailed(env, t.name(), 40) || !holder) return nullptr;
  if (!fillHolder(env, holder, *tokens, t.name())) {
    env->DeleteLocalRef(holder);
    return nullptr;
  }
  return holder;
}

JNIEXPORT void JNICALL Java_com_vorlix_zyb_install_core_JUREInfo_setDataNative(
    JNIEnv* env, jobject object, jbyteArray data, jint dataType) {
  URETraceScope t(__func__);
  UREInfo* record = getUREInfoObject(env, object, t.name());
  if (!record) return;
  if (!data) {
    record->setData(nullptr, 0, dataType);
    return;
  }
  const jsize size = env->GetArrayLength(data);
  jbyte* bytes = env->GetByteArrayElements(data, nullptr);
  if (!bytes) {
    iJavaFailed(env, t.name(), 10);
    return;
  }
  record->setData(bytes, static_cast<uint32_t>(size), dataType);
  env->ReleaseByteArrayElements(data, bytes, JNI_ABORT);
}

JNIEXPORT void JNICALL Java_com_vorlix_zyb_install_core_JUREInfo_setMessageNative(
    JNIEnv* env, jobject object, jstring message) {
  URETraceScope t(__func__);
  JavaChars text(env, message, t.name());
  if (!text.get()) return;
  UREInfo* record = getUREInfoObject(env, object, t.name());
  if (record) record->setMessage(text.get());
}

JNIEXPORT void JNICALL Java_com_vorlix_zyb_install_core_JUREInfo_setMsgNumberNative(
    JNIEnv* env, jobject object, jint number) {
  URETraceScope t(__func__);
  UREInfo* record = getUREInfoObject(env, object, t.name());
  if (record) record->setMsgNumber(number);
}

JNIEXPORT void JNICALL Java_com_vorlix_zyb_install_core_JUREInfo_setMsgTokensNative(
    JNIEnv* env, jobject object, jobject holder) {
  URETraceScope t(__func__);
  UREInfo* record = getUREInfoObject(env, object, t.name());
  if (!record) return;
  if (!holder) {
    ureTraceErrorText(t.name(), 10, "Null java class");
    return;
  }
  const MsgTokenHolder* tokens =
      iFromHandle<MsgTokenHolder>(iGetHandle(env, holder, t.name(), true));
  if (tokens) record->setMsgTokens(tokens);
}

}  // extern "C"
