// The wizard's value source over the Java response-file-info object.
#include "zybivaljret.h"

#include <cstdlib>
#include <cstring>
#include "zybitrc.h"
#include "zybivalcodes.h"
#include "zyblocale.h"

namespace {

const char* const GET_PROPERTY = "getProperty";
const char* const KEYWORD_SIGNATURE = "(Ljava/lang/String;)Ljava/lang/String;";
const char* const PREFIX_SIGNATURE = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
const size_t INTEGER_TEXT_SIZE = 64;

// A local reference released when the scope ends.
class LocalRef {
 public:
  LocalRef(JNIEnv* environment, jobject object) : env(environment), ref(object) {}
  ~LocalRef() {
    if (ref != nullptr) env->DeleteLocalRef(ref);
  }
  jobject get() const { return ref; }

 private:
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  JNIEnv* env;
  jobject ref;
};

// Traces the class of a pending exception and clears it; false when none was
// pending. Only the class is traced: an exception's text may hold a value.
bool clearException(JNIEnv* env, const char* function, int32_t tpoint) {
  URETraceScope t("clearException");
  if (!env->ExceptionCheck()) return false;
  LocalRef thrown(env, env->ExceptionOccurred());
  env->ExceptionClear();
  ureTraceErrorText(function, tpoint, "Java exception");
  LocalRef type(env, env->GetObjectClass(thrown.get()));
  LocalRef typeOfType(env, env->GetObjectClass(type.get()));
  jmethodID getName = env->GetMethodID(static_cast<jclass>(typeOfType.get()), "getName",
                                       "()Ljava/lang/String;");
  if (getName == nullptr) {
    env->ExceptionClear();
    return true;
  }
  LocalRef name(env, env->CallObjectMethod(type.get(), getName));
  if (env->ExceptionCheck() || name.get() == nullptr) {
    env->ExceptionClear();
    return true;
  }
  const char* chars = env->GetStringUTFChars(static_cast<jstring>(name.get()), nullptr);
  if (chars == nullptr) {
    env->ExceptionClear();
    return true;
  }
  ureTraceErrorText(function, tpoint + 1, chars);
  env->ReleaseStringUTFChars(static_cast<jstring>(name.get()), chars);
  return true;
}

}  // namespace

IValidatorValueRetrieverJava* IValidatorValueRetrieverJava::pInstance = nullptr;

IValidatorValueRetrieverJava* IValidatorValueRetrieverJava::getInstance() {
  URETraceScope t("IValidatorValueRetrieverJava::getInstance");
  if (pInstance == nullptr) pInstance = new IValidatorValueRetrieverJava();
  return pInstance;
}

IValidatorValueRetrieverJava::IValidatorValueRetrieverJava() : rspFileInfo(nullptr), env(nullptr) {
  URETraceScope t("IValidatorValueRetrieverJava::IValidatorValueRetrieverJava");
}

IValidatorValueRetrieverJava::~IValidatorValueRetrieverJava() {
  URETraceScope t("IValidatorValueRetrieverJava::~IValidatorValueRetrieverJava");
}

void IValidatorValueRetrieverJava::setJNIEnv(JNIEnv* environment) {
  URETraceScope t("IValidatorValueRetrieverJava::setJNIEnv");
  env = environment;
}

void IValidatorValueRetrieverJava::setRspFileInfo(jobject info) {
  URETraceScope t("IValidatorValueRetrieverJava::setRspFileInfo");
  rspFileInfo = info;
}

// A Java string of the text (a local reference), or null, traced, with any
// pending exception cleared.
jstring IValidatorValueRetrieverJava::javaString(const char* text, int32_t tpoint) {
  URETraceScope t("IValidatorValueRetrieverJava::javaString");
  jstring made = text != nullptr ? createJavaString(env, text) : nullptr;
  const bool thrown = clearException(env, t.name(), tpoint);
  if (made != nullptr && !thrown) return made;
  if (made != nullptr) env->DeleteLocalRef(made);
  ureTraceErrorText(t.name(), tpoint + 2, "no Java string");
  return nullptr;
}

// Calls the getProperty form that the prefix selects; 0 with the result (a
// local reference the caller releases, null for an absent keyword), or 5020.
int IValidatorValueRetrieverJava::callGetProperty(const char* keyword, const char* prefix,
                                                  jobject* result) {
  URETraceScope t("IValidatorValueRetrieverJava::callGetProperty");
  *result = nullptr;
  LocalRef type(env, env->GetObjectClass(rspFileInfo));
  jmethodID method = env->GetMethodID(static_cast<jclass>(type.get()), GET_PROPERTY,
                                      prefix != nullptr ? PREFIX_SIGNATURE : KEYWORD_SIGNATURE);
  if (method == nullptr) {
    clearException(env, t.name(), 10);
    ureTraceErrorText(t.name(), 12, "getProperty not found");
    return t.ret(URE_RC_RSP_INVALID);
  }
  LocalRef javaPrefix(env, prefix != nullptr ? javaString(prefix, 20) : nullptr);
  if (prefix != nullptr && javaPrefix.get() == nullptr) return t.ret(URE_RC_RSP_INVALID);
  LocalRef javaKeyword(env, javaString(keyword, 24));
  if (javaKeyword.get() == nullptr) return t.ret(URE_RC_RSP_INVALID);
  jobject value = prefix != nullptr
                      ? env->CallObjectMethod(rspFileInfo, method, javaPrefix.get(), javaKeyword.get())
                      : env->CallObjectMethod(rspFileInfo, method, javaKeyword.get());
  if (clearException(env, t.name(), 30)) {
    if (value != nullptr) env->DeleteLocalRef(value);
    return t.ret(URE_RC_RSP_INVALID);
  }
  *result = value;
  return t.ret(URE_OK);
}

int IValidatorValueRetrieverJava::getValue(const char* keyword, const char* prefix, char* buffer,
                                           uint32_t size) {
  URETraceScope t("IValidatorValueRetrieverJava::getValue");
  if (rspFileInfo == nullptr || env == nullptr) return t.ret(URE_RC_RSP_INVALID);
  jobject found = nullptr;
  const int rc = callGetProperty(keyword, prefix, &found);
  if (rc != URE_OK) return t.ret(rc);
  LocalRef value(env, found);
  if (value.get() == nullptr) return t.ret(URE_RC_KEYWORD_ABSENT);
  jstring text = static_cast<jstring>(value.get());
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (chars == nullptr) {
    clearException(env, t.name(), 40);
    return t.ret(URE_RC_RSP_INVALID);
  }
  // Modified UTF-8 holds no zero byte, so the length is the text's.
  const size_t length = strlen(chars);
  if (buffer == nullptr || length >= size) {
    env->ReleaseStringUTFChars(text, chars);
    return t.ret(URE_RC_BUFFER_TOO_SMALL);
  }
  memcpy(buffer, chars, length + 1);
  env->ReleaseStringUTFChars(text, chars);
  traceValue(t.name(), keyword, buffer);
  return t.ret(length == 0 ? URE_RC_KEYWORD_NO_VALUE : URE_OK);
}

int IValidatorValueRetrieverJava::getValue(const char* keyword, const char* prefix,
                                           int32_t* value) {
  URETraceScope t("IValidatorValueRetrieverJava::getValue");
  char text[INTEGER_TEXT_SIZE] = {0};
  const int rc = getValue(keyword, prefix, text, sizeof(text));
  if (rc == URE_OK && value != nullptr) *value = atoi(text);
  return t.ret(rc);
}
