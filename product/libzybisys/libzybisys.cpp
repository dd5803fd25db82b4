// Stand-in of the product's engine function library: every function the
// engine's loader can ask for, each recording its call and answering as its
// callers expect (or failing when a test asks for it).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <string>
#include "zybclpanswer.h"
#include "zybisys.h"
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

// The outcome of a call with a communication area (for the run functions,
// of the request's delivery): fails as asked ("<name>" makes the call answer
// its code, "<name>.sqlcode" puts a code into the record).
int deliveryOutcome(const char* name, struct sqlca* ca) {
  if (ca != nullptr) memset(ca, 0, sizeof(*ca));
  int code = 0;
  if (standinFailure(name, &code)) return code;
  std::string sqlcodeName = std::string(name) + ".sqlcode";
  if (standinFailure(sqlcodeName.c_str(), &code) && ca != nullptr) ca->sqlcode = code;
  return 0;
}

// The message text of a communication area into the buffer; its length.
int formatSqlcaMessage(char* buffer, short size, const struct sqlca* ca) {
  int written;
  if (ca == nullptr || ca->sqlcode == 0)
    written = snprintf(buffer, size, "SQL0000W  The statement completed successfully.");
  else
    written = snprintf(buffer, size, "SQL%04d%c  The statement ended with SQL code %d.",
                       abs(ca->sqlcode), ca->sqlcode < 0 ? 'N' : 'W', ca->sqlcode);
  return written < size ? written : size - 1;
}

const char* orNone(const char* text) { return text ? text : "(null)"; }

}  // namespace

