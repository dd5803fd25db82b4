// The database checks base: the abstract base of the steps that check one
// database the install uses or creates for a product role.
#ifndef ZYBIVALDBBASE_H
#define ZYBIVALDBBASE_H

#include "zybivald.h"

// Has no step id of its own: each role step answers its own.
class IValidatorDBBase : public IValidatorStep {
 public:
  int isValid(char** message) override = 0;
  unsigned long getID() const override = 0;
};

#endif
