// Install-time view of one group: found by gid or name or prepared as new,
// tested for existence, queued and created, given members.
#ifndef ZYBIGROUP_H
#define ZYBIGROUP_H

class GroupManager;
class IUser;

class IGroup {
 public:
  IGroup(int gid, const char* name);
  IGroup(const IGroup&) = delete;
  IGroup& operator=(const IGroup&) = delete;
  // A record that was never queued goes with the IGroup; a queued one
  // belongs to the group-file manager.
  virtual ~IGroup();

  int exists();
  int commit();
  int getGID() const;
  int setGID(int gid);
  int getGroupName(char* out) const;
  int setGroupName(const char* name);
  int addUser(const IUser* user);

  // Room for any name getGroupName copies out.
  static constexpr int NAME_SIZE = 256;

 private:
  GroupManager* record;
  bool queued;
};

#endif
