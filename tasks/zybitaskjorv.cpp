/*
 * Turns the instance sections of the response file into commands that create JORV instances and
 * set up JORV servers. Both tasks walk the sections with forEachSection, build one command per
 * section that gives the needed values, and run it through runForSection, which reports the
 * outcome and the program's output. A failed section sets the task's status to failed while the
 * walk goes on. The set-up command can carry a password, so it is masked in traces and output, and
 * the copies held here are overwritten afterwards.
 */
#include "zybitaskjorv.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiproc.h"
#include "zybisecret.h"
#include "zybitaskcmd.h"
#include "zybitaskcodes.h"
#include "zybitaskrun.h"
#include "zybitasksect.h"
#include "zybitrc.h"
#include "zybiutility.h"

namespace {

const char* const CREATE_FUNCTION = "TaskCreateJORVInstance::execute";
const char* const SETUP_FUNCTION = "TaskConfigureJORVServer::execute";
const int PATH_SIZE = 1024;
const size_t CREATE_SECTION_LONGEST = 80;
// Eight characters, because the section's name is itself passed on as the JORVADMIN value.
const size_t SETUP_SECTION_LONGEST = 8;
const int SERVICE_SIZE = 15;
const int PORT_TEXT_SIZE = 15;
// Five digits and the terminator, enough for the highest port, 65535.
const int PORT_VALUE_SIZE = 6;
const int DATABASE_SIZE = 9;
const int NODENUM_STEP = 22;

// A text value of the section: true when it reads whole into the buffer.
bool readInSection(const char* keyword, const char* section, char* value, int size) {
  return iReadTaskValue(keyword, section, value, size) == 0;
}

// Visits the instance sections in file order until a name is longer than
// the longest the task reads (the walk ends there) or the visitor answers
// false.
void forEachSection(size_t longest, const std::function<bool(const char*)>& visit) {
  InstanceSections sections;
  char section[TSK_SECTION_SIZE];
  // The condition does all the work, and its order matters: next() fills the buffer that strlen
  // and the visitor read. With a longest of 8 and names of 8, 9 and 8 characters, only the first
  // is visited.
  while (sections.next(section) && strlen(section) <= longest && visit(section)) {
  }
}

// The command's output as a ready text, the secret (when there is one)
// shown masked.
void sendOutput(std::string text, const char* secret, int type, const char* function, int tpoint,
                int code) {
  // A null or empty secret gives length 0 and skips the loop; searching for an empty text would
  // match at every position.
  const size_t length = secret != nullptr ? strlen(secret) : 0;
  for (size_t at = length ? text.find(secret) : std::string::npos; at != std::string::npos;
       at = text.find(secret, at + strlen(URE_MASKED_VALUE)))
    text.replace(at, length, URE_MASKED_VALUE);
  ureSendInfoString(type, function, tpoint, code, &text[0], 0);
}

std::string outputOf(InstallProcess& process, bool standardOutput) {
  const unsigned long length =
      standardOutput ? process.getStdOutputLength() : process.getErrorOutputLength();
  // One character more than the reported length, for the terminator. The resize below then cuts
  // the text at its first zero.
  std::string text(length + 1, '\0');
  if (standardOutput)
    process.getStdOutput(&text[0], length + 1);
  else
    process.getErrorOutput(&text[0], length + 1);
  text.resize(strlen(text.c_str()));
  return text;
}

// Runs the section's command as the installing user and reports it: on
// failure the message with the section, then both outputs. 0, or 2.
int runForSection(const TaskCommandLine& command, const char* section, const char* function,
                  int message, uint32_t noTrace, const char* secret) {
  URETraceScope t("runForSection");
  if (!command.fits()) {
    ureTraceErrorText(function, 10, "COMMAND_TOO_LONG");
    ureTraceErrorText(function, 11, section);
    return t.ret(URE_TASK_FAILED);
  }
  // The set-up task passes 1 for noTrace, as its command may hold a password; the create task
  // passes 0.
  InstallProcess process(command.line(), nullptr, 0, 0, noTrace);
  int rc = process.execute(1, 0);
  unsigned long exitCode = 0;
  if (rc == 0) rc = process.exitCode(exitCode);
  const bool failed = rc != 0 || exitCode != 0;
  // A failure to run or to get the exit code goes before the exit code itself. With rc 0 and exit
  // code 4, the events carry 4 and the result is URE_TASK_FAILED.
  const int code = rc != 0 ? rc : static_cast<int>(exitCode);
  if (failed) {
    ureTraceErrorInt(function, 20, code);
    MsgTokenHolder tokens(section);
    ureSendInfo(URE_TYPE_LOG_ERROR, function, 30, code, message, &tokens, 0, 1);
  }
  // Both outputs are sent after success too; only the type of the event differs.
  const int type = failed ? URE_TYPE_LOG_ERROR : URE_TYPE_LOG_OUTPUT;
  sendOutput(outputOf(process, true), secret, type, function, 40, code);
  sendOutput(outputOf(process, false), secret, type, function, 50, code);
  return t.ret(failed ? URE_TASK_FAILED : URE_TASK_SUCCESS);
}

// The program under the install path's "instance" directory; false when the
// install path is not available.
bool programPath(const char* name, std::string* path) {
  char installPath[PATH_SIZE];
  installPath[0] = '\0';
  if (iGetZYBInstallPath(installPath, sizeof(installPath)) != 0) return false;
  *path = std::string(installPath) + "/instance/" + name;
  return true;
}

int createForSection(const char* section) {
  URETraceScope t("TaskCreateJORVInstance::createForSection");
  char service[SERVICE_SIZE] = {0};
  char port[PORT_VALUE_SIZE] = {0};
  const bool named = readInSection("ZJORV_SVCENAME", section, service, sizeof(service));
  // The service name wins: the port is read only when there is no name. A section with neither
  // gets no command and counts as done.
  if (!named && !readInSection("ZJORV_PORT_NUMBER", section, port, sizeof(port))) return t.ret(0);
  char database[DATABASE_SIZE] = {0};
  const bool withDatabase = readInSection("ZJORV_DB", section, database, sizeof(database));
  std::string program;
  if (!programPath("zjorvcrt", &program)) return t.ret(0);
  // Without a service name the service is given by its port.
  TaskCommandLine command(URE_COMMAND_SIZE);
  // For a section with port 50000 and no database, the command is the program followed by -a -p
  // 50000; with a database -s takes the place of -a.
  command.program(program)
      .word(withDatabase ? "-s" : "-a")
      .word("-p")
      .value(named ? service : port);
  return t.ret(
      runForSection(command, section, CREATE_FUNCTION, TSK_MSG_JORV_CREATE_FAILED, 0, nullptr));
}

// One option of the set-up command: its word and the section's keyword of
// its value (none: the section's name), with the buffer the value is read
// into (0: a buffer that grows until the value fits).
struct SetupOption {
  const char* word;
  const char* keyword;
  int size;
};

// The order here is the order of the words on the command line, and setupForSection pairs values
// with entries by index. Sizes count the terminator, so 31 takes 30 characters. RESULT_NODENUM is
// the one entry whose buffer grows.
const SetupOption SETUP_OPTIONS[] = {
    {"USER", "ZJORV_USER", 31},
    {"PASSWORD", "ZJORV_PASSWORD", 43},
    {"DB", "ZJORV_DB", DATABASE_SIZE},
    {"JORVADMIN", nullptr, static_cast<int>(SETUP_SECTION_LONGEST) + 1},
    {"CONTROL_TABLESPACE", "ZJORV_CONTROL_TABLESPACE", 19},
    {"CONTROL_NODEGROUP", "ZJORV_CONTROL_NODEGROUP", 19},
    {"CONTROL_NODENUM", "ZJORV_CONTROL_NODENUM", 22},
    {"CONTROL_PATH", "ZJORV_CONTROL_PATH", 1024},
    {"CONTROL_DMS", "ZJORV_CONTROL_DMS", 4},
    {"CONTROL_DMS_CONTAINER", "ZJORV_CONTROL_DMS_CONTAINER", 7},
    {"CONTROL_DMS_NUMPAGES", "ZJORV_CONTROL_DMS_NUMPAGES", 22},
    {"RESULT_TABLESPACE", "ZJORV_RESULT_TABLESPACE", 19},
    {"RESULT_NODEGROUP", "ZJORV_RESULT_NODEGROUP", 19},
    {"RESULT_NODENUM", "ZJORV_RESULT_NODENUM", 0},
    {"RESULT_PATH", "ZJORV_RESULT_PATH", 1024},
    {"RESULT_DMS", "ZJORV_RESULT_DMS", 4},
    {"RESULT_DMS_CONTAINER", "ZJORV_RESULT_DMS_CONTAINER", 7},
    {"RESULT_DMS_NUMPAGES", "ZJORV_RESULT_DMS_NUMPAGES", 22},
};

// The option's value; empty when it is absent or too long for its buffer.
std::string readOption(const SetupOption& option, const char* section) {
  if (option.keyword == nullptr) return section;
  // A growing option starts at 22 and adds 22 each time: a value of 50 characters fails at 22 and
  // 44 and is read at 66.
  int size = option.size != 0 ? option.size : NODENUM_STEP;
  for (;;) {
    std::vector<char> value(static_cast<size_t>(size), '\0');
    const int rc = ureReadRspFile(option.keyword, URE_RSP_TEXT, 1, nullptr, value.data(), size,
                                  section, nullptr);
    std::string text = rc == 0 ? value.data() : "";
    // Cleared on every pass and for every option, since the value may be the password.
    memset(value.data(), 0, value.size());
    // A fixed-size option leaves after one read, with an empty text if that failed. A growing one
    // tries again only when the buffer was too small, so any other failure ends the loop.
    if (rc != URE_RC_BUFFER_TOO_SMALL || option.size != 0) return text;
    size += NODENUM_STEP;
  }
}

void wipe(std::string& text) {
  // Overwritten before clear(), which by itself only sets the length to zero and leaves the
  // characters in the storage.
  if (!text.empty()) memset(&text[0], 0, text.size());
  text.clear();
}

int setupForSection(const char* section) {
  URETraceScope t("TaskConfigureJORVServer::setupForSection");
  char database[DATABASE_SIZE] = {0};
  // The database decides whether the section is set up at all; without it no other value is read.
  if (!readInSection("ZJORV_DB", section, database, sizeof(database))) return t.ret(0);
  std::vector<std::string> values;
  for (const SetupOption& option : SETUP_OPTIONS) values.push_back(readOption(option, section));
  char replace[4] = {0};
  // Only the exact text YES counts. The buffer holds three characters and the terminator, so a
  // longer value does not read and means no replacement.
  const bool replacing = readInSection("ZJORV_REPLACE", section, replace, sizeof(replace)) &&
                         strcmp(replace, "YES") == 0;
  std::string program;
  int status = URE_TASK_SUCCESS;
  if (programPath("zjorvsetup", &program)) {
    TaskCommandLine command(URE_COMMAND_SIZE);
    command.program(program);
    std::string password;
    for (size_t i = 0; i < values.size(); ++i) {
      // An absent value drops its word as well, so the program is not given a word without a
      // value.
      if (values[i].empty()) continue;
      command.word(SETUP_OPTIONS[i].word);
      if (iIsSecretKeyword(SETUP_OPTIONS[i].word)) {
        command.secret(values[i].c_str());
        // Kept beside the command so that runForSection can mask it wherever the program's output
        // repeats it.
        password = values[i];
      } else {
        command.value(values[i].c_str());
      }
    }
    if (replacing) command.word("REPLACE");
    ureTraceText(SETUP_FUNCTION, 60, command.masked());
    status = runForSection(command, section, SETUP_FUNCTION, TSK_MSG_JORV_SETUP_FAILED, 1,
                           password.c_str());
    wipe(password);
  }
  // Outside the block above, so the values are overwritten even when the install path was not
  // available and no command was built.
  for (std::string& value : values) wipe(value);
  return t.ret(status);
}

}  // namespace

