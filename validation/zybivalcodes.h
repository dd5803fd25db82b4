// Return codes and message numbers of validation, each named once
// (VAL_ prefix); the engine core's general codes are in zybicodes.h.
#ifndef ZYBIVALCODES_H
#define ZYBIVALCODES_H

#include "zybicodes.h"

// enum : int { PREFIX_WHAT_IT_MEANS = number, ... } as the area's code grows.

// The validator frame: result codes of a step's isValid (the contract between
// the steps, the validator task, the manager and the wizard), and the codes
// of the step base and the manager.
enum : int {
  VAL_STEP_VALID = 0,            // valid, or nothing to check
  VAL_STEP_INVALID = 1,          // a value is invalid (silent install, some checks always)
  VAL_STEP_NOT_CHECKED = 2,      // the check could not be made
  VAL_STEP_INVALID_WIZARD = 4,   // a value entered in the wizard is invalid
  VAL_STEP_VALUE_MISSING = 5,    // a value the wizard page needs is missing
  VAL_RC_NO_MESSAGE = 5011,      // the step has made no message
  VAL_RC_NO_RETRIEVER = 5230,    // the step has no value source
  VAL_RC_LIST_BUILT = -1,        // the manager's list is built already
};

#endif
