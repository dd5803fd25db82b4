// Stand-in of the product's engine function library: every function the
// engine's loader can ask for, each recording its call and answering as its
// callers expect (or failing when a test asks for it).
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/wait.h>
#include <map>
#include <string>
#include <vector>
#include "zybclpanswer.h"
#include "zybinststate.h"
#include "zybisys.h"
#include "zybstandin.h"
#include "zybstatement.h"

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

// The functions the engine calls, each under its declared arguments. Those
// on instances keep their state in the instance's files (zybinststate.h);
// the others record their call, empty what they hand back and answer as a
// test asks (0 otherwise).

namespace {

void clearText(char* text) {
  if (text != nullptr) text[0] = '\0';
}

}  // namespace

int isysGetSqlcaErrMsg(char* buffer, short size, short width, struct sqlca* ca) {
  standinRecord("isysGetSqlcaErrMsg %d %d", size, width);
  int code = 0;
  if (standinFailure("isysGetSqlcaErrMsg", &code) || buffer == nullptr || size <= 0) return -1;
  return formatSqlcaMessage(buffer, size, ca);
}

int isysSqlfvald(struct sqlf_cfg_parameter* parameter, char* value, int flag) {
  standinRecord("isysSqlfvald %s %d", standinEscape(orNone(value)).c_str(), flag);
  int code = 0;
  return standinFailure("isysSqlfvald", &code) ? code : 0;
}

int isysInit() { return answerCall("isysInit"); }

int isysSqlo_create_init_app_data(int32_t stamp) {
  standinRecord("isysSqlo_create_init_app_data %d", stamp);
  int code = 0;
  return standinFailure("isysSqlo_create_init_app_data", &code) ? code : 0;
}

namespace {

// The server's exit code for a statement it ran: the processor's (an answer
// line's own, 4 for an error, 0 for success), but a warning's SQL code for a
// warning (1057 for an empty database directory).
int32_t serverExitCode(const ClpAnswer& answer) {
  if (answer.exitCode == 0 && answer.sqlcode > 0) return answer.sqlcode;
  return clpExitCode(answer);
}

}  // namespace

