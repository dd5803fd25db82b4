// Return codes and message numbers of the install tasks, each named once
// (TSK_ prefix); the engine core's general codes are in zybicodes.h.
#ifndef ZYBITASKCODES_H
#define ZYBITASKCODES_H

#include "zybicodes.h"

// enum : int { PREFIX_WHAT_IT_MEANS = number, ... } as the area's code grows.

// The validator task: its task identifier.
enum : int {
  TSK_ID_RUN_VALIDATOR_STEPS = 40,
};

#endif
