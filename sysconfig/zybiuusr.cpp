// Account records over the password database: guarded lookups, fresh ids,
// the password encoding and the account tools.
#include "zybiuusr.h"

#include <crypt.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "base/zybsame.h"
#include "zybibounded.h"
#include "zybiproc.h"
#include "zybiquote.h"
#include "zybisecret.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiugrp.h"
#include "zybiutility.h"

const char* const UserManager::PROBE_DEADLINE_SETTING = "ZYB_NIS_PROBE_DEADLINE";
const char* const UserManager::LOOKUP_LIMIT_SETTING = "ZYB_ACCOUNT_LOOKUP_LIMIT_MS";

namespace {

const char* const USERADD = "/usr/sbin/useradd";
const char* const CHPASSWD = "/usr/sbin/chpasswd";
const char* const USERDEL = "/usr/sbin/userdel";
const char* const TIMEOUT = "/usr/bin/timeout";
unsigned int lookupTimeout = 60;
const long PROBE_DEADLINE = 60;
const size_t CLEAR_FALLBACK_SIZE = 256;

unsigned nextAvailableUID = 100;
int directoryServiceAnswer = 0;
bool directoryServiceFirstTime = true;

// The alarm of the guarded calls. One handler serves the whole process: the
// first guard installs it (a guard that finds it displaced puts it back) and
// nothing takes it out, so no thread's timer can go off without it. Each
// guard arms a timer aimed at its own thread whose signal carries the
// guard's number; the handler marks the receiving thread's guard when the
// numbers match and drops the late signal of a guard that has ended. Any
// other SIGALRM (the host's alarm or timer) goes on to what the host had.
const int GUARD_TAG = 0x3a700000;
const int GUARD_TAG_MASK = 0x7ff00000;
const int GUARD_NUMBER_MASK = 0x000fffff;

std::mutex handlerLock;
struct sigaction hostAlarm;  // what SIGALRM did before the handler went in
std::atomic<int> lastGuardNumber(0);
// The number of the guard running on this thread (0 for none), and whether
// its alarm arrived.
thread_local volatile sig_atomic_t armedGuard = 0;
thread_local volatile sig_atomic_t guardAlarmed = 0;

void alarmHandler(int signo, siginfo_t* info, void* context);

// What the host had for SIGALRM, for a signal that is not a guard's. The
// default action is taken by raising the signal again under it.
void passToHost(int signo, siginfo_t* info, void* context) {
  if ((hostAlarm.sa_flags & SA_SIGINFO) != 0) {
    if (hostAlarm.sa_sigaction != nullptr && hostAlarm.sa_sigaction != alarmHandler)
      hostAlarm.sa_sigaction(signo, info, context);
    return;
  }
  if (hostAlarm.sa_handler == SIG_IGN) return;
  if (hostAlarm.sa_handler == SIG_DFL) {
    struct sigaction fallback;
    memset(&fallback, 0, sizeof(fallback));
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGALRM, &fallback, nullptr);
    raise(SIGALRM);
    return;
  }
  hostAlarm.sa_handler(signo);
}

void alarmHandler(int signo, siginfo_t* info, void* context) {
  if (info != nullptr && info->si_code == SI_TIMER &&
      (info->si_value.sival_int & GUARD_TAG_MASK) == GUARD_TAG) {
    if (info->si_value.sival_int == armedGuard) guardAlarmed = 1;
    return;
  }
  passToHost(signo, info, context);
}

bool isOurs(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == alarmHandler;
}

// Installs the process's alarm handler unless it is in place; false when it
// cannot be. No SA_RESTART: a lookup blocked in a system call is interrupted
// by the alarm.
bool ensureAlarmHandler() {
  std::lock_guard<std::mutex> lock(handlerLock);
  struct sigaction now;
  if (sigaction(SIGALRM, nullptr, &now) != 0) return false;
  if (isOurs(now)) return true;
  hostAlarm = now;
  struct sigaction ours;
  memset(&ours, 0, sizeof(ours));
  ours.sa_sigaction = alarmHandler;
  ours.sa_flags = SA_SIGINFO;
  sigemptyset(&ours.sa_mask);
  return sigaction(SIGALRM, &ours, nullptr) == 0;
}

