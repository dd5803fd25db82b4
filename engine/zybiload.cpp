/*
 * Opens the product's shared libraries on demand and hands out function addresses by number. A
 * number picks a row of IFnList, which names the symbol and the row of ILibList that supplies it;
 * both tables are the shared cache, filled on first use and emptied by ureCacheUnloadLibrary. A
 * first request loads the library, resolves the symbol and, for database client libraries, makes
 * sure the client initialisation has been run. Loading libzybisys.so leads back into the same
 * lookup to call isysInit, so the order in which handles and addresses are stored matters. The
 * last function does not use the cache; it runs a command on a remote instance.
 */
#include "zybiload.h"

#include <dlfcn.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiproc.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybosse.h"
#include "zybure.h"

// Indexed by the URE_LIB_ constants, so rows must stay in that order. The fields are file name,
// database client flag, handle and install path flag. A null handle means the library is not
// loaded.
ILibEntry ILibList[URE_LIB_COUNT] = {
    {"libzybisys.so", 1, nullptr, 1},
    {"libzyb.so", 1, nullptr, 0},
    {"libzybkivapi.so", 1, nullptr, 0},
    {"zybmdfile", 0, nullptr, 0},
    {"libzybkivgcf.so", 1, nullptr, 0},
    {"libzybtrcapi.so", 0, nullptr, 0},
};

// Indexed by the URE_FN_ constants: a row inserted or moved here without the same change in the
// enum makes callers call the wrong function. The last field is a row of ILibList. The address
// stays null until the first successful request and is null again after an unload.
IFnEntry IFnList[URE_FN_COUNT] = {
    {"isysInstanceCreate", nullptr, 0},
    {"isysOpenDirectoryScan", nullptr, 0},
    {"isysCloseDirectoryScan", nullptr, 0},
    {"isysGetNextDirectoryEntry", nullptr, 0},
    {"isysSwitchCurrentZYBInstance", nullptr, 0},
    {"isysGetCurrentZYBInstance", nullptr, 0},
    {"isysConnectToDataBase", nullptr, 0},
    {"isysDisConnectFromDataBase", nullptr, 0},
    {"isysProcessDDLFile", nullptr, 0},
    {"sqlf_instance_create", nullptr, 1},
    {"sqloCreateNetworkShare", nullptr, 1},
    {"sqloDeleteNetworkShare", nullptr, 1},
    {"sqloChangeNTServiceConfig", nullptr, 1},
    {"isysSqlfxsys", nullptr, 0},
    {"isysSqlfusys", nullptr, 0},
    {"isysSqlo_create_init_app_data", nullptr, 0},
    {"isysGetSchemaNames", nullptr, 0},
    {"isysOpenTablespaceQuery", nullptr, 0},
    {"isysFetchTablespaceQuery", nullptr, 0},
    {"isysCloseTablespaceQuery", nullptr, 0},
    {"isysCreateDataBase", nullptr, 0},
    {"isysStartZYBInstance", nullptr, 0},
    {"isysStopZYBInstance", nullptr, 0},
    {"isysGetSQLstateMsg", nullptr, 0},
    {"isysGetSqlcaErrMsg", nullptr, 0},
    {"isysCatalogDataBase", nullptr, 0},
    {"sqlogmsg", nullptr, 1},
    {"isysInit", nullptr, 0},
    {"isysZybKivCfgGet", nullptr, 0},
    {"isysZybKivCfgSet", nullptr, 0},
    {"MDContact_insert", nullptr, 3},
    {"MDContact_remove", nullptr, 3},
    {"MDContact_retrieve", nullptr, 3},
    {"MDContact_update", nullptr, 3},
    {"MDContact_retrieveKeys", nullptr, 3},
    {"isysDetectTableInDatabase", nullptr, 0},
    {"isysCatalogDCSDatabase", nullptr, 0},
    {"isysCatalogTCPIPNode", nullptr, 0},
    {"isysAddContact", nullptr, 0},
    {"isysSqlfvald", nullptr, 0},
    {"isysIsInstanceActive", nullptr, 0},
    {"isKivRunning", nullptr, 4},
    {"startKIV", nullptr, 4},
    {"stopKIV", nullptr, 4},
    {"isysAddNotification", nullptr, 0},
    {"isysGetKIVInstallInfo", nullptr, 0},
    {"isysZYBGetContacts", nullptr, 0},
    {"trcOn", nullptr, 5},
    {"trcInstantaneousDump", nullptr, 5},
    {"trcOff", nullptr, 5},
    {"isysZybkivRunZYBCmd", nullptr, 0},
    {"isysZybkivRunSysCmd", nullptr, 0},
    {"isysSqlaintp", nullptr, 0},
};

