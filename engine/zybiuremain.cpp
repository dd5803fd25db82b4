// The silent install: the launcher's command line in, the install's exit
// code out. Also the plain entry points the test tools call.
#include "zybiuremain.h"

#include <strings.h>
#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybilog.h"
#include "zybiobs.h"
#include "zybiprereq.h"
#include "zybirspf.h"
#include "zybitaskpi.h"
#include "zybitasks.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

const int VALUE_SIZE = 1024;
const int PRODUCT_SIZE = 256;
const int LOOKUP_SIZE = 9096;
const int PRINT_SIZE = 10960;
const int PRINT_WIDTH = 79;
const int VALIDATOR_TASK_ID = 40;

struct SilentOptions {
  char responseFile[VALUE_SIZE] = {0};
  char imageDirectory[VALUE_SIZE] = {0};
  char profileFile[VALUE_SIZE] = {0};
  char logFile[VALUE_SIZE] = "/tmp/zybsetup.log";
  bool resultFile = false;
};

// Wraps a text in place to the console width (the wrapper ends it with a line
// feed) and prints it as plain text.
void printWrapped(char* text, int size) {
  URETraceScope t("printWrapped");
  iFormatString(text, static_cast<short>(size > 0x7fff ? 0x7fff : size), PRINT_WIDTH,
                static_cast<long>(strlen(text)));
  fputs(text, stdout);
}

// An option's value keeps at most its first VALUE_SIZE - 1 characters.
void copyValue(char* target, const char* value) {
  URETraceScope t("copyValue");
  iCopyCut(target, VALUE_SIZE, value);
}

// The response file and the image directory are used whole or not at all: a
// shortened path would name another file or directory. A value that does not
// fit is refused with a line naming the option, and the option counts as not
// given.
void copyWholeValue(char* target, const char* option, const char* value) {
  URETraceScope t("copyWholeValue");
  if (strlen(value) < VALUE_SIZE) {
    copyValue(target, value);
    return;
  }
  target[0] = '\0';
  ureTraceText(t.name(), 10, option);
  printf("The value of the option %s is %d bytes or longer and is not used.\n", option, VALUE_SIZE);
}

// Options are matched without regard to case; one that takes a value and
// stands last is ignored, except that "-t" still switches tracing on.
void readOptions(int argc, char** argv, SilentOptions& options) {
  URETraceScope t("readOptions");
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    if (option == nullptr) continue;
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    char* target = nullptr;
    char* wholeTarget = nullptr;
    if (strcasecmp(option, "-r") == 0 || strcasecmp(option, "-u") == 0) {
      wholeTarget = options.responseFile;
    } else if (strcasecmp(option, "-idir") == 0) {
      wholeTarget = options.imageDirectory;
    } else if (strcasecmp(option, "-l") == 0) {
      target = options.logFile;
    } else if (strcasecmp(option, "-profile") == 0) {
      target = options.profileFile;
    } else if (strcasecmp(option, "-j") == 0) {
      options.resultFile = true;
    } else if (strcasecmp(option, "-t") == 0) {
      if (value != nullptr) {
        char name[VALUE_SIZE];
        copyValue(name, value);
        URETrace::getInstance()->setTraceFile(name);
        ++i;
      }
      URETrace::getInstance()->setEnabled(1);
    }
    if (value == nullptr) continue;
    if (wholeTarget != nullptr) {
      copyWholeValue(wholeTarget, option, value);
      ++i;
    } else if (target != nullptr) {
      copyValue(target, value);
      ++i;
    }
  }
}

void reportMissingImage() {
  URETraceScope t("reportMissingImage");
  char line[100];
  snprintf(line, sizeof(line), "%d:%s", URE_MSG_NO_IMAGE, "INSTALL_RUNTIME_DIR_NOT_SPECIFIED");
  printWrapped(line, sizeof(line));
}

