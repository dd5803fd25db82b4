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
  VAL_RC_NO_RETRIEVER = 5230,    // the step has no value source
  VAL_RC_LIST_BUILT = -1,        // the manager's list is built already
};

// The contact list and contact steps: their messages.
enum : int {
  VAL_MSG_CONTACT_LIST_UNREADABLE = 5251,  // KIV_CONTACT_LIST cannot be read
  VAL_MSG_CONTACT_LIST_NO_HOST = 5252,     // a remote list without a readable host name
  VAL_MSG_SMTP_SERVER_UNREADABLE = 5253,   // KIV_SMTP_SERVER given but unreadable
  VAL_MSG_CONTACT_NO_NAME = 5275,
  VAL_MSG_CONTACT_NAME_UNREADABLE = 5276,
  VAL_MSG_CONTACT_NO_EMAIL = 5277,
  VAL_MSG_CONTACT_EMAIL_UNREADABLE = 5278,
  VAL_MSG_CONTACT_NO_INSTANCE = 5279,
  VAL_MSG_CONTACT_INSTANCE_UNKNOWN = 5280,  // unreadable, or names no instance section
  VAL_MSG_CONTACT_PAGER_UNREADABLE = 5281,
  VAL_MSG_CONTACT_LIST_NO_USER = 5282,
  VAL_MSG_CONTACT_LIST_USER_UNREADABLE = 5283,
  VAL_MSG_CONTACT_LIST_NO_PASSWORD = 5284,
  VAL_MSG_CONTACT_LIST_PASSWORD_UNREADABLE = 5285,
  VAL_MSG_CONTACT_NO_SECTION = 5359,  // the contact step has no section
};

// The user information steps (instance owner, fenced user, administration
// server's user): their messages, the engine message on a machine whose
// accounts come from a directory service, and the own refusals of accounts
// and groups with the superuser's rights.
enum : int {
  VAL_MSG_INSTANCE_NAME_UNREADABLE = 5258,   // an instance section's NAME cannot be read
  VAL_MSG_USER_ID_UNUSABLE = 5234,           // unreadable, or another account's
  VAL_MSG_USER_ID_DIRECTORY_SERVICE = 1131,  // engine catalogue: accounts from NIS
  VAL_MSG_USER_SUPERUSER = 5233,             // the account has user id 0
  VAL_MSG_GROUP_SUPERUSER = 5237,            // a new account's group has group id 0
  VAL_MSG_USER_NO_GROUP = 5337,              // a new account without a group name
  VAL_MSG_GROUP_ID_OTHER_NAME = 5231,        // the group id is another group's
  VAL_MSG_GROUP_NAME_OTHER_ID = 5232,        // the group name has another id
  VAL_MSG_PASSWORD_EMPTY_WIZARD = 5536,
  VAL_MSG_PASSWORD_UNREADABLE = 5259,
  VAL_MSG_PASSWORD_FAILED_NEW_USER = 5228,
  VAL_MSG_HOME_NOT_ABSOLUTE = 5235,
  VAL_MSG_INSTANCE_NO_SECTION = 5360,        // an instance step has no section
  VAL_MSG_KIV_USER_MISSING = 5534,           // KIV_USERNAME absent (wizard) or empty
  VAL_MSG_KIV_USER_UNREADABLE = 5535,
};

// The silent-install and instance properties steps: their messages (a
// default that names no section shows the engine's URE_RC_VALUE_INVALID, a
// range that is not free in the wizard the services file's
// SYS_SRV_PORT_TAKEN).
enum : int {
  VAL_MSG_FCM_NO_NODE_COUNT = 5588,       // MAX_LOGICAL_NODES absent or empty
  VAL_MSG_FCM_VALUES_UNREADABLE = 5533,   // the FCM values cannot be read
  VAL_MSG_INSTANCE_NO_PROTOCOL = 5247,    // the instance's TCP/IP settings are missing
  VAL_MSG_VALUE_UNUSABLE = 5376,          // a keyword's value (the FCM range, a location)
  VAL_MSG_FCM_NO_DEFAULT_RANGE = 5587,    // silent: no default range can be found
};

