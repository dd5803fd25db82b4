// The federated data-source home tasks. The four share one frame (install
// path, instance sections, configuration file, link command) and differ in
// their section rules.
#include "zybitaskfed.h"

#include <cstring>
#include <string>
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybiproc.h"
#include "zybitaskcmd.h"
#include "zybitaskcodes.h"
#include "zybitaskqel.h"
#include "zybitaskrun.h"
#include "zybitasksect.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybivalcodes.h"
#include "zybosse.h"
#include "zybure.h"

namespace {

// Response-file values, the install path and the paths tested.
const int VALUE_SIZE = 1024;
const int NAME_SIZE = 81;
const size_t COMMAND_SIZE = 2048;
const unsigned long OUTPUT_SIZE = 4048;
const int TYPE_TASK_ERROR = URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA;

// A section's writes and warnings, on one open configuration file.
class SectionEditor {
 public:
  // Holds pointers and references only and owns nothing, so the section buffer, the instance and
  // the open file must outlive the editor. editSections makes a new one for each section, so a
  // failure counts for that section alone.
  SectionEditor(const char* function, const char* section, Instance& instance,
                FederationConfigFile& file)
      : function(function), section(section), instance(instance), file(file), failed(false) {}

  // A text value of the section: 0 when read.
  int read(const char* keyword, char* value) {
    value[0] = '\0';
    // The size is not a parameter, so each caller's buffer must have VALUE_SIZE characters.
    return iReadTaskValue(keyword, section, value, VALUE_SIZE);
  }

  // Sets the variable; on failure the message names it, the value and the file.
  int write(const char* variable, const char* value, int message, int tpoint) {
    const int rc = file.set(variable, value);
    if (rc == 0) return 0;
    // The tokens fill the message by position: variable, value and file, then variable and file
    // again. Their order must stay in step with the message texts of all callers.
    MsgTokenHolder tokens(variable);
    tokens.addToken(value);
    tokens.addToken(file.path());
    tokens.addToken(variable);
    tokens.addToken(file.path());
    ureSendInfo(TYPE_TASK_ERROR, function, tpoint, rc, message, &tokens, 0, 1);
    failed = true;
    return rc;
  }

  // The client library or file the link needs is missing.
  void missing(int message, const char* what) {
    // No call has failed here, so the event carries code 0. The section is marked failed, but the
    // walk goes on and the link command is still tried.
    MsgTokenHolder tokens(what);
    ureSendInfo(TYPE_TASK_ERROR, function, 90, 0, message, &tokens, 0, 1);
    failed = true;
  }

  // One of two paired settings was given without the other (variable).
  void unpaired(int message, int rc, const char* variable) {
    // The callers name the variable that was not given, not the one that was: a client home
    // without a server home reports MARBELSERVER.
    MsgTokenHolder tokens(variable);
    tokens.addToken(variable);
    tokens.addToken(file.path());
    ureSendInfo(URE_TYPE_LOG_ERROR, function, 50, rc, message, &tokens, 0, 1);
    failed = true;
  }

  // An instance call of the section failed (traced only).
  void traceFailure(int tpoint, int rc) {
    ureTraceErrorInt(function, tpoint, rc);
    failed = true;
  }

  Instance& target() { return instance; }
  bool hasFailed() const { return failed; }