// Functions whose arguments no caller of the engine fixes yet.
#define ISYS_GENERIC(name) \
  ISYS_EXPORT int name(void*, void*, void*, void*, void*, void*) { return answerCall(#name); }

ISYS_GENERIC(isysInstanceCreate)
ISYS_GENERIC(isysProcessDDLFile)
ISYS_GENERIC(isysSqlfusys)
ISYS_GENERIC(isysCreateDataBase)
ISYS_GENERIC(isysStartZYBInstance)
ISYS_GENERIC(isysAddNotification)

// The functions the engine calls, each under its declared arguments. Their
// work on instances and databases comes with the engine's callers; until
// then each records its call, empties what it hands back and answers as a
// test asks (0 otherwise).

namespace {

void clearText(char* text) {
  if (text != nullptr) text[0] = '\0';
}

}  // namespace

int isysOpenDirectoryScan(const char* path, uint16_t* handle, uint16_t* count, struct sqlca* ca) {
  standinRecord("isysOpenDirectoryScan %s", orNone(path));
  if (handle != nullptr) *handle = 0;
  if (count != nullptr) *count = 0;
  return deliveryOutcome("isysOpenDirectoryScan", ca);
}

int isysCloseDirectoryScan(uint16_t handle, struct sqlca* ca) {
  standinRecord("isysCloseDirectoryScan %u", handle);
  return deliveryOutcome("isysCloseDirectoryScan", ca);
}

int isysGetNextDirectoryEntry(uint16_t handle, ZybDbDirEntry** entry, struct sqlca* ca) {
  standinRecord("isysGetNextDirectoryEntry %u", handle);
  if (entry != nullptr) *entry = nullptr;
  int rc = deliveryOutcome("isysGetNextDirectoryEntry", ca);
  return rc != 0 ? rc : -1;  // the directory holds no entry
}

int isysSwitchCurrentZYBInstance(const char* instance) {
  standinRecord("isysSwitchCurrentZYBInstance %s", orNone(instance));
  int code = 0;
  return standinFailure("isysSwitchCurrentZYBInstance", &code) ? code : 0;
}

int isysGetCurrentZYBInstance(char* instance, struct sqlca* ca) {
  standinRecord("isysGetCurrentZYBInstance");
  clearText(instance);
  return deliveryOutcome("isysGetCurrentZYBInstance", ca);
}

int16_t isysConnectToDataBase(long* firstHandle, long* dbHandle, const char* alias,
                              const char* user, const char* password) {
  standinRecord("isysConnectToDataBase %s user=%s password=%s", orNone(alias), orNone(user),
                password ? "(set)" : "(null)");
  int code = 0;
  return static_cast<int16_t>(standinFailure("isysConnectToDataBase", &code) ? code : 0);
}

int16_t isysDisConnectFromDataBase(long firstHandle, long dbHandle) {
  standinRecord("isysDisConnectFromDataBase %ld %ld", firstHandle, dbHandle);
  int code = 0;
  return static_cast<int16_t>(standinFailure("isysDisConnectFromDataBase", &code) ? code : 0);
}

int isysSqlfxsys(int32_t count, SqlfParameterRequest* requests, struct sqlca* ca) {
  standinRecord("isysSqlfxsys %d token=%u", count,
                count > 0 && requests != nullptr ? requests[0].token : 0u);
  return deliveryOutcome("isysSqlfxsys", ca);
}

int isysGetSchemaNames(long dbHandle, char*** names, int* count, char* state, int32_t* code,
                       char* message) {
  standinRecord("isysGetSchemaNames %ld", dbHandle);
  if (names != nullptr) *names = nullptr;
  if (count != nullptr) *count = 0;
  clearText(state);
  if (code != nullptr) *code = 0;
  clearText(message);
  int failure = 0;
  return standinFailure("isysGetSchemaNames", &failure) ? failure : 0;
}

int isysOpenTablespaceQuery(struct sqlca* ca, uint32_t reserved, uint32_t* count) {
  standinRecord("isysOpenTablespaceQuery %u", reserved);
  if (count != nullptr) *count = 0;
  return deliveryOutcome("isysOpenTablespaceQuery", ca);
}

int isysFetchTablespaceQuery(struct sqlca* ca, uint32_t count, SQLB_TBSPQRY_DATA* records,
                             uint32_t* filled) {
  standinRecord("isysFetchTablespaceQuery %u %.8s", count, records ? records[0].version : "");
  if (filled != nullptr) *filled = 0;
  return deliveryOutcome("isysFetchTablespaceQuery", ca);
}

int isysCloseTablespaceQuery(struct sqlca* ca) {
  standinRecord("isysCloseTablespaceQuery");
  return deliveryOutcome("isysCloseTablespaceQuery", ca);
}

int isysStopZYBInstance(struct sqlca* ca) {
  standinRecord("isysStopZYBInstance");
  return deliveryOutcome("isysStopZYBInstance", ca);
}

int isysGetSQLstateMsg(char* buffer, short size, short width, const char* sqlstate) {
  standinRecord("isysGetSQLstateMsg %d %d %.5s", size, width, sqlstate ? sqlstate : "");
  int code = 0;
  if (standinFailure("isysGetSQLstateMsg", &code) || buffer == nullptr || size <= 0) return -1;
  int written = snprintf(buffer, size, "SQLSTATE %.5s", sqlstate ? sqlstate : "");
  return written < size ? written : size - 1;
}

int isysGetSqlcaErrMsg(char* buffer, short size, short width, struct sqlca* ca) {
  standinRecord("isysGetSqlcaErrMsg %d %d", size, width);
  int code = 0;
  if (standinFailure("isysGetSqlcaErrMsg", &code) || buffer == nullptr || size <= 0) return -1;
  return formatSqlcaMessage(buffer, size, ca);
}

int isysCatalogDataBase(const char* database, const char* alias, unsigned char type,
                        const char* node, const char* path, struct sqlca* ca) {
  standinRecord("isysCatalogDataBase %s %s %c %s %s", orNone(database), orNone(alias), type,
                orNone(node), orNone(path));
  return deliveryOutcome("isysCatalogDataBase", ca);
}

int isysDetectTableInDatabase(long dbHandle, const char* table, char* state, long* code,
                              char* message, int* found) {
  standinRecord("isysDetectTableInDatabase %ld %s", dbHandle, orNone(table));
  clearText(state);
  if (code != nullptr) *code = 0;
  clearText(message);
  if (found != nullptr) *found = 0;
  int failure = 0;
  return standinFailure("isysDetectTableInDatabase", &failure) ? failure : 0;
}

int isysCatalogDCSDatabase(const char* database, const char* target, struct sqlca* ca) {
  standinRecord("isysCatalogDCSDatabase %s %s", orNone(database), orNone(target));
  return deliveryOutcome("isysCatalogDCSDatabase", ca);
}

int isysCatalogTCPIPNode(const char* node, const char* host, const char* service,
                         struct sqlca* ca) {
  standinRecord("isysCatalogTCPIPNode %s %s %s", orNone(node), orNone(host), orNone(service));
  return deliveryOutcome("isysCatalogTCPIPNode", ca);
}

int isysSqlfvald(struct sqlf_cfg_parameter* parameter, char* value, int flag) {
  standinRecord("isysSqlfvald %s %d", standinEscape(orNone(value)).c_str(), flag);
  int code = 0;
  return standinFailure("isysSqlfvald", &code) ? code : 0;
}

// Non-zero when the instance runs: an instance runs only when a test says
// so (ZYB_PRODUCT_FAIL=isysIsInstanceActive=1 makes it answer 1).
int isysIsInstanceActive(const char* instance, int node) {
  standinRecord("isysIsInstanceActive %s %d", orNone(instance), node);
  int code = 0;
  return standinFailure("isysIsInstanceActive", &code) ? code : 0;
}

int isysInit() { return answerCall("isysInit"); }

int isysSqlo_create_init_app_data(int32_t stamp) {
  standinRecord("isysSqlo_create_init_app_data %d", stamp);
  int code = 0;
  return standinFailure("isysSqlo_create_init_app_data", &code) ? code : 0;
}

// A statement sent to the administration server: answered like the local
// processor would, with its output in memory the caller releases.
int isysZybkivRunZYBCmd(int32_t stamp, KivZYBCommandRequest* request, struct sqlca* ca) {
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
int isysZybkivRunSysCmd(int32_t stamp, KivSysCommandRequest* request, struct sqlca* ca) {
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
int isysSqlaintp(char* buffer, short size, short width, const char* messageFile,
                 struct sqlca* ca) {
  standinRecord("isysSqlaintp %d %d %s", size, width, orNone(messageFile));
  int code = 0;
  if (standinFailure("isysSqlaintp", &code) || buffer == nullptr || size <= 0) return -1;
  return formatSqlcaMessage(buffer, size, ca);
}
