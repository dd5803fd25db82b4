// The contact list and contact steps: the administration server's contact
// list (where it is kept, and the mail server that sends its notices) and
// each notification contact are checked before anything is changed.
#ifndef ZYBIVALCONTACT_H
#define ZYBIVALCONTACT_H

#include "zybivalfail.h"

// The location of the administration server's contact list.
class IValidatorContactList : public IValidatorFailingStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check();
};

// One notification contact.
class IValidatorContact : public IValidatorFailingStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check();
  int checkInstance();
  int checkRemoteList();
  // Fails with the whole value of the keyword under section as token.
  int failWithValue(int number, const char* keyword, const char* section, int result);
};

#endif
