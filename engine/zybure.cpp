// The engine object: settings of the install, its response file and the
// reports of its problems, user switching, and the Java caller guard.
#include "zybure.h"

#include <grp.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinst.h"
#include "zybincfg.h"
#include "zybiprog.h"
#include "zybirspf.h"
#include "zybisecret.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybiutility.h"
#include "zyblocale.h"
#include "zybosse.h"

URE* URE::pInstance = nullptr;

namespace {

const char* const INIT_RSP_FUNCTION = "URE::initResponseFile";
const size_t SETTING_BUFFER_SIZE = 1024;

// The message locales of the installer, in the order they are tried.
const char* const MESSAGE_LOCALES[] = {
    "ar_AA", "bg_BG", "cs_CZ", "da_DK", "de_DE", "el_GR", "en_US", "es_ES", "fi_FI", "fr_FR",
    "hr_HR", "hu_HU", "it_IT", "iw_IL", "ja_JP", "ko_KR", "nl_NL", "no_NO", "pl_PL", "pt_BR",
    "pt_PT", "ro_RO", "ru_RU", "sl_SI", "sk_SK", "sv_SE", "tr_TR", "zh_CN", "zh_TW", "C"};

// Copies a directory into its field without one trailing "/".
void setDirectoryField(char* field, size_t size, const char* directory) {
  URETraceScope t("setDirectoryField");
  iSetString(field, directory, static_cast<int>(size));
  size_t length = strlen(field);
  if (length > 0 && field[length - 1] == '/') field[length - 1] = '\0';
}

// Appends the administration server's library directory to the library
// search path of the process. The text handed to putenv stays in use for
// the rest of the process, so it is never freed.
void extendLibraryPath() {
  URETraceScope t("extendLibraryPath");
  char installPath[SETTING_BUFFER_SIZE] = {0};
  if (iGetZYBInstallPath(installPath, sizeof(installPath)) != 0) {
    t.ret(1);
    return;
  }
  const char* current = getenv("LD_LIBRARY_PATH");
  bool hasCurrent = current && *current;
  const char* separator = hasCurrent ? ":" : "";
  if (!hasCurrent) current = "";
  int length = snprintf(nullptr, 0, "LD_LIBRARY_PATH=%s%s%s/kiv/lib", current, separator,
                        installPath);
  if (length < 0) return;
  char* text = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
  if (!text) return;
  snprintf(text, static_cast<size_t>(length) + 1, "LD_LIBRARY_PATH=%s%s%s/kiv/lib", current,
           separator, installPath);
  putenv(text);
}

void reportError(int messageNumber, int returnCode, MsgTokenHolder* tokens, int tpoint) {
  URETraceScope t("reportError");
  ureSendInfo(URE_TYPE_LOG_ERROR, INIT_RSP_FUNCTION, tpoint, returnCode, messageNumber, tokens,
              0, 1);
}

// A problem of the whole file, reported with its name; answers the message
// number, which is also the code of the failure.
int reportFileError(int messageNumber, int returnCode, const char* fileName, int tpoint) {
  URETraceScope t("reportFileError");
  MsgTokenHolder tokens(fileName);
  reportError(messageNumber, returnCode, &tokens, tpoint);
  return t.ret(messageNumber);
}

// One report per keyword with errors, in file order.
void reportKeywordErrors(ResponseFile& file) {
  URETraceScope t("reportKeywordErrors");
  for (int i = 0; i < file.numberOfKeywords(); ++i) {
    keyword* entry = file.getKeyword(i);
    if (!entry) continue;
    const char* name = entry->getName() ? entry->getName() : "";
    if (entry->getStatus() == KW_STATUS_UNKNOWN) {
      char shown[KEYWORD_NAME_SHOWN_SIZE];
      MsgTokenHolder tokens(iShownKeywordName(name, shown, sizeof(shown)));
      tokens.addToken(static_cast<int32_t>(entry->getLine()));
      reportError(URE_MSG_KEYWORD_UNKNOWN, 1, &tokens, 20);
    } else if (entry->getStatus() == KW_STATUS_INVALID) {
      const char* value = entry->getValue() ? entry->getValue() : "";
      MsgTokenHolder tokens(iShownValue(name, value));
      tokens.addToken(name);
      reportError(URE_RC_VALUE_INVALID, 2, &tokens, 30);
    }
  }
}

// Root's group ids and supplementary groups as they were before the first
// switch away from the superuser: a switch to an account gives the process
// that account's groups, and the switch back to 0 gives root's back.
struct RootGroups {
  bool saved = false;
  gid_t realGroup = 0;
  gid_t effectiveGroup = 0;
  std::vector<gid_t> groups;
};

RootGroups& rootGroups() {
  static RootGroups kept;
  return kept;
}

// Keeps root's groups, once, while the process is still the superuser.
void saveRootGroups() {
  URETraceScope t("saveRootGroups");
  RootGroups& kept = rootGroups();
  if (kept.saved || geteuid() != 0) return;
  const int count = getgroups(0, nullptr);
  if (count < 0) return;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  const int got = getgroups(count, groups.data());
  if (got < 0) return;
  groups.resize(static_cast<size_t>(got));
  kept.groups.swap(groups);
  kept.realGroup = getgid();
  kept.effectiveGroup = getegid();
  kept.saved = true;
}

// After the switch back to uid 0, which gives the rights for it: root's
// supplementary groups, then its group ids. Nothing to do when no switch
// away from root saved them, or while the effective user is not root.
int restoreRootGroups() {
  URETraceScope t("restoreRootGroups");
  const RootGroups& kept = rootGroups();
  if (!kept.saved || geteuid() != 0) return t.ret(0);
  if (setgroups(kept.groups.size(), kept.groups.data()) != 0 ||
      setregid(kept.realGroup, kept.effectiveGroup) != 0) {
    ureTraceErrorInt(t.name(), 10, errno);
    return t.ret(-1);
  }
  return t.ret(0);
}

// Gives the process the account's groups: its supplementary groups first, so
// that none of the previous identity's groups (root's, say) stay behind, then
// its primary group. Needs the rights of the superuser.
int setAccountGroups(const IUser& user, const char* account) {
  URETraceScope t("setAccountGroups");
  const gid_t group = static_cast<gid_t>(user.getGID());
  if (initgroups(account, group) != 0) return t.ret(-1);
  return t.ret(setgid(group));
}

// Runs an id switch and the group switch in the order that can succeed: the
// groups are set while the process still has the rights to set them.
int switchAccount(const char* account, int (*switchUser)(int)) {
  URETraceScope t("switchAccount");
  if (!account) return t.ret(0);
  IUser user(account, nullptr, nullptr, nullptr, -1, -1);
  if (!user.exists()) return t.ret(0);
  saveRootGroups();
  if (geteuid() == 0) {
    if (setAccountGroups(user, account) != 0) {
      ureTraceErrorInt(t.name(), 10, static_cast<int32_t>(user.getGID()));
      return t.ret(-1);
    }
    return t.ret(switchUser(user.getUID()));
  }
  int rc = switchUser(user.getUID());
  if (rc != 0) return t.ret(rc);
  if (setAccountGroups(user, account) != 0) {
    ureTraceErrorInt(t.name(), 20, static_cast<int32_t>(user.getGID()));
    return t.ret(-1);
  }
  return t.ret(0);
}

// Sets one of the user ids: the superuser's groups are kept before a switch
// away from 0 and given back, after the uid, by a switch to 0.
int switchUserId(int uid, uid_t realId, uid_t effectiveId) {
  URETraceScope t("switchUserId");
  if (uid != 0) saveRootGroups();
  const int rc = setreuid(realId, effectiveId);
  if (rc != 0 || uid != 0) return t.ret(rc);
  return t.ret(restoreRootGroups());
}

int switchRealUser(int uid) {
  URETraceScope t("switchRealUser");
  return t.ret(switchUserId(uid, static_cast<uid_t>(uid), static_cast<uid_t>(-1)));
}

int switchEffectiveUser(int uid) {
  URETraceScope t("switchEffectiveUser");
  return t.ret(switchUserId(uid, static_cast<uid_t>(-1), static_cast<uid_t>(uid)));
}

}  // namespace

