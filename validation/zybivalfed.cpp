// The federated data-source home steps.
#include "zybivalfed.h"

// Until the checks of this family are built, every step answers valid.
VALIDATOR_STEP_CHECKS_PENDING(IValidatorOracle)
VALIDATOR_STEP_ID(IValidatorOracle, VALIDATOR_ID_ORACLE)

VALIDATOR_STEP_CHECKS_PENDING(IValidatorSybase)
VALIDATOR_STEP_ID(IValidatorSybase, VALIDATOR_ID_SYBASE)

VALIDATOR_STEP_CHECKS_PENDING(IValidatorMarbel)
VALIDATOR_STEP_ID(IValidatorMarbel, VALIDATOR_ID_MARBEL)

VALIDATOR_STEP_CHECKS_PENDING(IValidatorSQLServer)
VALIDATOR_STEP_ID(IValidatorSQLServer, VALIDATOR_ID_SQLSERVER)
