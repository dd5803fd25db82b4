// Natives of User: one engine account record per Java object, read through
// the handle in its field "nativeAddressPtr"; fresh user ids, the directory
// service and the list of all login names. A lookup that runs out of time
// becomes UserQueryTimedOutException.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "com_vorlix_zyb_install_core_User.h"
#include "zybijniutil.h"
#include "zybitrc.h"
#include "zybiugrp.h"
#include "zybiusrjni.h"
#include "zybiuusr.h"

namespace {

const char* const HANDLE_FIELD = "nativeAddressPtr";
const char* const TIMEOUT_CLASS = "com/vorlix/zyb/install/core/UserQueryTimedOutException";
const char* const CONSTRUCTION_TIMED_OUT =
    "User query operation timed out during native object construction.";
const char* const LIST_TIMED_OUT = "User query operation timed out trying to retrieve all users.";
// Login names hold at most this many characters.
const size_t LOGIN_NAME_MAX = UserManager::NAME_SIZE - 1;
// The first room for the packed login names: 17 bytes per account, doubled
// while names do not fit, up to this bound.
const size_t NAMES_PER_USER = 17;
const size_t NAMES_MAX = 64u << 20;

jfieldID handleField(JNIEnv* env, jobject object) {
  if (!object) return nullptr;
  jclass cls = env->GetObjectClass(object);
  if (!cls) return nullptr;
  jfieldID field = env->GetFieldID(cls, HANDLE_FIELD, "J");
  env->DeleteLocalRef(cls);
  if (!field) env->ExceptionClear();
  return field;
}

void setHandle(JNIEnv* env, jobject object, jlong handle) {
  jfieldID field = handleField(env, object);
  if (field) env->SetLongField(object, field, handle);
}

// The record of the object, or null for a handle of 0.
UserManager* getUserManager(JNIEnv* env, jobject object) {
  jfieldID field = handleField(env, object);
  return field ? iFromHandle<UserManager>(env->GetLongField(object, field)) : nullptr;
}

// The record goes to the object before any exception, so that it is the
// object's to free even when the constructor throws.
jlong handOver(JNIEnv* env, jobject object, UserManager* user) {
  const jlong handle = iToHandle(user);
  setHandle(env, object, handle);
  if (user && user->timedOut) throwUserQueryTimedOut(env, CONSTRUCTION_TIMED_OUT);
  return handle;
}

jstring textOrNull(JNIEnv* env, const char* text, const char* function) {
  jstring made = iCreateJavaString(env, text, 1);
  if (!made) ureTraceErrorText(function, 20, "Null jstring");
  return made;
}

}  // namespace

void throwUserQueryTimedOut(JNIEnv* env, const char* message) {
  URETraceScope t("throwUserQueryTimedOut");
  if (env->ExceptionCheck()) return;
  jclass cls = env->FindClass(TIMEOUT_CLASS);
  if (!cls) {
    env->ExceptionClear();
    ureTraceErrorText(t.name(), 10, "FindClass problem");
    cls = env->FindClass("java/lang/Error");
    if (!cls) return;  // whatever FindClass raised stays pending
  }
  env->ThrowNew(cls, message);
  env->DeleteLocalRef(cls);
}

jobjectArray iNewEmptyStringArray(JNIEnv* env, jsize count, const char* function) {
  URETraceScope t("iNewEmptyStringArray");
  jclass stringClass = env->FindClass("java/lang/String");
  if (!stringClass) return nullptr;
  jmethodID constructor = env->GetMethodID(stringClass, "<init>", "()V");
  jobject empty = constructor ? env->NewObject(stringClass, constructor) : nullptr;
  jobjectArray array = nullptr;
  if (empty && !env->ExceptionCheck()) {
    array = env->NewObjectArray(count, stringClass, empty);
  }
  if (empty) env->DeleteLocalRef(empty);
  env->DeleteLocalRef(stringClass);
  if (iJavaFailed(env, function, 30)) return nullptr;
  return array;
}

bool iStoreName(JNIEnv* env, jobjectArray array, jsize index, const char* name,
                const char* function) {
  jstring text = iCreateJavaString(env, name, 1);
  if (!text) {
    ureTraceErrorText(function, 40, "Null jstring");
    return false;
  }
  env->SetObjectArrayElement(array, index, text);
  env->DeleteLocalRef(text);
  return !iJavaFailed(env, function, 50);
}

jobjectArray iFilledArray(JNIEnv* env, jobjectArray array) {
  if (array && env->ExceptionCheck()) {
    env->DeleteLocalRef(array);
    return nullptr;
  }
  return array;
}

#define USER_NATIVE(name) Java_com_vorlix_zyb_install_core_User_##name

