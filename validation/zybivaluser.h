// The user information steps.
#ifndef ZYBIVALUSER_H
#define ZYBIVALUSER_H

#include "zybivald.h"

// The account rule shared by the three user steps; never used alone.
class IValidatorBaseUserInformation : public IValidatorStep {
 public:
  int isValid(char** message) override = 0;
  unsigned long getID() const override;
};

// The owner of an instance.
class IValidatorInstanceUserInformation : public IValidatorBaseUserInformation {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// The fenced user of an instance.
class IValidatorFencedUserInformation : public IValidatorBaseUserInformation {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// The administration server's user.
class IValidatorKIVUserInformation : public IValidatorBaseUserInformation {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

#endif