void openLog(URE* engine, const char* logFile) {
  URETraceScope t("openLog");
  URELogObserver* log = URELogObserver::getInstance();
  const int rc = log->setLogFileName(logFile);
  engine->addObserver(*log);
  log->setEnabled(1);
  if (rc == 0) return;
  std::vector<char> text(PRINT_SIZE, '\0');
  MsgTokenHolder tokens(logFile);
  if (ureGetString(rc, text.data(), LOOKUP_SIZE, &tokens) != 0) return;
  printWrapped(text.data(), PRINT_SIZE);
}

// Every text of the install comes from the image's message catalogue. When
// that cannot be opened (an image directory without its install/ folder, or
// one that does not exist), one line of the engine's own says so, on the
// console and in the log (on standard error when the log was refused).
void reportUnreadableCatalogue(const char* imageDirectory) {
  URETraceScope t("reportUnreadableCatalogue");
  char probe[PRINT_WIDTH + 1] = {0};
  if (ureGetString(URE_MSG_SEE_LOG, probe, sizeof(probe), nullptr) != URE_RC_CATALOGUE_MISSING) {
    return;
  }
  char path[VALUE_SIZE] = {0};
  iGetStringCataloguePath(path, sizeof(path));
  std::string line = std::string("The message catalogue of the install image directory ") +
                     imageDirectory + " could not be opened (" + path + ").";
  printf("%s\n", line.c_str());
  ureSendInfoString(URE_TYPE_LOG, "iSilentInstallMain", 20, URE_RC_CATALOGUE_MISSING, &line[0], 0);
}

// More open files than the default may be needed by the package tool; when the
// system refuses, the install goes on with the limit it has.
void raiseOpenFileLimit() {
  URETraceScope t("raiseOpenFileLimit");
  struct rlimit limit;
  limit.rlim_cur = RLIM_INFINITY;
  limit.rlim_max = RLIM_INFINITY;
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) ureTraceText(t.name(), 10, "open-files limit unchanged");
}

// True when the directory has the space, or when its space cannot be learnt.
bool hasFreeSpace(const char* directory, uint64_t neededKB) {
  URETraceScope t("hasFreeSpace");
  uint64_t freeKB = 0;
  return iGetFreeSpaceKB(directory, &freeKB) != 0 || freeKB >= neededKB;
}

// The code and tokens that decide the final message and the exit code.
struct Outcome {
  int result = 0;
  std::unique_ptr<MsgTokenHolder> tokens;
  // The run loop has logged the final message of a failed run itself.
  bool loggedByRun = false;

  void set(int code, const char* token) {
    result = code;
    tokens.reset(token != nullptr ? new MsgTokenHolder(token) : nullptr);
  }
};

bool checkSpace(Outcome& outcome) {
  URETraceScope t("checkSpace");
  char tempDir[VALUE_SIZE] = {0};
  iGetTempDir(tempDir);
  if (!hasFreeSpace(tempDir, 20000)) {
    outcome.set(URE_RC_NO_SPACE, tempDir);
    return false;
  }
  if (!hasFreeSpace("/tmp", 500)) {
    outcome.set(URE_RC_NO_SPACE, "/tmp");
    return false;
  }
  return true;
}

// The product checks before anything is changed; false ends the install.
bool checkProduct(URE* engine, const SilentOptions& options, char* product, Outcome& outcome) {
  URETraceScope t("checkProduct");
  if (ureReadRspFile("PROD", URE_RSP_TEXT, 1, nullptr, product, PRODUCT_SIZE, nullptr, nullptr) != 0) {
    product[0] = '\0';
    return true;
  }
  engine->setCurrentProduct(product);
  // A refused install never exits 0: a failed prerequisite check ends it with
  // the same result as a rejected selection, after the check's own message.
  if (!TaskRunPI::isRspFileOK() || iCheckProdPreReqs(engine->getCurrentProduct(nullptr)) != 0) {
    outcome.set(URE_RC_BAD_RESPONSE_FILE, options.responseFile);
    return false;
  }
  return true;
}

