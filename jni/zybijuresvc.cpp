// Natives of the URE class about communication protocols, services and
// ports: the services file, and TCP/IP protocol objects for no instance,
// made for one call and deleted (a deleted object releases what it
// reserved; the wizard reserves what it keeps with the reservation natives).
#include "com_vorlix_zyb_install_core_URE.h"
#include "zybijnicodes.h"
#include "zybijniutil.h"
#include "zybiprot.h"
#include "zybisrvf.h"
#include "zybisyscodes.h"
#include "zybitrc.h"

namespace {

// The protocol object's setter of the method and signature; null with the
// missing method traced (NoSuchMethodError stays pending for Java).
jmethodID setterOf(JNIEnv* env, jobject protocol, const char* method, const char* signature,
                   const char* function, int tpoint) {
  jclass cls = env->GetObjectClass(protocol);
  jmethodID setter = cls ? env->GetMethodID(cls, method, signature) : nullptr;
  if (cls) env->DeleteLocalRef(cls);
  if (!setter) ureTraceErrorText(function, tpoint, "Null method id");
  return setter;
}

// Calls the protocol object's setter "(Ljava/lang/String;)V" with the text;
// false when it could not be called or threw.
bool callTextSetter(JNIEnv* env, jobject protocol, const char* method, const char* value,
                    const char* function, int tpoint) {
  URETraceScope t("callTextSetter");
  jstring text = iCreateJavaString(env, value, 1);
  if (!text) {
    ureTraceErrorText(function, 20, "Null jstring");
    return false;
  }
  jmethodID setter = setterOf(env, protocol, method, "(Ljava/lang/String;)V", function, tpoint);
  if (setter) env->CallVoidMethod(protocol, setter, text);
  env->DeleteLocalRef(text);
  return setter && !iJavaFailed(env, function, tpoint);
}

// Calls the protocol object's setter "(I)V" with the number.
bool callIntSetter(JNIEnv* env, jobject protocol, const char* method, unsigned long value,
                   const char* function, int tpoint) {
  URETraceScope t("callIntSetter");
  jmethodID setter = setterOf(env, protocol, method, "(I)V", function, tpoint);
  if (!setter) return false;
  env->CallVoidMethod(protocol, setter, static_cast<jint>(value));
  return !iJavaFailed(env, function, tpoint);
}

// Ports come from Java as signed ints: a negative one is no port and is
// refused rather than turned into a huge unsigned number.
bool portsUsable(jint first, jint last, const char* function) {
  if (first >= 0 && last >= 0) return true;
  ureTraceErrorText(function, 10, "Negative port");
  return false;
}

}  // namespace

#define URE_NATIVE(name) Java_com_vorlix_zyb_install_core_URE_##name

