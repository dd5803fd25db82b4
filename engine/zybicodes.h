// Return codes and message numbers of the engine core, each named once. The
// program's codes double as numbers of the installer's message catalogue, so
// a name says what the code reports; the numbers are fixed.
#ifndef ZYBICODES_H
#define ZYBICODES_H

enum : int {
  URE_OK = 0,
  URE_RC_CATALOGUE_MISSING = 5001,   // catalogue or library cannot be loaded
  URE_RC_NO_MEMORY = 5002,
  URE_RC_TYPE_NOT_SUPPORTED = 5003,  // value type of a response-file read
  URE_RC_NOT_FOUND_ID = 5005,        // number or identifier not found
  URE_RC_BUFFER_TOO_SMALL = 5006,
  URE_RC_KEYWORD_ABSENT = 5018,
  URE_RC_KEYWORD_NO_VALUE = 5019,
  URE_RC_RSP_INVALID = 5020,
  URE_RC_NOT_FOUND = 5021,
  URE_RC_END_OF_TASKS = 5029,
  URE_RC_FILE_OPEN_FAILED = 5054,
  URE_RC_RUN_FATAL = 5078,           // a task failed fatally
  URE_RC_RUN_FAILED = 5079,          // some task failed
};

// Further results and messages of the engine core: events, response file,
// loader, runner, threads, files and the silent entry.
enum : int {
  URE_RC_FUNCTION_NOT_FOUND = 5004,       // a function is not in its loaded library
  URE_RC_INSTALL_PATH_UNKNOWN = 5007,
  URE_RC_ALREADY_REGISTERED = 5009,       // an entry given more than once
  URE_RC_REGISTRY_FULL = 5010,            // no further observer fits
  URE_RC_NO_TEXT = 5011,                  // no text or function name
  URE_RC_RSP_NO_MEMORY = 5012,
  URE_RC_RSP_READ_FAILED = 5013,
  URE_RC_RSP_OPEN_FAILED = 5014,
  URE_RC_VALUE_INVALID = 5015,            // a keyword's value is not valid
  URE_RC_RSP_HAS_ERRORS = 5016,
  URE_MSG_KEYWORD_UNKNOWN = 5017,
  URE_RC_NOT_RUN_YET = 5030,              // no command has been run
  URE_RC_NO_FILE_NAME = 5046,             // none given, or no new file could be made
  URE_RC_FILE_CREATE_FAILED = 5077,
  URE_MSG_DIRECTORY_UNREADABLE = 5101,  // a database directory could not be read
  URE_RC_THREAD_NOT_STARTED = 5112,
  URE_RC_NOT_SUPPORTED = 5144,            // an argument or form of the request
  URE_MSG_LOG_WRITE_FAILED = 5148,
  URE_MSG_RESULT_FAILED = 5268,           // "Failed" of a task's result line
  URE_MSG_RESULT_SUCCESS = 5270,          // "Success" of a task's result line
  URE_MSG_NO_IMAGE = 5271,                // the install image directory was not given
  URE_RC_NO_RESPONSE_FILE = 5272,
  URE_RC_BAD_RESPONSE_FILE = 5273,        // not valid for this installation
  URE_RC_INSTALL_FAILED = 5402,           // the product's install failed
  URE_RC_INSTALL_WITH_ERRORS = 5403,      // the product's install finished with errors
  URE_MSG_SEE_LOG = 5518,
  URE_RC_NO_SPACE = 5519,                 // a directory lacks the free space needed
  URE_RC_INSTALL_INCOMPLETE = 5573,
  URE_RC_CLP_OUTPUT_UNREADABLE = 5580,    // the command line processor's printout
};

// Exit codes of the silent install for the results that have their own.
enum : int {
  URE_EXIT_FAILED = 1,                    // a task failed
  URE_EXIT_FATAL = 1603,                  // a task failed fatally
  URE_EXIT_INCOMPLETE = 1639,             // the install could not be completed
};

// Texts of the install log, the runner and the prerequisite check.
enum : int {
  URE_MSG_XIQ_OFFSET = 1000,              // a Xiq number is its catalogue number plus this
  URE_MSG_RUNNING_COMMAND = 1038,
  URE_MSG_PACKAGE_INSTALLATION = 1039,    // the package task's display name
  URE_MSG_LOG_BEGAN = 2000,
  URE_MSG_LOG_FINISHED = 2001,
  URE_MSG_LOG_ERROR_PREFIX = 2003,
  URE_MSG_LOG_WARNING_PREFIX = 2004,
  URE_MSG_LOG_NO_TEXT = 2006,             // a message has no text to show
  URE_MSG_LOG_NO_OS_DETAILS = 2009,
  URE_MSG_LOG_OS = 2010,
  URE_MSG_PREREQ_NEEDS_PRODUCT = 3111,
  URE_MSG_PREREQ_CONNECTORS = 3112,
  URE_TASK_NAME_BASE = 3500,              // a task's display name: this plus its identifier
};