 private:
  const char* function;
  const char* section;
  Instance& instance;
  FederationConfigFile& file;
  bool failed;
};

// Whether "<home><name>" is a regular file; a path that does not fit names none.
bool fileUnder(const char* home, const char* name) {
  // With home "/opt/x" and name "/lib/libsybdb.a" the path tested is "/opt/x/lib/libsybdb.a". The
  // names start with a slash because home is joined as it stands. A path of 1023 characters is
  // still tested; one of 1024 counts as no file.
  const std::string path = std::string(home) + name;
  return path.size() < static_cast<size_t>(VALUE_SIZE) && iFileExists(path.c_str()) != 0;
}

// What tells the four tasks apart.
struct FederatedSource {
  const char* function;     // the execute name every event carries
  const char* homeKeyword;  // makes the task needed
  const char* feature;
  const char* command;      // under the install path
  int linkFailed;           // message of a failed link command
  bool copiesOutputs;       // traces error and standard output apart
  // Called once per section. It has no return value: failures are kept in the editor, where
  // editSections reads them through hasFailed().
  void (*apply)(SectionEditor& editor);
};

void applyOracle(SectionEditor& editor) {
  char home[VALUE_SIZE];
  // A section without the keyword is no failure, since another section may be the one that made
  // the task needed.
  if (editor.read("ORACLE_HOME", home) != 0) return;
  // The libraries are looked for only after the variable is set, so one section never reports both
  // a failed write and a missing library.
  if (editor.write("ORACLE_HOME", home, TSK_MSG_FED_ORACLE_NOT_SET, 90) != 0) return;
  // Either library name is enough; the message is sent only when both are absent.
  if (!fileUnder(home, "/lib/libclient.a") && !fileUnder(home, "/lib/libclient8.a"))
    editor.missing(VAL_MSG_ORACLE_LIBRARY_MISSING, home);
}

void applySybase(SectionEditor& editor) {
  char home[VALUE_SIZE];
  if (editor.read("SYBASE_HOME", home) != 0) return;
  if (editor.write("SYBASE", home, TSK_MSG_FED_SYBASE_NOT_SET, 50) != 0) return;
  if (!fileUnder(home, "/lib/libsybdb.a")) editor.missing(VAL_MSG_SYBASE_LIBRARY_MISSING, home);
}

void applyMarbel(SectionEditor& editor) {
  char client[VALUE_SIZE];
  const int clientRead = editor.read("MARBEL_CLIENT_HOME", client);
  if (clientRead == 0 &&
      editor.write("MARBELDIR", client, TSK_MSG_FED_MARBEL_CLIENT_NOT_SET, 50) == 0 &&
      !fileUnder(client, "/lib/libqzasf.so")) {
    editor.missing(VAL_MSG_MARBEL_LIBRARY_MISSING, client);
  }
  // The server home is read even when the client home is absent or could not be written, because
  // the pairing test below needs both results.
  char server[VALUE_SIZE];
  const int serverRead = editor.read("MARBEL_SERVER_HOME", server);
  int serverWrite = 0;
  if (serverRead == 0)
    serverWrite = editor.write("MARBELSERVER", server, TSK_MSG_FED_MARBEL_SERVER_NOT_SET, 110);
  // Pairing is judged by what the section gives, not by what was written. With both homes given
  // and one write failed, only the write's own message is sent; with neither given, nothing is
  // sent.
  if (clientRead == 0 && serverRead != 0)
    editor.unpaired(TSK_MSG_FED_MARBEL_UNPAIRED, serverRead, "MARBELSERVER");
  else if (serverRead == 0 && clientRead != 0)
    editor.unpaired(TSK_MSG_FED_MARBEL_UNPAIRED, serverWrite, "MARBELDIR");
}

// The instance's library path takes the ODBC library path first; the texts
// name registry variables and stand as they are.
void setOdbcProfileVariables(SectionEditor& editor) {
  Instance& instance = editor.target();
  // The three steps each have their own trace point and run whatever the one before returned. The
  // commit comes last because it is to take in both variables set above it.
  int rc = instance.setProfileRegVar("ZYBENVLIST", "LIBPATH");
  if (rc != 0) editor.traceFailure(130, rc);
  rc = instance.setProfileRegVar("ZYBLIBPATH", "$QELX_ODBC_LIBRARY_PATH:$LIBPATH");
  if (rc != 0) editor.traceFailure(140, rc);
  rc = instance.commitCfgVarChanges();
  if (rc != 0) editor.traceFailure(150, rc);
}

// The library is looked for as the validator step looks for it
// ("libodbc.so"), so that a machine whose values passed validation gets no
// warning here.
void applySQLServer(SectionEditor& editor) {
  char library[VALUE_SIZE];
  const int libraryRead = editor.read("SQLSERVER_ODBC_LIB_PATH", library);
  int last = libraryRead;
  if (libraryRead == 0) {
    last = editor.write("QELX_ODBC_LIBRARY_PATH", library, TSK_MSG_FED_ODBC_LIBRARY_NOT_SET, 50);
    if (last == 0 && !fileUnder(library, "/libodbc.so"))
      editor.missing(VAL_MSG_ODBC_LIBRARY_MISSING, library);
    // Done whenever the section gives the library path, even if the write above failed or the
    // library is missing.
    setOdbcProfileVariables(editor);
  }
  char ini[VALUE_SIZE];
  const int iniRead = editor.read("SQLSERVER_ODBC_INI_PATH", ini);
  last = iniRead;
  if (iniRead == 0) {
    last = editor.write("ODBCINI", ini, TSK_MSG_FED_ODBC_INI_NOT_SET, 50);
    // The value is the initialisation file itself, not a directory, so it is tested without a name
    // added.
    if (last == 0 && iFileExists(ini) == 0) editor.missing(VAL_MSG_ODBC_INI_MISSING, ini);
  }
  char trace[VALUE_SIZE];
  last = editor.read("SQLSERVER_ODBC_TRACE_PATH", trace);
  // The trace path is optional: its absence fails nothing, it takes no part in the pairing, and
  // the path is not looked for on disk.
  if (last == 0) last = editor.write("QELXODBCTRACE", trace, TSK_MSG_FED_ODBC_TRACE_NOT_SET, 50);
  if (libraryRead == 0 && iniRead != 0)
    editor.unpaired(TSK_MSG_FED_ODBC_UNPAIRED, last, "ODBCINI");
  else if (iniRead == 0 && libraryRead != 0)
    editor.unpaired(TSK_MSG_FED_ODBC_UNPAIRED, last, "QELX_ODBC_LIBRARY_PATH");
}

const FederatedSource ORACLE = {"TaskUpdateOracleHome::execute", "ORACLE_HOME",
                                "PONTIVA_FOR_ORACLE", "/bin/qelxlinkOracle",
                                TSK_MSG_FED_LINK_FAILED, false, applyOracle};
// The only source with its own link message and with its two outputs traced apart. Its home
// keyword is the client's, so a server home alone does not make the task needed.
const FederatedSource MARBEL = {"TaskUpdateMarbelHome::execute", "MARBEL_CLIENT_HOME",
                                "MARBEL_DATA_SOURCE_SUPPORT", "/bin/qelxlinkMarbel",
                                TSK_MSG_FED_MARBEL_LINK_FAILED, true, applyMarbel};
const FederatedSource SYBASE = {"TaskUpdateSybaseHome::execute", "SYBASE_HOME",
                                "PONTIVA_FOR_SYBASE", "/bin/qelxlinkSybase",
                                TSK_MSG_FED_LINK_FAILED, false, applySybase};
const FederatedSource SQLSERVER = {"TaskUpdateSQLServerHome::execute", "SQLSERVER_ODBC_LIB_PATH",
                                   "PONTIVA_FOR_SQL_SERVER", "/bin/qelxlinkMssql",
                                   TSK_MSG_FED_LINK_FAILED, false, applySQLServer};

// The first section that gives the home keyword settles the answer, because the feature test does
// not depend on the section. Without such a section the feature is not asked for at all.
int neededFor(const FederatedSource& source) {
  InstanceSections sections;
  char section[TSK_SECTION_SIZE];
  while (sections.next(section)) {
    char home[VALUE_SIZE];
    if (iReadTaskValue(source.homeKeyword, section, home, sizeof(home)) == 0) {
      return ureIsFeatureInstalled(source.feature) != 0 ? 1 : 0;
    }
  }
  return 0;
}

// Runs the link command; 0, or 2 after its message (and its output in the log).
int runLink(const FederatedSource& source, const char* installPath) {
  URETraceScope t("runLink");
  TaskCommandLine line(COMMAND_SIZE);
  line.program(std::string(installPath) + source.command);
  // A command longer than the line's limit is not run. The trace shows only the part under the
  // install path.
  if (!line.fits()) {
    ureTraceErrorText(source.function, 40, source.command);
    return t.ret(URE_TASK_FAILED);
  }
  InstallProcess process(line.line());
  process.execute(1, 0);
  unsigned long code = 0;
  const int rc = process.exitCode(code);
  if (source.copiesOutputs) {
    // The strings start out as zeros and are traced through c_str(), so output shorter than
    // OUTPUT_SIZE ends at its first zero.
    std::string errors(OUTPUT_SIZE, '\0');
    std::string output(OUTPUT_SIZE, '\0');
    process.getErrorOutput(&errors[0], OUTPUT_SIZE);
    process.getStdOutput(&output[0], OUTPUT_SIZE);
    ureTraceText(source.function, 30, errors.c_str());
    ureTraceText(source.function, 20, output.c_str());
  } else {
    process.traceOutput(source.function, 30);
  }
  // Two results must both be zero: rc says whether an exit code was obtained, code is the one the
  // link command ended with. With rc 0 and code 3, the message below carries 3 and the task fails.
  if (rc == 0 && code == 0) return t.ret(URE_TASK_SUCCESS);
  process.printOutputToLog(source.function, 1);
  // The message gets the masked form of the command, followed by the code: signed for a failed
  // call, unsigned for an exit code.
  MsgTokenHolder tokens(line.masked());
  if (rc != 0) {
    tokens.addToken(static_cast<int32_t>(rc));
    ureSendInfo(URE_TYPE_LOG_ERROR, source.function, 50, rc, source.linkFailed, &tokens, 0, 1);
  } else {
    tokens.addToken(static_cast<uint32_t>(code));
    ureSendInfo(URE_TYPE_LOG_ERROR, source.function, 70, static_cast<int>(code),
                source.linkFailed, &tokens, 0, 1);
  }
  return t.ret(URE_TASK_FAILED);
}

// The graver of two task statuses.
int worse(int status, int other) { return status > other ? status : other; }

// The sections one after the other; false when the task ends without its
// link command (status then set).
bool editSections(const FederatedSource& source, int* status) {
  // Each section goes through the same chain: its NAME gives the instance, the instance gives the
  // configuration path, and the source's apply function edits the file opened there. The status
  // only gets graver along the way, so a later good section does not hide an earlier failure.
  const char* fn = source.function;
  InstanceManager* instances = URE::getInstance()->getInstanceManager();
  InstanceSections sections;
  char section[TSK_SECTION_SIZE];
  bool any = false;
  while (sections.next(section)) {
    any = true;
    char name[NAME_SIZE] = {0};
    if (iReadTaskValue("NAME", section, name, sizeof(name)) != 0) {
      // No instance has an empty name: the look-up below ends the task.
      ureTraceErrorText(fn, 10, section);
      name[0] = '\0';
      *status = worse(*status, URE_TASK_FAILED);
    }
    Instance* instance = nullptr;
    // The null manager is tested first, as the call after it needs one. Sections earlier in the
    // file have already been edited when an unknown instance ends the walk here.
    if (instances == nullptr || instances->getInstance(name, &instance) != 0 || !instance) {
      ureTraceErrorText(fn, 15, name);
      *status = worse(*status, URE_TASK_FAILED);
      return false;
    }
    char path[TSK_QEL_PATH_SIZE] = {0};
    if (!iFederationConfigPath(*instance, path, sizeof(path))) {
      ureTraceErrorText(fn, 20, name);
      *status = worse(*status, URE_TASK_FAILED);
      // Unlike an unknown instance, a missing configuration path costs only this section; the
      // others and the link command still follow.
      continue;
    }
    // Opened anew for each section and closed over by the editor below, which is declared later
    // and therefore destroyed first.
    FederationConfigFile file(path);
    if (file.code() != 0) {
      const char* description = ecfErrorGetDescription(file.code());
      // The description may be null, and the call below takes a writable buffer, hence the copy
      // into a string.
      std::string text = description != nullptr ? description : "";
      ureSendInfoString(URE_TYPE_LOG_ERROR, fn, 25, file.code(), &text[0], 0);
      *status = URE_TASK_FATAL;
      return false;
    }
    ureTraceText(fn, 27, path);
    SectionEditor editor(fn, section, *instance, file);
    source.apply(editor);
    if (editor.hasFailed()) *status = worse(*status, URE_TASK_FAILED);
  }
  // Without any instance section the task counts as failed, but the answer is still true and the
  // link command runs.
  if (!any) {
    ureTraceErrorText(fn, 5, "no INSTANCE");
    *status = worse(*status, URE_TASK_FAILED);
  }
  return true;
}

// The common execute of the four tasks. Every path, including the one without an install path,
// reaches the single endExecute, so begin and end stay paired. The link's status is merged with
// that of the sections: sections 2 and link 0 give 2.
int executeFor(InstallTask& task, const FederatedSource& source) {
  URETraceScope t(source.function);
  task.beginExecute();
  int status = URE_TASK_SUCCESS;
  char installPath[VALUE_SIZE] = {0};
  const int rc = iGetZYBInstallPath(installPath, sizeof(installPath));
  if (rc != 0) {
    MsgTokenHolder none;
    ureSendInfo(TYPE_TASK_ERROR, source.function, 20, rc, TSK_GREG_NO_INSTALL_PATH, &none, 0, 1);
    status = URE_TASK_FAILED;
  } else if (editSections(source, &status)) {
    status = worse(status, runLink(source, installPath));
  }
  task.endExecute(0, status);
  return t.ret(status);
}

}  // namespace

