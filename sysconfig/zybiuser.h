// Install-time view of one operating-system account: the login name, the
// primary group by name, the home directory, the ids and the encoded password.
#ifndef ZYBIUSER_H
#define ZYBIUSER_H

#include <cstdint>
#include "zybiacct.h"

class IUser : public IRunAccount {
 public:
  // With a name (other texts null, ids -1) the account of that login name is
  // loaded when it exists; otherwise the record is of an account not created.
  IUser(const char* name, const char* password, const char* group, const char* homeDir,
        int uid, int gid);
  IUser(const IUser& other);
  IUser& operator=(const IUser&) = delete;
  virtual ~IUser();
  IRunAccount* clone() const override;

  int exists() const;
  // Getters copy into the buffer, or into a static buffer of their own when
  // it is null, and return that buffer.
  char* getName(char* buffer) const override;
  char* getGroupName(char* buffer) const;
  char* getHomeDir(char* buffer) const;
  char* getPassword(char* buffer) const override;
  int getUID() const;
  int getGID() const;

  static const int GROUP_SIZE = 256;
  static const int HOME_SIZE = 1024;

 private:
  void loadAccount(const struct passwd& entry);
  void loadGroupName();

  char groupName[GROUP_SIZE];
  char name[NAME_SIZE];
  char password[PASSWORD_SIZE];
  char homeDir[HOME_SIZE];
  int uid;
  int gid;
  uint32_t loaded;
};

#endif
