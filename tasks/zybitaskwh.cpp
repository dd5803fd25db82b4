/*
 * Carries out the warehouse part of an installation, driven by response file values and installed
 * features. In each task isNeeded makes a short test and execute does the work between
 * beginExecute and endExecute. The environment and database tasks build command lines, check that
 * they fit and hand them to iRunTaskCommand, while the services task goes through IServiceFile.
 * Failures are traced at numbered points, and the status tells of them, since endExecute is given
 * 0 as its code throughout. The environment task depends on its constructor, which fixes the file
 * path that isNeeded and execute use later.
 */
#include "zybitaskwh.h"

#include <cstring>
#include <string>
#include "zybibounded.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybilog.h"
#include "zybisrvf.h"
#include "zybisyscodes.h"
#include "zybitaskcmd.h"
#include "zybitaskcodes.h"
#include "zybitaskrun.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybiutility.h"
#include "zybosse.h"

namespace {

const char* const ENV_FUNCTION = "TaskUpdateQUAVEnv::execute";
const char* const SERVICES_FUNCTION = "TaskUpdateWHServices::execute";
const char* const CDB_FUNCTION = "TaskInitWarehouseCDB::execute";
const char* const TOO_LONG = "COMMAND_TOO_LONG";

const size_t ENV_COMMAND_SIZE = 2048;
const size_t CDB_COMMAND_SIZE = 2047;

// The warehouse agent services, added in this order.
struct WarehouseService {
  const char* name;
  unsigned long port;
  int errorPoint;    // trace point of a refusal
  int messagePoint;  // trace point of its message
};
// Both execute and byHandText walk this table, so the entries added and the lines shown to the
// user stay the same when a service changes.
const WarehouseService SERVICES[] = {
    {"wqkernel", 11000, 10, 20},
    {"wqd", 11001, 30, 40},
    {"wqlogger", 11002, 50, 60},
};
// Passed with each of the three services, not just with wqlogger.
const char* const SERVICE_COMMENT = "ZYB Warehouse Logger";

// The values the control database's commands are built from; the password
// is wiped when they go.
struct ControlDatabase {
  char section[81] = {0};
  char database[9] = {0};
  char instanceSection[81] = {0};
  char instance[9] = {0};
  char user[31] = {0};
  char password[43] = {0};
  char schema[31] = {0};
  ~ControlDatabase() { explicit_bzero(password, sizeof(password)); }

  // 0, or the code of the first value that cannot be read (traced).
  int read() {
    // The rows point at the members themselves, so a row can use as its section what an earlier
    // row has read. WAREHOUSE_CONTROL_DATABASE must therefore come first, and INSTANCE before
    // NAME, which looks in the section that INSTANCE gave.
    struct Read {
      const char* keyword;
      const char* section;
      char* value;
      int size;
      int tpoint;
    } reads[] = {
        {"WAREHOUSE_CONTROL_DATABASE", nullptr, section, sizeof(section), 10},
        {"DATABASE_NAME", section, database, sizeof(database), 20},
        {"INSTANCE", section, instanceSection, sizeof(instanceSection), 25},
        {"NAME", instanceSection, instance, sizeof(instance), 25},
        {"USERNAME", section, user, sizeof(user), 30},
        {"PASSWORD", section, password, sizeof(password), 40},
        {"WAREHOUSE_SCHEMA", nullptr, schema, sizeof(schema), 50},
    };
    for (const Read& r : reads) {
      const int rc = iReadTaskValue(r.keyword, r.section, r.value, r.size);
      if (rc != 0) {
        ureTraceErrorInt(CDB_FUNCTION, r.tpoint, rc);
        return rc;
      }
    }
    return 0;
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// The warehouse environment file
// ---------------------------------------------------------------------------

TaskUpdateQUAVEnv::TaskUpdateQUAVEnv() : InstallTask() {
  URETraceScope t("TaskUpdateQUAVEnv::TaskUpdateQUAVEnv");
  envFile[0] = '\0';
  int rc = iGetZYBInstallPath(envFile, sizeof(envFile));
  // A path that would not fit is not cut: the task is then never needed.
  if (rc == 0) rc = iAppendBounded(envFile, "/bin/");
  if (rc == 0) rc = iAppendBounded(envFile, "QUAV.environment");
  // Each append runs only while rc is 0, so rc holds the first failure. A half-built path is
  // emptied, because an empty envFile is the sign isNeeded looks for.
  if (rc != 0) {
    envFile[0] = '\0';
    ureTraceErrorInt(t.name(), 10, rc);
  }
}

TaskUpdateQUAVEnv::~TaskUpdateQUAVEnv() {
  URETraceScope t("TaskUpdateQUAVEnv::~TaskUpdateQUAVEnv");
}

int TaskUpdateQUAVEnv::getId() { return TSK_ID_UPDATE_QUAV_ENV; }

int TaskUpdateQUAVEnv::isNeeded() {
  URETraceScope t("TaskUpdateQUAVEnv::isNeeded");
  char section[80] = {0};
  if (iReadTaskValue("WAREHOUSE_INSTANCE", nullptr, section, sizeof(section)) != 0) return t.ret(0);
  return t.ret(envFile[0] != '\0' && iFileExists(envFile) ? 1 : 0);
}

int TaskUpdateQUAVEnv::execute() {
  URETraceScope t(ENV_FUNCTION);
  beginExecute();
  int status = URE_TASK_SUCCESS;
  unsigned long exitStatus = 0;
  char installPath[ENV_COMMAND_SIZE - 1] = {0};
  char section[81] = {0};
  char instance[9] = {0};
  // The lookup is told one byte less than the array holds, 2046 of 2047, so the last byte keeps
  // its zero from the initialiser.
  int rc = iGetZYBInstallPath(installPath, sizeof(installPath) - 1);
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 10, rc);
  } else if ((rc = iReadTaskValue("WAREHOUSE_INSTANCE", nullptr, section, sizeof(section))) != 0) {
    ureTraceErrorInt(t.name(), 20, rc);
  } else if ((rc = iReadTaskValue("NAME", section, instance, sizeof(instance))) != 0) {
    ureTraceErrorInt(t.name(), 30, rc);
  }
  if (rc != 0) status = URE_TASK_FAILED;