extern "C" {

JNIEXPORT jlong JNICALL USER_NATIVE(nativeConstructorNative__I)(JNIEnv* env, jobject object,
                                                                  jint uid) {
  URETraceScope t(__func__);
  UserManager* user = new (std::nothrow) UserManager(static_cast<unsigned>(uid));
  return handOver(env, object, user);
}

// A login name longer than the record's field is refused, never cut into
// another account's name.
JNIEXPORT jlong JNICALL USER_NATIVE(nativeConstructorNative__Ljava_lang_String_2)(
    JNIEnv* env, jobject object, jstring loginName) {
  URETraceScope t(__func__);
  JavaChars name(env, loginName, t.name(), "Null username");
  if (!name.get()) return 0;
  if (strlen(name.get()) > LOGIN_NAME_MAX) {
    ureTraceErrorText(t.name(), 20, "Login name too long");
    return 0;
  }
  UserManager* user = new (std::nothrow) UserManager(name.get());
  return handOver(env, object, user);
}

JNIEXPORT jint JNICALL USER_NATIVE(getUIDNative)(JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UserManager* user = getUserManager(env, object);
  return user ? static_cast<jint>(user->getUserID()) : -1;
}

JNIEXPORT jint JNICALL USER_NATIVE(getGIDNative)(JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UserManager* user = getUserManager(env, object);
  return user ? static_cast<jint>(user->getGroupID()) : -1;
}

JNIEXPORT jstring JNICALL USER_NATIVE(getGroupNameNative)(JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UserManager* user = getUserManager(env, object);
  if (!user) return nullptr;
  GroupManager* group = user->getGroup();
  if (!group) {
    ureTraceErrorText(t.name(), 10, "Error/Bug");
    return iCreateJavaString(env, "", 1);
  }
  const std::string name = group->getGroupName();
  delete group;
  ureTraceText(t.name(), 30, name.c_str());
  return textOrNull(env, name.c_str(), t.name());
}

JNIEXPORT jstring JNICALL USER_NATIVE(getHomeDirectoryNative)(JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UserManager* user = getUserManager(env, object);
  if (!user) return nullptr;
  char home[UserManager::PATH_SIZE];
  return textOrNull(env, user->getHomeDir(home), t.name());
}

JNIEXPORT jstring JNICALL USER_NATIVE(getUserNameNative)(JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UserManager* user = getUserManager(env, object);
  if (!user) return nullptr;
  char name[UserManager::NAME_SIZE];
  return textOrNull(env, user->getUserName(name), t.name());
}

JNIEXPORT jboolean JNICALL USER_NATIVE(checkExistsNative)(JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UserManager* user = getUserManager(env, object);
  if (!user) return JNI_FALSE;
  char name[UserManager::NAME_SIZE];
  return UserManager::userExists(user->getUserName(name)) ? JNI_TRUE : JNI_FALSE;
}

// A missing password alone does not stop the account's creation.
JNIEXPORT jboolean JNICALL USER_NATIVE(isWritableNative)(JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UserManager* user = getUserManager(env, object);
  if (!user) return JNI_FALSE;
  const int reasons = user->isWritable();
  ureTraceInt(t.name(), 10, reasons);
  return reasons == 0 || reasons == UserManager::REASON_NO_PASSWORD ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL USER_NATIVE(getNextAvailableUIDNative)(JNIEnv*, jclass) {
  URETraceScope t(__func__);
  return static_cast<jint>(UserManager::getUniqueUserID());
}

JNIEXPORT jboolean JNICALL USER_NATIVE(usingNISNative)(JNIEnv*, jclass) {
  URETraceScope t(__func__);
  return UserManager::isUsingNIS() ? JNI_TRUE : JNI_FALSE;
}

// Login names of any length: the packed list grows until every name fits;
// only a lookup that ran out of time gives the exception.
JNIEXPORT jobjectArray JNICALL USER_NATIVE(getAllUsersNative)(JNIEnv* env, jclass) {
  URETraceScope t(__func__);
  const int count = UserManager::getNumUsers();
  std::vector<char> names;
  size_t room = static_cast<size_t>(count > 0 ? count : 1) * NAMES_PER_USER + 1;
  int rc = 1;
  while (rc > 0 && room <= NAMES_MAX) {
    names.assign(room, '\0');
    rc = UserManager::getUserList(names.data(), static_cast<int>(room));
    room *= 2;
  }
  if (rc != 0) {
    ureTraceErrorText(t.name(), 10, "Operation timed out");
    throwUserQueryTimedOut(env, LIST_TIMED_OUT);
    return nullptr;
  }
  jobjectArray array = iNewEmptyStringArray(env, count, t.name());
  if (!array) return nullptr;
  const char* name = names.data();
  for (jsize index = 0; index < count; ++index) {
    if (*name == '\0') {
      ureTraceErrorText(t.name(), 20, "bug");
      break;
    }
    if (!iStoreName(env, array, index, name, t.name())) break;
    name += strlen(name) + 1;
  }
  return iFilledArray(env, array);
}

JNIEXPORT void JNICALL USER_NATIVE(finalizeNative)(JNIEnv* env, jobject object) {
  URETraceScope t(__func__);
  UserManager* user = getUserManager(env, object);
  if (!user) return;
  // The field is cleared first, so that no second call frees the record again.
  setHandle(env, object, 0);
  delete user;
}

}  // extern "C"