// A guard's number, never 0, tagged as a guard's.
int nextGuardNumber() {
  int number = 0;
  while (number == 0) number = ++lastGuardNumber & GUARD_NUMBER_MASK;
  return GUARD_TAG | number;
}

void wipe(char* text) {
  if (text != nullptr) explicit_bzero(text, strlen(text));
}

// The guard's limit in milliseconds: the setting when it is a number from 1
// to 60000, else the seconds of the test hook (60).
long lookupLimitMillis() {
  const char* text = getenv(UserManager::LOOKUP_LIMIT_SETTING);
  if (text != nullptr && *text != '\0') {
    char* end = nullptr;
    const long value = strtol(text, &end, 10);
    if (*end == '\0' && value >= 1 && value <= 60000) return value;
  }
  return static_cast<long>(lookupTimeout) * 1000;
}

// One guarded call: a timer aimed at the calling thread, so that it
// interrupts this thread's lookup even in a process of many threads (the
// wizard's JVM), where a process alarm may reach any thread. What a guard
// keeps is its own: its timer, its number and its thread's flag; it leaves
// the host's handler and timers alone.
class LookupGuard {
 public:
  LookupGuard() : active(false), timerMade(false) {
    if (!ensureAlarmHandler()) return;
    active = true;
    const int number = nextGuardNumber();
    guardAlarmed = 0;
    armedGuard = number;
    struct sigevent event;
    memset(&event, 0, sizeof(event));
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGALRM;
    event.sigev_value.sival_int = number;
    event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) return;
    timerMade = true;
    const long limit = lookupLimitMillis();
    struct itimerspec deadline;
    memset(&deadline, 0, sizeof(deadline));
    deadline.it_value.tv_sec = limit / 1000;
    deadline.it_value.tv_nsec = (limit % 1000) * 1000000L;
    timer_settime(timer, 0, &deadline, nullptr);
  }
  ~LookupGuard() { finish(); }
  LookupGuard(const LookupGuard&) = delete;
  LookupGuard& operator=(const LookupGuard&) = delete;

  // Ends the guard; true when its alarm arrived during the call.
  bool finish() {
    if (!active) return false;
    active = false;
    if (timerMade) timer_delete(timer);
    armedGuard = 0;
    const bool late = guardAlarmed != 0;
    guardAlarmed = 0;
    return late;
  }

 private:
  bool active;
  bool timerMade;
  timer_t timer;
};

enum LookupResult { FOUND, ABSENT, TIMED_OUT };

// Room for the texts of one password entry.
std::vector<char> entryText() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  return std::vector<char>(size > 0 ? static_cast<size_t>(size) * 4 : 65536);
}

LookupResult guardedByName(const char* name, struct passwd& entry, std::vector<char>& text) {
  URETraceScope t("guardedByName");
  struct passwd* found = nullptr;
  LookupGuard guard;
  int rc = getpwnam_r(name, &entry, text.data(), text.size(), &found);
  if (guard.finish()) return TIMED_OUT;
  return rc == 0 && found != nullptr ? FOUND : ABSENT;
}

LookupResult guardedById(unsigned uid, struct passwd& entry, std::vector<char>& text) {
  URETraceScope t("guardedById");
  struct passwd* found = nullptr;
  LookupGuard guard;
  int rc = getpwuid_r(static_cast<uid_t>(uid), &entry, text.data(), text.size(), &found);
  if (guard.finish()) return TIMED_OUT;
  return rc == 0 && found != nullptr ? FOUND : ABSENT;
}

// The next entry of the password-database walk.
LookupResult guardedNext(struct passwd& entry, std::vector<char>& text, bool guarded) {
  struct passwd* found = nullptr;
  int rc;
  if (guarded) {
    LookupGuard guard;
    rc = getpwent_r(&entry, text.data(), text.size(), &found);
    if (guard.finish()) return TIMED_OUT;
  } else {
    rc = getpwent_r(&entry, text.data(), text.size(), &found);
  }
  return rc == 0 && found != nullptr ? FOUND : ABSENT;
}

// Starts a walk of the password database; false when opening it timed out.
bool guardedRewind() {
  LookupGuard guard;
  setpwent();
  return !guard.finish();
}

LookupResult lookUpId(unsigned uid) {
  std::vector<char> text = entryText();
  struct passwd entry;
  return guardedById(uid, entry, text);
}

