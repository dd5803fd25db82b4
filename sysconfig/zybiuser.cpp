// Account records over the password and group databases.
#include "zybiuser.h"

#include <grp.h>
#include <signal.h>
#include <pwd.h>
#include <sys/types.h>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>
#include <vector>
#include "zybitrc.h"
#include "zybiutility.h"

namespace {

// Password-database lookups run under a 60-second alarm, so that a hanging
// directory service cannot stop the install: -1 while no handler is
// installed, else the alarms delivered during the current lookup.
volatile sig_atomic_t alarmUp = -1;
const unsigned int LOOKUP_TIMEOUT = 60;

void alarmHandler(int) { alarmUp = alarmUp + 1; }

void installLookupGuard() {
  URETraceScope t("installLookupGuard");
  if (alarmUp != -1) return;
  struct sigaction action;
  memset(&action, 0, sizeof(action));
  action.sa_handler = alarmHandler;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGALRM, &action, nullptr) != 0) {
    ureTraceText(t.name(), 1, "Unable to install signal handler.  Continuing...");
    return;
  }
  alarmUp = 0;
}

// Runs one lookup under the alarm; a lookup that timed out found nothing.
template <typename Lookup>
struct passwd* guardedLookup(Lookup lookup) {
  URETraceScope t("guardedLookup");
  const bool guarded = alarmUp != -1;
  if (guarded) {
    alarmUp = 0;
    alarm(LOOKUP_TIMEOUT);
  }
  struct passwd* found = lookup();
  if (guarded) {
    alarm(0);
    if (alarmUp > 0) found = nullptr;
  }
  return found;
}

// Room for the texts of one passwd or group entry.
size_t entryBufferSize() {
  URETraceScope t("entryBufferSize");
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  return size > 0 ? static_cast<size_t>(size) * 4 : 65536;
}

bool lookUpName(const char* account, struct passwd& entry, std::vector<char>& text) {
  URETraceScope t("lookUpName");
  return guardedLookup([&]() -> struct passwd* {
           struct passwd* found = nullptr;
           return getpwnam_r(account, &entry, text.data(), text.size(), &found) == 0 ? found
                                                                                    : nullptr;
         }) != nullptr;
}

bool lookUpId(int userId, struct passwd& entry, std::vector<char>& text) {
  URETraceScope t("lookUpId");
  return guardedLookup([&]() -> struct passwd* {
           struct passwd* found = nullptr;
           return getpwuid_r(static_cast<uid_t>(userId), &entry, text.data(), text.size(),
                             &found) == 0
                      ? found
                      : nullptr;
         }) != nullptr;
}

}  // namespace

IUser::IUser(const char* accountName, const char* passwordText, const char* group,
             const char* home, int userId, int groupId)
    : uid(-1), gid(-1), loaded(0) {
  URETraceScope t("IUser::IUser");
  groupName[0] = name[0] = password[0] = homeDir[0] = '\0';
  installLookupGuard();
  std::vector<char> text(entryBufferSize());
  struct passwd entry;
  if (accountName && *accountName && lookUpName(accountName, entry, text)) {
    loadAccount(entry);
    return;
  }
  if (userId != -1 && lookUpId(userId, entry, text)) {
    loadAccount(entry);
    return;
  }
  // An account that is not created yet.
  iSetString(name, accountName, sizeof(name));
  // The clear text is never kept: this record holds encoded passwords only,
  // and encoding for new accounts belongs to account creation.
  (void)passwordText;
  if (home && *home) {
    iSetString(homeDir, home, sizeof(homeDir));
  } else if (accountName) {
    snprintf(homeDir, sizeof(homeDir), "/home/%s", accountName);
  }
  uid = userId;
  gid = groupId;
  if (group && *group) {
    iSetString(groupName, group, sizeof(groupName));
    struct group gentry;
    struct group* gfound = nullptr;
    if (getgrnam_r(group, &gentry, text.data(), text.size(), &gfound) == 0 && gfound) {
      gid = static_cast<int>(gfound->gr_gid);
    }
  } else if (gid != -1) {
    loadGroupName();
  }
}

IUser::IUser(const IUser& other) : uid(other.uid), gid(other.gid), loaded(other.loaded) {
  URETraceScope t("IUser::IUser(copy)");
  memcpy(groupName, other.groupName, sizeof(groupName));
  memcpy(name, other.name, sizeof(name));
  memcpy(password, other.password, sizeof(password));
  memcpy(homeDir, other.homeDir, sizeof(homeDir));
}

IUser::~IUser() {
  URETraceScope t("IUser::~IUser");
}

IRunAccount* IUser::clone() const { return new (std::nothrow) IUser(*this); }

void IUser::loadAccount(const struct passwd& entry) {
  URETraceScope t("IUser::loadAccount");
  iSetString(name, entry.pw_name, sizeof(name));
  iSetString(password, entry.pw_passwd, sizeof(password));
  iSetString(homeDir, entry.pw_dir, sizeof(homeDir));
  uid = static_cast<int>(entry.pw_uid);
  gid = static_cast<int>(entry.pw_gid);
  loaded = 1;
  loadGroupName();
}

void IUser::loadGroupName() {
  URETraceScope t("IUser::loadGroupName");
  groupName[0] = '\0';
  std::vector<char> text(entryBufferSize());
  struct group entry;
  struct group* found = nullptr;
  if (getgrgid_r(static_cast<gid_t>(gid), &entry, text.data(), text.size(), &found) == 0 &&
      found) {
    iSetString(groupName, found->gr_name, sizeof(groupName));
  }
}

int IUser::exists() const {
  URETraceScope t("IUser::exists");
  std::vector<char> text(entryBufferSize());
  struct passwd entry;
  if (name[0] && lookUpName(name, entry, text)) return t.ret(1);
  if (uid != -1 && lookUpId(uid, entry, text)) return t.ret(1);
  return t.ret(0);
}

char* IUser::getName(char* buffer) const {
  URETraceScope t("IUser::getName");
  static char fallback[NAME_SIZE];
  return iCopyOut(buffer, fallback, sizeof(fallback), name);
}

char* IUser::getGroupName(char* buffer) const {
  URETraceScope t("IUser::getGroupName");
  static char fallback[GROUP_SIZE];
  return iCopyOut(buffer, fallback, sizeof(fallback), groupName);
}

char* IUser::getHomeDir(char* buffer) const {
  URETraceScope t("IUser::getHomeDir");
  static char fallback[HOME_SIZE];
  return iCopyOut(buffer, fallback, sizeof(fallback), homeDir);
}

char* IUser::getPassword(char* buffer) const {
  URETraceScope t("IUser::getPassword");
  static char fallback[PASSWORD_SIZE];
  return iCopyOut(buffer, fallback, sizeof(fallback), password);
}

int IUser::getUID() const {
  URETraceScope t("IUser::getUID");
  return t.ret(uid);
}

int IUser::getGID() const {
  URETraceScope t("IUser::getGID");
  return t.ret(gid);
}
