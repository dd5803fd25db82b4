// Natives of Instance: one engine instance per handle. A name the engine's
// instance manager holds gives that manager's instance, which lives as long
// as the process; any other name gives an instance of its own, made for the
// call and kept by the bridge until deleteInstanceObjectNative frees it. A
// handle that addresses neither kind (0, a freed instance, any other value)
// is never dereferenced: the native answers its failure value.
#include <climits>
#include <cstring>
#include <new>
#include <set>

#include "com_vorlix_zyb_install_core_Instance.h"
#include "zybicodes.h"
#include "zybiinst.h"
#include "zybijniutil.h"
#include "zybiprodq.h"
#include "zybiprot.h"
#include "zybitrc.h"
#include "zyblocale.h"
#include "zybure.h"

namespace {

// Buffers of the node-type texts and of the service names.
const size_t NODE_TYPE_SIZE = 20;
const size_t SERVICE_SIZE = 64;
const size_t AUTH_TYPE_SIZE = 80;
// A port the FCM query did not write.
const unsigned long NO_PORT = ULONG_MAX;

const char* const FCM_CALL = "Instance::ITCP::getDefaultFCMInfo(char*, char*, int*, int*)";

// The instances made for names the engine did not know.
std::set<Instance*>& bridgeInstances() {
  static std::set<Instance*> made;
  return made;
}

// The instance behind the handle, when it is one of the instance manager's
// or one the bridge made and has not freed; null otherwise.
Instance* getInstanceObj(jlong handle) {
  URETraceScope t("getInstanceObj");
  Instance* instance = iFromHandle<Instance>(handle);
  if (!instance) return nullptr;
  if (bridgeInstances().count(instance) != 0) return instance;
  InstanceManager* manager = URE::getInstance()->getInstanceManager();
  if (manager && manager->isInstanceInList(instance)) return instance;
  ureTraceErrorText(t.name(), 10, "Unknown instance handle");
  return nullptr;
}

// A Java string of engine text through the locale library; null when none
// can be made.
jstring platformText(JNIEnv* env, const char* text, const char* function) {
  jstring made = createJavaString(env, text);
  if (iJavaFailed(env, function, 80)) return nullptr;
  if (!made) ureTraceErrorText(function, 80, "Null jstring");
  return made;
}

// First or last port of the instance's default FCM range, which the query
// records on its TCP/IP protocol; -1 when none was written. A failed query
// leaves the native exception pending.
jint defaultFCMPort(JNIEnv* env, jlong handle, bool last, const char* javaMethod,
                    const char* function) {
  Instance* instance = getInstanceObj(handle);
  if (!instance) return -1;
  ITCP* tcpip = instance->getTCPIP();
  if (!tcpip) {
    ureTraceErrorText(function, 10, "No TCP/IP protocol");
    return -1;
  }
  char name[InstanceData::NAME_SIZE];
  instance->getName(name);
  char service[SERVICE_SIZE] = "";
  unsigned long first = NO_PORT;
  unsigned long lastPort = NO_PORT;
  const int rc =
      tcpip->getDefaultFCMInfo(name, service, &first, &lastPort, ITCP::FCM_DEFAULT_COUNT);
  if (rc != 0) {
    ureTraceErrorInt(function, 20, rc);
    generateNativeException(env, rc, javaMethod, FCM_CALL);
    return -1;
  }
  const unsigned long port = last ? lastPort : first;
  return port == NO_PORT ? -1 : static_cast<jint>(port);
}

}  // namespace

#define INSTANCE_NATIVE(name) Java_com_vorlix_zyb_install_core_Instance_##name