// The probe's deadline in seconds: the setting when it is a number from 1
// to a day, else 60.
long probeDeadline() {
  const char* text = getenv(UserManager::PROBE_DEADLINE_SETTING);
  if (text == nullptr || *text == '\0') return PROBE_DEADLINE;
  char* end = nullptr;
  long value = strtol(text, &end, 10);
  if (*end != '\0' || value < 1 || value > 86400) return PROBE_DEADLINE;
  return value;
}

// Runs one probe tool under the deadline; true when the service is in use:
// the tool answered 0, or it was still running at the deadline and was
// ended. A tool that is not installed says nothing is in use.
bool probeSaysInUse(const char* tool, const char* arguments) {
  URETraceScope t("probeSaysInUse");
  if (!iFileExists(tool)) {
    ureTraceText(t.name(), 5, tool);
    return false;
  }
  const std::string command = std::string(TIMEOUT) + " -k 5 " + std::to_string(probeDeadline()) +
                              " " + tool + " " + arguments;
  InstallProcess process(command.c_str());
  if (process.execute(1, 0) != 0) return false;
  unsigned long code = 0;
  if (process.exitCode(code) != 0) return false;
  ureTraceInt(t.name(), 10, static_cast<int32_t>(code));
  // 124: ended at the deadline; 137: killed when it ignored the ending.
  return code == 0 || code == 124 || code == 137;
}

}  // namespace

extern "C" void zybSetLookupGuardSeconds(unsigned seconds) { lookupTimeout = seconds; }

// --- construction ---

void UserManager::initUserManager() {
  URETraceScope t("UserManager::initUserManager");
  timedOut = 0;
  loaded = false;
  loginName[0] = encodedPassword[0] = homeDir[0] = shellField[0] = '\0';
  iSetString(realNameField, "ZYB User", sizeof(realNameField));
  clearPassword = nullptr;
  memset(&entry, 0, sizeof(entry));
  entry.pw_name = loginName;
  entry.pw_passwd = encodedPassword;
  entry.pw_gecos = realNameField;
  entry.pw_dir = homeDir;
  entry.pw_shell = shellField;
  entry.pw_uid = static_cast<uid_t>(-1);
  entry.pw_gid = static_cast<gid_t>(-1);
  if (!ensureAlarmHandler())
    ureTraceText(t.name(), 1, "Unable to install signal handler.  Continuing...");
}

UserManager::UserManager(const char* name) {
  URETraceScope t("UserManager::UserManager(name)");
  initUserManager();
  if (name != nullptr && *name != '\0') setUserName(name);
}

UserManager::UserManager(unsigned uid) {
  URETraceScope t("UserManager::UserManager(uid)");
  initUserManager();
  setUserID(uid);
}

UserManager::UserManager(const char* name, const char* password, unsigned uid, unsigned gid,
                         const char* home, const char* shell, const char* realName) {
  URETraceScope t("UserManager::UserManager");
  initUserManager();
  if (name != nullptr && *name != '\0') {
    setUserName(name);
    if (loaded) return;
  }
  fill(password, uid, gid, home, shell, realName);
}

UserManager::UserManager(const char* name, const char* password, unsigned uid,
                         GroupManager& group, const char* home, const char* shell,
                         const char* realName) {
  URETraceScope t("UserManager::UserManager(group)");
  initUserManager();
  if (name != nullptr && *name != '\0') {
    setUserName(name);
    if (loaded) return;
  }
  fill(password, uid, static_cast<unsigned>(group.getGroupID()), home, shell, realName);
}

UserManager::UserManager(const UserManager& other) {
  URETraceScope t("UserManager::UserManager(copy)");
  initUserManager();
  setClearPassword(other.clearPassword);
  iSetString(loginName, other.loginName, sizeof(loginName));
  iSetString(encodedPassword, other.encodedPassword, sizeof(encodedPassword));
  iSetString(realNameField, other.realNameField, sizeof(realNameField));
  iSetString(homeDir, other.homeDir, sizeof(homeDir));
  iSetString(shellField, other.shellField, sizeof(shellField));
  entry.pw_uid = other.entry.pw_uid;
  entry.pw_gid = other.entry.pw_gid;
  loaded = other.loaded;
}

