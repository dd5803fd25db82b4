// The instance protocol step: an instance's TCP/IP service name and port.
#ifndef ZYBIVALPROT_H
#define ZYBIVALPROT_H

#include "zybivald.h"

// An instance's TCP/IP service name and port.
class IValidatorProtocol : public IValidatorStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

#endif
