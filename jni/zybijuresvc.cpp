// Natives of the URE class about communication protocols, services and
// ports. The services file and the TCP/IP protocol object they work through
// are not part of this build yet: until then each answers its failure value,
// and those whose failure the wizard must see raise the native exception
// with the services file's "not initialised" code.
#include "com_vorlix_zyb_install_core_URE.h"
#include "zybijnicodes.h"
#include "zybijniutil.h"
#include "zybitrc.h"

namespace {

const char* const NO_SERVICES = "services file not available";

// Calls the protocol object's setter "(Ljava/lang/String;)V" with the text.
void callTextSetter(JNIEnv* env, jobject protocol, const char* method, const char* value,
                    const char* function, int tpoint) {
  URETraceScope t("callTextSetter");
  jstring text = iCreateJavaString(env, value, 1);
  if (!text) {
    ureTraceErrorText(function, 20, "Null jstring");
    return;
  }
  jclass cls = env->GetObjectClass(protocol);
  jmethodID setter = cls ? env->GetMethodID(cls, method, "(Ljava/lang/String;)V") : nullptr;
  if (cls) env->DeleteLocalRef(cls);
  if (!setter) {
    ureTraceErrorText(function, tpoint, "Null method id");
    env->DeleteLocalRef(text);
    return;  // NoSuchMethodError stays pending for Java
  }
  env->CallVoidMethod(protocol, setter, text);
  iJavaFailed(env, function, tpoint);
  env->DeleteLocalRef(text);
}

}  // namespace

#define URE_NATIVE(name) Java_com_vorlix_zyb_install_core_URE_##name

extern "C" {

JNIEXPORT void JNICALL URE_NATIVE(generateNewServiceNative)(JNIEnv* env, jclass, jobject protocol,
                                                            jstring instance) {
  URETraceScope t(__func__);
  JavaChars name(env, instance, t.name());
  if (!name.get() || !protocol) return;
  ureTraceErrorText(t.name(), 10, NO_SERVICES);
  generateNativeException(env, JNI_RC_SERVICES_UNAVAILABLE,
                          "URE.generateNewService(TCPIPProtocol, String)",
                          "ITCP::getDefaultService(const char*, char*, Uint)");
}

JNIEXPORT void JNICALL URE_NATIVE(generateNewTpNameNative)(JNIEnv* env, jclass, jobject protocol,
                                                           jstring instance) {
  URETraceScope t(__func__);
  {
    JavaChars name(env, instance, t.name());
    if (!name.get()) return;
  }
  if (protocol) callTextSetter(env, protocol, "setDefaultTpName", "OBSOLETE", t.name(), 30);
}

JNIEXPORT jboolean JNICALL URE_NATIVE(isAPPCSupportedNative)(JNIEnv*, jclass) {
  URETraceScope t(__func__);
  return JNI_FALSE;
}

JNIEXPORT jboolean JNICALL URE_NATIVE(isTCPIPSupportedNative)(JNIEnv*, jclass) {
  URETraceScope t(__func__);
  ureTraceErrorText(t.name(), 10, NO_SERVICES);
  return JNI_FALSE;
}

JNIEXPORT void JNICALL URE_NATIVE(getDefaultFCMInfoNative)(JNIEnv* env, jclass, jobject protocol,
                                                           jstring instance, jint) {
  URETraceScope t(__func__);
  JavaChars name(env, instance, t.name());
  if (!name.get() || !protocol) return;
  ureTraceErrorText(t.name(), 20, NO_SERVICES);
  generateNativeException(env, JNI_RC_SERVICES_UNAVAILABLE,
                          "URE.getDefaultFCMInfo(TCPIPProtocol, String, int)",
                          "ITCP::getDefaultFCMInfo(char*, Uint*, Uint*, Uint)");
}

JNIEXPORT jstring JNICALL URE_NATIVE(getNewServiceNameNative)(JNIEnv* env, jclass,
                                                              jstring baseName) {
  URETraceScope t(__func__);
  JavaChars name(env, baseName, t.name());
  if (!name.get()) return nullptr;
  ureTraceErrorText(t.name(), 20, NO_SERVICES);
  generateNativeException(env, JNI_RC_SERVICES_UNAVAILABLE, "URE.getNewServiceName(String)",
                          "IServiceFile::generateServiceName(const char*, char*, int");
  return nullptr;
}

JNIEXPORT void JNICALL URE_NATIVE(reservePortsNative)(JNIEnv*, jclass, jint, jint) {
  URETraceScope t(__func__);
  ureTraceErrorText(t.name(), 10, NO_SERVICES);
}

JNIEXPORT void JNICALL URE_NATIVE(unReservePortsNative)(JNIEnv*, jclass, jint, jint) {
  URETraceScope t(__func__);
  ureTraceErrorText(t.name(), 10, NO_SERVICES);
}

JNIEXPORT void JNICALL URE_NATIVE(reserveServiceNative)(JNIEnv* env, jclass, jstring service) {
  URETraceScope t(__func__);
  JavaChars name(env, service, t.name());
  if (name.get()) ureTraceErrorText(t.name(), 20, NO_SERVICES);
}

JNIEXPORT void JNICALL URE_NATIVE(unReserveServiceNative)(JNIEnv* env, jclass, jstring service) {
  URETraceScope t(__func__);
  if (!service) {
    ureTraceErrorText(t.name(), 20, "NULL SERVICE NAME");
    return;
  }
  JavaChars name(env, service, t.name());
  if (name.get()) ureTraceErrorText(t.name(), 30, NO_SERVICES);
}

JNIEXPORT jint JNICALL URE_NATIVE(getExistingPortNumberNative)(JNIEnv* env, jclass,
                                                               jstring service) {
  URETraceScope t(__func__);
  JavaChars name(env, service, t.name());
  if (name.get()) ureTraceErrorText(t.name(), 20, NO_SERVICES);
  return t.ret(0);
}

}  // extern "C"