UserManager::~UserManager() {
  URETraceScope t("UserManager::~UserManager");
  setClearPassword(nullptr);
}

void UserManager::fill(const char* password, unsigned uid, unsigned gid, const char* home,
                       const char* shell, const char* realName) {
  if (password != nullptr && *password != '\0') setPassword(password);
  setUserID(uid);
  setGroupID(gid);
  if (realName != nullptr && *realName != '\0') setRealName(realName);
  if (home != nullptr && *home != '\0') setHomeDir(home);
  if (shell != nullptr && *shell != '\0') setShell(shell);
}

// The clear text lives in memory of its own and is wiped before it goes.
void UserManager::setClearPassword(const char* clear) {
  wipe(clearPassword);
  delete[] clearPassword;
  clearPassword = clear != nullptr ? iStrDup(clear) : nullptr;
}

// --- loading ---

bool UserManager::loadByName() {
  URETraceScope t("UserManager::loadByName");
  std::vector<char> text = entryText();
  struct passwd found;
  LookupResult result = guardedByName(loginName, found, text);
  if (result == TIMED_OUT) timedOut = 1;
  if (result != FOUND) return false;
  copyPasswd(&found);
  return true;
}

bool UserManager::loadById() {
  URETraceScope t("UserManager::loadById");
  std::vector<char> text = entryText();
  struct passwd found;
  LookupResult result = guardedById(entry.pw_uid, found, text);
  if (result == TIMED_OUT) timedOut = 1;
  if (result != FOUND) return false;
  copyPasswd(&found);
  return true;
}

// Names from the database longer than a field are cut to it.
int UserManager::copyPasswd(const struct passwd* from) {
  URETraceScope t("UserManager::copyPasswd");
  if (from == nullptr) {
    ureTraceText(t.name(), 10, "USER DOES NOT EXIST");
    return t.ret(URE_RC_NO_TEXT);
  }
  if (from->pw_name) iSetString(loginName, from->pw_name, sizeof(loginName));
  if (from->pw_passwd) iSetString(encodedPassword, from->pw_passwd, sizeof(encodedPassword));
  if (from->pw_gecos) iSetString(realNameField, from->pw_gecos, sizeof(realNameField));
  if (from->pw_dir) iSetString(homeDir, from->pw_dir, sizeof(homeDir));
  if (from->pw_shell) iSetString(shellField, from->pw_shell, sizeof(shellField));
  entry.pw_uid = from->pw_uid;
  entry.pw_gid = from->pw_gid;
  loaded = true;
  return t.ret(0);
}

// --- getters ---

char* UserManager::getUserName(char* buffer) const {
  static char shared[NAME_SIZE];
  return iCopyOut(buffer, shared, sizeof(shared), loginName);
}

char* UserManager::getEncodedPassword(char* buffer) const {
  static char shared[ENCODED_SIZE];
  return iCopyOut(buffer, shared, sizeof(shared), encodedPassword);
}

char* UserManager::getPassword(char* buffer) const {
  static char shared[CLEAR_FALLBACK_SIZE];
  return iCopyOut(buffer, shared, sizeof(shared), clearPassword ? clearPassword : "");
}

char* UserManager::getRealName(char* buffer) const {
  static char shared[REAL_NAME_SIZE];
  return iCopyOut(buffer, shared, sizeof(shared), realNameField);
}

char* UserManager::getHomeDir(char* buffer) const {
  static char shared[PATH_SIZE];
  return iCopyOut(buffer, shared, sizeof(shared), homeDir);
}

char* UserManager::getShell(char* buffer) const {
  static char shared[PATH_SIZE];
  return iCopyOut(buffer, shared, sizeof(shared), shellField);
}

unsigned UserManager::getGroupID() const { return entry.pw_gid; }

unsigned UserManager::getUserID() {
  URETraceScope t("UserManager::getUserID");
  if (entry.pw_uid == static_cast<uid_t>(-1)) entry.pw_uid = getUniqueUserID();
  return entry.pw_uid;
}

GroupManager* UserManager::getGroup() const {
  return new (std::nothrow) GroupManager(static_cast<int>(entry.pw_gid));
}

char* UserManager::getDefaultHomeDir(const char* name, char* buffer) const {
  static char shared[PATH_SIZE];
  const std::string home = std::string("/home/") + (name ? name : "");
  return iCopyOut(buffer, shared, sizeof(shared), home.c_str());
}

