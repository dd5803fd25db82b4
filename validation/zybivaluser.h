// The user information steps: the owner of an instance, its fenced user and
// the administration server's user. All three apply one account rule to the
// six values that describe an account (name, user id, group name, group id,
// password, home directory): an existing account is used as it is, a new one
// needs what creating it takes, and ids and names must not clash with other
// accounts and groups.
#ifndef ZYBIVALUSER_H
#define ZYBIVALUSER_H

#include "zybivalfail.h"

// The account rule shared by the three user steps; never used alone.
class IValidatorBaseUserInformation : public IValidatorFailingStep {
 public:
  int isValid(char** message) override = 0;
  unsigned long getID() const override;

 protected:
  // The rule over the values of the keywords under the prefix (null: no
  // section); the result code, with the step's message on failure.
  int isValidUser(const char* prefix, const char* nameKeyword, const char* uidKeyword,
                  const char* groupKeyword, const char* gidKeyword, const char* passwordKeyword,
                  const char* homeKeyword);
  // An instance's accounts never have the superuser's rights: an existing
  // account with user id 0, or a new one whose group has group id 0, is
  // refused.
  int refuseSuperuser(const char* prefix, const char* nameKeyword, const char* groupKeyword,
                      const char* gidKeyword);

 private:
  int checkUserID(const char* prefix, const char* keyword, const char* name);
  int checkGroup(const char* prefix, const char* groupKeyword, const char* gidKeyword,
                 const char* name, bool exists);
  int checkPassword(const char* prefix, const char* keyword, const char* name, bool exists);
  int checkHome(const char* prefix, const char* keyword, const char* name);
  // The user-id message: the installer's, or the engine's when the accounts
  // come from a directory service.
  int failUserID(MsgTokenHolder* tokens, const char* name, int result);
};

// The owner of an instance.
class IValidatorInstanceUserInformation : public IValidatorBaseUserInformation {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check();
};

// The fenced user of an instance.
class IValidatorFencedUserInformation : public IValidatorBaseUserInformation {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check();
};

// The administration server's user.
class IValidatorKIVUserInformation : public IValidatorBaseUserInformation {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check();
};

#endif
