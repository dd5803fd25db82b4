#include "zybiproc.h"

#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiacct.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiload.h"
#include "zybiquote.h"
#include "zybiremote.h"
#include "zybisecret.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybosse.h"

namespace {

const char* const TRACE_OFF = "trace turned off";
const int MAX_SQLERRMC = 69;

// Exit status of a finished shell: its exit code, or 128 plus the signal
// that killed it (as the shell reports it), so that a killed command never
// reads as success.
int32_t exitStatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return status;
}

void releaseText(char*& text) {
  delete[] text;
  text = nullptr;
}

// The first word from `from` on (blanks and tabs before it skipped, a line
// feed ends the search): its start and length, or length 0 when none.
size_t wordAt(const char* from, const char** start) {
  while (*from == ' ' || *from == '\t') ++from;
  *start = from;
  size_t length = 0;
  while (from[length] != '\0' && from[length] != ' ' && from[length] != '\t' && from[length] != '\n')
    ++length;
  return length;
}

// Position just past the label, searched from `from`; null when missing.
const char* afterLabel(const char* from, const char* label) {
  const char* found = strstr(from, label);
  return found ? found + strlen(label) : nullptr;
}

// The value after a label: the word from the second character after it on
// ("label: value"). Null when the label is missing; length 0 without value.
const char* labelValue(const char*& cursor, const char* label, size_t* length) {
  const char* end = afterLabel(cursor, label);
  if (end == nullptr) return nullptr;
  const char* from = (*end != '\0') ? end + 1 : end;
  const char* start = nullptr;
  *length = wordAt(from, &start);
  cursor = start + *length;
  return start;
}

}  // namespace

InstallProcess::InstallProcess(const char* commandText, const char* extra, uint32_t clp,
                               uint32_t sqlcaForm, uint32_t withoutTrace)
    : errorOutput(nullptr), stdOutput(nullptr), user(nullptr), wantSQLCA(sqlcaForm), sqlcode(0),
      sqlMessage(nullptr), exitStatus(0), english(0), hasRun(0), isCLP(clp),
      extraText(nullptr), noTrace(withoutTrace), ranRemote(0), tooLong(0) {
  URETraceScope t("InstallProcess::InstallProcess");
  command[0] = clpCommand[0] = hostname[0] = remoteInstance[0] = '\0';
  errorFile[0] = outputFile[0] = inputFile[0] = '\0';
  memset(&sqlca, 0, sizeof(sqlca));
  const char* text = commandText ? commandText : "";

  if (isCLP) tooLong |= iCopyBounded(clpCommand, text) != 0;
  traceCommandText("InstallProcess::InstallProcess", 10, text);

  if (isCLP) {
    // The statement reaches the processor as one quoted word, whatever it holds.
    char installPath[1024];
    std::string line;
    if (iGetZYBInstallPath(installPath, sizeof(installPath)) == 0)
      line = iShellQuote((std::string(installPath) + "/bin/zyb").c_str());
    else
      line = "zyb";
    line += wantSQLCA ? " -a -v " : " -ec -v ";
    line += iShellQuote(text);
    tooLong |= iCopyBounded(command, line.c_str()) != 0;
  } else {
    tooLong |= iCopyBounded(command, text) != 0;
  }
  if (tooLong) {
    // A command cut short could run something else: it is not run at all.
    command[0] = '\0';
    ureTraceErrorText("InstallProcess::InstallProcess", 11, "COMMAND_TOO_LONG");
  }
  traceCommandText("InstallProcess::InstallProcess", 10, command);
  extraText = iStrDup(extra);
}

InstallProcess::~InstallProcess() {
  URETraceScope t("InstallProcess::~InstallProcess");
  removeOutputFiles();
  forgetOutputs();
  releaseText(extraText);
  delete user;
  // A command line may carry a password in clear while it runs.
  explicit_bzero(command, sizeof(command));
  explicit_bzero(clpCommand, sizeof(clpCommand));
}

void InstallProcess::traceCommandText(const char* function, int tpoint, const char* text) const {
  ureTraceText(function, tpoint, noTrace ? TRACE_OFF : text);
}

void InstallProcess::forgetOutputs() {
  releaseText(stdOutput);
  releaseText(errorOutput);
  releaseText(sqlMessage);
}

// Removed by name only: a pattern-matching delete would also take away a
// temporary directory that the removal left empty.
void InstallProcess::removeOutputFiles() {
  if (outputFile[0] != '\0') unlink(outputFile);
  if (errorFile[0] != '\0') unlink(errorFile);
  outputFile[0] = errorFile[0] = '\0';
}