char* UserManager::getDefaultShell(char* buffer) const {
  static char shared[1];
  return iCopyOut(buffer, shared, sizeof(shared), "");
}

// --- setters ---

// A name given by a caller is never cut: one that does not fit would name
// another account, so the record is then left without a name.
void UserManager::setUserName(const char* name) {
  URETraceScope t("UserManager::setUserName");
  if (name == nullptr) {
    loginName[0] = homeDir[0] = '\0';
    return;
  }
  if (iCopyBounded(loginName, name) != 0) {
    ureTraceErrorText(t.name(), 5, "NAME_TOO_LONG");
    homeDir[0] = '\0';
    return;
  }
  getDefaultHomeDir(loginName, homeDir);
  if (*name != '\0') loadByName();
}

void UserManager::setEncodedPassword(const char* encoded) {
  iSetString(encodedPassword, encoded, sizeof(encodedPassword));
}

void UserManager::setPassword(const char* clear) {
  URETraceScope t("UserManager::setPassword");
  setClearPassword(clear ? clear : "");
  setEncodedPassword(encodePassword(clearPassword ? clearPassword : ""));
}

void UserManager::setUserID(unsigned uid) {
  URETraceScope t("UserManager::setUserID");
  entry.pw_uid = static_cast<uid_t>(uid);
  if (loginName[0] == '\0') loadById();
}

void UserManager::setGroupID(unsigned gid) { entry.pw_gid = static_cast<gid_t>(gid); }

void UserManager::setGroup(GroupManager& group) {
  setGroupID(static_cast<unsigned>(group.getGroupID()));
}

void UserManager::setRealName(const char* name) {
  iSetString(realNameField, name ? name : "", sizeof(realNameField));
}

void UserManager::setHomeDir(const char* home) {
  if (home != nullptr) iSetString(homeDir, home, sizeof(homeDir));
}

void UserManager::setShell(const char* shell) {
  if (shell != nullptr) iSetString(shellField, shell, sizeof(shellField));
}

// --- lookups and ids ---

int UserManager::userExists(const char* name) {
  URETraceScope t("UserManager::userExists(name)");
  if (name == nullptr || *name == '\0') return t.ret(0);
  std::vector<char> text = entryText();
  struct passwd entry;
  return t.ret(guardedByName(name, entry, text) == FOUND ? 1 : 0);
}

int UserManager::userExists(unsigned uid) {
  URETraceScope t("UserManager::userExists(uid)");
  return t.ret(lookUpId(uid) == FOUND ? 1 : 0);
}

// An id whose lookup timed out is never taken as free; no id is handed out
// then, and a later call asks for the same id again.
unsigned UserManager::getUniqueUserID() {
  URETraceScope t("UserManager::getUniqueUserID");
  for (;; ++nextAvailableUID) {
    if (nextAvailableUID == static_cast<unsigned>(-1)) continue;
    const LookupResult result = lookUpId(nextAvailableUID);
    if (result == ABSENT) break;
    if (result == TIMED_OUT) {
      ureTraceErrorInt(t.name(), 10, static_cast<int32_t>(nextAvailableUID));
      return static_cast<unsigned>(t.ret(-1));
    }
  }
  const unsigned uid = nextAvailableUID++;
  return static_cast<unsigned>(t.ret(static_cast<int>(uid)));
}

// --- passwords ---

char* UserManager::encodePassword(const char* clear) {
  URETraceScope t("UserManager::encodePassword");
  static char empty[1];
  empty[0] = '\0';
  if (clear == nullptr || *clear == '\0') {
    ureTraceInt(t.name(), 10, -1);
    return empty;
  }
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (crypt_gensalt_rn(nullptr, 0, nullptr, 0, setting, sizeof(setting)) == nullptr) {
    ureTraceErrorText(t.name(), 20, "NO_SETTING");
    return empty;
  }
  return encodePassword(clear, setting);
}

