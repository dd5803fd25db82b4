// Install-time view of one operating-system account: the login name, the
// primary group by name, the home directory, the ids and the password, over
// an account record. Building reads the databases only; commit creates the
// primary group when it is missing and then the account.
#ifndef ZYBIUSER_H
#define ZYBIUSER_H

#include <cstdint>
#include "zybiacct.h"
#include "zybiuusr.h"

class IUser : public IRunAccount {
 public:
  // The existing account of that name, else the one with that uid, else a
  // new user with fresh ids where none are given (see the source).
  IUser(const char* name, const char* password, const char* group, const char* homeDir,
        int uid, int gid);
  IUser(const IUser& other);
  IUser& operator=(const IUser&) = delete;
  virtual ~IUser();
  IRunAccount* clone() const override;

  // With a login name: whether an account of that name exists (a taken uid
  // does not make a new name exist). Without one: the uid's account.
  int exists() const;
  // 0, 5121 (not writable), 5122 (the account tool failed) or 5123 (group).
  int commit();
  // 1 when the password check accepts the password for this account.
  int isCorrectPassword(char* password);
  int isThisUserValid();

  // Getters copy into the buffer, or into a static buffer of their own when
  // it is null, and return that buffer.
  char* getName(char* buffer) const override;
  char* getFullName(char* buffer) const;
  char* getPassword(char* buffer) const override;  // the encoded password
  char* getGroupName(char* buffer) const;
  char* getHomeDir(char* buffer) const;
  // The uid; a record without one gets a fresh one first.
  int getUID() const;
  int getGID() const;

  int setName(const char* name);
  int setPassword(const char* password);
  int setGroupName(const char* group);
  int setHomeDir(const char* home);
  int setUID(int uid);
  int setGID(int gid);

  static IUser* getCurrent();

  static constexpr int NAME_SIZE = UserManager::NAME_SIZE;
  static constexpr int GROUP_SIZE = 256;
  static constexpr int PASSWORD_SIZE = UserManager::ENCODED_SIZE;
  static constexpr int HOME_SIZE = UserManager::PATH_SIZE;
  // The longest password the check record holds.
  static constexpr int CHECK_PASSWORD_MAX = 32;

 private:
  // The command runner copies these texts into buffers of its own sizes.
  static_assert(NAME_SIZE <= IRunAccount::NAME_SIZE + 1, "login names fit the runner");
  static_assert(PASSWORD_SIZE <= IRunAccount::PASSWORD_SIZE + 1, "passwords fit the runner");

  void loadGroupName();
  void setGroupText(const char* group);

  char groupName[GROUP_SIZE];
  UserManager* account;
};

#endif
