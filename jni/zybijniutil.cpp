// Helpers shared by the natives of the Java bridge.
#include "zybijniutil.h"

#include <cstring>
#include <string>
#include "zybibounded.h"
#include "zybijnicodes.h"
#include "zybitrc.h"
#include "zyblocale.h"

namespace {

const char* const HANDLE_FIELD = "nativeObjAddr";
const char* const EXCEPTION_CLASS = "com/vorlix/zyb/install/core/ZYBInstallNativeException";
const char* const EXCEPTION_SIGNATURE = "(Ljava/lang/String;Ljava/lang/String;I)V";
const char* const ERROR_CLASS = "java/lang/Error";

JavaVM* callerVm = nullptr;

// java.lang.String with the members mbsToJstring uses, looked up once.
struct StringClass {
  jclass cls = nullptr;
  jmethodID fromBytes = nullptr;
  jmethodID toCharArray = nullptr;
};

bool lookUpStringClass(JNIEnv* env, StringClass& out) {
  URETraceScope t("lookUpStringClass");
  static StringClass cached;
  if (cached.cls) {
    out = cached;
    return true;
  }
  jclass local = env->FindClass("java/lang/String");
  if (iJavaFailedCleared(env, t.name(), 10) || !local) return false;
  StringClass found;
  found.fromBytes = env->GetMethodID(local, "<init>", "([B)V");
  if (!iJavaFailedCleared(env, t.name(), 20)) {
    found.toCharArray = env->GetMethodID(local, "toCharArray", "()[C");
  }
  if (iJavaFailedCleared(env, t.name(), 30) || !found.fromBytes || !found.toCharArray) {
    env->DeleteLocalRef(local);
    return false;
  }
  found.cls = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  if (!found.cls) return false;
  cached = found;
  out = cached;
  return true;
}

// The text with every byte above 127 replaced by "?": valid modified UTF-8.
std::string asciiText(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out) {
    if (static_cast<unsigned char>(c) > 127) c = '?';
  }
  return out;
}

// A Java string of an exception text: the locale library's when it can make
// one, else an ASCII form of the text.
jstring exceptionText(JNIEnv* env, const char* text, const char* function, int tpoint) {
  URETraceScope t("exceptionText");
  const char* value = text ? text : "";
  jstring made = createJavaString(env, value);
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    if (made) env->DeleteLocalRef(made);
    made = nullptr;
  }
  if (made) return made;
  ureTraceErrorText(function, tpoint, "Null jstring");
  made = env->NewStringUTF(asciiText(value).c_str());
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return nullptr;
  }
  return made;
}

// The last resort when the native exception cannot be made.
void throwError(JNIEnv* env, const char* javaMethod, const char* nativeCall, int code) {
  URETraceScope t("throwError");
  if (env->ExceptionCheck()) env->ExceptionClear();
  std::string text = asciiText(javaMethod) + ": " + asciiText(nativeCall) + " returned " +
                     std::to_string(code);
  jclass cls = env->FindClass(ERROR_CLASS);
  if (!cls || env->ExceptionCheck()) return;  // whatever FindClass raised stays pending
  env->ThrowNew(cls, text.c_str());
  env->DeleteLocalRef(cls);
}

}  // namespace

bool iJavaFailed(JNIEnv* env, const char* function, int tpoint) {
  if (!env->ExceptionCheck()) return false;
  ureTraceErrorText(function, tpoint, "Java exception");
  return true;
}

bool iJavaFailedCleared(JNIEnv* env, const char* function, int tpoint) {
  if (!iJavaFailed(env, function, tpoint)) return false;
  env->ExceptionDescribe();
  env->ExceptionClear();
  return true;
}

jlong iGetHandle(JNIEnv* env, jobject object, const char* function, bool checked) {
  URETraceScope t("iGetHandle");
  if (!object) return 0;
  jclass cls = env->GetObjectClass(object);
  if (!cls) {
    if (checked) ureTraceErrorText(function, 10, "Null class");
    return 0;
  }
  jfieldID field = env->GetFieldID(cls, HANDLE_FIELD, "J");
  env->DeleteLocalRef(cls);
  if (!field || env->ExceptionCheck()) {
    env->ExceptionClear();
    if (checked) ureTraceErrorText(function, 20, "Null FieldID");
    return 0;
  }
  return env->GetLongField(object, field);
}

bool iSetHandle(JNIEnv* env, jobject object, jlong handle) {
  URETraceScope t("iSetHandle");
  if (!object) return false;
  jclass cls = env->GetObjectClass(object);
  if (!cls) return false;
  jfieldID field = env->GetFieldID(cls, HANDLE_FIELD, "J");
  env->DeleteLocalRef(cls);
  if (!field || env->ExceptionCheck()) {
    env->ExceptionClear();
    return false;
  }
  env->SetLongField(object, field, handle);
  return true;
}

JavaChars::JavaChars(JNIEnv* environment, jstring javaText, const char* function,
                     const char* missingText)
    : env(environment), text(javaText), chars(nullptr) {
  if (text) chars = env->GetStringUTFChars(text, nullptr);
  if (!chars) {
    if (text && env->ExceptionCheck()) env->ExceptionClear();
    ureTraceErrorText(function, 10, missingText);
  }
}