char* UserManager::encodePassword(const char* clear, const char* setting) {
  URETraceScope t("UserManager::encodePassword(setting)");
  static char encoded[ENCODED_SIZE];
  encoded[0] = '\0';
  if (clear == nullptr || *clear == '\0' || setting == nullptr || *setting == '\0') {
    ureTraceInt(t.name(), 10, -1);
    return encoded;
  }
  std::unique_ptr<struct crypt_data> work(new (std::nothrow) struct crypt_data());
  if (!work) return encoded;
  const char* result = crypt_rn(clear, setting, work.get(), sizeof(*work));
  if (result == nullptr || result[0] == '*' || iCopyBounded(encoded, result) != 0) {
    ureTraceErrorText(t.name(), 20, "NOT_ENCODED");
    encoded[0] = '\0';
  }
  explicit_bzero(work.get(), sizeof(*work));
  return encoded;
}

int UserManager::validatePassword(const char* candidate) const {
  URETraceScope t("UserManager::validatePassword");
  if (encodedPassword[0] == '\0' || candidate == nullptr || *candidate == '\0')
    return t.ret(0);
  return t.ret(zybSameSecret(encodePassword(candidate, encodedPassword), encodedPassword));
}

// --- creating the account ---

int UserManager::isWritable() {
  URETraceScope t("UserManager::isWritable");
  int reasons = 0;
  if (loginName[0] == '\0') reasons |= REASON_NO_NAME;
  if (encodedPassword[0] == '\0') reasons |= REASON_NO_PASSWORD;
  if (loginName[0] != '\0' && userExists(loginName)) reasons |= REASON_EXISTS;
  if (isUsingNIS()) reasons |= REASON_DIRECTORY_SERVICE;
  return t.ret(reasons);
}

int UserManager::writeUser() {
  URETraceScope t("UserManager::writeUser");
  const int reasons = isWritable();
  if (reasons != 0) {
    ureTraceErrorInt(t.name(), 0, reasons);
    return t.ret(0);
  }
  struct stat before;
  const bool homeWasThere = lstat(homeDir, &before) == 0;
  const int rc = runUserAdd();
  if (rc == 9) return t.ret(1);  // the account exists: its password is not touched
  if (rc != 0) return t.ret(0);
  if (setAccountPassword() == 0) return t.ret(1);
  // Without its password the account would stay locked: the one made here is
  // taken back, and the create fails.
  removeAccount(!homeWasThere);
  return t.ret(0);
}

// Removes the account this record's useradd made; its home goes with it only
// when the tool made it (it was not there before and is the account's own
// directory now), never a directory that was there before.
void UserManager::removeAccount(bool homeIsNew) {
  URETraceScope t("UserManager::removeAccount");
  struct stat home;
  const bool withHome = homeIsNew && lstat(homeDir, &home) == 0 && S_ISDIR(home.st_mode) &&
                        home.st_uid == entry.pw_uid;
  const std::string command =
      std::string(USERDEL) + (withHome ? " -r" : "") + " -- " + iShellQuote(loginName);
  InstallProcess process(command.c_str());
  unsigned long code = 0;
  if (process.execute(1, 0) != 0 || process.exitCode(code) != 0) {
    ureTraceErrorText(t.name(), 10, "NOT_REMOVED");
    return;
  }
  process.traceOutput(t.name(), 20);
  if (code != 0) {
    process.printOutputToLog(t.name(), 1);
    ureTraceErrorInt(t.name(), 30, static_cast<int32_t>(code));
  }
}

// The account without a password (useradd leaves it locked); the exit code,
// or -1 when the tool did not run.
int UserManager::runUserAdd() {
  URETraceScope t("UserManager::runUserAdd");
  const unsigned uid = getUserID();
  if (uid == static_cast<unsigned>(-1)) {
    ureTraceErrorText(t.name(), 20, "NO_USER_ID");
    return t.ret(-1);
  }
  const std::string command = std::string(USERADD) + " -u " + std::to_string(uid) +
                              " -g " + std::to_string(entry.pw_gid) + " -d " +
                              iShellQuote(homeDir) + " -m -- " + iShellQuote(loginName);
  const char* slash = strrchr(homeDir, '/');
  if (slash != nullptr && slash != homeDir) {
    const std::string parent(homeDir, static_cast<size_t>(slash - homeDir));
    if (iMakeDirectoryRecursive(parent.c_str()) != 0)
      ureTraceErrorText(t.name(), 25, "MAKE_DIRECTORY_FAILED");
  }
  InstallProcess process(command.c_str());
  unsigned long code = 0;
  if (process.execute(1, 0) != 0 || process.exitCode(code) != 0) {
    ureTraceErrorInt(t.name(), 30, SYS_ACC_USER_TOOL_FAILED);
    return t.ret(-1);
  }
  process.traceOutput(t.name(), 25);
  if (code != 0 && code != 9) {
    process.printOutputToLog(t.name(), 1);
    ureTraceErrorInt(t.name(), 40, static_cast<int32_t>(code));
  }
  return t.ret(static_cast<int>(code));
}