extern "C" {

JNIEXPORT void JNICALL URE_NATIVE(generateNewServiceNative)(JNIEnv* env, jclass, jobject protocol,
                                                            jstring instance) {
  URETraceScope t(__func__);
  char service[IServiceFile::NAME_BUFFER] = "";
  unsigned long port = 0;
  int rc = 0;
  {
    JavaChars name(env, instance, t.name());
    if (!name.get() || !protocol) return;
    ITCP tcp(nullptr);
    rc = tcp.getDefaultService(name.get(), service, &port);
  }
  if (rc != 0) {
    generateNativeException(env, rc, "URE.generateNewService(TCPIPProtocol, String)",
                            "ITCP::getDefaultService(const char*, char*, Uint)");
    return;
  }
  if (!callTextSetter(env, protocol, "setDefaultServiceName", service, t.name(), 30)) return;
  callIntSetter(env, protocol, "setDefaultPortNumber", port, t.name(), 40);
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
  ITCP tcp(nullptr);
  return tcp.isDetected() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL URE_NATIVE(getDefaultFCMInfoNative)(JNIEnv* env, jclass, jobject protocol,
                                                           jstring instance, jint count) {
  URETraceScope t(__func__);
  char service[IServiceFile::NAME_BUFFER] = "";
  unsigned long begin = 0, end = 0;
  int rc = SYS_SRV_PORT_OUT_OF_RANGE;  // a range of no ports, or fewer
  {
    JavaChars name(env, instance, t.name());
    if (!name.get() || !protocol) return;
    if (count > 0) {
      ITCP tcp(nullptr);
      rc = tcp.getDefaultFCMInfo(name.get(), service, &begin, &end,
                                 static_cast<unsigned long>(count));
    }
  }
  if (rc != 0) {
    generateNativeException(env, rc, "URE.getDefaultFCMInfo(TCPIPProtocol, String, int)",
                            "ITCP::getDefaultFCMInfo(char*, Uint*, Uint*, Uint)");
    return;
  }
  if (!callTextSetter(env, protocol, "setDefaultFCMServiceName", service, t.name(), 30)) return;
  if (!callIntSetter(env, protocol, "setDefaultFCMBeginPort", begin, t.name(), 40)) return;
  callIntSetter(env, protocol, "setDefaultFCMEndPort", end, t.name(), 50);
}

JNIEXPORT jstring JNICALL URE_NATIVE(getNewServiceNameNative)(JNIEnv* env, jclass,
                                                              jstring baseName) {
  URETraceScope t(__func__);
  char generated[IServiceFile::NAME_BUFFER] = "";
  int rc = SYS_SRV_NOT_INITIALISED;
  {
    JavaChars name(env, baseName, t.name());
    if (!name.get()) return nullptr;
    IServiceFile* services = IServiceFile::getInstance();
    if (services) rc = services->generateServiceName(name.get(), generated, 0);
  }
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 20, rc);
    generateNativeException(env, rc, "URE.getNewServiceName(String)",
                            "IServiceFile::generateServiceName(const char*, char*, int");
    return nullptr;
  }
  jstring text = iCreateJavaString(env, generated, 1);
  if (!text) ureTraceErrorText(t.name(), 30, "Null jstring");
  return text;
}

JNIEXPORT void JNICALL URE_NATIVE(reservePortsNative)(JNIEnv*, jclass, jint first, jint last) {
  URETraceScope t(__func__);
  if (!portsUsable(first, last, t.name())) return;
  ITCP tcp(nullptr);
  tcp.reservePort(static_cast<unsigned long>(first), static_cast<unsigned long>(last));
}

JNIEXPORT void JNICALL URE_NATIVE(unReservePortsNative)(JNIEnv*, jclass, jint first, jint last) {
  URETraceScope t(__func__);
  if (!portsUsable(first, last, t.name())) return;
  ITCP tcp(nullptr);
  tcp.unreservePort(static_cast<unsigned long>(first), static_cast<unsigned long>(last));
}

JNIEXPORT void JNICALL URE_NATIVE(reserveServiceNative)(JNIEnv* env, jclass, jstring service) {
  URETraceScope t(__func__);
  JavaChars name(env, service, t.name());
  if (!name.get()) return;
  ITCP tcp(nullptr);
  tcp.reserveService(name.get());
}

JNIEXPORT void JNICALL URE_NATIVE(unReserveServiceNative)(JNIEnv* env, jclass, jstring service) {
  URETraceScope t(__func__);
  if (!service) {
    ureTraceErrorText(t.name(), 20, "NULL SERVICE NAME");
    return;
  }
  JavaChars name(env, service, t.name());
  if (!name.get()) return;
  ITCP tcp(nullptr);
  tcp.unreserveService(name.get());
}

JNIEXPORT jint JNICALL URE_NATIVE(getExistingPortNumberNative)(JNIEnv* env, jclass,
                                                               jstring service) {
  URETraceScope t(__func__);
  JavaChars name(env, service, t.name());
  if (!name.get()) return t.ret(0);
  IServiceFile* services = IServiceFile::getInstance();
  return t.ret(services ? static_cast<jint>(services->getPort(name.get())) : 0);
}

}  // extern "C"