extern "C" {

// A name longer than an instance name is refused rather than cut into the
// name of another instance.
JNIEXPORT jlong JNICALL INSTANCE_NATIVE(getInstanceAddressNative)(JNIEnv* env, jclass,
                                                                  jstring instanceName) {
  URETraceScope t(__func__);
  JavaChars name(env, instanceName, t.name());
  if (!name.get()) return 0;
  if (strlen(name.get()) >= static_cast<size_t>(InstanceData::NAME_SIZE)) {
    ureTraceErrorText(t.name(), 20, "Instance name too long");
    return 0;
  }
  InstanceManager* manager = URE::getInstance()->getInstanceManager();
  Instance* found = nullptr;
  const int rc = manager ? manager->getInstance(name.get(), &found) : URE_RC_NOT_FOUND;
  ureTraceInt(t.name(), 30, rc);
  if (rc == 0 && found) return iToHandle(found);
  Instance* made = new (std::nothrow) Instance(name.get());
  if (!made) return 0;
  bridgeInstances().insert(made);
  return iToHandle(made);
}

JNIEXPORT jstring JNICALL INSTANCE_NATIVE(getAuthTypeNative)(JNIEnv* env, jclass, jlong handle) {
  URETraceScope t(__func__);
  Instance* instance = getInstanceObj(handle);
  if (!instance) return nullptr;
  char type[AUTH_TYPE_SIZE] = "";
  instance->getAuthType(type);
  if (type[0] == '\0') ureTraceErrorText(t.name(), 10, "No auth type retrieved");
  return platformText(env, type, t.name());
}

JNIEXPORT jboolean JNICALL INSTANCE_NATIVE(getAutostartNative)(JNIEnv*, jclass, jlong handle) {
  URETraceScope t(__func__);
  Instance* instance = getInstanceObj(handle);
  return instance && instance->getAutostart() != 0 ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL INSTANCE_NATIVE(getTCPServiceNameNative)(JNIEnv* env, jclass,
                                                                   jlong handle) {
  URETraceScope t(__func__);
  Instance* instance = getInstanceObj(handle);
  if (!instance) return nullptr;
  char service[SERVICE_SIZE] = "";
  ureTraceInt(t.name(), 10, instance->getServiceName(service));
  return platformText(env, service, t.name());
}

JNIEXPORT jint JNICALL INSTANCE_NATIVE(getTCPPortNumberNative)(JNIEnv*, jclass, jlong handle) {
  URETraceScope t(__func__);
  Instance* instance = getInstanceObj(handle);
  return instance ? static_cast<jint>(instance->getPortNumber()) : 0;
}

JNIEXPORT jint JNICALL INSTANCE_NATIVE(getFCMStartPortNative)(JNIEnv* env, jclass, jlong handle) {
  URETraceScope t(__func__);
  return defaultFCMPort(env, handle, false, "getFCMStartPortNative()", t.name());
}

JNIEXPORT jint JNICALL INSTANCE_NATIVE(getFCMEndPortNative)(JNIEnv* env, jclass, jlong handle) {
  URETraceScope t(__func__);
  return defaultFCMPort(env, handle, true, "getFCMEndPortNative()", t.name());
}

JNIEXPORT jboolean JNICALL INSTANCE_NATIVE(isActiveNative)(JNIEnv*, jclass, jlong handle) {
  URETraceScope t(__func__);
  Instance* instance = getInstanceObj(handle);
  return instance && instance->isActive() != 0 ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL INSTANCE_NATIVE(getDefaultNodeTypeNative)(JNIEnv* env, jclass) {
  URETraceScope t(__func__);
  char type[NODE_TYPE_SIZE] = "";
  const int rc = iGetDefaultNodeTypeStr(type);
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 10, rc);
    generateNativeException(env, rc, "getDefaultNodeTypeNative()", "iGetDefaultNodeTypeStr");
    return nullptr;
  }
  return iCreateJavaString(env, type, 1);
}

JNIEXPORT jstring JNICALL INSTANCE_NATIVE(getNodeTypeNative)(JNIEnv* env, jclass, jlong handle) {
  URETraceScope t(__func__);
  Instance* instance = getInstanceObj(handle);
  if (!instance) return nullptr;
  char type[NODE_TYPE_SIZE] = "";
  return iCreateJavaString(env, instance->getNodeTypeStr(type), 1);
}

// Frees only an instance the bridge made for an unknown name; the instance
// manager's stay, whatever handle is given.
JNIEXPORT void JNICALL INSTANCE_NATIVE(deleteInstanceObjectNative)(JNIEnv*, jclass, jlong handle) {
  URETraceScope t(__func__);
  std::set<Instance*>& made = bridgeInstances();
  const auto found = made.find(iFromHandle<Instance>(handle));
  if (found == made.end()) {
    ureTraceText(t.name(), 10, "Not made by the bridge: kept");
    return;
  }
  Instance* instance = *found;
  made.erase(found);
  delete instance;
}

}  // extern "C"
