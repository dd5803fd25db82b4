// The engine's record of one operating-system group, shaped like a
// group-database entry, and the user-name list the Java bridge reads.
#ifndef ZYBIUGRP_H
#define ZYBIUGRP_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>
#include "zybilist.h"

class UserManager;
class IUserGroupList;

class GroupManager {
 public:
  explicit GroupManager(int gid);
  explicit GroupManager(const char* name);
  GroupManager(const GroupManager& other) = default;
  GroupManager& operator=(const GroupManager&) = delete;
  virtual ~GroupManager();

  // The whole name, however long the group database's name is.
  const char* getGroupName() const;
  int getGroupID() const;
  int getNumUsersInGroup() const;
  const char* getUserName(int index) const;
  // A new array of the member names, ended by null; the caller deletes the
  // array, not the names.
  const char** getUserNames() const;
  // At most max - 1 member names, then null.
  void getUserNames(const char** out, int max) const;
  // A new array of new records, one per member, ended by null; the caller
  // owns the array and the records.
  UserManager** getUsers() const;
  int getAllUserNames(IUserGroupList& list) const;

  void setGroupName(const char* name);
  void setGroupID(int gid);
  // The gid a new group was created with; nothing is looked up.
  void keepCreatedGID(int gid);
  void addUser(const char* name);
  void addUser(const UserManager& user);
  void setUsers(const UserManager* users, int count);
  void setUsers(const char* const* names, int count);
  void removeUser(const char* name);
  void removeUser(const UserManager& user);
  void removeAllUsers();
  int hasUserAsMember(const char* name) const;
  int hasUserAsMember(const UserManager& user) const;
  int getUserModifiedFlagArray(unsigned* flags, int count) const;
  // The member's command has run: it is no longer marked modified.
  void clearModified(int index);
  uint32_t isUpdated() const;
  int isWritable() const;

  static int groupExists(const char* name);
  static int groupExists(int gid);
  static int getUniqueUserGroupNum();

 private:
  struct Member {
    std::string name;
    uint32_t modified;
  };
  bool loadByName(const char* name);
  bool loadById(int gid);
  void take(const struct group& entry);

  uint32_t updated;
  int gid;
  std::string name;
  std::vector<Member> members;

  friend std::ostream& operator<<(std::ostream& out, const GroupManager& group);
};

std::ostream& operator<<(std::ostream& out, const GroupManager& group);

// One user name of at most 30 characters.
class IUserName {
 public:
  IUserName() { name[0] = '\0'; }
  ~IUserName() {}
  char name[31];
};

// A list of user names that owns its elements.
class IUserGroupList : public ILIST<IUserName> {
 public:
  IUserGroupList() {}
  ~IUserGroupList();
  // 1 when an element holds exactly that name.
  int holds(const char* name);
  void appendName(const char* name);
};

#endif
