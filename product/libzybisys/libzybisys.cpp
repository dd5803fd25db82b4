// Stand-in of the product's engine function library: every function the
// engine's loader can ask for, each recording its call and answering as its
// callers expect (or failing when a test asks for it).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <string>
#include "zybclpanswer.h"
#include "zybikivreq.h"
#include "zybisqlca.h"
#include "zybstandin.h"

#define ISYS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Records the call and answers the failure code a test asked for, else 0.
int answerCall(const char* name) {
  standinRecord("%s", name);
  int code = 0;
  return standinFailure(name, &code) ? code : 0;
}

char* copyForCaller(const std::string& text) {
  char* copy = static_cast<char*>(malloc(text.size() + 1));
  if (copy != nullptr) memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

void fillSqlca(struct sqlca* ca, int sqlcode, const std::string& sqlstate, const std::string& tokens) {
  memset(ca, 0, sizeof(*ca));
  memcpy(ca->sqlcaid, "SQLCA   ", 8);
  ca->sqlcabc = sizeof(*ca);
  ca->sqlcode = sqlcode;
  size_t length = tokens.size() < sizeof(ca->sqlerrmc) ? tokens.size() : sizeof(ca->sqlerrmc) - 1;
  memcpy(ca->sqlerrmc, tokens.data(), length);
  ca->sqlerrml = static_cast<int16_t>(length);
  memcpy(ca->sqlerrp, "SQLISYS1", 8);
  memcpy(ca->sqlstate, sqlstate.data(), sqlstate.size() < 5 ? sqlstate.size() : 5);
}

// The delivery of a request: fails as asked ("<name>" makes the call answer
// its code, "<name>.sqlcode" puts a code into the delivery's record).
int deliveryOutcome(const char* name, struct sqlca* ca) {
  memset(ca, 0, sizeof(*ca));
  int code = 0;
  if (standinFailure(name, &code)) return code;
  std::string sqlcodeName = std::string(name) + ".sqlcode";
  if (standinFailure(sqlcodeName.c_str(), &code)) ca->sqlcode = code;
  return 0;
}

const char* orNone(const char* text) { return text ? text : "(null)"; }

}  // namespace