// A statement sent to the administration server: run as the local processor
// runs it (zybstatement.h) on the named instance of this machine (the
// processor's own when none is named), with its output in memory the caller
// releases.
int isysZybkivRunZYBCmd(int32_t stamp, KivZYBCommandRequest* request, struct sqlca* ca) {
  standinRecord("isysZybkivRunZYBCmd %d host=%s instance=%s user=%s password=%s command=%s", stamp,
                orNone(request->host), orNone(request->instance), orNone(request->user),
                request->password ? "(set)" : "(null)",
                standinEscape(orNone(request->command)).c_str());
  int rc = deliveryOutcome("isysZybkivRunZYBCmd", ca);
  if (rc != 0 || ca->sqlcode != 0) return rc;
  std::string text = request->command ? request->command : "";
  if (!text.empty() && text.back() == ';') text.pop_back();
  ZybStatement statement = zybStatementFromText(text);
  if (request->instance != nullptr && request->instance[0] != '\0')
    statement.instance = request->instance;
  const ClpAnswer answer = zybRunStatement(statement);
  fillSqlca(&request->ca, answer.sqlcode, answer.sqlstate, answer.tokens);
  request->exitCode = serverExitCode(answer);
  request->output = copyForCaller(text + "\n" + zybAnswerPrintout(answer));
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

// ---------------------------------------------------------------------------
// Instances: the current one of this process, running marks, database
// directories and configuration, in the instances' files.
// ---------------------------------------------------------------------------

namespace {

// The current instance of the process, starting from ZYBINSTANCE.
std::string& currentInstance() {
  static std::string current = [] {
    const char* named = getenv("ZYBINSTANCE");
    return std::string(named != nullptr ? named : "");
  }();
  return current;
}

// The outcome of a call on the current instance: a failure a test asked for,
// no current instance, or 0. The area is cleared first.
int currentOutcome(const char* name, struct sqlca* ca) {
  int rc = deliveryOutcome(name, ca);
  if (rc != 0 || (ca != nullptr && ca->sqlcode != 0)) return rc != 0 ? rc : ca->sqlcode;
  if (standinInstanceDir(currentInstance()).empty()) rc = STANDIN_SQL_NO_INSTANCE;
  return rc;
}

int failWith(struct sqlca* ca, int sqlcode, const char* sqlstate) {
  if (ca != nullptr) fillSqlca(ca, sqlcode, sqlstate, "");
  return sqlcode;
}

std::string stateFile(const char* name) {
  return standinInstanceDir(currentInstance()) + "/" + name;
}

// A name of the database directory: 1 to 8 characters.
bool directoryName(const char* name) {
  return name != nullptr && name[0] != '\0' && strlen(name) <= 8;
}

// Appends a record unless a record with the same first field exists.
int catalogue(struct sqlca* ca, const char* file, const std::vector<std::string>& fields) {
  const std::string path = stateFile(file);
  StandinLines records;
  if (standinReadRecords(path, &records) != 0) return failWith(ca, STANDIN_SQL_IO, "58004");
  for (const std::vector<std::string>& record : records)
    if (!record.empty() && strcasecmp(record[0].c_str(), fields[0].c_str()) == 0)
      return failWith(ca, STANDIN_SQL_DUPLICATE, "42710");
  const int rc = standinAppendRecord(path, fields);
  return rc == 0 ? 0 : failWith(ca, rc, "58004");
}

void blankPadded(char* field, size_t size, const std::string& text) {
  memset(field, ' ', size);
  memcpy(field, text.data(), text.size() < size ? text.size() : size);
}

// Open scans of database directories, by handle.
std::map<uint16_t, std::vector<ZybDbDirEntry>>& scans() {
  static std::map<uint16_t, std::vector<ZybDbDirEntry>> open;
  return open;
}
std::map<uint16_t, size_t>& scanPositions() {
  static std::map<uint16_t, size_t> positions;
  return positions;
}

struct StateText {
  const char* state;
  const char* text;
};

const StateText STATE_TEXTS[] = {
    {"00000", "The statement completed successfully."},
    {"42601", "A character, token or clause is not valid or is missing."},
    {"42704", "An undefined object name was given."},
    {"42710", "A duplicate object or constraint name was given."},
    {"57019", "The statement failed because of a resource problem: the instance is busy."},
    {"58004", "A system error occurred that does not allow the statement to finish."},
};

bool wellFormedState(const char* state) {
  if (state == nullptr) return false;
  for (int i = 0; i < 5; ++i)
    if (!isalnum(static_cast<unsigned char>(state[i]))) return false;
  return true;
}

}  // namespace

int isysSwitchCurrentZYBInstance(const char* instance) {
  standinRecord("isysSwitchCurrentZYBInstance %s", orNone(instance));
  int code = 0;
  if (standinFailure("isysSwitchCurrentZYBInstance", &code)) return code;
  if (instance == nullptr || strlen(instance) > 8 || standinInstanceDir(instance).empty())
    return STANDIN_SQL_NO_INSTANCE;
  currentInstance() = instance;
  // The process's commands (the client-profile import) act on it too.
  setenv("ZYBINSTANCE", instance, 1);
  return 0;
}

// The name blank-padded to 8 characters, as the engine hands it out.
int isysGetCurrentZYBInstance(char* instance, struct sqlca* ca) {
  standinRecord("isysGetCurrentZYBInstance");
  clearText(instance);
  int rc = deliveryOutcome("isysGetCurrentZYBInstance", ca);
  if (rc != 0) return rc;
  // No instance current: an empty name (the calls on the current instance
  // then refuse).
  if (currentInstance().empty()) return 0;
  snprintf(instance, 9, "%-8.8s", currentInstance().c_str());
  return 0;
}

int isysIsInstanceActive(const char* instance, int node) {
  standinRecord("isysIsInstanceActive %s %d", orNone(instance), node);
  int code = 0;
  if (standinFailure("isysIsInstanceActive", &code)) return code;
  return instance != nullptr && standinIsRunning(instance) ? 1 : 0;
}

int isysStopZYBInstance(struct sqlca* ca) {
  standinRecord("isysStopZYBInstance");
  int rc = currentOutcome("isysStopZYBInstance", ca);
  if (rc != 0) return rc;
  rc = standinClearRunning(currentInstance());
  if (rc == STANDIN_SQL_NOT_ACTIVE) return failWith(ca, rc, "57019");
  return rc == 0 ? 0 : failWith(ca, rc, "58004");
}

int isysCatalogDataBase(const char* database, const char* alias, unsigned char type,
                        const char* node, const char* path, struct sqlca* ca) {
  standinRecord("isysCatalogDataBase %s %s %c %s %s", orNone(database), orNone(alias), type,
                orNone(node), orNone(path));
  int rc = currentOutcome("isysCatalogDataBase", ca);
  if (rc != 0) return rc;
  const char* aliasName = alias != nullptr && alias[0] != '\0' ? alias : database;
  if (!directoryName(database) || !directoryName(aliasName) ||
      (type != ZYB_DBDIR_LOCAL && type != ZYB_DBDIR_REMOTE &&
       type != ZYB_DBDIR_LOCAL_DIRECTORY_ONLY) ||
      (type == ZYB_DBDIR_REMOTE && !directoryName(node)) || (path != nullptr && strlen(path) > 215))
    return failWith(ca, STANDIN_SQL_BAD_NAME, "42601");
  // A database of the local directory only is catalogued in place.
  const std::string directory = stateFile("zybdbdir");
  StandinLines records;
  if (standinReadRecords(directory, &records) != 0) return failWith(ca, STANDIN_SQL_IO, "58004");
  for (std::vector<std::string>& record : records) {
    if (record.size() < 5 || strcasecmp(record[0].c_str(), aliasName) != 0 ||
        record[2] != std::string(1, ZYB_DBDIR_LOCAL_DIRECTORY_ONLY) || type != ZYB_DBDIR_LOCAL)
      continue;
    record[2] = std::string(1, ZYB_DBDIR_LOCAL);
    return standinRewriteRecords(directory, records) == 0 ? 0
                                                          : failWith(ca, STANDIN_SQL_IO, "58004");
  }
  return catalogue(ca, "zybdbdir",
                   {aliasName, database, std::string(1, static_cast<char>(type)),
                    node != nullptr ? node : "", path != nullptr ? path : ""});
}

int isysCatalogDCSDatabase(const char* database, const char* target, struct sqlca* ca) {
  standinRecord("isysCatalogDCSDatabase %s %s", orNone(database), orNone(target));
  int rc = currentOutcome("isysCatalogDCSDatabase", ca);
  if (rc != 0) return rc;
  if (!directoryName(database) || target == nullptr || target[0] == '\0' || strlen(target) > 18)
    return failWith(ca, STANDIN_SQL_BAD_NAME, "42601");
  return catalogue(ca, "zybdcsdir", {database, target});
}

int isysCatalogTCPIPNode(const char* node, const char* host, const char* service,
                         struct sqlca* ca) {
  standinRecord("isysCatalogTCPIPNode %s %s %s", orNone(node), orNone(host), orNone(service));
  int rc = currentOutcome("isysCatalogTCPIPNode", ca);
  if (rc != 0) return rc;
  if (!directoryName(node) || host == nullptr || host[0] == '\0' || service == nullptr ||
      service[0] == '\0')
    return failWith(ca, STANDIN_SQL_BAD_NAME, "42601");
  return catalogue(ca, "zybnodedir", {node, host, service});
}

// The scan hands out the current instance's directory as it stood when the
// scan was opened, one entry at a time; handles start at 1.
int isysOpenDirectoryScan(const char* path, uint16_t* handle, uint16_t* count, struct sqlca* ca) {
  standinRecord("isysOpenDirectoryScan %s", orNone(path));
  if (handle != nullptr) *handle = 0;
  if (count != nullptr) *count = 0;
  int rc = currentOutcome("isysOpenDirectoryScan", ca);
  if (rc != 0) return ca != nullptr && ca->sqlcode == 0 ? failWith(ca, rc, "42704") : rc;
  StandinLines records;
  if (standinReadRecords(stateFile("zybdbdir"), &records) != 0)
    return failWith(ca, STANDIN_SQL_IO, "58004");
  std::vector<ZybDbDirEntry> entries;
  for (const std::vector<std::string>& record : records) {
    if (record.size() < 5) continue;
    ZybDbDirEntry entry;
    memset(&entry, ' ', sizeof(entry));
    blankPadded(entry.alias, sizeof(entry.alias), record[0]);
    blankPadded(entry.dbname, sizeof(entry.dbname), record[1]);
    blankPadded(entry.drive, sizeof(entry.drive), record[4]);
    blankPadded(entry.release, sizeof(entry.release), "a.00");
    entry.type = record[2].empty() ? ZYB_DBDIR_LOCAL : record[2][0];
    entries.push_back(entry);
  }
  static uint16_t nextHandle = 1;
  const uint16_t opened = nextHandle++;
  if (nextHandle == 0) nextHandle = 1;
  if (count != nullptr) *count = static_cast<uint16_t>(entries.size());
  scans()[opened] = entries;
  scanPositions()[opened] = 0;
  if (handle != nullptr) *handle = opened;
  return 0;
}

// After the last entry: SQL code 1014 (no more entries).
int isysGetNextDirectoryEntry(uint16_t handle, ZybDbDirEntry** entry, struct sqlca* ca) {
  standinRecord("isysGetNextDirectoryEntry %u", handle);
  if (entry != nullptr) *entry = nullptr;
  int rc = deliveryOutcome("isysGetNextDirectoryEntry", ca);
  if (rc != 0) return rc;
  auto scan = scans().find(handle);
  if (scan == scans().end()) return failWith(ca, -1029, "24501");
  size_t& position = scanPositions()[handle];
  // "isysGetNextDirectoryEntry.after=N": the reads after the N-th fail.
  int after = 0;
  if (standinFailure("isysGetNextDirectoryEntry.after", &after) && after >= 0 &&
      position >= static_cast<size_t>(after))
    return failWith(ca, STANDIN_SQL_IO, "58004");
  if (position >= scan->second.size()) return failWith(ca, 1014, "02000");
  if (entry != nullptr) *entry = &scan->second[position];
  ++position;
  return 0;
}

int isysCloseDirectoryScan(uint16_t handle, struct sqlca* ca) {
  standinRecord("isysCloseDirectoryScan %u", handle);
  int rc = deliveryOutcome("isysCloseDirectoryScan", ca);
  scans().erase(handle);
  scanPositions().erase(handle);
  return rc;
}

// Each request's value from the current instance's "zybsystm", in the
// parameter's own type and length.
int isysSqlfxsys(int32_t count, SqlfParameterRequest* requests, struct sqlca* ca) {
  standinRecord("isysSqlfxsys %d token=%u", count,
                count > 0 && requests != nullptr ? requests[0].token : 0u);
  int rc = currentOutcome("isysSqlfxsys", ca);
  if (rc != 0) return ca != nullptr && ca->sqlcode == 0 ? failWith(ca, rc, "42704") : rc;
  for (int32_t i = 0; i < count; ++i) {
    rc = standinReadParameter(currentInstance(), requests[i].token, requests[i].value);
    if (rc != 0) return failWith(ca, rc, "42601");
  }
  return 0;
}

// The text of an SQL state; the length of the whole text, which is the
// buffer's size or more when the buffer holds only part of it. -2 for a
// state that is not five letters and digits, -4 for no buffer.
int isysGetSQLstateMsg(char* buffer, short size, short width, const char* sqlstate) {
  standinRecord("isysGetSQLstateMsg %d %d %.5s", size, width, sqlstate ? sqlstate : "");
  int code = 0;
  if (standinFailure("isysGetSQLstateMsg", &code)) return code;
  if (buffer == nullptr || size <= 0) return -4;
  if (!wellFormedState(sqlstate)) return -2;
  std::string text = std::string("SQLSTATE ") + std::string(sqlstate, 5) + ": ";
  const char* meaning = "An error occurred in the database engine.";
  for (const StateText& known : STATE_TEXTS)
    if (strncmp(known.state, sqlstate, 5) == 0) meaning = known.text;
  text += meaning;
  snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
  return static_cast<int>(text.size());
}

// Connections: only to a database of the current instance's directory
// while the instance runs. Each connection remembers its database; schema
// names, tablespaces and tables come from the instance's "zybschemas",
// "zybtbspaces" and "zybtables" (database<TAB>name lines).

namespace {

struct Connection {
  std::string instance;
  std::string database;
};

std::map<long, Connection>& connections() {
  static std::map<long, Connection> open;
  return open;
}

// The connection the tablespace query works on: the last one made.
long& lastConnection() {
  static long handle = 0;
  return handle;
}

const int16_t SQL_DATABASE_NOT_FOUND = -1013;
const int16_t SQL_NOT_CONNECTED = -1024;

// The names the store lists for the connection's database; 0 or
// STANDIN_SQL_IO.
int namesOf(const Connection& connection, const char* file, std::vector<std::string>* names) {
  const std::string path = standinInstanceDir(connection.instance) + "/" + file;
  StandinLines records;
  if (standinReadRecords(path, &records) != 0) return STANDIN_SQL_IO;
  for (const std::vector<std::string>& record : records)
    if (record.size() >= 2 && strcasecmp(record[0].c_str(), connection.database.c_str()) == 0)
      names->push_back(record[1]);
  return 0;
}

// A failure of a call that answers in a state, a code and a message.
template <typename Code>
int callFailed(int failure, const char* sqlstate, const char* text, char* state, Code* code,
               char* message) {
  if (state != nullptr) memcpy(state, sqlstate, 6);
  if (code != nullptr) *code = failure;
  if (message != nullptr) snprintf(message, 1024, "%s", text);
  return failure;
}

const char* const SCHEMA_NAMES_FAILED = "The schema names could not be read.";
const char* const TABLE_SEARCH_FAILED = "The table could not be looked for.";

}  // namespace

int16_t isysConnectToDataBase(long* firstHandle, long* dbHandle, const char* alias,
                              const char* user, const char* password) {
  standinRecord("isysConnectToDataBase %s user=%s password=%s", orNone(alias), orNone(user),
                password ? "(set)" : "(null)");
  int code = 0;
  if (standinFailure("isysConnectToDataBase", &code)) return static_cast<int16_t>(code);
  const std::string instance = currentInstance();
  if (instance.empty() || standinInstanceDir(instance).empty()) return STANDIN_SQL_NO_INSTANCE;
  if (!standinIsRunning(instance)) return STANDIN_SQL_NOT_ACTIVE;
  StandinLines records;
  if (standinReadRecords(stateFile("zybdbdir"), &records) != 0) return STANDIN_SQL_IO;
  std::string database;
  for (const std::vector<std::string>& record : records)
    if (record.size() >= 2 && alias != nullptr && strcasecmp(record[0].c_str(), alias) == 0)
      database = record[1];
  if (database.empty()) return SQL_DATABASE_NOT_FOUND;
  static long nextHandle = 100;
  const long handle = nextHandle++;
  connections()[handle] = Connection{instance, database};
  lastConnection() = handle;
  if (firstHandle != nullptr) *firstHandle = handle;
  if (dbHandle != nullptr) *dbHandle = handle;
  return 0;
}

int16_t isysDisConnectFromDataBase(long firstHandle, long dbHandle) {
  standinRecord("isysDisConnectFromDataBase %ld %ld", firstHandle, dbHandle);
  int code = 0;
  if (standinFailure("isysDisConnectFromDataBase", &code)) return static_cast<int16_t>(code);
  if (connections().erase(dbHandle) == 0) return SQL_NOT_CONNECTED;
  if (lastConnection() == dbHandle) lastConnection() = 0;
  return 0;
}

// The names as an array made with new[]; the texts too (the caller releases
// only the array).
int isysGetSchemaNames(long dbHandle, char*** names, int* count, char* state, int32_t* code,
                       char* message) {
  standinRecord("isysGetSchemaNames %ld", dbHandle);
  if (names != nullptr) *names = nullptr;
  if (count != nullptr) *count = 0;
  clearText(state);
  if (code != nullptr) *code = 0;
  clearText(message);
  int failure = 0;
  if (standinFailure("isysGetSchemaNames", &failure)) {
    return callFailed(failure, "08003", SCHEMA_NAMES_FAILED, state, code, message);
  }
  auto connection = connections().find(dbHandle);
  if (connection == connections().end()) return SQL_NOT_CONNECTED;
  std::vector<std::string> found;
  if (namesOf(connection->second, "zybschemas", &found) != 0)
    return callFailed(STANDIN_SQL_IO, "58004", SCHEMA_NAMES_FAILED, state, code, message);
  if (names == nullptr || count == nullptr) return 0;
  *names = new char*[found.size() + 1];
  for (size_t i = 0; i < found.size(); ++i) {
    (*names)[i] = new char[found[i].size() + 1];
    memcpy((*names)[i], found[i].c_str(), found[i].size() + 1);
  }
  *count = static_cast<int>(found.size());
  return 0;
}

// The open announces the tablespaces of the last connection; a test can make
// it announce more ("isysOpenTablespaceQuery.extra=N") than the fetch fills.
int isysOpenTablespaceQuery(struct sqlca* ca, uint32_t reserved, uint32_t* count) {
  standinRecord("isysOpenTablespaceQuery %u", reserved);
  if (count != nullptr) *count = 0;
  int rc = deliveryOutcome("isysOpenTablespaceQuery", ca);
  if (rc != 0 || (ca != nullptr && ca->sqlcode != 0)) return rc;
  auto connection = connections().find(lastConnection());
  if (connection == connections().end()) return failWith(ca, SQL_NOT_CONNECTED, "08003");
  int extra = 0;
  if (!standinFailure("isysOpenTablespaceQuery.extra", &extra)) extra = 0;
  std::vector<std::string> found;
  if (namesOf(connection->second, "zybtbspaces", &found) != 0)
    return failWith(ca, STANDIN_SQL_IO, "58004");
  if (count != nullptr) *count = static_cast<uint32_t>(found.size() + (extra > 0 ? extra : 0));
  return 0;
}

// Refuses a block whose first record does not carry the version text.
int isysFetchTablespaceQuery(struct sqlca* ca, uint32_t count, SQLB_TBSPQRY_DATA* records,
                             uint32_t* filled) {
  standinRecord("isysFetchTablespaceQuery %u %.8s", count, records ? records[0].version : "");
  if (filled != nullptr) *filled = 0;
  int rc = deliveryOutcome("isysFetchTablespaceQuery", ca);
  if (rc != 0 || (ca != nullptr && ca->sqlcode != 0)) return rc;
  if (records == nullptr || memcmp(records[0].version, SQLB_TBSPQRY_VERSION, 8) != 0)
    return failWith(ca, -6036, "42601");
  auto connection = connections().find(lastConnection());
  if (connection == connections().end()) return failWith(ca, SQL_NOT_CONNECTED, "08003");
  std::vector<std::string> found;
  if (namesOf(connection->second, "zybtbspaces", &found) != 0)
    return failWith(ca, STANDIN_SQL_IO, "58004");
  uint32_t written = 0;
  for (; written < count && written < found.size(); ++written) {
    SQLB_TBSPQRY_DATA& record = records[written];
    snprintf(record.name, sizeof(record.name), "%s", found[written].c_str());
  }
  if (filled != nullptr) *filled = written;
  return 0;
}

int isysCloseTablespaceQuery(struct sqlca* ca) {
  standinRecord("isysCloseTablespaceQuery");
  return deliveryOutcome("isysCloseTablespaceQuery", ca);
}

int isysDetectTableInDatabase(long dbHandle, const char* table, char* state, long* code,
                              char* message, int* found) {
  standinRecord("isysDetectTableInDatabase %ld %s", dbHandle, orNone(table));
  clearText(state);
  if (code != nullptr) *code = 0;
  clearText(message);
  if (found != nullptr) *found = 0;
  int failure = 0;
  if (standinFailure("isysDetectTableInDatabase", &failure))
    return callFailed(failure, "42704", TABLE_SEARCH_FAILED, state, code, message);
  auto connection = connections().find(dbHandle);
  if (connection == connections().end()) return SQL_NOT_CONNECTED;
  std::vector<std::string> tables;
  if (namesOf(connection->second, "zybtables", &tables) != 0)
    return callFailed(STANDIN_SQL_IO, "58004", TABLE_SEARCH_FAILED, state, code, message);
  for (const std::string& name : tables)
    if (table != nullptr && strcasecmp(name.c_str(), table) == 0 && found != nullptr) *found = 1;
  return 0;
}
