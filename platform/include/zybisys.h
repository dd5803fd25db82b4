// The product's engine function library ("libzybisys.so") and the
// administration server's control library ("libzybkivgcf.so"), which the
// engine loads at run time and calls by number through its function table:
// the records that cross that boundary unchanged and every function the
// engine calls, with the arguments its callers pass. The function types
// (Isys...Fn) are what the engine casts a resolved address to; the
// libraries define the functions themselves under these declarations.
#ifndef ZYBISYS_H
#define ZYBISYS_H

#include <cstddef>
#include <cstdint>

// The SQL communication area: the outcome record of an engine call or a
// database statement, as the engine fills it and the command line processor
// prints it. 136 bytes, no gaps.
#pragma pack(push, 1)
struct sqlca {
  char sqlcaid[8];      // "SQLCA"
  int32_t sqlcabc;      // size of the record, 136
  int32_t sqlcode;      // result code; 0 is success
  int16_t sqlerrml;     // length of the message tokens
  char sqlerrmc[70];    // message tokens
  char sqlerrp[8];      // diagnostic text
  int32_t sqlerrd[6];
  char sqlwarn[11];
  char sqlstate[5];     // SQL state, not terminated
};
#pragma pack(pop)

static_assert(sizeof(sqlca) == 136, "the SQL communication area is 136 bytes");
static_assert(offsetof(sqlca, sqlcode) == 12 && offsetof(sqlca, sqlstate) == 131,
              "the SQL communication area's fields");

// One entry of an instance's database directory, handed out by address and
// only read. Texts are padded with blanks and not terminated.
struct ZybDbDirEntry {
  char alias[8];
  char dbname[8];
  char drive[215];        // path of the database
  char reserved1[16];
  char release[20];
  char reserved2[33];
  char type;              // '0' local, '1' remote, '2' in a local database directory only
  char reserved3[211];    // further directory data of the library's own
};

static_assert(offsetof(ZybDbDirEntry, release) == 247 && offsetof(ZybDbDirEntry, type) == 300 &&
                  sizeof(ZybDbDirEntry) == 512,
              "the database-directory entry");

// Directory entry types.
const char ZYB_DBDIR_LOCAL = '0';
const char ZYB_DBDIR_REMOTE = '1';
const char ZYB_DBDIR_LOCAL_DIRECTORY_ONLY = '2';

// One record of a tablespace query (an array of them is fetched).
struct SQLB_TBSPQRY_DATA {
  char version[8];          // "TBSQ0030" in the first record before the fetch
  char engineFields[8];     // the byte at 8 is 0 when the fetch is called
  char name[128];           // tablespace name, terminated
  char attributes[156];     // the engine's attributes, carried unread
};

static_assert(offsetof(SQLB_TBSPQRY_DATA, name) == 16 && sizeof(SQLB_TBSPQRY_DATA) == 300,
              "the tablespace-query record");

#define SQLB_TBSPQRY_VERSION "TBSQ0030"

// The administration server's install information; callers zero it first.
struct kivInstallInfo {
  char first[4095];         // carried and traced, not interpreted
  char directory[4095];     // the administration server's directory
  char user[256];           // the account that runs it; empty when none is recorded
};

static_assert(sizeof(kivInstallInfo) == 8446, "the administration server's install information");

// One request of the engine's configuration reader: a parameter's engine
// token and the caller's value buffer.
struct SqlfParameterRequest {
  uint16_t token;
  uint8_t reserved[6];
  void* value;
};

static_assert(offsetof(SqlfParameterRequest, value) == 8, "the parameter request");

// The engine's descriptor of a configuration parameter (its own layout).
struct sqlf_cfg_parameter;

// Version stamp of the request layouts, first argument of both run functions.
const int32_t URE_KIV_REQUEST_STAMP = 20020930;

// A command line processor statement for the administration server to run:
// the fields in their fixed order, pointers one machine word each.
struct KivZYBCommandRequest {
  char* host;
  int32_t zero;
  char* user;
  char* password;
  char* fifth;
  char* instance;
  int32_t minusOne;
  const char* dot;
  char* command;          // the statement followed by ";"
  unsigned char flag0;    // 0
  unsigned char flag1;    // 1
  unsigned char flag2;    // 1
  char terminator;        // ';'
  int32_t reserved;
  int32_t exitCode;       // written by the server
  struct sqlca ca;        // written by the server: the statement's own outcome
  char* output;           // written by the server, in the product's memory
};

