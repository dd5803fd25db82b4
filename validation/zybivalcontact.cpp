// The contact list and contact steps.
#include "zybivalcontact.h"

// Until the checks of this family are built, every step answers valid.
VALIDATOR_STEP_CHECKS_PENDING(IValidatorContactList)
VALIDATOR_STEP_ID(IValidatorContactList, VALIDATOR_ID_CONTACT_LIST)

VALIDATOR_STEP_CHECKS_PENDING(IValidatorContact)
VALIDATOR_STEP_ID(IValidatorContact, VALIDATOR_ID_CONTACT)
