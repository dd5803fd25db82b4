// Natives of the wizard's validation: single values against the keyword
// table (RspFileKeywordVerifier), and whole pages by step id over the Java
// value source (ZYBSetupWizard, SetupWizardPage).
#include "zybirspjni.h"

#include <cstring>
#include <mutex>
#include <new>

#include "com_vorlix_zyb_install_gui_RspFileKeywordVerifier.h"
#include "com_vorlix_zyb_install_gui_wizard_SetupWizardPage.h"
#include "com_vorlix_zyb_install_gui_wizard_ZYBSetupWizard.h"
#include "zybijniutil.h"
#include "zybitrc.h"
#include "zybivalcodes.h"
#include "zybivaljret.h"
#include "zybivalmgr.h"

namespace {

// Section names of the response file hold at most this many characters.
const size_t SECTION_NAME_MAX = 80;

const char* const VALIDATE_JAVA_METHOD = "SetupWizardPage.validateNative";
const char* const VALIDATE_NATIVE_CALL = "IValidatorStep:isValid";

// The global reference the retriever holds to the wizard's object.
jobject validationInfo = nullptr;

// The validation natives share one value source (with the environment of the
// call in progress), one step list and the steps' message buffers: one call
// at a time, from whichever Java thread, so that each answers as if alone.
std::mutex validationLock;

// The name of a section the wizard registers; null (traced) for a missing
// name or one longer than a section name, which is never cut into another.
const char* sectionName(const JavaChars& name, const char* function) {
  if (!name.get()) return nullptr;
  if (strlen(name.get()) > SECTION_NAME_MAX) {
    ureTraceErrorText(function, 20, "Section name too long");
    return nullptr;
  }
  return name.get();
}

typedef void (ResponseFile::*AddSection)(const char*);

void addSection(JNIEnv* env, jstring name, AddSection add, const char* function) {
  JavaChars text(env, name, function);
  const char* section = sectionName(text, function);
  if (section) (getGUIRspFile()->*add)(section);
}

// The environment lent to the Java value source for one page validation;
// taken back when the call returns, so no later read can use it.
class RetrieverEnvScope {
 public:
  RetrieverEnvScope(IValidatorValueRetrieverJava* source, JNIEnv* env) : retriever(source) {
    retriever->setJNIEnv(env);
  }
  ~RetrieverEnvScope() { retriever->setJNIEnv(nullptr); }
  RetrieverEnvScope(const RetrieverEnvScope&) = delete;
  RetrieverEnvScope& operator=(const RetrieverEnvScope&) = delete;

 private:
  IValidatorValueRetrieverJava* retriever;
};

// The step's message into messages[0]; nothing without a message or array.
void storeMessage(JNIEnv* env, jobjectArray messages, const char* message, const char* function) {
  if (!message || !messages) return;
  if (env->GetArrayLength(messages) < 1) {
    ureTraceErrorText(function, 40, "Empty messages array");
    return;
  }
  jstring text = iCreateJavaString(env, message, 1);
  if (!text) {
    ureTraceErrorText(function, 50, "Null jstring");
    return;
  }
  env->SetObjectArrayElement(messages, 0, text);
  iJavaFailed(env, function, 60);
  env->DeleteLocalRef(text);
}

}  // namespace

FilelessResponseFile* getGUIRspFile() {
  URETraceScope t("getGUIRspFile");
  static FilelessResponseFile* file = new FilelessResponseFile();
  return file;
}

