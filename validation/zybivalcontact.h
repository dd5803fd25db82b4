// The contact list and contact steps.
#ifndef ZYBIVALCONTACT_H
#define ZYBIVALCONTACT_H

#include "zybivald.h"

// The location of the administration server's contact list.
class IValidatorContactList : public IValidatorStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// One notification contact.
class IValidatorContact : public IValidatorStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

#endif