URE* URE::getInstance() {
  URETraceScope t("URE::getInstance");
  if (!pInstance) pInstance = new URE();
  return pInstance;
}

void URE::cleanup() {
  URETraceScope t("URE::cleanup");
  delete pInstance;
  pInstance = nullptr;
}

URE::URE()
    : installSize(0),
      responseFileName(nullptr),
      responseFile(nullptr),
      globalProfileRegHandler(nullptr),
      responseFileValid(0),
      instanceManager(nullptr),
      currentCallerHandle(nullptr),
      progressReciever(nullptr),
      summaryString(nullptr),
      summaryLength(0),
      summaryCapacity(0),
      resultString(nullptr),
      resultLength(0),
      resultCapacity(0),
      silentInstall(0),
      summaryLabels(nullptr) {
  URETraceScope t("URE::URE");
  extendLibraryPath();
  currentProduct[0] = runtimeLocation[0] = packageLocation[0] = language[0] = '\0';
  javaGUIFileName[0] = '\0';
  ossOneTimeOnly();
}

URE::~URE() {
  URETraceScope t("URE::~URE");
  delete[] responseFileName;
  delete instanceManager;
  delete[] summaryString;
  delete[] resultString;
}

int URE::setResponseFile(const char* path) {
  URETraceScope t("URE::setResponseFile");
  if (!path) return t.ret(URE_RC_TYPE_NOT_SUPPORTED);
  char* copy = iStrDup(path);
  if (!copy) return t.ret(URE_RC_NO_MEMORY);
  delete[] responseFileName;
  responseFileName = copy;
  int rc = initResponseFile();
  if (rc != 0) return t.ret(rc);
  char product[256] = {0};
  if (ureReadRspFile("PROD", URE_RSP_TEXT, 1, nullptr, product, sizeof(product), nullptr,
                     nullptr) == 0) {
    setCurrentProduct(product);
  }
  return t.ret(massageResponseFile());
}