// The federated data-source home steps and the file-link manager steps:
// their messages (5360 and 5530 have the instance steps' texts).
enum : int {
  VAL_MSG_ORACLE_HOME_UNREADABLE = 5297,
  VAL_MSG_ORACLE_LIBRARY_MISSING = 5298,    // the home, as token
  VAL_MSG_SYBASE_HOME_UNREADABLE = 5299,
  VAL_MSG_SYBASE_LIBRARY_MISSING = 5300,    // the home, as token
  VAL_MSG_MARBEL_CLIENT_NEEDED = 5521,      // no readable client home
  VAL_MSG_MARBEL_SERVER_NEEDED = 5522,      // a client home without the server home
  VAL_MSG_MARBEL_LIBRARY_MISSING = 5523,    // the client home, as token
  VAL_MSG_MARBEL_SERVER_UNUSABLE = 5524,    // the whole server home, as token
  VAL_MSG_KEYWORD_WITHOUT_VALUE = 5530,     // the keyword, as token
  VAL_MSG_KEYWORD_VALUE_UNUSABLE = 5531,    // the keyword (or keywords), as token
  VAL_MSG_ODBC_LIBRARY_PATH_NEEDED = 5328,
  VAL_MSG_ODBC_LIBRARY_MISSING = 5329,      // the library path, as token
  VAL_MSG_ODBC_INI_NEEDED = 5330,
  VAL_MSG_ODBC_INI_MISSING = 5331,          // the initialisation file, as token
  VAL_MSG_ODBC_TRACE_PATH_UNUSABLE = 5420,  // the trace path, as token
  VAL_MSG_PRODUCT_UNREADABLE = 5364,
  VAL_MSG_BACKUP_DIR_UNREADABLE = 5250,
  VAL_MSG_BACKUP_DIR_NOT_CREATABLE = 5200,  // the backup path, as token
  VAL_MSG_BACKUP_DIR_NOT_WRITABLE = 5249,   // the backup path, as token
  VAL_MSG_TIRV_PORT_WITHOUT_VALUE = 5236,
  VAL_MSG_TIRV_SVCENAME_WITHOUT_VALUE = 5238,
  VAL_MSG_TIRV_SVCENAME_TOO_LONG = 5239,    // the whole name, as token
  VAL_MSG_TIRV_SERVICE_UNREADABLE = 5240,
  VAL_MSG_TIRV_SERVICE_REFUSED = 1702,      // engine catalogue
  VAL_MSG_REPLICATION_PORT_UNREADABLE = 5265,
  VAL_MSG_REPLICATION_SERVICE_REFUSED = 5267,  // the replication port, as token
};

// The database section step, the database checks and the role database and
// schema steps: their messages and role texts (5376 is VAL_MSG_VALUE_UNUSABLE).
enum : int {
  VAL_MSG_DB_ROLE_NONE = 1040,              // role texts of the host check
  VAL_MSG_DB_ROLE_INFORMATION_CATALOG = 1041,
  VAL_MSG_DB_ROLE_WAREHOUSE_CONTROL = 1042,
  VAL_MSG_DB_ROLE_TOOLS_CATALOG = 1043,     // also the metadata database's
  VAL_MSG_DB_ROLE_SATELLITE_CONTROL = 1045,
  VAL_MSG_DB_HOST_UNREADABLE = 5256,        // the whole SYSTEM_NAME
  VAL_MSG_DB_SERVICE_UNREADABLE = 5257,     // the whole SVCENAME
  VAL_MSG_DB_NO_LOCATION = 5260,
  VAL_MSG_DB_PATH_UNUSABLE = 5286,          // the whole PATH
  VAL_MSG_DB_LOCAL_WITH_SERVICE = 5287,     // SVCENAME, SYSTEM_NAME
  VAL_MSG_DB_NO_HOST = 5288,
  VAL_MSG_DB_NO_SERVICE = 5289,
  VAL_MSG_DB_NO_INSTANCE = 5290,            // the database section
  VAL_MSG_DB_REMOTE_WITH_PATH = 5291,
  VAL_MSG_DB_ALIAS_UNUSABLE = 5292,         // the database section
  VAL_MSG_DB_LOCATION_NOT_KNOWN = 5293,
  VAL_MSG_DB_LOCATION_UNREADABLE = 5294,    // the database section
  VAL_MSG_DB_NO_NAME = 5295,
  VAL_MSG_DB_LOCAL_WITH_HOST = 5296,        // the database section
  VAL_MSG_DB_ONLY_REMOTE_ENTRY = 5332,      // database, instance
  VAL_MSG_DB_NAME_UNREADABLE = 5347,        // the whole DATABASE_NAME
  VAL_MSG_DB_INSTANCE_UNREADABLE = 5348,    // the whole INSTANCE
  VAL_MSG_DB_METADATA_NOT_LOCAL = 5349,     // the database section
  VAL_MSG_DB_METADATA_POINTERS_DIFFER = 5350,
  VAL_MSG_DB_WAREHOUSE_NOT_LOCAL = 5352,    // the database section
  VAL_MSG_DB_LOCATION_INVALID = 5354,       // the database section
  VAL_MSG_DB_NO_PASSWORD = 5355,            // the database name
  VAL_MSG_DB_PASSWORD_WRONG = 5356,         // the user name
  VAL_MSG_DB_NO_SCHEMA = 5357,
  VAL_MSG_DB_SCHEMA_UNREADABLE = 5358,      // the whole schema value
  VAL_MSG_DB_NO_SECTION = 5361,             // a database step has no section
  VAL_MSG_DB_SATELLITE_POINTER_UNREADABLE = 5362,
  VAL_MSG_DB_TOOLS_POINTER_UNREADABLE = 5363,
  VAL_MSG_DB_NO_USER = 5375,                // the qualified USERNAME keyword
  VAL_MSG_DB_WAREHOUSE_POINTER_UNREADABLE = 5425,
  VAL_MSG_DB_SECTION_NOT_LISTED = 5525,     // pointer value, pointer keyword
  VAL_MSG_DB_USER_EMPTY = 5539,             // the whole DATABASE_NAME
  VAL_MSG_DB_USER_UNREADABLE = 5540,        // whole USERNAME, whole DATABASE_NAME
  VAL_MSG_DB_USER_UNKNOWN = 5550,           // neither exists nor is created
  VAL_MSG_DB_HOST_NEEDED = 5596,            // wizard: the role text
  VAL_MSG_DB_ROLE_TEXT_MISSING = 5598,      // the role text's number
};

#endif