TaskCreateJORVInstance::TaskCreateJORVInstance() {
  URETraceScope t("TaskCreateJORVInstance::TaskCreateJORVInstance");
  setEstTime(10);
}

TaskCreateJORVInstance::~TaskCreateJORVInstance() {
  URETraceScope t("TaskCreateJORVInstance::~TaskCreateJORVInstance");
}

int TaskCreateJORVInstance::getId() { return TSK_ID_CREATE_JORV_INSTANCE; }

int TaskCreateJORVInstance::isNeeded() {
  URETraceScope t("TaskCreateJORVInstance::isNeeded");
  int needed = 0;
  forEachSection(CREATE_SECTION_LONGEST, [&](const char* section) {
    char value[PORT_TEXT_SIZE] = {0};
    // The port is tried only when the service name does not read. The first section with either
    // one stops the walk, as the visitor then answers false.
    needed = readInSection("ZJORV_SVCENAME", section, value, SERVICE_SIZE) ||
             readInSection("ZJORV_PORT_NUMBER", section, value, PORT_TEXT_SIZE);
    return needed == 0;
  });
  return t.ret(needed);
}

int TaskCreateJORVInstance::execute() {
  URETraceScope t(CREATE_FUNCTION);
  beginExecute();
  int status = URE_TASK_SUCCESS;
  forEachSection(CREATE_SECTION_LONGEST, [&](const char* section) {
    // The visitor answers true even after a failure, so the remaining sections get their command;
    // the failure stays in the status.
    if (createForSection(section) != URE_TASK_SUCCESS) status = URE_TASK_FAILED;
    return true;
  });
  endExecute(0, status);
  return t.ret(status);
}