// An operating-system command for the administration server to run.
struct KivSysCommandRequest {
  char* host;
  int32_t zero;
  char* user;
  char* password;
  char* fifth;
  char* instance;
  int32_t minusOne;
  const char* dot;
  char* command;          // unchanged
  unsigned char flag;     // 1
  char terminator;        // ';'
  char reserved[6];
  int32_t exitCode;       // written by the server
  char* output;           // written by the server, in the product's memory
};

static_assert(offsetof(KivZYBCommandRequest, command) == 64 &&
                  offsetof(KivZYBCommandRequest, exitCode) == 80 &&
                  offsetof(KivZYBCommandRequest, ca) == 84 &&
                  offsetof(KivZYBCommandRequest, output) == 224 &&
                  sizeof(KivZYBCommandRequest) == 232,
              "the processor request on this ABI");
static_assert(offsetof(KivSysCommandRequest, flag) == 72 &&
                  offsetof(KivSysCommandRequest, exitCode) == 80 &&
                  offsetof(KivSysCommandRequest, output) == 88 &&
                  sizeof(KivSysCommandRequest) == 96,
              "the operating-system request on this ABI");

#pragma GCC visibility push(default)
extern "C" {
// "libzybisys.so"; the comment before each names its function number.
// 1, 2, 3: the database directory of the current instance.
int isysOpenDirectoryScan(const char* path, uint16_t* handle, uint16_t* count, struct sqlca* ca);
int isysCloseDirectoryScan(uint16_t handle, struct sqlca* ca);
int isysGetNextDirectoryEntry(uint16_t handle, ZybDbDirEntry** entry, struct sqlca* ca);
// 4, 5: the current instance.
int isysSwitchCurrentZYBInstance(const char* instance);
int isysGetCurrentZYBInstance(char* instance, struct sqlca* ca);
// 6, 7: connections (signed 16-bit results).
int16_t isysConnectToDataBase(long* firstHandle, long* dbHandle, const char* alias,
                              const char* user, const char* password);
int16_t isysDisConnectFromDataBase(long firstHandle, long dbHandle);
// 13: the configuration reader.
int isysSqlfxsys(int32_t count, SqlfParameterRequest* requests, struct sqlca* ca);
// 15: the client's one-time initialisation.
int isysSqlo_create_init_app_data(int32_t stamp);
// 16: the schemas of a connected database.
int isysGetSchemaNames(long dbHandle, char*** names, int* count, char* state, int32_t* code,
                       char* message);
// 17, 18, 19: the tablespace query.
int isysOpenTablespaceQuery(struct sqlca* ca, uint32_t reserved, uint32_t* count);
int isysFetchTablespaceQuery(struct sqlca* ca, uint32_t count, SQLB_TBSPQRY_DATA* records,
                             uint32_t* filled);
int isysCloseTablespaceQuery(struct sqlca* ca);
// 22: stops the current instance.
int isysStopZYBInstance(struct sqlca* ca);
// 23, 24: message texts of an SQL state and of a communication area.
int isysGetSQLstateMsg(char* buffer, short size, short width, const char* sqlstate);
int isysGetSqlcaErrMsg(char* buffer, short size, short width, struct sqlca* ca);
// 25: catalogues a database in the current instance.
int isysCatalogDataBase(const char* database, const char* alias, unsigned char type,
                        const char* node, const char* path, struct sqlca* ca);
// 27: the library's own initialisation.
int isysInit(void);
// 28, 29: administration-server configuration values.
int isysZybKivCfgGet(const char* first, const char* second, const char* third, const char* fourth,
                     int parameter, char* value, int version);
int isysZybKivCfgSet(const char* first, const char* second, const char* third, const char* fourth,
                     int parameter, const char* value, int version);
// 35: whether a table exists in a connected database.
int isysDetectTableInDatabase(long dbHandle, const char* table, char* state, long* code,
                              char* message, int* found);
// 36, 37: DCS and TCP/IP node entries.
int isysCatalogDCSDatabase(const char* database, const char* target, struct sqlca* ca);
int isysCatalogTCPIPNode(const char* node, const char* host, const char* service,
                         struct sqlca* ca);
// 38: a contact of the administration server's list.
int isysAddContact(const char* host, const char* user, const char* password, const char* unused,
                   const char* name, const char* address, int pager, const char* description,
                   int number);
// 39: checks a configuration value.
int isysSqlfvald(struct sqlf_cfg_parameter* parameter, char* value, int flag);
// 40: whether an instance runs.
int isysIsInstanceActive(const char* instance, int node);
// 45, 46: the administration server's install information and contacts.
int isysGetKIVInstallInfo(kivInstallInfo* info);
int isysZYBGetContacts(int kind, char* first, char* second);
// 50, 51: commands run through the administration server.
int isysZybkivRunZYBCmd(int32_t stamp, KivZYBCommandRequest* request, struct sqlca* ca);
int isysZybkivRunSysCmd(int32_t stamp, KivSysCommandRequest* request, struct sqlca* ca);
// 52: the message of a communication area.
int isysSqlaintp(char* buffer, short size, short width, const char* messageFile,
                 struct sqlca* ca);
// "libzybkivgcf.so": 41 whether the server exists and runs, 43 stops it.
int isKivRunning(int* running);
int stopKIV(unsigned int flag, struct sqlca* ca);
}
#pragma GCC visibility pop

