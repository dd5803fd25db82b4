// Group records over the group database, and the user-name list.
#include "zybiugrp.h"

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <new>
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybiuusr.h"

namespace {

// Next gid to try, shared by the whole process. It only moves up, so a gid handed out but not yet
// in the group database is not handed out again.
unsigned nextAvailableGID = 100;

// One lookup of the group database with room for groups of any size.
template <typename Lookup>
bool lookUpGroup(Lookup lookup, struct group& entry, std::vector<char>& text) {
  // sysconf gives -1 when the system names no limit; 65536 bytes are then the starting size.
  long hint = sysconf(_SC_GETGR_R_SIZE_MAX);
  text.resize(hint > 0 ? static_cast<size_t>(hint) * 4 : 65536);
  for (;;) {
    struct group* found = nullptr;
    int rc = lookup(&entry, text.data(), text.size(), &found);
    // ERANGE means the entry did not fit. The buffer doubles, for example 65536 to 131072, until
    // it has reached 64 MiB; after that the lookup counts as failed.
    if (rc == ERANGE && text.size() < (64u << 20)) {
      text.resize(text.size() * 2);
      continue;
    }
    // A return code of 0 with a null result means there is no such group. Callers get false for
    // that and for a lookup error alike.
    return rc == 0 && found != nullptr;
  }
}

// The strings and member list in entry point into text, so text must outlive every use of entry.
bool groupByName(const char* name, struct group& entry, std::vector<char>& text) {
  return lookUpGroup([name](struct group* e, char* b, size_t s, struct group** f) {
    return getgrnam_r(name, e, b, s, f);
  }, entry, text);
}

bool groupById(int gid, struct group& entry, std::vector<char>& text) {
  return lookUpGroup([gid](struct group* e, char* b, size_t s, struct group** f) {
    return getgrgid_r(static_cast<gid_t>(gid), e, b, s, f);
  }, entry, text);
}

}  // namespace

// A known gid loads the name and members and leaves updated at 0. An unknown one gives a record
// with that gid, an empty name and updated set to 1.
GroupManager::GroupManager(int groupId) : updated(0), gid(-1) {
  URETraceScope t("GroupManager::GroupManager(gid)");
  if (!loadById(groupId)) {
    gid = groupId;
    updated = 1;
  }
}

GroupManager::GroupManager(const char* groupName) : updated(0), gid(-1) {
  URETraceScope t("GroupManager::GroupManager(name)");
  if (!loadByName(groupName)) {
    name = groupName ? groupName : "";
    gid = 0;
    updated = 1;
  }
}

GroupManager::~GroupManager() {}

// Everything is copied, because entry points into a buffer that its loader frees on return. The
// old members are replaced and the new ones start unmarked, so marks set by addUser are lost here.
void GroupManager::take(const struct group& entry) {
  name = entry.gr_name ? entry.gr_name : "";
  gid = static_cast<int>(entry.gr_gid);
  members.clear();
  for (char** member = entry.gr_mem; member != nullptr && *member != nullptr; ++member)
    members.push_back(Member{*member, 0});
}

// On failure the record is left untouched, and setGroupName relies on that to keep the name it has
// just stored.
bool GroupManager::loadByName(const char* groupName) {
  if (groupName == nullptr || *groupName == '\0') return false;
  std::vector<char> text;
  struct group entry;
  if (!groupByName(groupName, entry, text)) return false;
  take(entry);
  return true;
}

bool GroupManager::loadById(int groupId) {
  std::vector<char> text;
  struct group entry;
  if (!groupById(groupId, entry, text)) return false;
  take(entry);
  return true;
}

// The pointer goes into the record and holds only until the name changes or the record is deleted.
const char* GroupManager::getGroupName() const { return name.c_str(); }

int GroupManager::getGroupID() const { return gid; }

int GroupManager::getNumUsersInGroup() const { return static_cast<int>(members.size()); }

// An index out of range gives null. The pointer is good only while the member list stays
// unchanged.
const char* GroupManager::getUserName(int index) const {
  if (index < 0 || index >= getNumUsersInGroup()) return nullptr;
  return members[static_cast<size_t>(index)].name.c_str();
}

const char** GroupManager::getUserNames() const {
  const char** names = new (std::nothrow) const char*[members.size() + 1];
  if (names == nullptr) return nullptr;
  getUserNames(names, static_cast<int>(members.size()) + 1);
  return names;
}

// With max 3 and five members, out receives two names and then null in out[2].
void GroupManager::getUserNames(const char** out, int max) const {
  if (out == nullptr || max < 1) return;
  int i = 0;
  for (; i < max - 1 && i < getNumUsersInGroup(); ++i) out[i] = getUserName(i);
  out[i] = nullptr;
}

UserManager** GroupManager::getUsers() const {
  URETraceScope t("GroupManager::getUsers");
  UserManager** users = new (std::nothrow) UserManager*[members.size() + 1];
  if (users == nullptr) return nullptr;
  size_t i = 0;
  for (const Member& member : members) users[i++] = new UserManager(member.name.c_str());
  users[i] = nullptr;
  return users;
}

// The accounts whose primary group this is, then the members not yet named.
int GroupManager::getAllUserNames(IUserGroupList& list) const {
  URETraceScope t("GroupManager::getAllUserNames");
  std::vector<char> text(65536);
  struct passwd entry;
  struct passwd* found = nullptr;
  // Rewinds the account database, whose read position is shared by the process.
  setpwent();
  while (getpwent_r(&entry, text.data(), text.size(), &found) == 0 && found != nullptr) {
    // Accounts are matched by their primary gid because the group entry's member list need not
    // name them.
    if (static_cast<int>(found->pw_gid) == gid) list.appendName(found->pw_name);
  }
  endpwent();
  for (const Member& member : members)
    if (!list.holds(member.name.c_str())) list.appendName(member.name.c_str());
  return t.ret(0);
}