// Labels of the install summary.
enum : int {
  URE_LBL_PRODUCT_TO_INSTALL = 2501,
  URE_LBL_INSTALLATION_TYPE = 2506,
  URE_LBL_TYPICAL_OPTION = 2507,
  URE_LBL_DATA_WAREHOUSE = 2508,
  URE_LBL_SATELLITE_ADMINISTRATION = 2509,
  URE_LBL_CUSTOM = 2510,
  URE_LBL_COMPACT = 2511,
  URE_LBL_TARGET_DIRECTORY = 2512,
  URE_LBL_DISK_SPACE_NEEDED = 2513,
  URE_LBL_START_REPLICATION = 2515,
  URE_LBL_YES = 2516,
  URE_LBL_NO = 2517,
  URE_LBL_EXISTING_INSTANCES = 2518,
  URE_LBL_INSTANCES_TO_CREATE = 2519,
  URE_LBL_INSTANCE = 2520,
  URE_LBL_AUTHENTICATION = 2521,
  URE_LBL_START_AT_SYSTEM_BOOT = 2522,
  URE_LBL_USER_NAME = 2524,
  URE_LBL_FAST_COMMUNICATION_PORTS = 2529,
  URE_LBL_DOMAIN = 2534,
  URE_LBL_HOME_DIRECTORY = 2535,
  URE_LBL_SERVICE_NAME = 2537,
  URE_LBL_PORT_NUMBER = 2538,
  URE_LBL_NETBIOS_NAME = 2540,
  URE_LBL_ADAPTER_NUMBER = 2541,
  URE_LBL_TYPICAL = 2542,
  URE_LBL_NETBIOS = 2543,
  URE_LBL_TCPIP = 2545,
  URE_LBL_DATABASE_NAME = 2547,
  URE_LBL_SCHEMA = 2548,
  URE_LBL_FENCED_USER = 2550,
  URE_LBL_OWNER = 2551,
  URE_LBL_USER_ID = 2554,
  URE_LBL_GROUP_ID = 2555,
  URE_LBL_GROUP_NAME = 2556,
  URE_LBL_CONTACTS = 2558,
  URE_LBL_CONTACT_NAME = 2559,
  URE_LBL_EMAIL_ADDRESS = 2560,
  URE_LBL_PAGER = 2561,
  URE_LBL_MAIL_SERVER = 2564,
  URE_LBL_LOCAL = 2566,
  URE_LBL_REMOTE = 2567,
  URE_LBL_CONTACT_LIST_HOST = 2568,
  URE_LBL_DRIVES = 2569,
  URE_LBL_REPLICATION_DAEMON = 2575,
  URE_LBL_SYSTEM_NAME = 2578,
  URE_LBL_ACCOUNT_EXISTS = 2593,
  URE_LBL_LANGUAGES = 2597,
  URE_LBL_OS_BACKUP = 2602,
  URE_LBL_MANAGED_BACKUP = 2603,
  URE_LBL_ORACLE_DATA_SOURCE = 2609,
  URE_LBL_CLIENT_HOME_DIRECTORY = 2610,
  URE_LBL_SYBASE_DATA_SOURCE = 2611,
  URE_LBL_MARBEL_DATA_SOURCE = 2612,
  URE_LBL_SERVER_HOME_DIRECTORY = 2613,
  URE_LBL_SQL_SERVER_DATA_SOURCE = 2614,
  URE_LBL_ODBC_SETTINGS_FILE = 2615,
  URE_LBL_ODBC_LIBRARY_DIRECTORY = 2616,
  URE_LBL_ODBC_TRACE_FILE = 2617,
  URE_LBL_BACKUP_TARGET = 2626,
  URE_LBL_FILE_SYSTEMS = 2627,
  URE_LBL_FILE_LINK_ADMINISTRATOR = 2637,
  URE_LBL_ADMINISTRATION_SERVER = 2641,
  URE_LBL_WAREHOUSE_CONTROL_DATABASE = 2651,
  URE_LBL_DB_ALIAS = 2652,
  URE_LBL_DB_INSTANCE = 2653,
  URE_LBL_DB_LOCATION = 2654,
  URE_LBL_DB_MIGRATE = 2655,
  URE_LBL_INFO_CATALOGUE_DATABASE = 2656,
  URE_LBL_TOOLS_CATALOGUE_DATABASE = 2657,
  URE_LBL_SATELLITE_CONTROL_DATABASE = 2658,
  URE_LBL_NOTIFICATION_CONTACTS = 2659,
  URE_LBL_COMPONENTS = 2661,
};

// Exit codes of the product's commands that callers tell apart.
enum : int {
  URE_CLP_EXIT_DIRECTORY_EMPTY = 1057,    // the processor listed an empty database directory
};

// The exit code the log records.
enum : int {
  URE_MSG_EXIT_CODE = 5404,  // the silent install's exit code, in the log
};

// Labels of the summary's encoding lines.
enum : int {
  URE_LBL_ENCODING_VORLIX = 100,
  URE_LBL_ENCODING_EUC = 101,
  URE_LBL_ENCODING_ISO = 102,
  URE_LBL_ENCODING_NON_EUC = 103,
  URE_LBL_ENCODING_ROMAN8 = 104,
  URE_LBL_ENCODING_WINDOWS = 105,
  URE_LBL_ENCODING_BIG5 = 106,
  URE_LBL_ENCODING_UTF8 = 107,
};

#endif