namespace {

// "%d (%s)" of errno and the dynamic linker's text, or "%d" without a text.
void loaderDetail(char* detail, size_t size, int error, const char* text) {
  memset(detail, 0, size);
  if (text != nullptr)
    snprintf(detail, size, "%d (%s)", error, text);
  else
    snprintf(detail, size, "%d", error);
}

void announceFailure(int type, const char* function, int tpoint, int error, int msg,
                     const char* first, const char* second) {
  // The first token is the path or symbol concerned, the second the loader's detail text; a null
  // second adds no token.
  MsgTokenHolder tokens;
  tokens.addToken(first);
  if (second != nullptr) tokens.addToken(second);
  ureSendInfo(type, function, tpoint, error, msg, &tokens, 0, 1);
}

char* runtimeLocation(char* buffer) {
  // Cleared first, so that the buffer holds an empty string if the call writes nothing into it.
  buffer[0] = '\0';
  return URE::getInstance()->getRuntimeLocation(buffer);
}

// The install path followed by "/lib", into a 1024-byte buffer.
int installLibDirectory(char* buffer, size_t size) {
  int rc = iGetZYBInstallPath(buffer, static_cast<int>(size));
  if (rc != 0) return rc;
  return iAppendBounded(buffer, size, "/lib");
}

// "<directory>/<file>", the bare file name for a null directory; 5006 when
// it does not fit the 1024-byte path buffer.
int libraryPath(const char* directory, const char* file, char* path, size_t size) {
  memset(path, 0, size);
  int written;
  // A bare name contains no slash, so dlopen looks for it along the dynamic linker's search path
  // instead of in one directory.
  if (directory == nullptr) {
    written = snprintf(path, size, "%s", file);
  } else {
    size_t length = strlen(directory);
    // Avoids a doubled slash: "/a/lib" and "/a/lib/" both give "/a/lib/libzyb.so". An empty
    // directory gives "/libzyb.so", in the root.
    const char* separator = (length > 0 && directory[length - 1] == '/') ? "" : "/";
    written = snprintf(path, size, "%s%s%s", directory, separator, file);
  }
  // snprintf returns the length it needed, so a result equal to size already means the text was
  // cut. The path is emptied so that a shortened name is never opened.
  if (written < 0 || static_cast<size_t>(written) >= size) {
    path[0] = '\0';
    return URE_RC_BUFFER_TOO_SMALL;
  }
  return 0;
}

// Opens a library with the install path's /lib as the current directory, so
// that its own dependencies are found there.
int loadLibraryEntry(ILibEntry& library, const char* path, unsigned int announce) {
  char installPath[1024];
  char previous[1024];
  bool changed = false;
  if (iGetZYBInstallPath(installPath, sizeof(installPath)) == 0) {
    size_t size = sizeof(previous);
    if (ossDirectoryGetCurrent(previous, &size) != 0) {
      ureTraceText("ureCacheGetFunction2", 4, "NO_CURRENT_DIRECTORY");
    } else {
      // Set before the switch is tried. If the switch then does not happen, the restore below
      // merely sets the directory that is already current.
      changed = true;
      char libDir[1024];
      if (installLibDirectory(libDir, sizeof(libDir)) == 0 && iDirectoryExists(libDir)) {
        // A failed switch is only traced; the load is tried all the same and its result alone
        // decides.
        int rc = ossDirectorySetCurrent(libDir);
        ureTraceInt("ureCacheGetFunction2", 5, rc);
      }
    }
  }
  int rc = ureLoadLib(path, &library.handle, announce);
  // The current directory belongs to the whole process, so it is put back whether or not the load
  // succeeded. A failure here does not change the return code.
  if (changed && ossDirectorySetCurrent(previous) != 0)
    ureTraceText("ureCacheGetFunction2", 7, previous);
  return rc;
}

// Runs the client's one-time initialisation (function 15) when it has not run.
int runClientInitialisation(unsigned int announce) {
  char libDir[1024];
  int rc = installLibDirectory(libDir, sizeof(libDir));
  if (rc != 0) {
    ureTraceInt("ureCacheGetFunction2", 30, rc);
    return rc;
  }
  UREFunction init = nullptr;
  // This goes back through the cache with function 15, the one number for which
  // ureCacheGetFunction2 does not call this function again; that ends the recursion.
  rc = ureCacheGetFunction(libDir, URE_FN_isysSqlo_create_init_app_data, &init, announce);
  if (rc == 0) ureFunctionAs<IsysClientInitFn>(init)(URE_CLIENT_INIT_STAMP);
  return rc;
}

}  // namespace

