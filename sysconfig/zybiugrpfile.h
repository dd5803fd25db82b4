// The single manager of the groups the install creates: the pending groups
// become group-tool and user-modification commands; lists of all groups.
#ifndef ZYBIUGRPFILE_H
#define ZYBIUGRPFILE_H

#include <cstdint>
#include <vector>

class GroupManager;

class GroupFileManager {
 public:
  static GroupFileManager* getGroupFileManager();
  ~GroupFileManager();

  // Queues the record itself (not a copy); the manager owns it from then on.
  int addGroup(GroupManager& record);
  int deleteGroup(GroupManager& record);
  int deleteGroup(const char* name);
  // Runs the commands of the pending groups, first to last; a group whose
  // commands have run leaves the list. 0, or the first failure's code.
  int writeGroupFile();
  int callCreateGroup(GroupManager& record);
  int callAddUserToGroup(const char* user, const char* group);
  // The groups that list the user, each followed by ","; out (null: a new
  // 1024-byte text) grows as needed and is the caller's to delete[].
  int getUsersMembership(const char* user, char*& out);
  int isUpdated() const;
  int isWritable() const;

  static int getGroupCount();
  static int getAllGroupIDs(int* ids, int max);
  // A new array of new records, one per group, ended by null.
  static GroupManager** getAllGroups();
  static int getFirstFreeGID(int start, int limit);
  static void vectorToString(char** vector, char* buffer, int size);

  // The group tools, by absolute path.
  static const char* const GROUPADD;
  static const char* const USERMOD;

 private:
  GroupFileManager() {}
  GroupFileManager(const GroupFileManager&) = delete;
  GroupFileManager& operator=(const GroupFileManager&) = delete;

  struct Pending {
    GroupManager* record;
    uint32_t create;
  };
  int runEntry(Pending& entry);
  void own(GroupManager* record);

  std::vector<Pending> pending;
  // Every record ever queued, each once: IGroup objects may still use them
  // after their commands have run, so they live as long as the manager.
  std::vector<GroupManager*> records;
};

int compare(const void* a, const void* b);

#endif
