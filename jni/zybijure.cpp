// Natives of the URE class: the wizard's settings of the engine, its log,
// trace and response file, the run, the summary, messages and small queries.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "com_vorlix_zyb_install_core_URE.h"
#include "zybibuildtime.h"
#include "zybicodes.h"
#include "zybijnicodes.h"
#include "zybijniutil.h"
#include "zybilog.h"
#include "zybiexp.h"
#include "zybiprog.h"
#include "zybiscramble.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zyblocale.h"
#include "zybosse.h"
#include "zybure.h"

namespace {

const int SUMMARY_SIZE = 65536;
const int LOG_MESSAGE_SIZE = 4000;
const int GUI_FILE_NAME_SIZE = 255;
// The most a message lookup may ask for: far beyond any message text.
const int MAX_MESSAGE_SIZE = 1 << 20;

// A message lookup into a buffer of the size Java asks for; null after the
// native exception for a size that is no buffer or an engine failure.
typedef int (*MessageLookup)(int number, char* buffer, int size, MsgTokenHolder* tokens);

jstring lookUpMessage(JNIEnv* env, MessageLookup lookup, jint number, jint size,
                      const char* javaMethod, const char* nativeCall, const char* function) {
  URETraceScope t("lookUpMessage");
  if (size <= 0 || size > MAX_MESSAGE_SIZE) {
    ureTraceErrorInt(function, 10, size);
    generateNativeException(env, size <= 0 ? URE_RC_BUFFER_TOO_SMALL : URE_RC_NO_MEMORY,
                            javaMethod, nativeCall);
    return nullptr;
  }
  std::vector<char> text(static_cast<size_t>(size), '\0');
  const int rc = lookup(number, text.data(), size, nullptr);
  if (rc != 0) {
    ureTraceErrorInt(function, 20, rc);
    generateNativeException(env, rc, javaMethod, nativeCall);
    return nullptr;
  }
  text[static_cast<size_t>(size) - 1] = '\0';
  return iCreateJavaString(env, text.data(), 1);
}

// The trace observer of setTraceNative, kept until the process ends.
UtilityObserver* traceObserver() {
  static UtilityObserver* observer = new UtilityObserver();
  return observer;
}

// The wizard's progress receiver, handed to the engine once.
IProgressRecieverJava* progressReceiver() {
  static IProgressRecieverJava receiver;
  return &receiver;
}

}  // namespace

#define URE_NATIVE(name) Java_com_vorlix_zyb_install_core_URE_##name

