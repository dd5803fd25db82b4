// The contact list and contact steps: the administration server's contact
// list (where it is kept, and the mail server that sends its notices) and
// each notification contact are checked before anything is changed.
#ifndef ZYBIVALCONTACT_H
#define ZYBIVALCONTACT_H

#include "zybivald.h"

// The location of the administration server's contact list.
class IValidatorContactList : public IValidatorStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check();
  // Makes the message (traced as an error) and answers result.
  int fail(int number, const char* token, int result);
};

// One notification contact.
class IValidatorContact : public IValidatorStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check();
  int checkInstance();
  int checkRemoteList();
  // Whether the instance is one of the response file's INSTANCE sections.
  bool isListedInstance(const char* instance);
  // Makes the message (traced as an error) and answers result; a null token
  // gives a message without tokens.
  int fail(int number, const char* token, int result);
  // The same with the whole value of the keyword under section as token.
  int failWithValue(int number, const char* keyword, const char* section, int result);
};

#endif