int InstallProcess::execute(uint32_t, uint32_t announce) {
  URETraceScope t("InstallProcess::execute");
  if (tooLong) return t.ret(URE_RC_BUFFER_TOO_SMALL);
  if (hostname[0] != '\0') return t.ret(executeRemote(announce));
  return t.ret(executeLocal(announce));
}

int InstallProcess::makeOutputFiles() {
  // Each run writes fresh files; those of an earlier run go first.
  removeOutputFiles();
  if (iMakeTempFile("zybie", outputFile, sizeof(outputFile)) != 0) {
    outputFile[0] = '\0';
    return URE_RC_NO_FILE_NAME;
  }
  if (iMakeTempFile("zybio", errorFile, sizeof(errorFile)) != 0) {
    errorFile[0] = '\0';
    removeOutputFiles();
    return URE_RC_NO_FILE_NAME;
  }
  ureTraceText("InstallProcess::executeLocal", 10, outputFile);
  ureTraceText("InstallProcess::executeLocal", 20, errorFile);
  return 0;
}

// The run line without its redirections: the wrapper and the user's name
// when a user is set, then the command line.
int InstallProcess::buildRunLine(char* line, uint32_t size) {
  std::string runLine;
  if (user != nullptr) {
    char installPath[1024];
    int rc = iGetZYBInstallPath(installPath, sizeof(installPath));
    if (rc != 0) {
      ureTraceInt("InstallProcess::executeLocal", 17, rc);
      return rc;
    }
    if (getuid() != 0) {
      ureTraceInt("InstallProcess::executeLocal", 15, static_cast<int32_t>(getuid()));
      return -1;
    }
    char name[IRunAccount::NAME_SIZE + 1];
    user->getName(name);
    runLine = iShellQuote((std::string(installPath) + "/instance/zybiexec").c_str());
    runLine += " ";
    runLine += iShellQuote(name);
    runLine += " ";
  }
  runLine += command;
  int rc = iCopyBounded(line, size, runLine.c_str());
  explicit_bzero(&runLine[0], runLine.size());
  return rc;
}

int InstallProcess::executeLocal(uint32_t announce) {
  URETraceScope t("InstallProcess::executeLocal");
  // The account is checked before any file is made; the command is
  // announced only once it is about to run.
  SecretBuffer<URE_RUNLINE_SIZE> wipedLine;  // may carry a password in clear
  char(&line)[URE_RUNLINE_SIZE] = wipedLine.text;
  int rc = buildRunLine(line, sizeof(line));
  if (rc != 0) return t.ret(rc);

  rc = makeOutputFiles();
  if (rc != 0) return t.ret(rc);
  forgetOutputs();
  ranRemote = 0;
  hasRun = 0;
  std::string redirect;
  if (inputFile[0] != '\0') redirect = std::string(" 0< ") + iShellQuote(inputFile);
  redirect += std::string(" 1> ") + iShellQuote(outputFile) + " 2> " + iShellQuote(errorFile);
  if (strlen(line) + redirect.size() >= sizeof(line)) return t.ret(URE_RC_BUFFER_TOO_SMALL);
  if (announce && !noTrace) {
    MsgTokenHolder tokens(line);
    ureSendInfo(URE_TYPE_LOG, "InstallProcess::execute", 18, 0, URE_MSG_RUNNING_COMMAND, &tokens,
                0, 0);
  }
  iAppendBounded(line, redirect.c_str());  // fits: measured above
  traceCommandText("InstallProcess::executeLocal", 19, line);

  if (english) iSetEnglishLocale(0);
  int status = system(line);
  int savedErrno = errno;
  if (english) iSetEnglishLocale(1);
  ureTraceInt("InstallProcess::executeLocal", 20, status);

  if (status == -1) {
    // No shell could be started: nothing ran, so there is no exit code.
    ureTraceErrorInt("InstallProcess::executeLocal", 21, savedErrno);
    return t.ret(URE_RC_NOT_RUN_YET);
  }
  exitStatus = exitStatusOf(status);
  hasRun = 1;
  return t.ret(0);
}