// The name is stored before the lookup so that an unknown group keeps it, together with the old
// gid and members. A known group replaces all three with what the database holds.
void GroupManager::setGroupName(const char* groupName) {
  URETraceScope t("GroupManager::setGroupName");
  name = groupName ? groupName : "";
  loadByName(groupName);
  updated = 1;
}

// Works like setGroupName: an unknown gid is kept beside the old name and members, a known one
// reloads the record.
void GroupManager::setGroupID(int groupId) {
  URETraceScope t("GroupManager::setGroupID");
  gid = groupId;
  loadById(groupId);
  updated = 1;
}

void GroupManager::keepCreatedGID(int groupId) { gid = groupId; }

// The mark 1 is what later makes GroupFileManager::runEntry issue a command for this member.
// Duplicates are not checked, so adding a name twice gives two entries.
void GroupManager::addUser(const char* user) {
  members.push_back(Member{user ? user : "", 1});
}

void GroupManager::addUser(const UserManager& user) {
  char account[UserManager::NAME_SIZE];
  addUser(user.getUserName(account));
}

// Appends to the members already there and does not replace them; a null array adds nothing.
void GroupManager::setUsers(const UserManager* users, int count) {
  for (int i = 0; users != nullptr && i < count; ++i) addUser(users[i]);
}

void GroupManager::setUsers(const char* const* names, int count) {
  for (int i = 0; names != nullptr && i < count; ++i) addUser(names[i]);
}

// Only the first exact match goes; a second entry of the same name stays.
void GroupManager::removeUser(const char* user) {
  if (user == nullptr) return;
  for (auto it = members.begin(); it != members.end(); ++it) {
    if (it->name == user) {
      members.erase(it);
      return;
    }
  }
}

void GroupManager::removeUser(const UserManager& user) {
  char account[UserManager::NAME_SIZE];
  removeUser(user.getUserName(account));
}

void GroupManager::removeAllUsers() { members.clear(); }

int GroupManager::hasUserAsMember(const char* user) const {
  if (user == nullptr) return 0;
  for (const Member& member : members)
    if (member.name == user) return 1;
  return 0;
}

int GroupManager::hasUserAsMember(const UserManager& user) const {
  char account[UserManager::NAME_SIZE];
  return hasUserAsMember(user.getUserName(account));
}

// Returns 1 when count covers every member, else 0: with five members and count 3, three flags are
// written and the result is 0. The flags follow member order, so flags[i] belongs to
// getUserName(i).
int GroupManager::getUserModifiedFlagArray(unsigned* flags, int count) const {
  const int copied = count < getNumUsersInGroup() ? count : getNumUsersInGroup();
  for (int i = 0; flags != nullptr && i < copied; ++i)
    flags[i] = members[static_cast<size_t>(i)].modified;
  return copied >= getNumUsersInGroup() ? 1 : 0;
}

void GroupManager::clearModified(int index) {
  if (index >= 0 && index < getNumUsersInGroup()) members[static_cast<size_t>(index)].modified = 0;
}

uint32_t GroupManager::isUpdated() const { return updated; }

// 0 means writable: GroupFileManager::isWritable takes any other value as a refusal.
int GroupManager::isWritable() const { return 0; }

int GroupManager::groupExists(const char* groupName) {
  if (groupName == nullptr || *groupName == '\0') return 0;
  std::vector<char> text;
  struct group entry;
  return groupByName(groupName, entry, text) ? 1 : 0;
}

int GroupManager::groupExists(int groupId) {
  std::vector<char> text;
  struct group entry;
  return groupById(groupId, entry, text) ? 1 : 0;
}

int GroupManager::getUniqueUserGroupNum() {
  URETraceScope t("GroupManager::getUniqueUserGroupNum");
  while (groupExists(static_cast<int>(nextAvailableGID))) ++nextAvailableGID;
  // The counter steps past the gid it returns. If 100 and 101 exist, the first call returns 102
  // and the next one starts looking at 103.
  return t.ret(static_cast<int>(nextAvailableGID++));
}

std::ostream& operator<<(std::ostream& out, const GroupManager& group) {
  out << "Group Name:       " << group.name << "\n";
  out << "Group ID:         " << group.gid << "\n";
  out << "Group Members:    \n";
  int count = 0;
  for (const GroupManager::Member& member : group.members) {
    out << member.name << " ";
    // Breaks the line after every tenth name.
    if (++count % 10 == 0) out << "\n";
  }
  out << "\n";
  return out;
}

IUserGroupList::~IUserGroupList() {
  // The elements go first, since getNext needs the nodes to reach them; the nodes are freed
  // afterwards.
  reset();
  while (IUserName* element = getNext()) delete element;
  for (INODE<IUserName>* node = head; node != nullptr;) {
    // next is read before the node holding it is deleted.
    INODE<IUserName>* next = node->next;
    delete node;
    node = next;
  }
  // Leaves the base class an empty list instead of pointers to freed nodes.
  head = cursor = tail = nullptr;
  count = 0;
}

// Walks the nodes directly and not through the cursor, so a caller's own walk keeps its place.
int IUserGroupList::holds(const char* user) {
  for (INODE<IUserName>* node = head; node != nullptr; node = node->next)
    if (strcmp(node->element->name, user) == 0) return 1;
  return 0;
}

// The list owns the new element, and its destructor deletes it.
void IUserGroupList::appendName(const char* user) {
  IUserName* element = new IUserName();
  iSetString(element->name, user, sizeof(element->name));
  append(element);
}
