// Return codes and message numbers of instance and system configuration, each named once
// (SYS_ prefix); the engine core's general codes are in zybicodes.h.
#ifndef ZYBISYSCODES_H
#define ZYBISYSCODES_H

#include "zybicodes.h"

// enum : int { PREFIX_WHAT_IT_MEANS = number, ... } as the area's code grows.

// Install-time users and groups, account records and the account tools.
enum : int {
  SYS_ACC_NO_NAME = 5011,                // a group record without name; no such account entry
  SYS_ACC_USER_NOT_WRITABLE = 5121,      // the account cannot be created (isWritable's reasons)
  SYS_ACC_USER_TOOL_FAILED = 5122,       // the account tool did not run or refused the account
  SYS_ACC_GROUP_FAILED = 5123,           // the group could not be queued or created
  SYS_ACC_GROUP_NOT_QUEUED = 5202,       // queuing a group failed
  SYS_ACC_GROUP_NOT_WRITABLE = 5216,     // a pending group record is not writable
  SYS_ACC_MEMBERSHIP_FAILED = 5583,      // a user could not be added to a group
};

#endif