// The product's display name as token of a failed run. The identifier stands
// in when the product has no display name, so the token is never undefined.
// The log's name follows, as in the run's own final message: the texts of
// both final messages name the log.
void setRunOutcome(int result, char* product, Outcome& outcome) {
  URETraceScope t("setRunOutcome");
  if (result == 0) {
    outcome.set(0, nullptr);
    return;
  }
  char name[PRODUCT_SIZE] = {0};
  if (ureGetProductString(name, sizeof(name)) == 0 && name[0] != '\0') {
    iCopyBounded(product, PRODUCT_SIZE, name);
  }
  outcome.set(result, product);
  outcome.tokens->addToken(URELogObserver::getInstance()->getLogFileName(nullptr));
  outcome.loggedByRun = true;
}

// The message that tells the outcome: a run of a named product tells it
// in the product's words.
int finalMessage(int result, const char* product) {
  if (product[0] == '\0') return result;
  if (result == URE_RC_RUN_FATAL) return URE_RC_INSTALL_FAILED;
  if (result == URE_RC_RUN_FAILED) return URE_RC_INSTALL_WITH_ERRORS;
  return result;
}

void printFinalReport(const Outcome& outcome, const char* product, const char* logFile) {
  URETraceScope t("printFinalReport");
  if (outcome.result == 0) return;
  const int message = finalMessage(outcome.result, product);
  std::vector<char> text(PRINT_SIZE, '\0');
  if (ureGetString(message, text.data(), LOOKUP_SIZE, outcome.tokens.get()) != 0) {
    printf("rc = %d\n", outcome.result);
    return;
  }
  printWrapped(text.data(), PRINT_SIZE);
  fputs("\n", stdout);
  std::fill(text.begin(), text.end(), '\0');
  MsgTokenHolder logToken(logFile);
  if (ureGetString(URE_MSG_SEE_LOG, text.data(), PRINT_SIZE, &logToken) != 0) return;
  printWrapped(text.data(), PRINT_SIZE);
}

// The install log keeps the outcome too: the final message as printed (once:
// a failed run has logged its own) and the exit code the entry returns.
void logFinalReport(const Outcome& outcome, const char* product, int exitCode) {
  URETraceScope t("logFinalReport");
  if (outcome.result == 0) return;
  if (!outcome.loggedByRun) {
    const int message = finalMessage(outcome.result, product);
    ureSendInfo(URE_TYPE_LOG_ERROR, "iSilentInstallMain", 900, outcome.result, message,
                outcome.tokens.get(), 0, 1);
  }
  MsgTokenHolder code;
  code.addToken(static_cast<int32_t>(exitCode));
  code.addToken(static_cast<int32_t>(outcome.result));
  ureSendInfo(URE_TYPE_LOG, "iSilentInstallMain", 910, exitCode, URE_MSG_EXIT_CODE, &code, 0, 1);
}

void writeResultFile(URE* engine) {
  URETraceScope t("writeResultFile");
  std::vector<char> name(1023, '\0');
  int rc = engine->writeJavaGUIFile(name.data(), static_cast<int>(name.size()));
  while (rc == URE_RC_BUFFER_TOO_SMALL && name.size() < 0x100000) {
    name.assign(name.size() * 2, '\0');
    rc = engine->writeJavaGUIFile(name.data(), static_cast<int>(name.size()));
  }
  if (name[0] == '\0') return;
  printf("Java GUI log file is: %s\n", name.data());
  engine->removeJavaGUIFile();
}

