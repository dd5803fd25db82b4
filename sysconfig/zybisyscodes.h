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
  SYS_SRV_REGISTRY_FAILED = 5601,        // the registry library failed (its code is kept)
};

// Install-time users and groups, account records and the account tools.
enum : int {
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
  SYS_INST_UPDATE_FAILED = 5370,          // the instance-update command failed
  SYS_INST_CREATED = 5516,                // a new instance was created
  SYS_INST_IMPORT_FAILED = 5547,          // the client profile import failed
  SYS_INST_IMPORTED = 5548,               // the client profile was imported
  SYS_INST_NO_IMPORT_PROFILE = 5549,      // the instance names no client profile
};

// Engine operations on instances: switching, starting, stopping and cataloguing.
enum : int {
  SYS_INST_SWITCH_FAILED = 5104,        // the instance could not be made the current one
  SYS_INST_CURRENT_FAILED = 5105,       // the current instance could not be read
  SYS_INST_START_FAILED = 5110,         // the instance's start command failed
  SYS_INST_STOP_FAILED = 5111,          // the instance could not be stopped
  SYS_INST_CATALOG_DB_FAILED = 5115,    // a database could not be catalogued
  SYS_INST_CATALOG_NODE_FAILED = 5262,  // a TCP/IP node could not be catalogued
  SYS_INST_CATALOG_DCS_FAILED = 5263,   // a DCS entry could not be catalogued
  SYS_SQL_INSTANCE_NOT_ACTIVE = -1026,  // the engine's answer to stopping a stopped instance
};

// The configuration handler: database-manager parameters and registry variables.
enum : int {
  SYS_CFG_UNAVAILABLE = URE_RC_NO_TEXT,  // 5011: no instance, or the value could not be read
  SYS_CFG_NO_SYSTEM_FILE = 5056,         // the instance has no "zybsystm"
  SYS_CFG_PARM_FAILED = 5057,            // a parameter's configuration command failed
  SYS_CFG_PARM_SET = 5058,               // a parameter was written
  SYS_CFG_VAR_REFUSED = 5059,            // a variable's value was refused, or its global set failed
  SYS_CFG_PARM_NOT_APPLICABLE = 5060,    // the parameter does not apply to the instance
  SYS_CFG_VAR_NOT_FOR_INSTANCE = 5061,   // the variable does not apply to the instance
  SYS_CFG_VAR_UNKNOWN = 5062,            // no such registry variable
  SYS_CFG_PARM_UNKNOWN = 5063,           // no such parameter, not applicable, or pending
  SYS_CFG_PARM_REFUSED = 5068,           // a parameter's value was refused
  SYS_CFG_VAR_FAILED = 5094,             // an instance variable could not be set
  SYS_CFG_VAR_NOT_GLOBAL = 5339,         // the variable does not apply to the global profile
  SYS_CFG_VAR_SET = 5512,                // an instance variable was set
  SYS_CFG_GLOBAL_VAR_SET = 5513,         // a global variable was set
};

// Communication protocols (TCP/IP and NetBIOS of an instance).
enum : int {
  SYS_PROT_NNAME_REFUSED = 5185,        // the kit refused the workstation name
  SYS_PROT_TCPIP_ABSENT = 5186,         // TCP/IP is not present on this machine
  SYS_PROT_NETBIOS_REFUSED = 5187,      // the kit refused the NetBIOS settings
  SYS_PROT_SERVICE_FIXED = 5188,        // the TCP/IP service may no longer change
  SYS_PROT_NNAME_NOT_MADE = 5189,       // the kit made no workstation name
  SYS_PROT_NO_INSTANCE = 5193,          // a default asked of a protocol without an instance
  SYS_PROT_OTHER_INSTANCE = 5194,       // a default asked for another instance
  SYS_PROT_SERVICE_NOT_WRITTEN = 5371,  // the TCP/IP service entry could not be written
};

// The administration server: its functions, its install task and their messages.
enum : int {
  SYS_KIV_START_STARTED = 4406,          // exit code of a start: the server started
  SYS_KIV_START_ACTIVE = 4409,           // exit code of a start: the server ran already
  SYS_KIV_STOP_NOT_ACTIVE = 4410,        // stop outcome: the server did not run
  SYS_MSG_KIV_CREATE_FAILED = 5324,      // the server was not created (log file name)
  SYS_MSG_KIV_USER_FAILED = 5325,        // its account was not created (login name, code)
  SYS_MSG_COMMAND_NOT_RUN = 5326,        // a creation command did not run (command, code)
  SYS_MSG_KIV_COMMAND_FAILED = 5327,     // the creation command failed (command, code)
  SYS_MSG_KIV_INFO_UNREADABLE = 5582,    // the server's install information cannot be read
};

// Databases: records, lists, the directory scan, schemas and tablespaces.
enum : int {
  SYS_DB_COMMIT_FAILED = 5102,        // a database could not be created or catalogued
  SYS_DB_CONNECT_FAILED = 5106,       // no connection to the database
  SYS_DB_DISCONNECT_FAILED = 5107,    // the connection could not be ended
  SYS_DB_CREATE_FAILED = 5109,        // the create command failed
  SYS_DB_SCHEMAS_FAILED = 5114,       // the schema names could not be read
  SYS_DB_TBSP_OPEN_FAILED = 5217,     // the tablespace query could not be opened
  SYS_DB_TBSP_FETCH_FAILED = 5218,    // the tablespace query could not be fetched
  SYS_DB_WH_PROBE_FAILED = 5225,      // the warehouse probe failed
  SYS_DB_NO_NAME = 5261,              // a database section without a usable name
};

#endif
