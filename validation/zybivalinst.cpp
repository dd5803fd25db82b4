// The instance properties and silent-install steps.
#include "zybivalinst.h"

// Until the checks of this family are built, every step answers valid.
VALIDATOR_STEP_CHECKS_PENDING(IValidatorSilentInstall)
VALIDATOR_STEP_ID(IValidatorSilentInstall, VALIDATOR_ID_SILENT_INSTALL)

VALIDATOR_STEP_CHECKS_PENDING(IValidatorInstanceProperties)
VALIDATOR_STEP_ID(IValidatorInstanceProperties, VALIDATOR_ID_INSTANCE_PROPERTIES)