extern "C" {

JNIEXPORT jboolean JNICALL
Java_com_vorlix_zyb_install_gui_RspFileKeywordVerifier_isValueOkNative(JNIEnv* env, jclass,
                                                                      jstring prefix,
                                                                      jstring keyword,
                                                                      jstring value) {
  URETraceScope t(__func__);
  if (!keyword) {
    ureTraceErrorText(t.name(), 10, "Null jsuffix");
    return JNI_FALSE;
  }
  if (!value) {
    ureTraceErrorText(t.name(), 20, "Null jvalue");
    return JNI_FALSE;
  }
  JavaChars keywordText(env, keyword, t.name(), "Null jstring");
  JavaChars valueText(env, value, t.name(), "Null jstring");
  JavaChars prefixText(env, prefix, t.name(), "Null jstring");
  if (!keywordText.get() || !valueText.get() || (prefix && !prefixText.get())) return JNI_FALSE;
  const int ok = IsValueOk(prefixText.get(), keywordText.get(), valueText.get(), getGUIRspFile());
  return ok ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL
Java_com_vorlix_zyb_install_gui_RspFileKeywordVerifier_addInstancePrefixNative(JNIEnv* env, jclass,
                                                                              jstring name) {
  URETraceScope t(__func__);
  addSection(env, name, &ResponseFile::addInstance, t.name());
}

JNIEXPORT void JNICALL
Java_com_vorlix_zyb_install_gui_RspFileKeywordVerifier_addContactPrefixNative(JNIEnv* env, jclass,
                                                                             jstring name) {
  URETraceScope t(__func__);
  addSection(env, name, &ResponseFile::addContact, t.name());
}

JNIEXPORT void JNICALL
Java_com_vorlix_zyb_install_gui_RspFileKeywordVerifier_addNodePrefixNative(JNIEnv* env, jclass,
                                                                          jstring name) {
  URETraceScope t(__func__);
  addSection(env, name, &ResponseFile::addNode, t.name());
}

JNIEXPORT void JNICALL
Java_com_vorlix_zyb_install_gui_RspFileKeywordVerifier_addDatabasePrefixNative(JNIEnv* env, jclass,
                                                                              jstring name) {
  URETraceScope t(__func__);
  addSection(env, name, &ResponseFile::addDatabase, t.name());
}

JNIEXPORT void JNICALL
Java_com_vorlix_zyb_install_gui_RspFileKeywordVerifier_setTirvInstancePrefixNative(JNIEnv* env,
                                                                                  jclass,
                                                                                  jstring name) {
  URETraceScope t(__func__);
  JavaChars text(env, name, t.name());
  const char* section = sectionName(text, t.name());
  if (section) getGUIRspFile()->setTirvInstance(section);
}

JNIEXPORT void JNICALL
Java_com_vorlix_zyb_install_gui_wizard_ZYBSetupWizard_initializeValidationNative(
    JNIEnv* env, jclass, jobject info, jstring instancePrefix, jstring contactPrefix) {
  URETraceScope t(__func__);
  std::lock_guard<std::mutex> alone(validationLock);
  IValidatorValueRetrieverJava* retriever = IValidatorValueRetrieverJava::getInstance();
  jobject global = info ? env->NewGlobalRef(info) : nullptr;
  if (info && !global) {
    ureTraceErrorText(t.name(), 5, "Null global reference");
    return;
  }
  retriever->setRspFileInfo(global);
  if (validationInfo) env->DeleteGlobalRef(validationInfo);
  validationInfo = global;

  JavaChars instance(env, instancePrefix, t.name());
  JavaChars contact(env, contactPrefix, t.name());
  if (!instance.get() || !contact.get()) return;
  IValidatorManager* manager = IValidatorManager::getInstance();
  manager->setValueRetriever(retriever);
  retriever->setInstancePrefix(instance.get());
  retriever->setContactPrefix(contact.get());
  ureTraceInt(t.name(), 20, manager->addSteps());
}

JNIEXPORT jint JNICALL Java_com_vorlix_zyb_install_gui_wizard_SetupWizardPage_validateNative(
    JNIEnv* env, jobject, jobjectArray messages, jint stepId, jstring prefix) {
  URETraceScope t(__func__);
  std::lock_guard<std::mutex> alone(validationLock);
  IValidatorValueRetrieverJava* retriever = IValidatorValueRetrieverJava::getInstance();
  RetrieverEnvScope lent(retriever, env);
  IValidatorStep* step =
      stepId < 0 ? nullptr
                 : IValidatorManager::getInstance()->getStep(static_cast<unsigned long>(stepId));
  if (!step) {
    ureTraceInt(t.name(), 5, stepId);
    return VAL_STEP_VALID;
  }
  step->setValueRetriever(retriever);
  if (prefix) {
    JavaChars text(env, prefix, t.name());
    if (!text.get()) return VAL_STEP_VALID;
    step->setPrefix(text.get());
  }
  char* message = nullptr;
  const int rc = step->isValid(&message);
  ureTraceInt(t.name(), 20, rc);
  if (rc == VAL_STEP_VALID) return rc;
  if (rc == VAL_STEP_VALUE_MISSING) {
    generateNativeException(env, rc, VALIDATE_JAVA_METHOD, VALIDATE_NATIVE_CALL);
    return rc;
  }
  storeMessage(env, messages, message, t.name());
  return rc;
}

}  // extern "C"
