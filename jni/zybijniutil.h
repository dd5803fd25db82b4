// What every native of the Java bridge shares: handles, text in and out,
// the native exception, the check after a JNI call that can throw, and the
// loan of the calling environment to the engine.
#ifndef ZYBIJNIUTIL_H
#define ZYBIJNIUTIL_H

#include <jni.h>
#include <cstdint>
#include "zybure.h"

// A Java handle is the full address of the engine object; 0 means none.
template <class T>
jlong iToHandle(T* object) {
  return static_cast<jlong>(reinterpret_cast<uintptr_t>(object));
}
template <class T>
T* iFromHandle(jlong handle) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(handle));
}

// The handle field "nativeObjAddr" of the object, looked up on its own class.
// With checked set, a missing class traces "Null class" (probe 10) and a
// missing field "Null FieldID" (probe 20) under the function's name. 0 when
// the object has no handle or the lookup failed (any exception is cleared).
jlong iGetHandle(JNIEnv* env, jobject object, const char* function, bool checked);
// Sets the object's handle field; false when it cannot be found.
bool iSetHandle(JNIEnv* env, jobject object, jlong handle);

// True when the last JNI call or call into Java left an exception pending:
// traced under the function's name at the probe, and left pending for Java.
bool iJavaFailed(JNIEnv* env, const char* function, int tpoint);
// The same for callers that go on: the exception is described and cleared.
bool iJavaFailedCleared(JNIEnv* env, const char* function, int tpoint);

// The modified UTF-8 characters of a Java string, released when the object
// ends. get() is null for a null string or when the characters cannot be
// had; the constructor then traces the text given (the native's variant of
// "Null cstring") at probe 10.
class JavaChars {
 public:
  JavaChars(JNIEnv* env, jstring text, const char* function,
            const char* missingText = "Null cstring");
  ~JavaChars();
  JavaChars(const JavaChars&) = delete;
  JavaChars& operator=(const JavaChars&) = delete;
  const char* get() const { return chars; }

 private:
  JNIEnv* env;
  jstring text;
  const char* chars;
};

// Engine text to Java: mode 0 reads modified UTF-8, any other mode decodes
// the platform's multibyte encoding (mbsToJstring). Null for a null text or
// when the string cannot be made.
jstring iCreateJavaString(JNIEnv* env, const char* text, unsigned int mode);
// Platform-encoded text to Java through Java's own decoding of the bytes.
jstring mbsToJstring(JNIEnv* env, const char* text);

// Leaves a pending ZYBInstallNativeException(java method, native call, code).
// When its class or texts cannot be had, java.lang.Error is thrown instead,
// so that the wizard still sees a failure.
void generateNativeException(JNIEnv* env, int code, const char* javaMethod,
                             const char* nativeCall);

// One value of the product's global registry: record type 1 (component
// "ZYB", key an instance name: the instance path) or 4 (a component's named
// value). A copy the caller frees with delete[]; null for another record
// type; an empty text when the key or component does not fit its field, when
// no record matches, when the registry cannot be opened, and after any other
// registry failure, which also leaves the native exception pending and sets
// *raised (when given): the caller then returns at once.
char* getGlobalRegValue(JNIEnv* env, unsigned long recordType, const char* component,
                        const char* key, bool* raised = nullptr);

// Lends the environment of an entry native to the engine for the length of
// the call (the engine's caller handle), and remembers its virtual machine
// so that the engine's callbacks can tell the lending thread.
class JavaCallerScope {
 public:
  explicit JavaCallerScope(JNIEnv* env);
  JavaCallerScope(const JavaCallerScope&) = delete;
  JavaCallerScope& operator=(const JavaCallerScope&) = delete;

 private:
  UREMSIHandle handle;
};

// The environment the engine holds, when it belongs to the calling thread
// and no exception is pending on it; null otherwise.
JNIEnv* iCallerEnvOnThisThread();

#endif