  if (status == URE_TASK_SUCCESS) {
    TaskCommandLine command(ENV_COMMAND_SIZE);
    // With the install path /opt/p and the instance inst1, the words are /opt/p/bin/zybfupdt, -f,
    // /opt/p/bin/QUAV.environment, -p, ZYBINSTANCE, -v and inst1, followed by -d while tracing is
    // on.
    command.program(std::string(installPath) + "/bin/zybfupdt").word("-f").value(envFile);
    command.word("-p").word("ZYBINSTANCE").word("-v").value(instance);
    if (URETrace::getInstance()->isEnabled()) command.word("-d");
    if (!command.fits()) {
      ureTraceErrorText(t.name(), 40, TOO_LONG);
      status = URE_TASK_FAILED;
    } else {
      ureTraceText(t.name(), 40, command.masked());
      const TaskCommandRun run = iRunTaskCommand(command, nullptr, false, t.name());
      // The exit status is taken only from a command that ran. Otherwise it stays 0, and the
      // message below then carries 0 as its code although the task failed.
      if (run.ran()) exitStatus = run.exitStatus;
      if (!run.succeeded()) status = URE_TASK_FAILED;
    }
  }

  // Failed lookups, an overlong line and a failed command all end in this one message, which
  // points the user to the log file for the cause.
  if (status == URE_TASK_FAILED) {
    char logName[URELogObserver::NAME_SIZE] = {0};
    URELogObserver::getInstance()->getLogFileName(logName);
    MsgTokenHolder tokens(logName);
    ureSendInfo(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, t.name(), 70,
                static_cast<int>(exitStatus), TSK_WH_ENV_NOT_UPDATED, &tokens, 0, 1);
  }
  endExecute(0, status);
  return t.ret(status);
}

// ---------------------------------------------------------------------------
// The warehouse services
// ---------------------------------------------------------------------------

TaskUpdateWHServices::TaskUpdateWHServices() : InstallTask() {
  URETraceScope t("TaskUpdateWHServices::TaskUpdateWHServices");
  setEstTime(1);
}

TaskUpdateWHServices::~TaskUpdateWHServices() {
  URETraceScope t("TaskUpdateWHServices::~TaskUpdateWHServices");
}

int TaskUpdateWHServices::getId() { return TSK_ID_UPDATE_WH_SERVICES; }

int TaskUpdateWHServices::isNeeded() {
  URETraceScope t("TaskUpdateWHServices::isNeeded");
  // The first feature that answers 1 settles it; another answer, an error code included, counts as
  // not installed.
  for (const char* feature : {"QUAV_DESK", "QUAV_AGENT", "QUAV_SERVER"})
    if (ureIsFeatureInstalled(feature) == 1) return t.ret(1);
  return t.ret(0);
}

const char* TaskUpdateWHServices::byHandText() {
  // Built on the first call and then kept, so the returned pointer stays valid after the call. The
  // text runs from "wqkernel 11000/tcp" to "wqlogger 11002/tcp".
  static const std::string text = [] {
    std::string lines;
    for (const WarehouseService& service : SERVICES)
      lines += std::string(service.name) + " " + std::to_string(service.port) + "/tcp\n";
    return lines;
  }();
  return text.c_str();
}

int TaskUpdateWHServices::execute() {
  URETraceScope t(SERVICES_FUNCTION);
  beginExecute();
  int status = URE_TASK_SUCCESS;
  int last = 0;
  IServiceFile* services = IServiceFile::getInstance();
  // A refused service does not end the loop: the remaining ones are still tried, and each refusal
  // sends its own message with the service's name and port.
  for (const WarehouseService& service : SERVICES) {
    last = services->addService(service.name, service.port, "tcp", "", SERVICE_COMMENT);
    if (last == 0) continue;
    ureTraceErrorInt(t.name(), service.errorPoint, last);
    MsgTokenHolder tokens(service.name);
    tokens.addToken(static_cast<uint32_t>(service.port));
    ureSendInfo(URE_TYPE_LOG_ERROR, t.name(), service.messagePoint, last,
                SYS_PROT_SERVICE_NOT_WRITTEN, &tokens, 0, 1);
    if (last == SYS_SRV_REGISTRY_FAILED) {
      const char* description = ecfErrorGetDescription(services->getLastEcfError());
      // A missing description becomes an empty text. The copy is needed because the send takes a
      // writable buffer, not the constant string of the error library.
      std::string text = description != nullptr ? description : "";
      ureSendInfoString(URE_TYPE_LOG_ERROR, t.name(), 80, last, &text[0], 0);
    }
    status = URE_TASK_FAILED;
  }
  if (status == URE_TASK_FAILED) {
    ureTraceErrorText(t.name(), 70, "WAREHOUSE_SERVICES_NOT_ADDED");
    // The text lists all three services, even when just one of them was refused.
    MsgTokenHolder tokens(byHandText());
    ureSendInfo(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, t.name(), 80, last,
                TSK_WH_SERVICES_BY_HAND, &tokens, 0, 1);
  }
  endExecute(0, status);
  return t.ret(status);
}

// ---------------------------------------------------------------------------
// The warehouse control database
// ---------------------------------------------------------------------------

TaskInitWarehouseCDB::TaskInitWarehouseCDB() : InstallTask() {
  URETraceScope t("TaskInitWarehouseCDB::TaskInitWarehouseCDB");
  setEstTime(15);
}

TaskInitWarehouseCDB::~TaskInitWarehouseCDB() {
  URETraceScope t("TaskInitWarehouseCDB::~TaskInitWarehouseCDB");
}

int TaskInitWarehouseCDB::getId() { return TSK_ID_INIT_WAREHOUSE_CDB; }

int TaskInitWarehouseCDB::isNeeded() {
  URETraceScope t("TaskInitWarehouseCDB::isNeeded");
  char section[81] = {0};
  // Tests just the keyword. The values in the section it names are read by execute, which fails
  // the task if one is missing.
  return t.ret(
      iReadTaskValue("WAREHOUSE_CONTROL_DATABASE", nullptr, section, sizeof(section)) == 0 ? 1 : 0);
}

namespace {

// The owner's account, tested before each command that holds the password.
bool ownerExists(const IUser& owner, const char* instance, int messagePoint, int errorPoint) {
  if (owner.exists()) return true;
  MsgTokenHolder tokens(instance);
  ureSendInfo(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, CDB_FUNCTION, messagePoint,
              URE_TASK_FAILED, TSK_OWNER_ACCOUNT_MISSING, &tokens, 0, 1);
  ureTraceErrorText(CDB_FUNCTION, errorPoint, instance);
  return false;
}

// Runs one command as the owner; false when it did not succeed (its
// message sent). *ran tells whether it ran at all.
bool runCommand(const TaskCommandLine& command, const IUser& owner, bool secret,
                const TaskCommandReport& report, bool* ran) {
  const TaskCommandRun run = iRunTaskCommand(command, &owner, secret, CDB_FUNCTION);
  *ran = run.ran();
  // The report is given the masked line, so the password does not reach the message through the
  // command text.
  return iReportTaskCommand(run, CDB_FUNCTION, command.masked(), report);
}

}  // namespace

int TaskInitWarehouseCDB::execute() {
  URETraceScope t(CDB_FUNCTION);
  beginExecute();
  int status = URE_TASK_SUCCESS;
  // Its destructor wipes the password on every way out of this method, the early returns included.
  ControlDatabase values;
  char directory[1024] = {0};
  if (values.read() != 0) {
    status = URE_TASK_FAILED;
  } else if (iTaskInstanceDirectory(values.instance, directory, sizeof(directory)) != 0) {
    ureTraceErrorText(t.name(), 65, values.instance);
    status = URE_TASK_FAILED;
  }
  // Nothing has run yet, so the task can stop here; these failures are traced but send no message
  // from this method.
  if (status != URE_TASK_SUCCESS) {
    endExecute(0, status);
    return t.ret(status);
  }

  const std::string program = std::string(directory) + "/bin/quav2regi";
  const std::string logging = std::string(directory) + "/logging";
  TaskCommandLine first(CDB_COMMAND_SIZE), second(CDB_COMMAND_SIZE), third(CDB_COMMAND_SIZE);
  // The argument order is fixed by position: 12, database, schema, user, password, logging
  // directory, instance directory. The second line starts with 9 and has no instance directory at
  // its end.
  first.program(program).word("12").value(values.database).value(values.schema);
  first.value(values.user);
  // Traced here before the password is added, and again in masked form once the line is complete.
  ureTraceText(t.name(), 70, first.masked());
  first.secret(values.password).value(logging.c_str()).value(directory);
  ureTraceText(t.name(), 66, first.masked());
  second.program(program).word("9").value(values.database).value(values.schema);
  second.value(values.user).secret(values.password).value(logging.c_str());
  // Holds no value from the response file except the instance's directory in the program path,
  // which is why it is later run with secret set to false.
  third.program(program).word("17").word("1").word("NULL").word("1").word("1");
  // A line that would not fit is not cut into another command: none runs.
  if (!first.fits() || !second.fits() || !third.fits()) {
    ureTraceErrorText(t.name(), 68, TOO_LONG);
    endExecute(0, URE_TASK_FAILED);
    return t.ret(URE_TASK_FAILED);
  }

  // Made from the name alone and not committed here, so it stands for an existing account and
  // creates none.
  IUser owner(values.instance, nullptr, nullptr, nullptr, -1, -1);
  bool ran = false;
  if (!ownerExists(owner, values.instance, 72, 75)) {
    status = URE_TASK_FAILED;
  } else if (!runCommand(first, owner, true, {80, 90, TSK_WH_COMMAND_NOT_RUN, 120, 130, TSK_WH_COMMAND_FAILED, 0}, &ran)) {
    status = URE_TASK_FAILED;
  }
  // Depends on whether the first command ran, not on whether it succeeded. If it ran and failed,
  // the second is still run but the third is not; if it could not be run, or the owner is missing,
  // both are skipped.
  if (ran) {
    ureTraceText(t.name(), 166, second.masked());
    const bool firstSucceeded = status == URE_TASK_SUCCESS;
    // The owner is tested again before the password is used a second time. When the account is
    // gone, the command is not started. A status already failed stays failed even if this run
    // succeeds.
    if (!ownerExists(owner, values.instance, 140, 150) ||
        !runCommand(second, owner, true, {180, 190, TSK_WH_COMMAND_NOT_RUN, 220, 260, TSK_WH_COMMAND_FAILED, URE_TASK_FAILED}, &ran)) {
      status = URE_TASK_FAILED;
    } else if (firstSucceeded &&
               !runCommand(third, owner, false, {270, 280, TSK_WH_COMMAND_NOT_RUN, 290, 300, TSK_WH_COMMAND_FAILED, URE_TASK_FAILED}, &ran)) {
      status = URE_TASK_FAILED;
    }
  }
  endExecute(0, status);
  return t.ret(status);
}
