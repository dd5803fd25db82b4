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

// The administration-server configuration task: its identifier and messages.
enum : int {
  TSK_ID_UPDATE_KIV_CFG = 50,
  TSK_KIV_CFG_VERSION = 8010000,         // version number of every value written
  TSK_MSG_KIV_SETTING_FAILED = 5317,     // a setting was not written (name, value, code)
  TSK_MSG_KIV_GROUP_NOT_SET = 5318,      // the administrators' group was not set
  TSK_MSG_KIV_SMTP_NOT_SET = 5320,       // the mail server was not set (mail server)
};

// The contacts task: its identifier and what it passes to the server.
enum : int {
  TSK_ID_ADD_CONTACTS = 38,
  TSK_SQL_CONTACT_ON_LIST = 22013,       // the contact is on the notification list already
  TSK_CONTACT_NUMBER = 80,               // the number the server's add-contact function gets
  TSK_MSG_CONTACT_DESCRIPTION = 1002,    // the description every added contact gets
  TSK_MSG_CONTACT_NO_ADDRESS = 5219,     // a contact without e-mail address (section)
  TSK_MSG_CONTACT_NO_NAME = 5220,        // a contact without name (section)
  TSK_MSG_CONTACT_NOT_ADDED = 5221,      // a contact was not added (section, code)
  TSK_MSG_CONTACT_ADDED = 5222,          // a contact was added (section)
  TSK_MSG_CONTACT_NO_INSTANCE = 5579,    // a contact without readable instance (section)
};

// The global profile-registry tasks and the instance update task.
enum : int {
  TSK_GREG_CREATE_FAILED = 5036,      // the global registry could not be created
  TSK_GREG_NO_INSTALL_PATH = 5037,    // no install path: nothing is done
  TSK_GREG_NO_HOST_NAME = 5093,       // the host name could not be read
  TSK_GREG_COMMIT_FAILED = 5346,      // the pending global variables could not be written
  TSK_UPD_RUNNING = 5368,             // a running instance that cannot be updated
  TSK_UPD_SOME_LEFT = 5369,           // some instance of the machine was not updated
  TSK_UPD_UPDATED = 5515,             // an instance was updated
  TSK_UPD_DROP_IT = 5595,             // a stopped instance that cannot be updated
};

// The warehouse tasks: identifiers and messages (the services file's own
// codes and 5371 are named in zybisyscodes.h).
enum : int {
  TSK_ID_UPDATE_QUAV_ENV = 57,
  TSK_ID_UPDATE_WH_SERVICES = 55,
  TSK_ID_INIT_WAREHOUSE_CDB = 48,
  TSK_WH_COMMAND_NOT_RUN = 5306,     // a command did not run (command, code)
  TSK_WH_COMMAND_FAILED = 5307,      // a command failed (command, exit status)
  TSK_OWNER_ACCOUNT_MISSING = 5313,  // no account of the instance owner (instance); also the
                                     // information catalogue task
  TSK_WH_SERVICES_BY_HAND = 5372,    // services to add by hand (the lines)
  TSK_WH_ENV_NOT_UPDATED = 5495,     // the environment file was not updated (log file)
};

// The tools catalogue and information catalogue tasks.
enum : int {
  TSK_ID_INIT_TOOLS_CAT = 59,
  TSK_ID_INIT_MIGRATE_YERK = 41,
  TSK_YERK_NO_INSTALL_PATH = 5303,  // no install path: no catalogue
  TSK_YERK_NOT_RUN = 5304,          // the set-up command did not run (command, code)
  TSK_YERK_FAILED = 5305,           // the set-up command failed (command, exit status)
  TSK_TOOLS_NO_OWNER = 5506,        // the instance owner's account is missing (instance)
  TSK_TOOLS_FAILED = 5507,          // the statement failed (command, exit status)
  TSK_TOOLS_NOT_RUN = 5508,         // the statement did not run (command, code)
};

// The file-link manager tasks and the query-governor tasks: their
// identifiers and messages.
enum : int {
  TSK_ID_CREATE_TIRV_GROUP = 30,
  TSK_ID_CONFIGURE_TIRV = 26,
  TSK_ID_REGISTER_TIRVO_FILESYSTEMS = 36,
  TSK_ID_RESERVE_REPLICATION_PORT = 47,
  TSK_ID_CREATE_JORV_INSTANCE = 22,
  TSK_ID_CONFIGURE_JORV_SERVER = 23,
  TSK_MSG_JORV_CREATE_FAILED = 5205,  // the query governor's instance command failed (section)
  TSK_MSG_JORV_SETUP_FAILED = 5206,   // the query governor's set-up command failed (section)
  TSK_MSG_TIRV_SETUP_FAILED = 5333,   // the file-link set-up command failed (command, exit code)
  TSK_MSG_TIRV_GROUP_FAILED = 5335,   // the file-link manager's group was not created (group)
};

// The federated data-source home tasks: their identifiers and messages (the
// missing client libraries are the validator steps' messages).
enum : int {
  TSK_ID_UPDATE_ORACLE_HOME = 19,
  TSK_ID_UPDATE_SYBASE_HOME = 31,
  TSK_ID_UPDATE_SQLSERVER_HOME = 32,
  TSK_ID_UPDATE_MARBEL_HOME = 34,
  TSK_MSG_FED_MARBEL_UNPAIRED = 5203,    // one Marbel home without the other (variable, variable, file)
  TSK_MSG_FED_ODBC_UNPAIRED = 5379,      // one ODBC path without the other (variable, variable, file)
  TSK_MSG_FED_ORACLE_NOT_SET = 5380,     // a variable not written (name, value, file, name, file)
  TSK_MSG_FED_SYBASE_NOT_SET = 5381,
  TSK_MSG_FED_MARBEL_CLIENT_NOT_SET = 5382,
  TSK_MSG_FED_MARBEL_SERVER_NOT_SET = 5383,
  TSK_MSG_FED_ODBC_INI_NOT_SET = 5384,
  TSK_MSG_FED_ODBC_LIBRARY_NOT_SET = 5385,
  TSK_MSG_FED_ODBC_TRACE_NOT_SET = 5386,
  TSK_MSG_FED_MARBEL_LINK_FAILED = 5545, // the Marbel link command failed (command, code)
  TSK_MSG_FED_LINK_FAILED = 5546,        // a link command failed (command, code)
};

#endif
