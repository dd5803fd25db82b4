// Run-time loader of the product's libraries: each library is opened by file
// name from a directory the caller names, at the first request for one of its
// functions, and kept with every resolved address until it is unloaded.
#ifndef ZYBILOAD_H
#define ZYBILOAD_H

#include <cstdint>
#include "zybisqlca.h"

class IRunAccount;

typedef int (*UREFunction)();

// A resolved address as the function type its caller knows it by.
template <typename Function>
Function ureFunctionAs(UREFunction address) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

// Rows of the library table.
enum : int32_t {
  URE_LIB_ISYS     = 0,   // "libzybisys.so", always from the install path's /lib
  URE_LIB_ZYB      = 1,   // "libzyb.so"
  URE_LIB_KIVAPI   = 2,   // "libzybkivapi.so"
  URE_LIB_MDFILE   = 3,   // "zybmdfile"
  URE_LIB_KIVGCF   = 4,   // "libzybkivgcf.so"
  URE_LIB_TRCAPI   = 5,   // "libzybtrcapi.so"
  URE_LIB_COUNT    = 6,
};

// Rows of the function table: the number to pass to ureCacheGetFunction.
enum : int32_t {
  URE_FN_isysInstanceCreate = 0,
  URE_FN_isysOpenDirectoryScan = 1,
  URE_FN_isysCloseDirectoryScan = 2,
  URE_FN_isysGetNextDirectoryEntry = 3,
  URE_FN_isysSwitchCurrentZYBInstance = 4,
  URE_FN_isysGetCurrentZYBInstance = 5,
  URE_FN_isysConnectToDataBase = 6,
  URE_FN_isysDisConnectFromDataBase = 7,
  URE_FN_isysProcessDDLFile = 8,
  URE_FN_sqlf_instance_create = 9,
  URE_FN_sqloCreateNetworkShare = 10,
  URE_FN_sqloDeleteNetworkShare = 11,
  URE_FN_sqloChangeNTServiceConfig = 12,
  URE_FN_isysSqlfxsys = 13,
  URE_FN_isysSqlfusys = 14,
  URE_FN_isysSqlo_create_init_app_data = 15,
  URE_FN_isysGetSchemaNames = 16,
  URE_FN_isysOpenTablespaceQuery = 17,
  URE_FN_isysFetchTablespaceQuery = 18,
  URE_FN_isysCloseTablespaceQuery = 19,
  URE_FN_isysCreateDataBase = 20,
  URE_FN_isysStartZYBInstance = 21,
  URE_FN_isysStopZYBInstance = 22,
  URE_FN_isysGetSQLstateMsg = 23,
  URE_FN_isysGetSqlcaErrMsg = 24,
  URE_FN_isysCatalogDataBase = 25,
  URE_FN_sqlogmsg = 26,
  URE_FN_isysInit = 27,
  URE_FN_isysZybKivCfgGet = 28,
  URE_FN_isysZybKivCfgSet = 29,
  URE_FN_MDContact_insert = 30,
  URE_FN_MDContact_remove = 31,
  URE_FN_MDContact_retrieve = 32,
  URE_FN_MDContact_update = 33,
  URE_FN_MDContact_retrieveKeys = 34,
  URE_FN_isysDetectTableInDatabase = 35,
  URE_FN_isysCatalogDCSDatabase = 36,
  URE_FN_isysCatalogTCPIPNode = 37,
  URE_FN_isysAddContact = 38,
  URE_FN_isysSqlfvald = 39,
  URE_FN_isysIsInstanceActive = 40,
  URE_FN_isKivRunning = 41,
  URE_FN_startKIV = 42,
  URE_FN_stopKIV = 43,
  URE_FN_isysAddNotification = 44,
  URE_FN_isysGetKIVInstallInfo = 45,
  URE_FN_isysZYBGetContacts = 46,
  URE_FN_trcOn = 47,
  URE_FN_trcInstantaneousDump = 48,
  URE_FN_trcOff = 49,
  URE_FN_isysZybkivRunZYBCmd = 50,
  URE_FN_isysZybkivRunSysCmd = 51,
  URE_FN_isysSqlaintp = 52,
  URE_FN_COUNT = 53,
};

// Argument of the client's one-time initialisation (function 15).
const int32_t URE_CLIENT_INIT_STAMP = 950801;

struct ILibEntry {
  const char* fileName;
  uint32_t databaseClient;
  void* handle;
  uint32_t fromInstallPath;
};

struct IFnEntry {
  const char* symbol;
  UREFunction address;
  int32_t library;
};

extern ILibEntry ILibList[URE_LIB_COUNT];
extern IFnEntry IFnList[URE_FN_COUNT];

extern "C" {
int ureLoadLib(const char* path, void** handle, unsigned int announce);
int ureResolveAddress(void* handle, const char* symbol, UREFunction* function, unsigned int announce);
int ureFreeLib(void* handle, unsigned int announce);
// Address of function `number` of IFnList; loads its library from `directory`
// when needed (functions of library 0 always come from the install path's /lib).
int ureCacheGetFunction(const char* directory, int number, UREFunction* function, unsigned int announce);
int ureCacheGetFunction2(const char* directory, int number, UREFunction* function, unsigned int announce);
int ureCacheUnloadLibrary(int library, unsigned int announce);
}

void iInitZYBStaticData();
int iSqlaintp(char* buffer, short size, short width, const char* messageFile, struct sqlca* area);
int iDoAnyDatabasesExistRemotely(char* host, char* instance, const IRunAccount* user,
                                 unsigned int* exists);

#endif
