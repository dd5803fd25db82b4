// The user information steps.
#include "zybivaluser.h"

VALIDATOR_STEP_ID(IValidatorBaseUserInformation, VALIDATOR_ID_BASE_USER)

// Until the checks of this family are built, every step answers valid.
VALIDATOR_STEP_CHECKS_PENDING(IValidatorInstanceUserInformation)
VALIDATOR_STEP_ID(IValidatorInstanceUserInformation, VALIDATOR_ID_INSTANCE_USER)

VALIDATOR_STEP_CHECKS_PENDING(IValidatorFencedUserInformation)
VALIDATOR_STEP_ID(IValidatorFencedUserInformation, VALIDATOR_ID_FENCED_USER)

VALIDATOR_STEP_CHECKS_PENDING(IValidatorKIVUserInformation)
VALIDATOR_STEP_ID(IValidatorKIVUserInformation, VALIDATOR_ID_KIV_USER)