// The steps between setting up and tearing down; returns the result.
int runInstall(URE* engine, const SilentOptions& options, char* product, Outcome& outcome) {
  URETraceScope t("runInstall");
  if (options.responseFile[0] == '\0') {
    outcome.set(URE_RC_NO_RESPONSE_FILE, nullptr);
    return t.ret(outcome.result);
  }
  engine->setResponseFile(options.responseFile);
  raiseOpenFileLimit();
  if (!checkSpace(outcome)) return t.ret(outcome.result);
  bool writeProfile = true;
  if (!engine->isResponseFileValid()) {
    outcome.set(URE_RC_BAD_RESPONSE_FILE, options.responseFile);
  } else if (!checkProduct(engine, options, product, outcome)) {
    writeProfile = false;
  } else {
    TaskRunValidatorSteps validator;
    int status = URE_TASK_SUCCESS;
    if (!engine->isTaskEnvDisabled(VALIDATOR_TASK_ID)) status = validator.execute();
    if (status == URE_TASK_FATAL) {
      outcome.set(URE_RC_BAD_RESPONSE_FILE, options.responseFile);
    } else {
      setRunOutcome(engine->start(), product, outcome);
    }
  }
  if (writeProfile && options.profileFile[0] != '\0') engine->profile(options.profileFile);
  return t.ret(outcome.result);
}

// The observers the entry makes for itself, destroyed again on the way out.
struct SilentObservers {
  UtilityObserver textTrace;
  std::unique_ptr<URETraceUtility> htmlTrace;
};

void setUpTrace(SilentObservers& observers) {
  URETraceScope t("setUpTrace");
  if (getenv("USEHTMLTRACE") != nullptr) {
    observers.htmlTrace.reset(new URETraceUtility(std::cerr));
    URETrace::getInstance()->addObserver(*observers.htmlTrace);
  } else {
    URETrace::getInstance()->addObserver(observers.textTrace);
  }
}

// Takes the entry's observers out again and destroys the trace; its own exit
// is traced before the trace goes.
void tearDown(URE* engine, SilentObservers& observers) {
  URETrace::trcEntry("tearDown");
  if (observers.htmlTrace) URETrace::getInstance()->deleteObserver(*observers.htmlTrace);
  engine->deleteObserver(*URELogObserver::getInstance());
  engine->deleteObserver(observers.textTrace);
  URELogObserver::cleanup();
  URETrace::trcExit("tearDown", 0);
  URETrace::cleanup();
  observers.htmlTrace.reset();
}

}  // namespace

int iSilentInstallMain(int argc, char** argv) {
  SilentObservers observers;
  setUpTrace(observers);
  URETrace::trcEntry("iSilentInstallMain");
  SilentOptions options;
  readOptions(argc, argv, options);
  URE* engine = URE::getInstance();
  engine->addObserver(observers.textTrace);
  if (options.imageDirectory[0] != '\0') {
    engine->setRuntimeLocation(options.imageDirectory);
  } else {
    reportMissingImage();
  }
  openLog(engine, options.logFile);
  if (options.imageDirectory[0] != '\0') reportUnreadableCatalogue(options.imageDirectory);
  engine->setSilentInstall(1);

  char product[PRODUCT_SIZE] = {0};
  Outcome outcome;
  runInstall(engine, options, product, outcome);
  printFinalReport(outcome, product, options.logFile);
  const int exitCode = iGetInstallExitCode(outcome.result);
  logFinalReport(outcome, product, exitCode);
  URELogObserver::getInstance()->closeLog();
  if (options.resultFile) writeResultFile(engine);
  URETrace::trcExit("iSilentInstallMain", static_cast<int32_t>(exitCode));
  tearDown(engine, observers);
  return exitCode;
}

int runValidation() {
  URETraceScope t("runValidation");
  TaskRunValidatorSteps validator;
  validator.execute();
  return t.ret(0);
}

int testValue(const char* prefix, const char* name, const char* value) {
  URETraceScope t("testValue");
  FilelessResponseFile file;
  file.addInstance("ZYB");
  file.addContact("contact1");
  file.addDatabase("db1");
  return t.ret(IsValueOk(prefix, name, value, &file));
}

int runQUAVTask() {
  URETraceScope t("runQUAVTask");
  std::unique_ptr<TaskUpdateQUAVEnv> task(new TaskUpdateQUAVEnv());
  if (task->isNeeded() == 0) return t.ret(0);
  return t.ret(task->execute());
}

int testFunction() {
  URETraceScope t("testFunction");
  return t.ret(1);
}

int test2() {
  URETraceScope t("test2");
  return t.ret(1);
}