TaskConfigureJORVServer::TaskConfigureJORVServer() {
  URETraceScope t("TaskConfigureJORVServer::TaskConfigureJORVServer");
  setEstTime(5);
}

TaskConfigureJORVServer::~TaskConfigureJORVServer() {
  URETraceScope t("TaskConfigureJORVServer::~TaskConfigureJORVServer");
}

int TaskConfigureJORVServer::getId() { return TSK_ID_CONFIGURE_JORV_SERVER; }

int TaskConfigureJORVServer::isNeeded() {
  URETraceScope t("TaskConfigureJORVServer::isNeeded");
  int needed = 0;
  // Uses the same name limit as execute, so both look at the same sections. One with a database is
  // enough.
  forEachSection(SETUP_SECTION_LONGEST, [&](const char* section) {
    char database[DATABASE_SIZE] = {0};
    needed = readInSection("ZJORV_DB", section, database, sizeof(database)) ? 1 : 0;
    return needed == 0;
  });
  return t.ret(needed);
}

int TaskConfigureJORVServer::execute() {
  URETraceScope t(SETUP_FUNCTION);
  beginExecute();
  int status = URE_TASK_SUCCESS;
  forEachSection(SETUP_SECTION_LONGEST, [&](const char* section) {
    if (setupForSection(section) != URE_TASK_SUCCESS) status = URE_TASK_FAILED;
    return true;
  });
  endExecute(0, status);
  return t.ret(status);
}