extern "C" {

JNIEXPORT jint JNICALL URE_NATIVE(initializeNative)(JNIEnv* env, jclass) {
  URETraceScope t(__func__);
  URE* engine = URE::getInstance();
  engine->setSilentInstall(0);
  URELogObserver* log = URELogObserver::getInstance();
  log->setEnabled(1);
  const int rc = engine->addObserver(*log);
  if (rc == URE_RC_REGISTRY_FULL) {
    generateNativeException(env, rc, "URE.initialize()", "URE::addObserver(IObserver)");
  }
  return t.ret(rc);
}

JNIEXPORT void JNICALL URE_NATIVE(setInstallDirNative)(JNIEnv* env, jclass, jstring directory) {
  URETraceScope t(__func__);
  JavaChars text(env, directory, t.name());
  if (text.get()) URE::getInstance()->setRuntimeLocation(text.get());
}

JNIEXPORT jint JNICALL URE_NATIVE(setProductNative)(JNIEnv* env, jclass, jstring product) {
  URETraceScope t(__func__);
  JavaChars text(env, product, t.name(), "Null C string");
  if (!text.get()) return t.ret(JNI_RC_FAILED);
  URE::getInstance()->setCurrentProduct(text.get());
  return t.ret(0);
}

JNIEXPORT jstring JNICALL URE_NATIVE(setLogfileNative)(JNIEnv* env, jclass, jstring fileName) {
  URETraceScope t(__func__);
  std::vector<char> name;
  {
    JavaChars text(env, fileName, t.name());
    if (!text.get()) return nullptr;
    name.assign(text.get(), text.get() + strlen(text.get()) + 1);
  }
  const int rc = URELogObserver::getInstance()->setLogFileName(name.data());
  ureTraceInt(t.name(), 10, rc);
  if (rc == 0) return nullptr;
  MsgTokenHolder tokens(name.data());
  std::vector<char> message(LOG_MESSAGE_SIZE, '\0');
  const int lookup = ureGetString(rc, message.data(), LOG_MESSAGE_SIZE, &tokens);
  if (lookup != 0) {
    generateNativeException(env, lookup, "URE.setLogfile()", "URE::ureGetString");
    return nullptr;
  }
  return iCreateJavaString(env, message.data(), 1);
}

JNIEXPORT jstring JNICALL URE_NATIVE(openLogFileNative)(JNIEnv* env, jclass) {
  URETraceScope t(__func__);
  char name[GUI_FILE_NAME_SIZE] = {0};
  if (URE::getInstance()->writeJavaGUIFile(name, sizeof(name)) != 0) {
    ureTraceErrorText(t.name(), 10, "Error opening/writing Java GUI log file");
  }
  name[sizeof(name) - 1] = '\0';
  jstring result = iCreateJavaString(env, name, 1);
  if (!result) ureTraceErrorText(t.name(), 20, "Null jstring");
  return result;
}

JNIEXPORT void JNICALL URE_NATIVE(closeLogFileNative)(JNIEnv*, jclass) {
  URETraceScope t(__func__);
  if (URE::getInstance()->removeJavaGUIFile() != 0) {
    ureTraceErrorText(t.name(), 10, "Error closing Java GUI log file");
  }
}

JNIEXPORT void JNICALL URE_NATIVE(cleanupNative)(JNIEnv*, jclass) {
  URETraceScope t(__func__);
  URELogObserver* log = URELogObserver::getInstance();
  log->closeLog();
  // The engine must not hand another event to the observer it is about to lose.
  URE::getInstance()->deleteObserver(*log);
  URELogObserver::cleanup();
}

JNIEXPORT jint JNICALL URE_NATIVE(setTraceNative)(JNIEnv*, jclass, jboolean on) {
  URETraceScope t(__func__);
  URETrace* trace = URETrace::getInstance();
  int rc = 0;
  if (on) {
    rc = trace->addObserver(*traceObserver());
  } else {
    trace->deleteObserver(*traceObserver());
  }
  trace->setEnabled(on ? 1 : 0);
  return t.ret(rc);
}

JNIEXPORT jint JNICALL URE_NATIVE(setTraceFileNative)(JNIEnv* env, jclass, jstring fileName) {
  URETraceScope t(__func__);
  JavaChars text(env, fileName, t.name());
  if (!text.get()) return t.ret(JNI_RC_FAILED);
  return t.ret(URETrace::getInstance()->setTraceFile(text.get()));
}

JNIEXPORT jint JNICALL URE_NATIVE(setResponseFileNative)(JNIEnv* env, jclass, jstring path) {
  URETraceScope t(__func__);
  JavaChars text(env, path, t.name());
  if (!text.get()) return t.ret(JNI_RC_FAILED);
  int rc = 0;
  {
    JavaCallerScope caller(env);
    rc = URE::getInstance()->setResponseFile(text.get());
  }
  if (rc != 0) {
    generateNativeException(env, rc, "URE.setResponseFile(String)",
                            "URE::setResponseFile(const char* const)");
  }
  return t.ret(rc);
}

JNIEXPORT void JNICALL URE_NATIVE(startProgressMonitorNative)(JNIEnv*, jclass) {
  URETraceScope t(__func__);
  URE* engine = URE::getInstance();
  engine->setProgressReciever(progressReceiver());
  engine->startProgressMonitor();
}

JNIEXPORT jint JNICALL URE_NATIVE(startNative)(JNIEnv* env, jclass) {
  URETraceScope t(__func__);
  JavaCallerScope caller(env);
  return t.ret(URE::getInstance()->start());
}

JNIEXPORT jstring JNICALL URE_NATIVE(getSummaryNative)(JNIEnv* env, jclass) {
  URETraceScope t(__func__);
  std::vector<char> summary(SUMMARY_SIZE, '\0');
  int rc = 0;
  {
    JavaCallerScope caller(env);
    rc = URE::getInstance()->getSummary(summary.data(), SUMMARY_SIZE);
  }
  if (rc != 0) {
    generateNativeException(env, rc, "URE.getSummary()", "URE::getSummary(char*, int)");
    return nullptr;
  }
  summary[SUMMARY_SIZE - 1] = '\0';
  return iCreateJavaString(env, summary.data(), 1);
}

JNIEXPORT jstring JNICALL URE_NATIVE(getStringNative)(JNIEnv* env, jclass, jint message,
                                                      jint size) {
  URETraceScope t(__func__);
  return lookUpMessage(env, ureGetString, message, size, "URE.getString()",
                       "URE::uregetString(int, char*, int)", t.name());
}

JNIEXPORT jstring JNICALL URE_NATIVE(getXIQMsgNative)(JNIEnv* env, jclass, jint message,
                                                      jint size) {
  URETraceScope t(__func__);
  return lookUpMessage(env, ureGetXIQMsg, message, size, "URE.getXIQMSG()",
                       "URE::ureGetXIQMsg(int, char*, int)", t.name());
}

JNIEXPORT jstring JNICALL URE_NATIVE(getTempDirNative)(JNIEnv* env, jclass) {
  URETraceScope t(__func__);
  jstring result = iCreateJavaString(env, iGetTempDir(nullptr), 1);
  if (!result) ureTraceErrorText(t.name(), 10, "Null jstring");
  return result;
}

JNIEXPORT jint JNICALL URE_NATIVE(getBuildTimeNative)(JNIEnv*, jclass) {
  URETraceScope t(__func__);
  return static_cast<jint>(build_time);
}

JNIEXPORT jlong JNICALL URE_NATIVE(getFreeDiskSpaceNative)(JNIEnv* env, jclass, jstring path) {
  URETraceScope t(__func__);
  JavaChars text(env, path, t.name());
  if (!text.get()) return 0;
  OSSDiskInfo info;
  memset(&info, 0, sizeof(info));
  const int rc = ossGetDiskInfo(text.get(), &info);
  ureTraceInt(t.name(), 20, rc);
  if (rc == 0 || rc == OSS_DISKINFO_PARTIAL) return static_cast<jlong>(info.freeBytes / 1024);
  generateNativeException(env, rc, "URE.getFreeDiskSpaceNative()", "ossgetDiskInfo");
  return 0;
}

JNIEXPORT jstring JNICALL URE_NATIVE(getJavaISOEncodingNative)(JNIEnv* env, jclass,
                                                               jstring locale) {
  URETraceScope t(__func__);
  if (!locale) return nullptr;
  JavaChars text(env, locale, t.name());
  if (!text.get()) return nullptr;
  const char* encoding = sqloGetJavaEncoding(sqloNormalizedLocaleDir(text.get(), 1));
  return encoding ? iCreateJavaString(env, encoding, 1) : nullptr;
}

// The wizard's own command, run as it stands: the wizard is the caller.
JNIEXPORT jint JNICALL URE_NATIVE(runSystemCommandNative)(JNIEnv* env, jclass, jstring command) {
  URETraceScope t(__func__);
  JavaChars text(env, command, t.name(), "Null C string");
  if (!text.get()) return t.ret(JNI_RC_FAILED);
  ureTraceText(t.name(), 20, text.get());
  return t.ret(system(text.get()));
}

// The result is sized from the input: three characters for every byte.
JNIEXPORT jstring JNICALL URE_NATIVE(encryptNative)(JNIEnv* env, jclass, jstring plain) {
  URETraceScope t(__func__);
  JavaChars text(env, plain, t.name());
  if (!text.get()) return nullptr;
  std::vector<char> result(3 * strlen(text.get()) + 1, '\0');
  if (!iEncrypt(text.get(), result.data(), result.size())) return nullptr;
  return iCreateJavaString(env, result.data(), 1);
}

JNIEXPORT jstring JNICALL URE_NATIVE(decryptNative)(JNIEnv* env, jclass, jstring scrambled) {
  URETraceScope t(__func__);
  JavaChars text(env, scrambled, t.name());
  if (!text.get()) return nullptr;
  std::vector<char> result(strlen(text.get()) / 3 + 1, '\0');
  if (!iDecrypt(text.get(), result.data(), result.size())) return nullptr;
  return iCreateJavaString(env, result.data(), 1);
}

}  // extern "C"
