// Return codes and message numbers of instance and system configuration, each named once
// (SYS_ prefix); the engine core's general codes are in zybicodes.h.
#ifndef ZYBISYSCODES_H
#define ZYBISYSCODES_H

#include "zybicodes.h"

// enum : int { PREFIX_WHAT_IT_MEANS = number, ... } as the area's code grows.

// Outcomes of the administration server's command functions.
enum : int {
  SYS_SQL_KIV_DELIVERED = -22220,  // a delivery code that still counts as delivered
};

#endif