// RTLD_NOW binds the library's undefined functions at once, so a missing dependency shows up here
// as a load error and not at a later call. On failure the handle is null, which lets the cache try
// again at the next request.
int ureLoadLib(const char* path, void** handle, unsigned int announce) {
  URETraceScope t("ureLoadLib");
  ureTraceText("ureLoadLib", 10, path);
  // Discards an error text left by an earlier call, so that the one read after dlopen belongs to
  // this load.
  dlerror();
  errno = 0;
  *handle = dlopen(path, RTLD_NOW);
  if (*handle != nullptr) return t.ret(0);
  // Saved at once, because the calls that follow may change errno.
  int error = errno;
  const char* text = dlerror();
  char detail[1024];
  loaderDetail(detail, sizeof(detail), error, text);
  if (text != nullptr) ureTraceErrorText("ureLoadLib", 30, text);
  if (announce)
    announceFailure(URE_TYPE_LOG_ERROR, "ureLoadLib", 40, error, URE_RC_CATALOGUE_MISSING, path,
                    detail);
  return t.ret(URE_RC_CATALOGUE_MISSING);
}

int ureResolveAddress(void* handle, const char* symbol, UREFunction* function, unsigned int announce) {
  URETraceScope t("ureResolveAddress");
  ureTraceText("ureResolveAddress", 20, symbol);
  dlerror();
  errno = 0;
  void* address = dlsym(handle, symbol);
  const char* text = dlerror();
  // A symbol may exist with a null value, so dlsym's result and dlerror are both checked. A null
  // address counts as not found, since it could not be called; the caller's pointer is then left
  // as it was.
  if (address != nullptr && text == nullptr) {
    *function = reinterpret_cast<UREFunction>(address);
    return t.ret(0);
  }
  int error = errno;
  char detail[1024];
  loaderDetail(detail, sizeof(detail), error, text);
  ureTraceErrorText("ureResolveAddress", 20, text ? text : symbol);
  if (announce)
    announceFailure(URE_TYPE_LOG_ERROR, "ureResolveAddress", 40, error, URE_RC_FUNCTION_NOT_FOUND,
                    symbol, detail);
  return t.ret(URE_RC_FUNCTION_NOT_FOUND);
}

int ureFreeLib(void* handle, unsigned int announce) {
  URETraceScope t("ureFreeLib");
  errno = 0;
  // dlclose drops one reference; the library stays mapped while others remain.
  if (dlclose(handle) == 0) return t.ret(0);
  int error = errno;
  const char* text = dlerror();
  ureTraceErrorText("ureFreeLib", 40, text ? text : "");
  if (announce)
    announceFailure(URE_TYPE_LOG_WARNING, "ureFreeLib", 50, error, URE_RC_CATALOGUE_MISSING, "",
                    nullptr);
  return t.ret(URE_RC_CATALOGUE_MISSING);
}

int ureCacheGetFunction(const char* directory, int number, UREFunction* function, unsigned int announce) {
  URETraceScope t("ureCacheGetFunction");
  // The number indexes IFnList on the next lines, so it must be checked first.
  if (number < 0 || number >= URE_FN_COUNT) {
    ureTraceErrorInt("ureCacheGetFunction", 5, number);
    return t.ret(URE_RC_NOT_FOUND_ID);
  }
  char libDir[1024];
  // For such libraries the caller's directory is ignored and load or lookup failures are not
  // announced, whatever the caller asked; the return code is the only sign.
  if (ILibList[IFnList[number].library].fromInstallPath) {
    int rc = installLibDirectory(libDir, sizeof(libDir));
    if (rc != 0) return t.ret(rc);
    directory = libDir;
    announce = 0;
  }
  return t.ret(ureCacheGetFunction2(directory, number, function, announce));
}

