// Install-time groups over the group records and the group-file manager.
#include "zybigroup.h"

#include <cstring>
#include "zybibounded.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiugrp.h"
#include "zybiugrpfile.h"
#include "zybiuser.h"
#include "zybiutility.h"

IGroup::IGroup(int gid, const char* name) : record(nullptr), queued(false) {
  URETraceScope t("IGroup::IGroup");
  if (GroupManager::groupExists(gid)) {
    record = new GroupManager(gid);
  } else if (name != nullptr && *name != '\0' && GroupManager::groupExists(name)) {
    record = new GroupManager(name);
  } else {
    record = new GroupManager(gid);
    if (name != nullptr && *name != '\0') record->setGroupName(name);
  }
}

IGroup::~IGroup() {
  URETraceScope t("IGroup::~IGroup");
  if (!queued) delete record;
}

int IGroup::exists() {
  URETraceScope t("IGroup::exists");
  if (record->getGroupName()[0] != '\0')
    return t.ret(GroupManager::groupExists(record->getGroupName()));
  if (record->getGroupID() == 0) return t.ret(0);
  return t.ret(GroupManager::groupExists(record->getGroupID()));
}

int IGroup::commit() {
  URETraceScope t("IGroup::commit");
  if (exists()) return t.ret(0);
  if (record->getGroupName()[0] == '\0') return t.ret(URE_RC_NO_TEXT);
  GroupFileManager* manager = GroupFileManager::getGroupFileManager();
  if (manager->addGroup(*record) != 0) {
    ureTraceErrorInt(t.name(), 50, SYS_ACC_GROUP_NOT_QUEUED);
    return t.ret(SYS_ACC_GROUP_NOT_QUEUED);
  }
  queued = true;
  return t.ret(manager->writeGroupFile());
}

int IGroup::getGID() const { return record->getGroupID(); }

int IGroup::setGID(int gid) {
  record->setGroupID(gid);
  return 0;
}

int IGroup::getGroupName(char* out) const {
  if (record->getGroupName()[0] == '\0') return URE_RC_NO_TEXT;
  iSetString(out, record->getGroupName(), NAME_SIZE);
  return 0;
}

int IGroup::setGroupName(const char* name) {
  record->setGroupName(name);
  return 0;
}

int IGroup::addUser(const IUser* user) {
  URETraceScope t("IGroup::addUser");
  if (user == nullptr) return t.ret(0);
  char name[IUser::NAME_SIZE];
  user->getName(name);
  if (!record->hasUserAsMember(name)) record->addUser(name);
  return t.ret(0);
}
