// Natives of JMsgTokenHolder: a Java object that owns an engine token holder.
#include <new>

#include "com_vorlix_zyb_install_core_JMsgTokenHolder.h"
#include "zybiinfo.h"
#include "zybijniutil.h"
#include "zybitrc.h"

namespace {

MsgTokenHolder* getMSTObject(JNIEnv* env, jobject object, const char* function) {
  return iFromHandle<MsgTokenHolder>(iGetHandle(env, object, function, false));
}

}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL
Java_com_vorlix_zyb_install_core_JMsgTokenHolder_createNewMsgTokenHolderNative(JNIEnv* env,
                                                                               jobject,
                                                                               jstring first) {
  URETraceScope t(__func__);
  if (!first) return iToHandle(new (std::nothrow) MsgTokenHolder());
  JavaChars text(env, first, t.name());
  if (!text.get()) return 0;
  return iToHandle(new (std::nothrow) MsgTokenHolder(text.get()));
}

JNIEXPORT void JNICALL Java_com_vorlix_zyb_install_core_JMsgTokenHolder_addTokenNative__I(
    JNIEnv* env, jobject object, jint number) {
  URETraceScope t(__func__);
  MsgTokenHolder* holder = getMSTObject(env, object, t.name());
  if (holder) holder->addToken(static_cast<int32_t>(number));
}

JNIEXPORT void JNICALL
Java_com_vorlix_zyb_install_core_JMsgTokenHolder_addTokenNative__Ljava_lang_String_2(
    JNIEnv* env, jobject object, jstring token) {
  URETraceScope t(__func__);
  JavaChars text(env, token, t.name());
  if (!text.get()) return;
  MsgTokenHolder* holder = getMSTObject(env, object, t.name());
  if (holder) holder->addToken(text.get());
}

JNIEXPORT void JNICALL Java_com_vorlix_zyb_install_core_JMsgTokenHolder_removeTokenNative(
    JNIEnv* env, jobject object, jstring token) {
  URETraceScope t(__func__);
  JavaChars text(env, token, t.name());
  if (!text.get()) return;
  MsgTokenHolder* holder = getMSTObject(env, object, t.name());
  if (holder) holder->removeToken(text.get());
}

JNIEXPORT void JNICALL Java_com_vorlix_zyb_install_core_JMsgTokenHolder_removeTokenAtNative(
    JNIEnv* env, jobject object, jint index) {
  URETraceScope t(__func__);
  MsgTokenHolder* holder = getMSTObject(env, object, t.name());
  if (holder && index >= 0) holder->removeTokenAt(static_cast<uint32_t>(index));
}

JNIEXPORT jint JNICALL
Java_com_vorlix_zyb_install_core_JMsgTokenHolder_getNumberOfTokensNative(JNIEnv* env,
                                                                         jobject object) {
  URETraceScope t(__func__);
  MsgTokenHolder* holder = getMSTObject(env, object, t.name());
  return holder ? static_cast<jint>(holder->getNumberOfTokens()) : 0;
}

JNIEXPORT jstring JNICALL Java_com_vorlix_zyb_install_core_JMsgTokenHolder_getTokenAtNative(
    JNIEnv* env, jobject object, jint index) {
  URETraceScope t(__func__);
  MsgTokenHolder* holder = getMSTObject(env, object, t.name());
  if (!holder) return nullptr;
  const char* token = index >= 0 ? holder->getTokenAt(static_cast<uint32_t>(index)) : "";
  return iCreateJavaString(env, token ? token : "", 1);
}

JNIEXPORT jint JNICALL
Java_com_vorlix_zyb_install_core_JMsgTokenHolder_getTotalTokenSizeNative(JNIEnv* env,
                                                                         jobject object) {
  URETraceScope t(__func__);
  MsgTokenHolder* holder = getMSTObject(env, object, t.name());
  return holder ? static_cast<jint>(holder->getTotalTokenSize()) : 0;
}

JNIEXPORT void JNICALL Java_com_vorlix_zyb_install_core_JMsgTokenHolder_finalizeNative(
    JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  MsgTokenHolder* holder = getMSTObject(env, object, t.name());
  if (!holder) return;
  // The field is cleared first, so that no second call frees the holder again.
  iSetHandle(env, object, 0);
  delete holder;
}

}  // extern "C"
