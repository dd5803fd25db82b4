// The file-link manager steps.
#include "zybivaltirv.h"

// Until the checks of this family are built, every step answers valid.
VALIDATOR_STEP_CHECKS_PENDING(IValidatorTirvTCPIP)
VALIDATOR_STEP_ID(IValidatorTirvTCPIP, VALIDATOR_ID_TIRV_TCPIP)

VALIDATOR_STEP_CHECKS_PENDING(IValidatorBackup)
VALIDATOR_STEP_ID(IValidatorBackup, VALIDATOR_ID_BACKUP)
