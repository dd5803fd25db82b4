// Install-time users over the account records.
#include "zybiuser.h"

#include <cstring>
#include <new>
#include "zybibounded.h"
#include "zybigroup.h"
#include "zybsec.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiugrp.h"
#include "zybiugrpfile.h"
#include "zybiutility.h"

IUser::IUser(const char* name, const char* password, const char* group, const char* home,
             int uid, int gid)
    : account(nullptr) {
  URETraceScope t("IUser::IUser");
  groupName[0] = '\0';
  if (name != nullptr && *name != '\0' && UserManager::userExists(name)) {
    account = new UserManager(name);
    loadGroupName();
    return;
  }
  if (uid != -1 && UserManager::userExists(static_cast<unsigned>(uid))) {
    account = new UserManager(static_cast<unsigned>(uid));
    loadGroupName();
    return;
  }
  ureTraceInt(t.name(), 1, uid);
  ureTraceInt(t.name(), 2, gid);
  if (group != nullptr && *group != '\0') {
    gid = GroupManager::groupExists(group) ? GroupManager(group).getGroupID()
                                           : GroupManager::getUniqueUserGroupNum();
    setGroupText(group);
  } else if (gid != -1) {
    IGroup existing(gid, nullptr);
    if (existing.getGroupName(groupName) != 0) groupName[0] = '\0';
  }
  if (uid == -1) uid = static_cast<int>(UserManager::getUniqueUserID());
  account = new UserManager(name, password, static_cast<unsigned>(uid),
                            static_cast<unsigned>(gid), home, nullptr, nullptr);
}

IUser::IUser(const IUser& other) : account(new UserManager(*other.account)) {
  URETraceScope t("IUser::IUser(copy)");
  memcpy(groupName, other.groupName, sizeof(groupName));
}

IUser::~IUser() {
  URETraceScope t("IUser::~IUser");
  delete account;
}

IRunAccount* IUser::clone() const { return new (std::nothrow) IUser(*this); }

// A group name given by a caller is never cut: a cut one would name (or
// create) another group, so one that does not fit leaves the name empty.
void IUser::setGroupText(const char* group) {
  if (iCopyBounded(groupName, group) != 0)
    ureTraceErrorText("IUser::setGroupText", 5, "GROUP_NAME_TOO_LONG");
}

// The name of the group with the record's gid, empty when there is none.
void IUser::loadGroupName() {
  URETraceScope t("IUser::loadGroupName");
  IGroup group(static_cast<int>(account->getGroupID()), nullptr);
  char name[IGroup::NAME_SIZE];
  if (group.getGroupName(name) != 0) name[0] = '\0';
  iSetString(groupName, name, sizeof(groupName));
}

int IUser::exists() const {
  URETraceScope t("IUser::exists");
  char name[NAME_SIZE];
  account->getUserName(name);
  if (name[0] != '\0') return t.ret(UserManager::userExists(name));
  return t.ret(UserManager::userExists(account->getUserID()));
}

int IUser::commit() {
  URETraceScope t("IUser::commit");
  IGroup group(static_cast<int>(account->getGroupID()), groupName);
  if (!group.exists()) {
    int rc = group.commit();
    if (rc != 0) {
      ureTraceErrorInt(t.name(), 10, rc);
      return t.ret(SYS_ACC_GROUP_FAILED);
    }
    if (GroupFileManager::getGroupFileManager()->writeGroupFile() != 0)
      return t.ret(SYS_ACC_GROUP_FAILED);
  }
  // The account joins the group with the gid it has (or was created with).
  account->setGroupID(static_cast<unsigned>(group.getGID()));
  if (account->isWritable() != 0) return t.ret(SYS_ACC_USER_NOT_WRITABLE);
  if (!account->writeUser()) return t.ret(SYS_ACC_USER_TOOL_FAILED);
  return t.ret(0);
}

// A password longer than the check record holds is refused, never cut (a
// cut one would let a wrong password with the right beginning pass).
int IUser::isCorrectPassword(char* password) {
  URETraceScope t("IUser::isCorrectPassword");
  char name[NAME_SIZE];
  account->getUserName(name);
  if (!exists() || name[0] == '\0') return t.ret(0);
  if (password == nullptr || strlen(password) > static_cast<size_t>(CHECK_PASSWORD_MAX))
    return t.ret(0);
  SECCheckPasswordParam check;
  if (iCopyBounded(check.userName, name) != 0 || iCopyBounded(check.password, password) != 0)
    return t.ret(0);
  int status = 0;
  const int rc = secCheckPassword(check, &status);
  explicit_bzero(check.password, sizeof(check.password));
  return t.ret(rc == 0 ? 1 : 0);
}

int IUser::isThisUserValid() {
  URETraceScope t("IUser::isThisUserValid");
  return t.ret(account->isWritable());
}

char* IUser::getName(char* buffer) const { return account->getUserName(buffer); }

char* IUser::getFullName(char* buffer) const { return account->getUserName(buffer); }

char* IUser::getPassword(char* buffer) const { return account->getEncodedPassword(buffer); }

char* IUser::getGroupName(char* buffer) const {
  static char shared[GROUP_SIZE];
  return iCopyOut(buffer, shared, sizeof(shared), groupName);
}

char* IUser::getHomeDir(char* buffer) const { return account->getHomeDir(buffer); }

int IUser::getUID() const {
  URETraceScope t("IUser::getUID");
  return t.ret(static_cast<int>(account->getUserID()));
}

int IUser::getGID() const { return static_cast<int>(account->getGroupID()); }

int IUser::setName(const char* name) {
  URETraceScope t("IUser::setName");
  account->setUserName(name);
  if (name != nullptr && UserManager::userExists(name)) loadGroupName();
  return t.ret(0);
}

int IUser::setPassword(const char* password) {
  account->setPassword(password);
  return 0;
}

int IUser::setGroupName(const char* group) {
  URETraceScope t("IUser::setGroupName");
  if (group == nullptr || *group == '\0') {
    groupName[0] = '\0';
    return t.ret(0);
  }
  const int gid = GroupManager::groupExists(group) ? GroupManager(group).getGroupID()
                                                   : GroupManager::getUniqueUserGroupNum();
  account->setGroupID(static_cast<unsigned>(gid));
  setGroupText(group);
  return t.ret(0);
}

int IUser::setHomeDir(const char* home) {
  account->setHomeDir(home);
  return 0;
}

int IUser::setUID(int uid) {
  URETraceScope t("IUser::setUID");
  account->setUserID(static_cast<unsigned>(uid));
  if (UserManager::userExists(static_cast<unsigned>(uid))) loadGroupName();
  return t.ret(0);
}

int IUser::setGID(int gid) {
  URETraceScope t("IUser::setGID");
  if (GroupManager::groupExists(gid)) {
    IGroup group(gid, nullptr);
    char name[IGroup::NAME_SIZE];
    if (group.getGroupName(name) == 0) iSetString(groupName, name, sizeof(groupName));
  }
  account->setGroupID(static_cast<unsigned>(gid));
  return t.ret(0);
}

IUser* IUser::getCurrent() {
  static IUser current(nullptr, nullptr, nullptr, nullptr, -1, -1);
  return &current;
}