int URE::initResponseFile() {
  URETraceScope t("URE::initResponseFile");
  // Whatever an earlier file said, only this parse decides from now on.
  responseFileValid = 0;
  ResponseFile* file = new (std::nothrow) ResponseFile(responseFileName);
  if (!file) return t.ret(URE_RC_RSP_NO_MEMORY);
  // A parsed file lives until the process ends and is never deleted, not even
  // when a later call parses another: callers keep the pointer that
  // getResponseFile handed them.
  responseFile = file;
  int rc = 0;
  switch (file->getStatus()) {
    case RSP_STATUS_OK:
      break;
    case RSP_STATUS_INVALID:
      reportKeywordErrors(*file);
      rc = reportFileError(URE_RC_RSP_HAS_ERRORS, 1, responseFileName, 40);
      break;
    case RSP_STATUS_CANNOT_OPEN:
      rc = reportFileError(URE_RC_RSP_OPEN_FAILED, 2, responseFileName, 50);
      break;
    case RSP_STATUS_READ_ERROR:
      rc = reportFileError(URE_RC_RSP_READ_FAILED, 3, responseFileName, 60);
      break;
    case RSP_STATUS_NO_MEMORY:
      reportError(URE_RC_NO_MEMORY, 5, nullptr, 70);
      rc = URE_RC_NO_MEMORY;
      break;
    default:
      break;
  }
  if (rc == 0) responseFileValid = 1;
  return t.ret(rc);
}

int URE::massageResponseFile() {
  URETraceScope t("URE::massageResponseFile");
  return t.ret(0);
}

int URE::addKeywordToResponseFile(const char* line) {
  URETraceScope t("URE::addKeywordToResponseFile");
  if (!responseFile || !line || responseFile->getStatus() != RSP_STATUS_OK) return t.ret(-1);
  char copy[1024];
  iSetString(copy, line, sizeof(copy));
  int invalidCount = 0;
  responseFile->addKeyword(copy, 999, invalidCount);
  return t.ret(0);
}

ResponseFile* URE::getResponseFile() {
  URETraceScope t("URE::getResponseFile");
  return responseFile;
}

uint32_t URE::isResponseFileValid() const {
  URETraceScope t("URE::isResponseFileValid");
  return static_cast<uint32_t>(t.ret(static_cast<int>(responseFileValid)));
}

uint32_t URE::isInitialConfig() const {
  URETraceScope t("URE::isInitialConfig");
  return static_cast<uint32_t>(t.ret(1));
}

void URE::setCurrentProduct(const char* product) {
  URETraceScope t("URE::setCurrentProduct");
  iSetString(currentProduct, product, sizeof(currentProduct));
}

char* URE::getCurrentProduct(char* buffer) {
  URETraceScope t("URE::getCurrentProduct");
  static char fallback[SETTING_BUFFER_SIZE];
  return iCopyOut(buffer, fallback, SETTING_BUFFER_SIZE, currentProduct);
}

void URE::setLanguage(const char* text) {
  URETraceScope t("URE::setLanguage");
  if (!text) return;
  if (strlen(text) >= 3) {
    iSetString(language, text, sizeof(language));
    return;
  }
  for (const char* locale : MESSAGE_LOCALES) {
    char territory[12] = {0};
    sqloGetISOTerritory(locale, territory);
    territory[sizeof(territory) - 1] = '\0';
    if (strcmp(text, territory) == 0) {
      iSetString(language, territory, sizeof(language));
      return;
    }
  }
}

// The buffer receives at most as much as the language field holds (12
// bytes with the terminator), whatever the environment says.
void URE::getLanguage(char* buffer) const {
  URETraceScope t("URE::getLanguage");
  if (!buffer) return;
  const char* value = language;
  if (!value[0]) {
    value = getenv("LANG");
    if (!value) value = "en_US";
  }
  iCopyCut(buffer, sizeof(language), value);
}

void URE::setRuntimeLocation(const char* directory) {
  URETraceScope t("URE::setRuntimeLocation");
  setDirectoryField(runtimeLocation, sizeof(runtimeLocation), directory);
}

