// Return codes and message numbers of validation, each named once
// (VAL_ prefix); the engine core's general codes are in zybicodes.h.
#ifndef ZYBIVALCODES_H
#define ZYBIVALCODES_H

#include "zybicodes.h"

// enum : int { PREFIX_WHAT_IT_MEANS = number, ... } as the area's code grows.

#endif
