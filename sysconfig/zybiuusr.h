// The engine's record of one operating-system account, shaped like a
// password-database entry, with the guarded account lookups, fresh user ids,
// the password encoding, the account tools and the directory-service probe.
#ifndef ZYBIUUSR_H
#define ZYBIUUSR_H

#include <pwd.h>
#include <cstdint>
#include <ostream>

class GroupManager;

class UserManager {
 public:
  static constexpr int NAME_SIZE = 31;
  // Room for any encoding of libcrypt's methods with its setting.
  static constexpr int ENCODED_SIZE = 128;
  static constexpr int REAL_NAME_SIZE = 200;
  static constexpr int PATH_SIZE = 1024;

  explicit UserManager(const char* name);
  explicit UserManager(unsigned uid);
  UserManager(const char* name, const char* password, unsigned uid, unsigned gid,
              const char* home, const char* shell, const char* realName);
  UserManager(const char* name, const char* password, unsigned uid, GroupManager& group,
              const char* home, const char* shell, const char* realName);
  UserManager(const UserManager& other);
  UserManager& operator=(const UserManager&) = delete;
  virtual ~UserManager();

  // Getters copy into the buffer, or into a static buffer of their own when it
  // is null, and return that buffer.
  char* getUserName(char* buffer) const;
  char* getEncodedPassword(char* buffer) const;
  char* getPassword(char* buffer) const;  // the clear text
  char* getRealName(char* buffer) const;
  char* getHomeDir(char* buffer) const;
  char* getShell(char* buffer) const;
  unsigned getGroupID() const;
  // The uid; a record without one (-1) gets a fresh one first.
  unsigned getUserID();
  // A new record of the account's group; the caller deletes it.
  GroupManager* getGroup() const;
  char* getDefaultHomeDir(const char* name, char* buffer) const;
  char* getDefaultShell(char* buffer) const;

  void setUserName(const char* name);
  void setEncodedPassword(const char* encoded);
  void setPassword(const char* clear);
  void setUserID(unsigned uid);
  void setGroupID(unsigned gid);
  void setGroup(GroupManager& group);
  void setRealName(const char* name);
  void setHomeDir(const char* home);
  void setShell(const char* shell);

  static int userExists(const char* name);
  static int userExists(unsigned uid);
  // A fresh uid, or -1 (all bits set) when a lookup timed out: an id whose
  // lookup did not answer may be in use, and the next would wait as long.
  static unsigned getUniqueUserID();
  // Encoding with libcrypt's preferred method and a fresh random setting.
  static char* encodePassword(const char* clear);
  // Encoding with the given setting (a whole stored encoding will do).
  static char* encodePassword(const char* clear, const char* setting);
  int validatePassword(const char* candidate) const;
  // Reasons why the account cannot be created (REASON_ bits); 0 when it can.
  int isWritable();
  // Creates the account with the account tools; 1 on success, 0 on failure.
  // An account whose password cannot be set is removed again (with its home
  // when the tool made it).
  int writeUser();
  static int getNumUsers();
  static int getUserList(char* buffer, int size);
  static int isUsingNIS();
  void initUserManager();
  int copyPasswd(const struct passwd* entry);

  // 1 once a lookup made for this record timed out.
  uint32_t timedOut;

  static constexpr int REASON_NO_NAME = 0x1;
  static constexpr int REASON_NO_PASSWORD = 0x4;
  static constexpr int REASON_EXISTS = 0x100;
  static constexpr int REASON_DIRECTORY_SERVICE = 0x200;

  // The environment variable that gives the directory-service probe's
  // deadline in seconds (default 60).
  static const char* const PROBE_DEADLINE_SETTING;
  // The environment variable that gives the account lookups' time limit in
  // milliseconds (1 to 60000; 60 seconds when unset).
  static const char* const LOOKUP_LIMIT_SETTING;

 private:
  void clear();
  void setClearPassword(const char* clear);
  void fill(const char* password, unsigned uid, unsigned gid, const char* home,
            const char* shell, const char* realName);
  bool loadByName();
  bool loadById();
  int runUserAdd();
  int setAccountPassword();
  void removeAccount(bool homeIsNew);

  char loginName[NAME_SIZE];
  char encodedPassword[ENCODED_SIZE];
  char realNameField[REAL_NAME_SIZE];
  char homeDir[PATH_SIZE];
  char shellField[PATH_SIZE];
  char* clearPassword;
  struct passwd entry;
  bool loaded;  // an account's entry was copied in

  friend std::ostream& operator<<(std::ostream& out, const UserManager& user);
};

std::ostream& operator<<(std::ostream& out, const UserManager& user);

// Test hook: the seconds of the lookup guard's alarm (60 unless set).
extern "C" void zybSetLookupGuardSeconds(unsigned seconds);

#endif
