// The federated data-source home steps. A file is looked for under a home by
// appending its name (which begins with "/") to the value as it stands; a
// path that does not fit its 1024 bytes names no file.
#include "zybivalfed.h"

#include <unistd.h>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiutility.h"

namespace {

const char* const ORACLE_HOME = "ORACLE_HOME";
const char* const SYBASE_HOME = "SYBASE_HOME";
const char* const MARBEL_CLIENT_HOME = "MARBEL_CLIENT_HOME";
const char* const MARBEL_SERVER_HOME = "MARBEL_SERVER_HOME";
const char* const ODBC_LIB_PATH = "SQLSERVER_ODBC_LIB_PATH";
const char* const ODBC_INI_PATH = "SQLSERVER_ODBC_INI_PATH";
const char* const ODBC_TRACE_PATH = "SQLSERVER_ODBC_TRACE_PATH";

const char* const ORACLE_LIBRARY = "/lib/libclient.a";
const char* const ORACLE8_LIBRARY = "/lib/libclient8.a";
const char* const SYBASE_LIBRARY = "/lib/libsybdb.a";
const char* const MARBEL_LIBRARY = "/lib/libqzasf.so";
const char* const ODBC_LIBRARY = "/libodbc.so";

// Values and the paths made of them, terminator included.
const uint32_t VALUE_SIZE = 1024;

// Whether "<home><name>" is a regular file.
bool fileUnder(const char* home, const char* name) {
  URETraceScope t("fileUnder");
  char path[VALUE_SIZE] = {0};
  if (iCopyBounded(path, home) != URE_OK || iAppendBounded(path, name) != URE_OK) {
    ureTraceErrorText(t.name(), 10, name);
    return t.ret(0) != 0;
  }
  return t.ret(iFileExists(path)) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Oracle
// ---------------------------------------------------------------------------

int IValidatorOracle::isValid(char** message) {
  URETraceScope t("IValidatorOracle::isValid");
  return t.ret(handOut(check(), message));
}

VALIDATOR_STEP_LIFETIME(IValidatorOracle)
VALIDATOR_STEP_ID(IValidatorOracle, VALIDATOR_ID_ORACLE)

int IValidatorOracle::check() {
  URETraceScope t("IValidatorOracle::check");
  const int prefixRc = isValidPrefix();
  if (prefixRc != VAL_STEP_VALID) return t.ret(fail(VAL_MSG_INSTANCE_NO_SECTION, nullptr, prefixRc));
  char home[VALUE_SIZE] = {0};
  const int rc = getControlValueVerify(ORACLE_HOME, prefix, home, sizeof(home));
  if (rc == URE_RC_KEYWORD_ABSENT) {
    return t.ret(isSilent() ? VAL_STEP_VALID : VAL_STEP_VALUE_MISSING);
  }
  if (rc != URE_OK)
    return t.ret(fail(VAL_MSG_ORACLE_HOME_UNREADABLE, nullptr, VAL_STEP_NOT_CHECKED));
  if (fileUnder(home, ORACLE_LIBRARY) || fileUnder(home, ORACLE8_LIBRARY)) {
    return t.ret(VAL_STEP_VALID);
  }
  return t.ret(fail(VAL_MSG_ORACLE_LIBRARY_MISSING, home, VAL_STEP_NOT_CHECKED));
}

// ---------------------------------------------------------------------------
// Sybase
// ---------------------------------------------------------------------------

int IValidatorSybase::isValid(char** message) {
  URETraceScope t("IValidatorSybase::isValid");
  return t.ret(handOut(check(), message));
}

VALIDATOR_STEP_LIFETIME(IValidatorSybase)
VALIDATOR_STEP_ID(IValidatorSybase, VALIDATOR_ID_SYBASE)

int IValidatorSybase::check() {
  URETraceScope t("IValidatorSybase::check");
  const int prefixRc = isValidPrefix();
  if (prefixRc != VAL_STEP_VALID) return t.ret(fail(VAL_MSG_INSTANCE_NO_SECTION, nullptr, prefixRc));
  char home[VALUE_SIZE] = {0};
  const int rc = getControlValueVerify(SYBASE_HOME, prefix, home, sizeof(home));
  if (rc == URE_RC_KEYWORD_ABSENT) {
    return t.ret(isSilent() ? VAL_STEP_VALID : VAL_STEP_VALUE_MISSING);
  }
  if (rc != URE_OK) return t.ret(fail(VAL_MSG_SYBASE_HOME_UNREADABLE, nullptr, VAL_STEP_INVALID));
  if (fileUnder(home, SYBASE_LIBRARY)) return t.ret(VAL_STEP_VALID);
  return t.ret(fail(VAL_MSG_SYBASE_LIBRARY_MISSING, home, VAL_STEP_NOT_CHECKED));
}

// ---------------------------------------------------------------------------
// Marbel
// ---------------------------------------------------------------------------

int IValidatorMarbel::isValid(char** message) {
  URETraceScope t("IValidatorMarbel::isValid");
  return t.ret(handOut(check(), message));
}

VALIDATOR_STEP_LIFETIME(IValidatorMarbel)
VALIDATOR_STEP_ID(IValidatorMarbel, VALIDATOR_ID_MARBEL)

int IValidatorMarbel::check() {
  URETraceScope t("IValidatorMarbel::check");
  const int prefixRc = isValidPrefix();
  if (prefixRc != VAL_STEP_VALID) return t.ret(fail(VAL_MSG_INSTANCE_NO_SECTION, nullptr, prefixRc));
  char client[VALUE_SIZE] = {0};
  const int rc = getControlValueVerify(MARBEL_CLIENT_HOME, prefix, client, sizeof(client));
  if (rc == URE_RC_KEYWORD_ABSENT) return t.ret(checkServerHome(false));
  if (rc != URE_OK) return t.ret(fail(VAL_MSG_MARBEL_CLIENT_NEEDED, nullptr, invalidResult()));
  if (!fileUnder(client, MARBEL_LIBRARY)) {
    return t.ret(fail(VAL_MSG_MARBEL_LIBRARY_MISSING, client, VAL_STEP_INVALID_WIZARD));
  }
  return t.ret(checkServerHome(true));
}

// The server home itself is not looked for on this machine.
int IValidatorMarbel::checkServerHome(bool clientGiven) {
  URETraceScope t("IValidatorMarbel::checkServerHome");
  char server[VALUE_SIZE] = {0};
  const int rc = getControlValueVerify(MARBEL_SERVER_HOME, prefix, server, sizeof(server));
  if (rc == URE_RC_KEYWORD_ABSENT) {
    if (!clientGiven) return t.ret(VAL_STEP_VALID);
    return t.ret(fail(VAL_MSG_MARBEL_SERVER_NEEDED, nullptr, VAL_STEP_INVALID_WIZARD));
  }
  if (rc != URE_OK && isSilent()) {
    const int number = rc == URE_RC_KEYWORD_NO_VALUE ? VAL_MSG_KEYWORD_WITHOUT_VALUE
                                                     : VAL_MSG_KEYWORD_VALUE_UNUSABLE;
    return t.ret(fail(number, MARBEL_SERVER_HOME, VAL_STEP_INVALID));
  }
  if (rc == URE_RC_KEYWORD_NO_VALUE) {
    // The wizard's empty field: its read result is the answer.
    return t.ret(fail(VAL_MSG_MARBEL_SERVER_NEEDED, nullptr, rc));
  }
  if (rc != URE_OK) {
    const char* whole = getControlRealValue(MARBEL_SERVER_HOME, prefix);
    return t.ret(fail(VAL_MSG_MARBEL_SERVER_UNUSABLE, whole, VAL_STEP_INVALID_WIZARD));
  }
  if (clientGiven) return t.ret(VAL_STEP_VALID);
  return t.ret(fail(VAL_MSG_MARBEL_CLIENT_NEEDED, nullptr, invalidResult()));
}

// ---------------------------------------------------------------------------
// SQL Server
// ---------------------------------------------------------------------------

int IValidatorSQLServer::isValid(char** message) {
  URETraceScope t("IValidatorSQLServer::isValid");
  return t.ret(handOut(check(), message));
}

VALIDATOR_STEP_LIFETIME(IValidatorSQLServer)
VALIDATOR_STEP_ID(IValidatorSQLServer, VALIDATOR_ID_SQLSERVER)

int IValidatorSQLServer::check() {
  URETraceScope t("IValidatorSQLServer::check");
  const int prefixRc = isValidPrefix();
  if (prefixRc != VAL_STEP_VALID) return t.ret(fail(VAL_MSG_INSTANCE_NO_SECTION, nullptr, prefixRc));
  char library[VALUE_SIZE] = {0};
  char ini[VALUE_SIZE] = {0};
  char trace[VALUE_SIZE] = {0};
  const int libraryRc = getControlValueVerify(ODBC_LIB_PATH, prefix, library, sizeof(library));
  const int iniRc = getControlValueVerify(ODBC_INI_PATH, prefix, ini, sizeof(ini));
  const int traceRc = getControlValueVerify(ODBC_TRACE_PATH, prefix, trace, sizeof(trace));
  if (libraryRc == URE_RC_KEYWORD_ABSENT && iniRc == URE_RC_KEYWORD_ABSENT &&
      traceRc == URE_RC_KEYWORD_ABSENT) {
    return t.ret(VAL_STEP_VALID);
  }
  if (libraryRc != URE_OK) {
    int result = VAL_STEP_INVALID;
    if (!isSilent()) {
      result =
          libraryRc == URE_RC_KEYWORD_ABSENT ? VAL_STEP_VALUE_MISSING : VAL_STEP_INVALID_WIZARD;
    }
    return t.ret(fail(VAL_MSG_ODBC_LIBRARY_PATH_NEEDED, nullptr, result));
  }
  if (!fileUnder(library, ODBC_LIBRARY)) {
    return t.ret(fail(VAL_MSG_ODBC_LIBRARY_MISSING, library, VAL_STEP_NOT_CHECKED));
  }
  if (iniRc != URE_OK) return t.ret(fail(VAL_MSG_ODBC_INI_NEEDED, nullptr, invalidResult()));
  if (!iFileExists(ini)) return t.ret(fail(VAL_MSG_ODBC_INI_MISSING, ini, VAL_STEP_NOT_CHECKED));
  if (traceRc == URE_RC_KEYWORD_ABSENT) return t.ret(VAL_STEP_VALID);
  // A read that failed left the trace buffer empty.
  if (traceRc != URE_OK) {
    return t.ret(fail(VAL_MSG_ODBC_TRACE_PATH_UNUSABLE, trace, invalidResult()));
  }
  // Anything at the trace path will do, a directory too.
  if (access(trace, F_OK) != 0) {
    return t.ret(fail(VAL_MSG_ODBC_TRACE_PATH_UNUSABLE, trace, VAL_STEP_NOT_CHECKED));
  }
  return t.ret(VAL_STEP_VALID);
}