char* URE::getRuntimeLocation(char* buffer) const {
  URETraceScope t("URE::getRuntimeLocation");
  static char fallback[SETTING_BUFFER_SIZE];
  return iCopyOut(buffer, fallback, SETTING_BUFFER_SIZE, runtimeLocation);
}

void URE::setPackageLocation(const char* directory) {
  URETraceScope t("URE::setPackageLocation");
  setDirectoryField(packageLocation, sizeof(packageLocation), directory);
}

char* URE::getPackageLocation(char* buffer) const {
  URETraceScope t("URE::getPackageLocation");
  static char fallback[SETTING_BUFFER_SIZE];
  char* out = iCopyOut(buffer, fallback, SETTING_BUFFER_SIZE, packageLocation);
  if (!out[0]) {
    iCopyOut(out, fallback, SETTING_BUFFER_SIZE, runtimeLocation);
    char* lastSlash = strrchr(out, '/');
    if (lastSlash) *lastSlash = '\0';
  }
  return out;
}

void URE::setSilentInstall(uint32_t flag) {
  URETraceScope t("URE::setSilentInstall");
  silentInstall = flag;
}

uint32_t URE::isSilentInstall() const {
  URETraceScope t("URE::isSilentInstall");
  return static_cast<uint32_t>(t.ret(static_cast<int>(silentInstall)));
}

void URE::setCurrentCallerHandle(JNIEnv* env) {
  URETraceScope t("URE::setCurrentCallerHandle");
  currentCallerHandle = env;
}

JNIEnv* URE::getCurrentCallerHandle() const {
  URETraceScope t("URE::getCurrentCallerHandle");
  return currentCallerHandle;
}

void URE::setProgressReciever(IProgressRecieverJava* receiver) {
  URETraceScope t("URE::setProgressReciever");
  // Not deleted here or by the engine: the progress observer forwards to the
  // receiver until the process ends.
  progressReciever = receiver;
}

IProgressRecieverJava* URE::getProgressReciever() const {
  URETraceScope t("URE::getProgressReciever");
  return progressReciever;
}

void URE::startProgressMonitor() {
  URETraceScope t("URE::startProgressMonitor");
  IProgressObserver* observer = IProgressObserver::getInstance();
  observer->setProgressReciever(progressReciever);
  t.ret(addObserver(*observer));
}

InstanceManager* URE::getInstanceManager() {
  URETraceScope t("URE::getInstanceManager");
  // Building the manager reads the machine's instances; what they ask of the
  // manager meanwhile gets none rather than a second manager.
  static bool building = false;
  if (!instanceManager && building) {
    ureTraceErrorText(t.name(), 10, "INSTANCE_MANAGER_BEING_BUILT");
    return nullptr;
  }
  if (!instanceManager) {
    char oldProfile[1024] = {0};
    if (ureReadRspFile("OLDINSTPROF", URE_RSP_TEXT, 1, nullptr, oldProfile, sizeof(oldProfile),
                       nullptr, nullptr) != 0) {
      oldProfile[0] = '\0';
    }
    building = true;
    instanceManager = new (std::nothrow) InstanceManager(oldProfile);
    building = false;
  }
  return instanceManager;
}

ZYBCfgHandler* URE::getGlobalProfileRegHandler() {
  URETraceScope t("URE::getGlobalProfileRegHandler");
  // Made on first use and never replaced or deleted: it lives until the
  // process ends, and callers keep the pointer.
  if (!globalProfileRegHandler) globalProfileRegHandler = new ZYBCfgHandler(nullptr);
  return globalProfileRegHandler;
}

int URE::changeRealUser(int uid) const {
  URETraceScope t("URE::changeRealUser");
  return t.ret(switchRealUser(uid));
}

int URE::changeEffectiveUser(int uid) const {
  URETraceScope t("URE::changeEffectiveUser");
  return t.ret(switchEffectiveUser(uid));
}

int URE::changeRealUser(const char* account) const {
  URETraceScope t("URE::changeRealUser");
  return t.ret(switchAccount(account, switchRealUser));
}

int URE::changeEffectiveUser(const char* account) const {
  URETraceScope t("URE::changeEffectiveUser");
  return t.ret(switchAccount(account, switchEffectiveUser));
}

UREMSIHandle::UREMSIHandle(JNIEnv* env) : ownsHandle(0) {
  URETraceScope t("UREMSIHandle::UREMSIHandle");
  URE* engine = URE::getInstance();
  if (!engine->getCurrentCallerHandle()) {
    engine->setCurrentCallerHandle(env);
    ownsHandle = 1;
  }
}

UREMSIHandle::~UREMSIHandle() {
  URETraceScope t("UREMSIHandle::~UREMSIHandle");
  if (ownsHandle) URE::getInstance()->setCurrentCallerHandle(nullptr);
}