// Generic functions: the arguments are their callers' business.
#define ISYS_GENERIC(name) \
  ISYS_EXPORT int name(void*, void*, void*, void*, void*, void*) { return answerCall(#name); }

ISYS_GENERIC(isysInstanceCreate)
ISYS_GENERIC(isysOpenDirectoryScan)
ISYS_GENERIC(isysCloseDirectoryScan)
ISYS_GENERIC(isysGetNextDirectoryEntry)
ISYS_GENERIC(isysSwitchCurrentZYBInstance)
ISYS_GENERIC(isysGetCurrentZYBInstance)
ISYS_GENERIC(isysConnectToDataBase)
ISYS_GENERIC(isysDisConnectFromDataBase)
ISYS_GENERIC(isysProcessDDLFile)
ISYS_GENERIC(isysSqlfxsys)
ISYS_GENERIC(isysSqlfusys)
ISYS_GENERIC(isysGetSchemaNames)
ISYS_GENERIC(isysOpenTablespaceQuery)
ISYS_GENERIC(isysFetchTablespaceQuery)
ISYS_GENERIC(isysCloseTablespaceQuery)
ISYS_GENERIC(isysCreateDataBase)
ISYS_GENERIC(isysStartZYBInstance)
ISYS_GENERIC(isysStopZYBInstance)
ISYS_GENERIC(isysGetSQLstateMsg)
ISYS_GENERIC(isysGetSqlcaErrMsg)
ISYS_GENERIC(isysCatalogDataBase)
ISYS_GENERIC(isysZybKivCfgGet)
ISYS_GENERIC(isysZybKivCfgSet)
ISYS_GENERIC(isysDetectTableInDatabase)
ISYS_GENERIC(isysCatalogDCSDatabase)
ISYS_GENERIC(isysCatalogTCPIPNode)
ISYS_GENERIC(isysAddContact)
ISYS_GENERIC(isysSqlfvald)
ISYS_GENERIC(isysIsInstanceActive)
ISYS_GENERIC(isysAddNotification)
ISYS_GENERIC(isysZYBGetContacts)

ISYS_EXPORT int isysInit() { return answerCall("isysInit"); }

ISYS_EXPORT int isysSqlo_create_init_app_data(int stamp) {
  standinRecord("isysSqlo_create_init_app_data %d", stamp);
  int code = 0;
  return standinFailure("isysSqlo_create_init_app_data", &code) ? code : 0;
}

// The administration server's install information: the server's directory
// and user come from ZYB_KIV_DIR and ZYB_KIV_USER (empty when unset).
ISYS_EXPORT int isysGetKIVInstallInfo(char* info) {
  int rc = answerCall("isysGetKIVInstallInfo");
  if (rc != 0 || info == nullptr) return rc;
  const char* directory = getenv("ZYB_KIV_DIR");
  const char* user = getenv("ZYB_KIV_USER");
  snprintf(info, 4095, "%s", "zybkiv");
  snprintf(info + 4095, 4095, "%s", directory ? directory : "");
  snprintf(info + 8190, 256, "%s", user ? user : "");
  return 0;
}

// A statement sent to the administration server: answered like the local
// processor would, with its output in memory the caller releases.
ISYS_EXPORT int isysZybkivRunZYBCmd(int stamp, KivZYBCommandRequest* request, struct sqlca* ca) {
  standinRecord("isysZybkivRunZYBCmd %d host=%s instance=%s user=%s password=%s command=%s", stamp,
                orNone(request->host), orNone(request->instance), orNone(request->user),
                request->password ? "(set)" : "(null)",
                standinEscape(orNone(request->command)).c_str());
  int rc = deliveryOutcome("isysZybkivRunZYBCmd", ca);
  if (rc != 0 || ca->sqlcode != 0) return rc;
  std::string statement = request->command ? request->command : "";
  if (!statement.empty() && statement.back() == ';') statement.pop_back();
  ClpAnswer answer = clpAnswerFor(statement);
  fillSqlca(&request->ca, answer.sqlcode, answer.sqlstate, answer.tokens);
  request->exitCode = answer.exitCode;
  request->output = copyForCaller(statement + "\n" + answer.message + "\n");
  return 0;
}

// An operating-system command sent to the administration server: run here
// through the shell, with its standard output and exit code handed back.
ISYS_EXPORT int isysZybkivRunSysCmd(int stamp, KivSysCommandRequest* request, struct sqlca* ca) {
  standinRecord("isysZybkivRunSysCmd %d host=%s instance=%s user=%s password=%s command=%s", stamp,
                orNone(request->host), orNone(request->instance), orNone(request->user),
                request->password ? "(set)" : "(null)",
                standinEscape(orNone(request->command)).c_str());
  // A code asked for in the delivery's record comes with the command's
  // results, as the server hands them back alongside its outcome.
  int rc = deliveryOutcome("isysZybkivRunSysCmd", ca);
  if (rc != 0) return rc;
  std::string output;
  FILE* pipe = popen(request->command ? request->command : "", "r");
  if (pipe == nullptr) {
    ca->sqlcode = -1;
    return 0;
  }
  char chunk[4096];
  size_t got;
  while ((got = fread(chunk, 1, sizeof(chunk), pipe)) > 0) output.append(chunk, got);
  int status = pclose(pipe);
  request->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  request->output = copyForCaller(output);
  return 0;
}

// The message of an SQL communication area, in the buffer; its length, or
// -1 when asked to fail.
ISYS_EXPORT int isysSqlaintp(char* buffer, short size, short width, const char* messageFile,
                             struct sqlca* ca) {
  standinRecord("isysSqlaintp %d %d %s", size, width, orNone(messageFile));
  int code = 0;
  if (standinFailure("isysSqlaintp", &code) || buffer == nullptr || size <= 0) return -1;
  int written;
  if (ca->sqlcode == 0)
    written = snprintf(buffer, size, "SQL0000W  The statement completed successfully.");
  else
    written = snprintf(buffer, size, "SQL%04d%c  The statement ended with SQL code %d.",
                       abs(ca->sqlcode), ca->sqlcode < 0 ? 'N' : 'W', ca->sqlcode);
  return written < size ? written : size - 1;
}
