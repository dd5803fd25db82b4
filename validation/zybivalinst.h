// The instance properties and silent-install steps.
#ifndef ZYBIVALINST_H
#define ZYBIVALINST_H

#include "zybivald.h"

// DEFAULT_INSTANCE and DEFAULT_NODE against the listed instances and nodes.
class IValidatorSilentInstall : public IValidatorStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// A partitioned instance's FCM port range.
class IValidatorInstanceProperties : public IValidatorStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

#endif