JavaChars::~JavaChars() {
  if (chars) env->ReleaseStringUTFChars(text, chars);
}

jstring iCreateJavaString(JNIEnv* env, const char* text, unsigned int mode) {
  URETraceScope t("iCreateJavaString");
  if (!env || !text) return nullptr;
  if (mode != 0) return mbsToJstring(env, text);
  jstring made = env->NewStringUTF(text);
  if (iJavaFailed(env, t.name(), 10)) return nullptr;
  return made;
}

jstring mbsToJstring(JNIEnv* env, const char* text) {
  URETraceScope t("mbsToJstring");
  if (!env || !text) return nullptr;
  const size_t length = strlen(text);
  StringClass string;
  if (length > INT32_MAX || !lookUpStringClass(env, string)) return nullptr;
  const jsize n = static_cast<jsize>(length);
  jbyteArray bytes = env->NewByteArray(n);
  if (iJavaFailed(env, t.name(), 10) || !bytes) return nullptr;
  env->SetByteArrayRegion(bytes, 0, n, reinterpret_cast<const jbyte*>(text));
  jobject decoded = nullptr;
  if (!iJavaFailed(env, t.name(), 20)) {
    decoded = env->NewObject(string.cls, string.fromBytes, bytes);
  }
  env->DeleteLocalRef(bytes);
  if (iJavaFailed(env, t.name(), 30) || !decoded) return nullptr;
  jcharArray chars = static_cast<jcharArray>(env->CallObjectMethod(decoded, string.toCharArray));
  env->DeleteLocalRef(decoded);
  if (iJavaFailed(env, t.name(), 40) || !chars) return nullptr;
  const jsize size = env->GetArrayLength(chars);
  jchar* elements = env->GetCharArrayElements(chars, nullptr);
  jstring result = nullptr;
  if (elements) {
    result = env->NewString(elements, size);
    env->ReleaseCharArrayElements(chars, elements, JNI_ABORT);
  }
  env->DeleteLocalRef(chars);
  if (iJavaFailed(env, t.name(), 50)) return nullptr;
  return result;
}

void generateNativeException(JNIEnv* env, int code, const char* javaMethod,
                             const char* nativeCall) {
  URETraceScope t("generateNativeException");
  const char* method = javaMethod ? javaMethod : "";
  const char* call = nativeCall ? nativeCall : "";
  ureTraceText(t.name(), 10, method);
  ureTraceText(t.name(), 20, call);
  ureTraceInt(t.name(), 30, code);
  if (env->ExceptionCheck()) return;  // Java sees the failure already pending
  jclass cls = env->FindClass(EXCEPTION_CLASS);
  jmethodID constructor = nullptr;
  if (cls && !env->ExceptionCheck()) {
    constructor = env->GetMethodID(cls, "<init>", EXCEPTION_SIGNATURE);
  }
  if (!cls || !constructor || env->ExceptionCheck()) {
    ureTraceErrorText(t.name(), 50, "Null class or MethodID");
    if (cls) env->DeleteLocalRef(cls);
    throwError(env, method, call, code);
    return;
  }
  jstring methodText = exceptionText(env, method, t.name(), 40);
  jstring callText = methodText ? exceptionText(env, call, t.name(), 40) : nullptr;
  jobject exception = nullptr;
  if (methodText && callText) {
    exception = env->NewObject(cls, constructor, methodText, callText, static_cast<jint>(code));
  }
  if (methodText) env->DeleteLocalRef(methodText);
  if (callText) env->DeleteLocalRef(callText);
  env->DeleteLocalRef(cls);
  if (!exception || env->ExceptionCheck()) {
    throwError(env, method, call, code);
    return;
  }
  env->Throw(static_cast<jthrowable>(exception));
  env->DeleteLocalRef(exception);
}

extern "C" JNIEXPORT void JNICALL
Java_com_vorlix_zyb_install_core_ZYBInstallNativeException_testException(JNIEnv* env, jobject) {
  URETraceScope t(__func__);
  generateNativeException(env, JNI_RC_TEST_EXCEPTION, "testException()", "fakeNativeMethod()");
}

JavaCallerScope::JavaCallerScope(JNIEnv* env) : handle(env) {
  URETraceScope t("JavaCallerScope::JavaCallerScope");
  if (!callerVm && env->GetJavaVM(&callerVm) != JNI_OK) callerVm = nullptr;
}

JNIEnv* iCallerEnvOnThisThread() {
  URETraceScope t("iCallerEnvOnThisThread");
  JNIEnv* env = URE::getInstance()->getCurrentCallerHandle();
  if (!env || !callerVm) return nullptr;
  void* here = nullptr;
  if (callerVm->GetEnv(&here, JNI_VERSION_1_8) != JNI_OK || here != env) {
    ureTraceErrorText(t.name(), 10, "event from another thread");
    return nullptr;
  }
  if (env->ExceptionCheck()) return nullptr;
  return env;
}