// The encoding reaches the password tool on its standard input, from a file
// only the owner can read: never on a command line, which every process of
// the machine can see.
int UserManager::setAccountPassword() {
  URETraceScope t("UserManager::setAccountPassword");
  if (strpbrk(encodedPassword, ":\n") != nullptr) {
    ureTraceErrorText(t.name(), 5, "ENCODING_NOT_ACCEPTED");
    return t.ret(-1);
  }
  char inputName[1024];
  int fd = -1;
  if (iMakeTempFile("zybiu", inputName, sizeof(inputName), &fd) != 0) return t.ret(-1);
  std::string line = std::string(loginName) + ":" + encodedPassword + "\n";
  const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  explicit_bzero(&line[0], line.size());
  const bool closed = close(fd) == 0;
  int rc = -1;
  if (written && closed) {
    InstallProcess process((std::string(CHPASSWD) + " -e").c_str());
    unsigned long code = 0;
    if (process.setInputFile(inputName) == 0 && process.execute(1, 0) == 0 &&
        process.exitCode(code) == 0) {
      process.traceOutput(t.name(), 35);
      if (code == 0) {
        rc = 0;
      } else {
        process.printOutputToLog(t.name(), 1);
        ureTraceErrorInt(t.name(), 40, static_cast<int32_t>(code));
      }
    }
  }
  unlink(inputName);
  return t.ret(rc);
}

// --- listing accounts ---

int UserManager::getNumUsers() {
  URETraceScope t("UserManager::getNumUsers");
  std::vector<char> text = entryText();
  struct passwd entry;
  int count = 0;
  if (guardedRewind())
    while (guardedNext(entry, text, true) == FOUND) ++count;
  endpwent();
  return t.ret(count);
}

int UserManager::getUserList(char* buffer, int size) {
  URETraceScope t("UserManager::getUserList");
  if (buffer == nullptr || size < 1) return t.ret(-1);
  std::vector<char> text = entryText();
  struct passwd entry;
  int used = 0;
  int result = 0;
  if (!guardedRewind()) {
    buffer[0] = '\0';
    endpwent();
    return t.ret(-1);
  }
  for (;;) {
    LookupResult next = guardedNext(entry, text, true);
    if (next == TIMED_OUT) {
      result = -1;
      break;
    }
    if (next == ABSENT) break;
    const int length = static_cast<int>(strlen(entry.pw_name));
    if (used + length + 1 < size) {
      memcpy(buffer + used, entry.pw_name, static_cast<size_t>(length) + 1);
      used += length + 1;
      continue;
    }
    // The names that do not fit are counted, the first of them included.
    result = 1;
    while (guardedNext(entry, text, false) == FOUND) ++result;
    break;
  }
  buffer[used] = '\0';
  endpwent();
  return t.ret(result);
}

// --- directory service ---

int UserManager::isUsingNIS() {
  URETraceScope t("UserManager::isUsingNIS");
  if (!directoryServiceFirstTime) return t.ret(directoryServiceAnswer);
  directoryServiceFirstTime = false;
  directoryServiceAnswer = probeSaysInUse("/usr/bin/ypcat", "-k ypservers") ||
                                   probeSaysInUse("/usr/bin/niscat", "hosts.org_dr")
                               ? 1
                               : 0;
  return t.ret(directoryServiceAnswer);
}

std::ostream& operator<<(std::ostream& out, const UserManager& user) {
  out << "User Name:          " << user.loginName << "\n";
  out << "Real Name:          " << user.realNameField << "\n";
  out << "Encrypted Password: " << URE_MASKED_VALUE << "\n";
  out << "Home Directory:     " << user.homeDir << "\n";
  out << "Preffered Shell:    " << user.shellField << "\n";
  return out;
}
