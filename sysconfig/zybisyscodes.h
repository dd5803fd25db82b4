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

// Instances: record, settings, create and commit, list and manager.
enum : int {
  SYS_INST_ONE_ERROR = -1,                // start, stop, switch or catalogue without a usable name
  SYS_INST_COMMAND_FAILED = 2,            // a file-link owner not in its group; a failed profile import
  SYS_INST_CREATE_FAILED = 5043,          // the instance could not be created
  SYS_INST_CFG_COMMIT_FAILED = 5064,      // the instance's configuration commit failed
  SYS_INST_NO_PASSWORD = 5070,            // a new owner without a password
  SYS_INST_MAX_NODES_ABSENT = 5072,       // no MAX_LOGICAL_NODES for a partitioned server
  SYS_INST_NO_FCM_RANGE = 5073,           // no FCM_PORT_NUMBER, or no range could be had
  SYS_INST_NO_NODE_TYPE = 5074,           // no node type could be decided
  SYS_INST_NO_FENCED_USER = 5076,         // a non-client instance without a usable fenced user
  SYS_INST_COMMIT_FAILED = 5088,          // an instance's commit or import failed
  SYS_INST_NO_OLD_SERVICE = 5121,         // an old service neither given nor in the services file
  SYS_INST_OWNER_NOT_CREATED = 5122,      // the owner could not be created
  SYS_INST_SERVICE_FAILED = 5117,         // setting the instance's service again failed
  SYS_INST_UPDATE_FAILED = 5370,          // the instance-update command failed
  SYS_INST_CREATED = 5516,                // a new instance was created
  SYS_INST_IMPORT_FAILED = 5547,          // the client profile import failed
  SYS_INST_IMPORTED = 5548,               // the client profile was imported
  SYS_INST_NO_IMPORT_PROFILE = 5549,      // the instance names no client profile
  SYS_INST_TIRV_GROUP_FAILED = 5583,      // the file-link owner could not join its group
};

#endif