int ureCacheGetFunction2(const char* directory, int number, UREFunction* function, unsigned int announce) {
  URETraceScope t("ureCacheGetFunction2");
  if (number < 0 || number >= URE_FN_COUNT) {
    ureTraceErrorInt("ureCacheGetFunction2", 5, number);
    return t.ret(URE_RC_NOT_FOUND_ID);
  }
  IFnEntry& entry = IFnList[number];
  ILibEntry& library = ILibList[entry.library];
  char path[1024];
  // Built even when the library is already loaded, so a directory that is too long fails every
  // time. Otherwise the directory matters only for the load: later requests get the library
  // already open, whatever directory they name.
  int rc = libraryPath(directory, library.fileName, path, sizeof(path));
  if (rc != 0) return t.ret(rc);

  if (library.handle == nullptr) {
    rc = loadLibraryEntry(library, path, announce);
    if (rc != 0) return t.ret(rc);
    // The handle is already stored, so the nested request for isysInit finds the library loaded
    // and does not come back here. That request also runs function 15 when its address is still
    // null, so the client initialisation comes before isysInit.
    if (entry.library == URE_LIB_ISYS) iInitZYBStaticData();
  }
  // Checked after the load step, because the nested calls there may already have resolved this
  // very entry.
  if (entry.address != nullptr) {
    *function = entry.address;
    return t.ret(0);
  }
  rc = ureResolveAddress(library.handle, entry.symbol, &entry.address, announce);
  if (rc != 0) {
    entry.address = nullptr;
    return t.ret(rc);
  }
  *function = entry.address;
  // Function 15 is excluded because it is the initialisation itself. Its cached address serves as
  // the mark that the step has been taken, so unloading libzybisys.so, which clears it, makes the
  // step due again.
  if (library.databaseClient && number != URE_FN_isysSqlo_create_init_app_data &&
      IFnList[URE_FN_isysSqlo_create_init_app_data].address == nullptr)
    rc = runClientInitialisation(announce);
  return t.ret(rc);
}

int ureCacheUnloadLibrary(int libraryIndex, unsigned int announce) {
  URETraceScope t("ureCacheUnloadLibrary");
  if (libraryIndex < 0 || libraryIndex >= URE_LIB_COUNT) return t.ret(-1);
  int rc = -1;
  int current = libraryIndex;
  for (;;) {
    // Addresses are dropped before the library is closed, since they would point into unmapped
    // code afterwards.
    for (IFnEntry& entry : IFnList)
      if (entry.library == current) entry.address = nullptr;
    ILibEntry& library = ILibList[current];
    if (library.handle != nullptr) {
      rc = ureFreeLib(library.handle, announce);
      library.handle = nullptr;
    } else {
      rc = -1;
    }
    // A database client library takes libzyb.so down with it: index 2 closes libzybkivapi.so, then
    // row 1, and ends there. Index 5 is no client and stops after one pass. The result is that of
    // the last library handled, -1 when it was not loaded.
    if (!library.databaseClient || current == URE_LIB_ZYB) break;
    current = URE_LIB_ZYB;
  }
  return t.ret(rc);
}

void iInitZYBStaticData() {
  URETraceScope t("iInitZYBStaticData");
  char location[1024];
  UREFunction init = nullptr;
  if (ureCacheGetFunction(runtimeLocation(location), URE_FN_isysInit, &init, 0) == 0) init();
}

int iSqlaintp(char* buffer, short size, short width, const char* messageFile, struct sqlca* area) {
  URETraceScope t("iSqlaintp");
  char location[1024];
  UREFunction function = nullptr;
  int rc = ureCacheGetFunction(runtimeLocation(location), URE_FN_isysSqlaintp, &function, 1);
  if (rc != 0) {
    ureTraceInt("iSqlaintp", 10, rc);
    return t.ret(rc);
  }
  // Nonzero results can come from the loader above or from the called function; the return value
  // does not tell which.
  return t.ret(ureFunctionAs<IsysSqlaintpFn>(function)(buffer, size, width, messageFile, area));
}

int iDoAnyDatabasesExistRemotely(char* host, char* instance, const IRunAccount* user,
                                 unsigned int* exists) {
  URETraceScope t("iDoAnyDatabasesExistRemotely");
  const char* fn = "iDoAnyDatabasesExistRemotely";
  InstallProcess process("LIST DB DIRECTORY", nullptr, 1, 0, 0);
  process.setHostname(host);
  process.setRemoteInstance(instance);
  if (user != nullptr) process.setUser(user);
  process.execute(1, 0);
  unsigned long code = 0;
  // rc tells whether an exit code could be obtained, code is the command's own result; the two are
  // judged separately.
  int rc = process.exitCode(code);
  process.traceOutput(fn, 30);
  if (rc != 0) {
    ureSendInfo(URE_TYPE_LOG_ERROR, fn, 60, URE_RC_NO_TEXT, URE_MSG_DIRECTORY_UNREADABLE,
                nullptr, 0, 1);
    return t.ret(URE_RC_NO_TEXT);
  }
  // Exit code 0 sets *exists to 1 and the code for an empty directory sets it to 0; both count as
  // success. On the other paths *exists is not written, so callers must check the return value
  // first.
  if (code == 0 || code == URE_CLP_EXIT_DIRECTORY_EMPTY) {
    *exists = (code == 0) ? 1 : 0;
    return t.ret(0);
  }
  process.printOutputToLog(fn, 1);
  ureSendInfo(URE_TYPE_LOG_WARNING, fn, 80, 0, URE_MSG_DIRECTORY_UNREADABLE, nullptr, 0, 1);
  return t.ret(-1);
}