// Defines the members that the header's macro declares. #name turns the class name into trace
// text, so TaskUpdateOracleHome traces as "TaskUpdateOracleHome::isNeeded"; execute takes its
// trace name from the source's table entry instead.
#define ZYB_FEDERATED_TASK_BODY(name, source, taskId)                   \
  name::name() {                                                        \
    URETraceScope t(#name "::" #name);                                  \
    setEstTime(1);                                                      \
  }                                                                     \
  name::~name() { URETraceScope t(#name "::~" #name); }                 \
  int name::getId() { return taskId; }                                  \
  int name::isNeeded() {                                                \
    URETraceScope t(#name "::isNeeded");                                \
    return t.ret(neededFor(source));                                    \
  }                                                                     \
  int name::execute() { return executeFor(*this, source); }

// Each line ties a class to its table entry and task id. The class must be the one named in that
// entry's function text, or its events are logged under another task's name.
ZYB_FEDERATED_TASK_BODY(TaskUpdateOracleHome, ORACLE, TSK_ID_UPDATE_ORACLE_HOME)
ZYB_FEDERATED_TASK_BODY(TaskUpdateMarbelHome, MARBEL, TSK_ID_UPDATE_MARBEL_HOME)
ZYB_FEDERATED_TASK_BODY(TaskUpdateSybaseHome, SYBASE, TSK_ID_UPDATE_SYBASE_HOME)
ZYB_FEDERATED_TASK_BODY(TaskUpdateSQLServerHome, SQLSERVER, TSK_ID_UPDATE_SQLSERVER_HOME)

#undef ZYB_FEDERATED_TASK_BODY
