// Natives of Group: the machine's groups, the users of one group and the id
// of a named group. Group records live within one call.
#include <cstring>
#include <memory>

#include "com_vorlix_zyb_install_core_Group.h"
#include "zybijniutil.h"
#include "zybitrc.h"
#include "zybiugrp.h"
#include "zybiugrpfile.h"
#include "zybiusrjni.h"

namespace {

// Group names hold at most this many characters.
const size_t GROUP_NAME_MAX = 15;

const char* groupName(const JavaChars& name, const char* function) {
  if (!name.get()) return nullptr;
  if (strlen(name.get()) > GROUP_NAME_MAX) {
    ureTraceErrorText(function, 20, "Group name too long");
    return nullptr;
  }
  return name.get();
}

}  // namespace

#define GROUP_NATIVE(name) Java_com_vorlix_zyb_install_core_Group_##name

extern "C" {

JNIEXPORT jobjectArray JNICALL GROUP_NATIVE(getGroupListNative)(JNIEnv* env, jclass) {
  URETraceScope t(__func__);
  GroupManager** groups = GroupFileManager::getAllGroups();
  jsize count = 0;
  while (groups && groups[count]) ++count;
  jobjectArray array = iNewEmptyStringArray(env, count, t.name());
  bool storing = array != nullptr;
  for (jsize index = 0; index < count; ++index) {
    if (storing) storing = iStoreName(env, array, index, groups[index]->getGroupName(), t.name());
    delete groups[index];
  }
  delete[] groups;
  return iFilledArray(env, array);
}

// A group that does not exist lists the users whose primary group is 0.
JNIEXPORT jobjectArray JNICALL GROUP_NATIVE(getUsersOfGroupNative)(JNIEnv* env, jclass,
                                                                   jstring name) {
  URETraceScope t(__func__);
  JavaChars text(env, name, t.name(), "Null jstring");
  const char* group = groupName(text, t.name());
  if (!group) return nullptr;
  GroupManager record(group);
  IUserGroupList users;
  record.getAllUserNames(users);
  jobjectArray array = iNewEmptyStringArray(env, users.getCount(), t.name());
  if (!array) return nullptr;
  jsize index = 0;
  for (INODE<IUserName>* node = users.head; node; node = node->next, ++index) {
    if (!iStoreName(env, array, index, node->element->name, t.name())) break;
  }
  return iFilledArray(env, array);
}

// 0 when no group has the name; -2 when no name can be read.
JNIEXPORT jint JNICALL GROUP_NATIVE(getExistingGIDNative)(JNIEnv* env, jclass, jstring name) {
  URETraceScope t(__func__);
  JavaChars text(env, name, t.name());
  const char* group = groupName(text, t.name());
  if (!group) return -2;
  GroupManager record(group);
  return static_cast<jint>(record.getGroupID());
}

}  // extern "C"