// The types the engine casts a resolved address to.
typedef decltype(&isysOpenDirectoryScan) IsysOpenDirectoryScanFn;
typedef decltype(&isysCloseDirectoryScan) IsysCloseDirectoryScanFn;
typedef decltype(&isysGetNextDirectoryEntry) IsysGetNextDirectoryEntryFn;
typedef decltype(&isysSwitchCurrentZYBInstance) IsysSwitchCurrentZYBInstanceFn;
typedef decltype(&isysGetCurrentZYBInstance) IsysGetCurrentZYBInstanceFn;
typedef decltype(&isysConnectToDataBase) IsysConnectToDataBaseFn;
typedef decltype(&isysDisConnectFromDataBase) IsysDisConnectFromDataBaseFn;
typedef decltype(&isysSqlfxsys) IsysSqlfxsysFn;
typedef decltype(&isysSqlo_create_init_app_data) IsysClientInitFn;
typedef decltype(&isysGetSchemaNames) IsysGetSchemaNamesFn;
typedef decltype(&isysOpenTablespaceQuery) IsysOpenTablespaceQueryFn;
typedef decltype(&isysFetchTablespaceQuery) IsysFetchTablespaceQueryFn;
typedef decltype(&isysCloseTablespaceQuery) IsysCloseTablespaceQueryFn;
typedef decltype(&isysStopZYBInstance) IsysStopZYBInstanceFn;
typedef decltype(&isysGetSQLstateMsg) IsysGetSQLstateMsgFn;
typedef decltype(&isysGetSqlcaErrMsg) IsysGetSqlcaErrMsgFn;
typedef decltype(&isysCatalogDataBase) IsysCatalogDataBaseFn;
typedef decltype(&isysInit) IsysInitFn;
typedef decltype(&isysZybKivCfgGet) IsysZybKivCfgGetFn;
typedef decltype(&isysZybKivCfgSet) IsysZybKivCfgSetFn;
typedef decltype(&isysDetectTableInDatabase) IsysDetectTableInDatabaseFn;
typedef decltype(&isysCatalogDCSDatabase) IsysCatalogDCSDatabaseFn;
typedef decltype(&isysCatalogTCPIPNode) IsysCatalogTCPIPNodeFn;
typedef decltype(&isysAddContact) IsysAddContactFn;
typedef decltype(&isysSqlfvald) IsysSqlfvaldFn;
typedef decltype(&isysIsInstanceActive) IsysIsInstanceActiveFn;
typedef decltype(&isysGetKIVInstallInfo) IsysGetKIVInstallInfoFn;
typedef decltype(&isysZYBGetContacts) IsysZYBGetContactsFn;
typedef decltype(&isysZybkivRunZYBCmd) KivRunZYBCommandFn;
typedef decltype(&isysZybkivRunSysCmd) KivRunSysCommandFn;
typedef decltype(&isysSqlaintp) IsysSqlaintpFn;
typedef decltype(&isKivRunning) KivIsRunningFn;
typedef decltype(&stopKIV) KivStopFn;

#endif
