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

// The services file (IServiceFile).
enum : int {
  SYS_SRV_NO_FREE_NAME = -1,             // no free service name could be generated
  SYS_SRV_NOT_INITIALISED = 5116,        // the services file could not be opened at start
  SYS_SRV_PORT_OUT_OF_RANGE = 5117,      // port outside 1..65535, or a range that runs backwards
  SYS_SRV_NAME_UNUSABLE = 5118,          // name begins with a digit, or the format cannot hold it
  SYS_SRV_PORT_TAKEN = 5119,             // the port belongs to another name; no free port found
  SYS_SRV_NAME_HAS_OTHER_PORT = 5120,    // the name is in the file with another port
  SYS_SRV_TEXT_UNUSABLE = 5144,          // a protocol, alias or comment the format cannot hold
  SYS_SRV_REGISTRY_FAILED = 5601,        // the registry library failed (its code is kept)
};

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

// The administration server: its functions, its install task and their messages.
enum : int {
  SYS_KIV_START_STARTED = 4406,          // exit code of a start: the server started
  SYS_KIV_START_ACTIVE = 4409,           // exit code of a start: the server ran already
  SYS_KIV_STOP_NOT_ACTIVE = 4410,        // stop outcome: the server did not run
  SYS_MSG_KIV_CREATE_FAILED = 5324,      // the server was not created (log file name)
  SYS_MSG_KIV_USER_FAILED = 5325,        // its account was not created (login name, code)
  SYS_MSG_KIV_COMMAND_NOT_RUN = 5326,    // the creation command did not run (command, code)
  SYS_MSG_KIV_COMMAND_FAILED = 5327,     // the creation command failed (command, code)
  SYS_MSG_KIV_INFO_UNREADABLE = 5582,    // the server's install information cannot be read
};

#endif
