// What the command runner needs of the account a command runs as: its login
// name and its password, and a copy of its own to keep while it runs. The
// accounts of the install implement it.
#ifndef ZYBIACCT_H
#define ZYBIACCT_H

class IRunAccount {
 public:
  virtual ~IRunAccount() {}

  // A copy the caller owns (null when there is no memory for it).
  virtual IRunAccount* clone() const = 0;
  // Copy into a buffer of at least NAME_SIZE + 1 (PASSWORD_SIZE + 1) bytes,
  // or into a static buffer of their own when it is null, and return that buffer.
  virtual char* getName(char* buffer) const = 0;
  virtual char* getPassword(char* buffer) const = 0;

  static const int NAME_SIZE = 31;
  static const int PASSWORD_SIZE = 128;  // an encoded password
};

#endif
