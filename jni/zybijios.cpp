// Natives of the wizard's utility classes IOs and MessageHandler.
#include <cstring>
#include <vector>

#include "com_vorlix_zyb_install_util_IOs.h"
#include "com_vorlix_zyb_install_util_MessageHandler.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybijniutil.h"
#include "zybitrc.h"
#include "zybiutility.h"

namespace {

const uint32_t OS_64BIT = 0x10000000u;

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_vorlix_zyb_install_util_IOs_is64BitEnabledNative(JNIEnv*,
                                                                                     jclass) {
  URETraceScope t(__func__);
  return (iGetOS() & OS_64BIT) != 0 ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_com_vorlix_zyb_install_util_IOs_checkPelosKelrunNative(JNIEnv*,
                                                                                      jclass) {
  URETraceScope t(__func__);
  return nullptr;
}

// The line is the array's bytes up to its first zero byte, never beyond the
// array's end.
JNIEXPORT void JNICALL Java_com_vorlix_zyb_install_util_MessageHandler_writeLogNative(
    JNIEnv* env, jclass, jbyteArray text, jint code) {
  URETraceScope t(__func__);
  if (!text) {
    ureTraceErrorText(t.name(), 10, "LOG MESSAGE IS NULL");
    return;
  }
  const jsize length = env->GetArrayLength(text);
  jbyte* bytes = env->GetByteArrayElements(text, nullptr);
  if (!bytes) {
    iJavaFailed(env, t.name(), 20);
    return;
  }
  const char* chars = reinterpret_cast<const char*>(bytes);
  std::vector<char> line(chars, chars + strnlen(chars, static_cast<size_t>(length)));
  env->ReleaseByteArrayElements(text, bytes, JNI_ABORT);
  line.push_back('\0');
  ureSendInfoString(URE_TYPE_LOG, "com.vorlix.zyb.install.util.MessageHandler", 10, code,
                    line.data(), 0);
}

}  // extern "C"