int InstallProcess::executeRemote(uint32_t announce) {
  URETraceScope t("InstallProcess::executeRemote");
  char* text = isCLP ? clpCommand : command;
  if (inputFile[0] != '\0') {
    ureTraceErrorText("InstallProcess::executeRemote", 5, "NO_INPUT_FILE_FOR_REMOTE_COMMAND");
    return t.ret(URE_RC_NOT_RUN_YET);
  }
  if (announce && !noTrace) {
    MsgTokenHolder tokens(text);
    ureSendInfo(URE_TYPE_LOG, "InstallProcess::executeRemote", 10, 0, URE_MSG_RUNNING_COMMAND,
                &tokens, 0, 0);
  }
  char name[IRunAccount::NAME_SIZE + 1] = "";
  char password[IRunAccount::PASSWORD_SIZE + 1] = "";
  if (user == nullptr) {
    ureTraceText("InstallProcess::executeRemote", 20, "NO_USER_SET_FOR_REMOTE_COMMAND");
  } else {
    user->getName(name);
    user->getPassword(password);
  }
  char* userName = name[0] ? name : nullptr;
  char* userPassword = password[0] ? password : nullptr;
  char* reply = nullptr;
  int remoteExit = 0;
  IRemoteCommands* server = IRemoteCommands::getInstance();
  int rc = isCLP ? server->runZYBCommand(text, remoteInstance, hostname, userName, nullptr,
                                         userPassword, &sqlca, &reply, &remoteExit, noTrace)
                 : server->runSysCommand(text, remoteInstance, hostname, userName, nullptr,
                                         userPassword, &sqlca, &reply, &remoteExit, noTrace);
  explicit_bzero(password, sizeof(password));
  if (rc == 0) {
    forgetOutputs();
    hasRun = 1;
    ranRemote = 1;
    exitStatus = remoteExit;
    if (reply != nullptr)
      stdOutput = iStrDup(reply);
    else
      ureTraceText("InstallProcess::executeRemote", 90, "NO_DATA");
  }
  // A command that reached the server but reports an SQL code still hands
  // its output over: it is released whatever the outcome.
  if (reply != nullptr) {
    void* memory = reply;
    _ossMemFree(&memory, 0, 0, "zybiproc", __LINE__);
  }
  return t.ret(rc);
}

void InstallProcess::setCommand(const char* commandText) {
  URETraceScope t("InstallProcess::setCommand");
  const char* text = commandText ? commandText : "";
  tooLong = iCopyBounded(command, text) != 0;
  traceCommandText("InstallProcess::setCommand", 10, tooLong ? "COMMAND_TOO_LONG" : command);
  // The earlier run's files and outputs are of no use to the new command.
  removeOutputFiles();
  forgetOutputs();
  exitStatus = 0;
  hasRun = 0;
  ranRemote = 0;
}

void InstallProcess::setCLPCommand(uint32_t flag) {
  URETraceScope t("InstallProcess::setCLPCommand");
  isCLP = flag;
}

uint32_t InstallProcess::isCLPCommand() const {
  URETraceScope t("InstallProcess::isCLPCommand");
  return isCLP;
}

void InstallProcess::setHostname(const char* host) {
  URETraceScope t("InstallProcess::setHostname");
  iSetString(hostname, host, sizeof(hostname));
}

char* InstallProcess::getHostname(char* buffer) const {
  URETraceScope t("InstallProcess::getHostname");
  static char shared[256];
  return iCopyOut(buffer, shared, sizeof shared, hostname);
}

void InstallProcess::setRemoteInstance(const char* instance) {
  URETraceScope t("InstallProcess::setRemoteInstance");
  iSetString(remoteInstance, instance, sizeof(remoteInstance));
}

char* InstallProcess::getRemoteInstance(char* buffer) const {
  URETraceScope t("InstallProcess::getRemoteInstance");
  static char shared[9];
  return iCopyOut(buffer, shared, sizeof shared, remoteInstance);
}

void InstallProcess::setUser(const IRunAccount* account) {
  URETraceScope t("InstallProcess::setUser");
  delete user;
  user = account ? account->clone() : nullptr;
}

int InstallProcess::setInputFile(const char* path) {
  URETraceScope t("InstallProcess::setInputFile");
  return t.ret(iCopyBounded(inputFile, path));
}

void InstallProcess::runAsEnglish(uint32_t flag) {
  URETraceScope t("InstallProcess::runAsEnglish");
  english = flag;
}

int InstallProcess::exitCode(unsigned long& code) const {
  URETraceScope t("InstallProcess::exitCode");
  if (!hasRun) return t.ret(URE_RC_NOT_RUN_YET);
  code = static_cast<unsigned long>(static_cast<long>(exitStatus));
  return t.ret(0);
}

const char* InstallProcess::loadOutput(char*& text, const char* file) {
  if (text == nullptr && file[0] != '\0' && !ranRemote) {
    char* loaded = nullptr;
    if (iPutFileInBuffer(file, &loaded) == 0 || loaded != nullptr) text = loaded;
  }
  return text ? text : "";
}

