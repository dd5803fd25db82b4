// Natives of InstanceList: the instances registered on the machine, read from
// the profile registry into one process-wide list on first use and dropped,
// with its instances, by finalizeNative; the instance path the global
// registry records for a name.
#include <memory>
#include <new>

#include "com_vorlix_zyb_install_core_InstanceList.h"
#include "zybgenregbin.h"
#include "zybicodes.h"
#include "zybiinst.h"
#include "zybijniutil.h"
#include "zybitrc.h"
#include "zybiusrjni.h"

namespace {

// Room for an instance's word width.
const size_t WORD_WIDTH_SIZE = 16;

// The registered instances; null until a native needs them.
OldInstances* oldInstances = nullptr;

// Builds the list when there is none.
void init() {
  URETraceScope t("init");
  if (!oldInstances) oldInstances = new (std::nothrow) OldInstances(nullptr);
}

// The list's first instance, from a reset cursor; null when there is none.
Instance* firstInstance() {
  if (!oldInstances) return nullptr;
  oldInstances->reset();
  return oldInstances->getNext();
}

// The list owns what it read: its nodes and instances go with it.
void freeRegisteredInstances() {
  URETraceScope t("freeRegisteredInstances");
  INODE<Instance>* node = oldInstances->head;
  while (node) {
    INODE<Instance>* next = node->next;
    delete node->element;
    delete node;
    node = next;
  }
  oldInstances->head = oldInstances->tail = oldInstances->cursor = nullptr;
  oldInstances->savedCursor = nullptr;
  oldInstances->count = 0;
}

}  // namespace

#define LIST_NATIVE(name) Java_com_vorlix_zyb_install_core_InstanceList_##name

extern "C" {

JNIEXPORT jobjectArray JNICALL LIST_NATIVE(getInstanceNamesNative)(JNIEnv* env, jclass) {
  URETraceScope t(__func__);
  init();
  const int count = oldInstances ? oldInstances->getNumberOfInstances() : 0;
  if (count <= 0) {
    ureTraceText(t.name(), 10, "NO_INSTANCES_ON_SYSTEM");
    return nullptr;
  }
  jobjectArray names = iNewEmptyStringArray(env, count, t.name());
  if (!names) {
    ureTraceErrorText(t.name(), 20, "Null jstring");
    return nullptr;
  }
  jsize index = 0;
  for (Instance* instance = firstInstance(); instance && index < count;
       instance = oldInstances->getNext()) {
    char name[InstanceData::NAME_SIZE];
    if (!iStoreName(env, names, index++, instance->getName(name), t.name())) break;
  }
  return iFilledArray(env, names);
}

// A failure of the registry that raised the native exception returns at
// once, with no string made under the pending exception.
JNIEXPORT jstring JNICALL LIST_NATIVE(getInstancePathFromGlobalRegNative)(JNIEnv* env, jclass,
                                                                          jstring instanceName) {
  URETraceScope t(__func__);
  JavaChars name(env, instanceName, t.name());
  if (!name.get()) return nullptr;
  bool raised = false;
  std::unique_ptr<char[]> path(
      getGlobalRegValue(env, GENREG_RECORD_INSTANCE, "ZYB", name.get(), &raised));
  if (raised) return nullptr;
  if (!path || path[0] == '\0') {
    ureTraceText(t.name(), 20, "No entry found");
    return iCreateJavaString(env, "", 1);
  }
  ureTraceText(t.name(), 30, path.get());
  return iCreateJavaString(env, path.get(), 1);
}

JNIEXPORT jstring JNICALL LIST_NATIVE(getWordWidthNative)(JNIEnv* env, jclass,
                                                          jstring instanceName) {
  URETraceScope t(__func__);
  init();
  JavaChars name(env, instanceName, t.name());
  if (!name.get()) return nullptr;
  Instance* instance = nullptr;
  const int rc = oldInstances ? oldInstances->getInstance(name.get(), &instance) : URE_RC_NOT_FOUND;
  if (rc != 0 || !instance) {
    ureTraceErrorInt(t.name(), 20, rc);
    generateNativeException(env, rc != 0 ? rc : URE_RC_NOT_FOUND, "Instance.getWordWith(String)",
                            "OldInstance::getInstance(const char*, Instance)");
    return nullptr;
  }
  char width[WORD_WIDTH_SIZE] = "";
  return iCreateJavaString(env, instance->getWordWidth(width), 1);
}

JNIEXPORT jboolean JNICALL LIST_NATIVE(anyActiveInstancesNative)(JNIEnv*, jclass) {
  URETraceScope t(__func__);
  init();
  for (Instance* instance = firstInstance(); instance; instance = oldInstances->getNext()) {
    if (instance->isActive() != 0) return JNI_TRUE;
  }
  return JNI_FALSE;
}

JNIEXPORT void JNICALL LIST_NATIVE(finalizeNative)(JNIEnv*, jclass) {
  URETraceScope t(__func__);
  if (!oldInstances) return;
  freeRegisteredInstances();
  delete oldInstances;
  oldInstances = nullptr;
}

}  // extern "C"
