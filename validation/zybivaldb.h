// The database section step.
#ifndef ZYBIVALDB_H
#define ZYBIVALDB_H

#include "zybivald.h"

// One DATABASE section of the response file.
class IValidatorDatabase : public IValidatorStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

#endif