unsigned long InstallProcess::getStdOutputLength() {
  URETraceScope t("InstallProcess::getStdOutputLength");
  return strlen(loadOutput(stdOutput, outputFile));
}

unsigned long InstallProcess::getErrorOutputLength() {
  URETraceScope t("InstallProcess::getErrorOutputLength");
  return strlen(loadOutput(errorOutput, errorFile));
}

int InstallProcess::copyOutput(const char* text, char* buffer, unsigned long size) const {
  return iCopyCut(buffer, size, text);
}

int InstallProcess::getStdOutput(char* buffer, unsigned long size) {
  URETraceScope t("InstallProcess::getStdOutput");
  return t.ret(copyOutput(loadOutput(stdOutput, outputFile), buffer, size));
}

int InstallProcess::getErrorOutput(char* buffer, unsigned long size) {
  URETraceScope t("InstallProcess::getErrorOutput");
  return t.ret(copyOutput(loadOutput(errorOutput, errorFile), buffer, size));
}

void InstallProcess::sendToLog(const char* text, const char* function, int type, int tpoint) {
  ureTraceText(function, tpoint - 1, text);
  if (text[0] == '\0') return;
  ureSendInfoString(type | URE_TYPE_LOG, function, tpoint, 0, const_cast<char*>(text), 0);
}

void InstallProcess::printStdoutToLog(const char* function, int type) {
  URETraceScope t("InstallProcess::printStdoutToLog");
  sendToLog(loadOutput(stdOutput, outputFile), function, type, 997);
}

void InstallProcess::printStderrToLog(const char* function, int type) {
  URETraceScope t("InstallProcess::printStderrToLog");
  sendToLog(loadOutput(errorOutput, errorFile), function, type, 999);
}

void InstallProcess::printOutputToLog(const char* function, int type) {
  URETraceScope t("InstallProcess::printOutputToLog");
  printStdoutToLog(function, type);
  printStderrToLog(function, type);
}

void InstallProcess::traceOutput(const char* function, int tpoint) {
  URETraceScope t("InstallProcess::traceOutput");
  ureTraceText(function, tpoint, loadOutput(stdOutput, outputFile));
  ureTraceText(function, tpoint, loadOutput(errorOutput, errorFile));
}

// " -ec -v " printout: the message, a line feed and the SQL return code on
// the last line. Trailing line feeds are not a last line of their own, and a
// last line that is not a number is a corrupt printout, never SQL code 0.
int InstallProcess::parseSQLCODEOutput() {
  URETraceScope t("InstallProcess::parseSQLCODEOutput");
  releaseText(sqlMessage);
  sqlMessage = iStrDup(loadOutput(stdOutput, outputFile));
  if (sqlMessage == nullptr) return t.ret(URE_RC_NO_MEMORY);
  size_t length = strlen(sqlMessage);
  while (length > 0 && (sqlMessage[length - 1] == '\n' || sqlMessage[length - 1] == '\r'))
    sqlMessage[--length] = '\0';
  char* lastFeed = strrchr(sqlMessage, '\n');
  if (lastFeed == nullptr) {
    ureTraceErrorText("InstallProcess::parseSQLCODEOutput", 10,
                      length ? "SQLCA_OUTPUT_IS_CURRUPT" : "INPUT_IS_NULL");
    return t.ret(URE_RC_CLP_OUTPUT_UNREADABLE);
  }
  *lastFeed = '\0';
  char* end = nullptr;
  errno = 0;
  long value = strtol(lastFeed + 1, &end, 10);
  while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
  if (end == lastFeed + 1 || end == nullptr || *end != '\0' || errno != 0) {
    ureTraceErrorText("InstallProcess::parseSQLCODEOutput", 20, "SQLCA_OUTPUT_IS_CURRUPT");
    return t.ret(URE_RC_CLP_OUTPUT_UNREADABLE);
  }
  sqlcode = static_cast<int32_t>(value);
  return t.ret(0);
}

