// The database section step.
#include "zybivaldb.h"

// Until the checks of this family are built, every step answers valid.
VALIDATOR_STEP_CHECKS_PENDING(IValidatorDatabase)
VALIDATOR_STEP_ID(IValidatorDatabase, VALIDATOR_ID_DATABASE)
