// The instance protocol step: an instance's TCP/IP service name and port.
#include "zybivalprot.h"

// Until the checks of this family are built, every step answers valid.
VALIDATOR_STEP_CHECKS_PENDING(IValidatorProtocol)
VALIDATOR_STEP_ID(IValidatorProtocol, VALIDATOR_ID_PROTOCOL)