// " -a -v " printout: the SQL communication area label by label.
int InstallProcess::parseSQLCAOutput() {
  URETraceScope t("InstallProcess::parseSQLCAOutput");
  const char* fn = "InstallProcess::parseSQLCAOutput";
  memset(&sqlca, 0, sizeof(sqlca));
  const char* text = loadOutput(stdOutput, outputFile);
  if (text[0] == '\0') {
    ureTraceErrorText(fn, 10, "INPUT_IS_NULL");
    return t.ret(URE_RC_CLP_OUTPUT_UNREADABLE);
  }
  const char* cursor = afterLabel(text, "sqlcaid : SQLCA");
  size_t length = 0;
  const char* value = nullptr;
  int rc = 0;
  if (cursor == nullptr) rc = URE_RC_CLP_OUTPUT_UNREADABLE;
  if (rc == 0) {
    memcpy(sqlca.sqlcaid, "SQLCA   ", 8);
    sqlca.sqlcabc = sizeof(sqlca);
    value = labelValue(cursor, "sqlcode:", &length);
    if (value == nullptr || length == 0) rc = URE_RC_CLP_OUTPUT_UNREADABLE;
    else sqlca.sqlcode = atoi(value);
  }
  if (rc == 0) {
    value = labelValue(cursor, "sqlerrml:", &length);
    if (value == nullptr || length == 0) rc = URE_RC_CLP_OUTPUT_UNREADABLE;
    else sqlca.sqlerrml = static_cast<int16_t>(atoi(value));
  }
  if (rc == 0 && sqlca.sqlerrml > 0) {
    const char* end = afterLabel(cursor, "sqlerrmc:");
    if (end == nullptr) {
      rc = URE_RC_CLP_OUTPUT_UNREADABLE;
    } else if (sqlca.sqlerrml > MAX_SQLERRMC) {
      return t.ret(URE_RC_BUFFER_TOO_SMALL);
    } else {
      const char* from = (*end != '\0') ? end + 1 : end;
      size_t available = strlen(from);
      size_t take = static_cast<size_t>(sqlca.sqlerrml);
      if (take > available) take = available;
      memcpy(sqlca.sqlerrmc, from, take);
      sqlca.sqlerrmc[take] = '\0';
      cursor = from + take;
    }
  }
  if (rc == 0) {
    value = labelValue(cursor, "sqlerrp :", &length);
    if (value == nullptr || length == 0) rc = URE_RC_CLP_OUTPUT_UNREADABLE;
    else memcpy(sqlca.sqlerrp, value, length < 8 ? length : 8);
  }
  if (rc == 0) {
    value = labelValue(cursor, "sqlstate:", &length);
    if (value == nullptr) ureTraceText(fn, 30, "NO_SQLSTATE");
    else if (length == 0) rc = URE_RC_CLP_OUTPUT_UNREADABLE;
    else memcpy(sqlca.sqlstate, value, length < 5 ? length : 5);
  }
  if (rc != 0) ureTraceErrorText(fn, 20, "SQLCA_OUTPUT_IS_CURRUPT");
  return t.ret(rc);
}

int InstallProcess::getSQLCode(int* code) {
  URETraceScope t("InstallProcess::getSQLCode");
  *code = 0;
  if (wantSQLCA) {
    ureTraceText("InstallProcess::getSQLCode", 10, "NOT_SQLCODE_PROCESS");
    return t.ret(URE_RC_NOT_SUPPORTED);
  }
  if (!hasRun) return t.ret(0);
  if (ranRemote) {
    *code = sqlca.sqlcode;
    return t.ret(0);
  }
  // An empty printout is a corrupt one: it must not read as SQL code 0.
  int rc = parseSQLCODEOutput();
  *code = sqlcode;
  return t.ret(rc);
}

int InstallProcess::getSQLCA(struct sqlca* area) {
  URETraceScope t("InstallProcess::getSQLCA");
  if (!wantSQLCA) {
    ureTraceText("InstallProcess::getSQLCA", 10, "NOT_SQLCA_PROCESS");
    return t.ret(URE_RC_NOT_SUPPORTED);
  }
  if (hasRun && !ranRemote) {
    int rc = parseSQLCAOutput();
    if (rc != 0) return t.ret(rc);
  }
  memcpy(area, &sqlca, sizeof(sqlca));
  return t.ret(0);
}

char* InstallProcess::getSQLMessage() {
  URETraceScope t("InstallProcess::getSQLMessage");
  if (!hasRun) return sqlMessage;
  if (ranRemote) {
    releaseText(sqlMessage);
    sqlMessage = new (std::nothrow) char[10000];
    if (sqlMessage != nullptr) {
      sqlMessage[0] = '\0';
      if (iSqlaintp(sqlMessage, 10000, 79, "zybsql.mo", &sqlca) < 0 || sqlMessage[0] == '\0')
        releaseText(sqlMessage);
    }
  } else {
    parseSQLCODEOutput();
  }
  return sqlMessage;
}
