// The instance protocol step: an instance's TCP/IP service name and port.
#ifndef ZYBIVALPROT_H
#define ZYBIVALPROT_H

#include <cstdint>
#include "zybivalfail.h"

class Instance;
class ITCP;

// An instance's TCP/IP service name and port.
class IValidatorProtocol : public IValidatorFailingStep {
 public:
  IValidatorProtocol();
  ~IValidatorProtocol() override;

  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  // The instance of the section's NAME (the section's own name when NAME
  // cannot be read): the engine's, else one the step owns for the check.
  int setInstance();
  void dropInstance();
  int isValidTCPIP();
  // Accepts the pair on the protocol; a refusal gives the engine's message
  // 1702 (with the token when there is one) and the protocol's code.
  int acceptService(ITCP* protocol, const char* serviceName, unsigned long port,
                    const char* token);

  Instance* instance;
  int32_t ownsInstance;
  char instanceName[9];
};

#endif
