// The file-link manager steps.
#ifndef ZYBIVALTIRV_H
#define ZYBIVALTIRV_H

#include "zybivald.h"

// The file-link manager's TCP/IP settings.
class IValidatorTirvTCPIP : public IValidatorStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// The file-link manager's backup settings.
class IValidatorBackup : public IValidatorStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

#endif
