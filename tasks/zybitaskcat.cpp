#include "zybitaskcat.h"

#include <cstring>
#include <string>
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybikivcfg.h"
#include "zybitaskcmd.h"
#include "zybitaskcodes.h"
#include "zybitaskrun.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

const char* const TOOLS_FUNCTION = "TaskInitToolsCat::execute";
const char* const YERK_FUNCTION = "TaskInitMigrateYERK::execute";
const char* const TOO_LONG = "COMMAND_TOO_LONG";

const size_t TOOLS_COMMAND_SIZE = 1024;
const size_t YERK_COMMAND_SIZE = 2047;

// One required value: the first that cannot be read is traced at its point.
struct RequiredValue {
  const char* keyword;
  const char* section;
  char* value;
  int size;
  int tpoint;
};

template <size_t N>
int readRequired(const RequiredValue (&values)[N], const char* function) {
  for (const RequiredValue& v : values) {
    const int rc = iReadTaskValue(v.keyword, v.section, v.value, v.size);
    if (rc != 0) {
      ureTraceErrorInt(function, v.tpoint, rc);
      return rc;
    }
  }
  return 0;
}

// A database section's name, its database and its instance.
struct CatalogueDatabase {
  char section[81] = {0};
  char database[9] = {0};
  char instanceSection[81] = {0};
  char instance[9] = {0};
};

void sendInstanceMessage(const char* function, int number, const char* instance) {
  MsgTokenHolder tokens(instance);
  ureSendInfo(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, function, 72, URE_TASK_FAILED, number,
              &tokens, 0, 1);
  ureTraceErrorText(function, 75, instance);
}

int finish(InstallTask* task, URETraceScope& t, int status) {
  task->endExecute(0, status);
  return t.ret(status);
}

}  // namespace

// ---------------------------------------------------------------------------
// The tools catalog
// ---------------------------------------------------------------------------

TaskInitToolsCat::TaskInitToolsCat() : InstallTask() {
  URETraceScope t("TaskInitToolsCat::TaskInitToolsCat");
  setEstTime(15);
}

TaskInitToolsCat::~TaskInitToolsCat() { URETraceScope t("TaskInitToolsCat::~TaskInitToolsCat"); }

int TaskInitToolsCat::getId() { return TSK_ID_INIT_TOOLS_CAT; }

int TaskInitToolsCat::isNeeded() {
  URETraceScope t("TaskInitToolsCat::isNeeded");
  char section[81] = {0};
  return t.ret(iReadTaskValue("TOOLS_CATALOG_DATABASE", nullptr, section, sizeof(section)) == 0);
}

int TaskInitToolsCat::execute() {
  URETraceScope t(TOOLS_FUNCTION);
  beginExecute();
  CatalogueDatabase db;
  char schema[31] = {0};
  const RequiredValue values[] = {
      {"TOOLS_CATALOG_DATABASE", nullptr, db.section, sizeof(db.section), 10},
      {"DATABASE_NAME", db.section, db.database, sizeof(db.database), 20},
      {"INSTANCE", db.section, db.instanceSection, sizeof(db.instanceSection), 25},
      {"NAME", db.instanceSection, db.instance, sizeof(db.instance), 25},
      {"TOOLS_CATALOG_SCHEMA", nullptr, schema, sizeof(schema), 50},
  };
  if (readRequired(values, t.name()) != 0) return finish(this, t, URE_TASK_FAILED);
  char directory[1024] = {0};
  if (iTaskInstanceDirectory(db.instance, directory, sizeof(directory)) != 0) {
    ureTraceErrorText(t.name(), 65, db.instance);
    return finish(this, t, URE_TASK_FAILED);
  }

  TaskCommandLine command(TOOLS_COMMAND_SIZE);
  command.program(std::string(directory) + "/bin/zyb").word("CREATE").word("TOOLS").word("CATALOG");
  command.value(schema).word("USE").word("EXISTING").word("DATABASE").value(db.database);
  command.word("FORCE");
  if (!command.fits()) {
    ureTraceErrorText(t.name(), 68, TOO_LONG);
    return finish(this, t, URE_TASK_FAILED);
  }

  IUser owner(db.instance, nullptr, nullptr, nullptr, -1, -1);
  if (!owner.exists()) {
    sendInstanceMessage(t.name(), TSK_TOOLS_NO_OWNER, db.instance);
    return finish(this, t, URE_TASK_FAILED);
  }
  int rc = URE::getInstance()->getInstanceManager()->SwitchCurrentZYBInstance(db.instance);
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 90, rc);
    iSendCommandMessage(t.name(), 100, URE_TASK_FAILED, TSK_TOOLS_NOT_RUN, command.masked(),
                        static_cast<long long>(rc));
    return finish(this, t, URE_TASK_FAILED);
  }
  // The catalog is still created when the server does not start.
  rc = iStartKIV();
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 102, rc);
    ureTraceErrorText(t.name(), 104, "KIV_START_ERROR");
  }

  const TaskCommandRun run = iRunTaskCommand(command, &owner, false, t.name());
  const TaskCommandReport report = {110, 120, TSK_TOOLS_NOT_RUN,
                                     150, 160, TSK_TOOLS_FAILED, URE_TASK_FAILED};
  const bool succeeded = iReportTaskCommand(run, t.name(), command.masked(), report);
  return finish(this, t, succeeded ? URE_TASK_SUCCESS : URE_TASK_FAILED);
}

// ---------------------------------------------------------------------------
// The information catalogue
// ---------------------------------------------------------------------------

TaskInitMigrateYERK::TaskInitMigrateYERK() : InstallTask() {
  URETraceScope t("TaskInitMigrateYERK::TaskInitMigrateYERK");
  setEstTime(10);
}

TaskInitMigrateYERK::~TaskInitMigrateYERK() {
  URETraceScope t("TaskInitMigrateYERK::~TaskInitMigrateYERK");
}

int TaskInitMigrateYERK::getId() { return TSK_ID_INIT_MIGRATE_YERK; }

int TaskInitMigrateYERK::isNeeded() {
  URETraceScope t("TaskInitMigrateYERK::isNeeded");
  char section[81] = {0};
  return t.ret(iReadTaskValue("YERK_DATABASE", nullptr, section, sizeof(section)) == 0);
}

namespace {

// The optional values; a value that cannot be read is empty. The password
// is wiped when they go.
struct YerkAccess {
  char user[31] = {0};
  char password[43] = {0};
  char schema[31] = {0};
  ~YerkAccess() { explicit_bzero(password, sizeof(password)); }
  void read(const char* section) {
    if (iReadTaskValue("USERNAME", section, user, sizeof(user)) != 0) user[0] = '\0';
    if (iReadTaskValue("PASSWORD", section, password, sizeof(password)) != 0) password[0] = '\0';
    if (iReadTaskValue("YERK_SCHEMA", nullptr, schema, sizeof(schema)) != 0) schema[0] = '\0';
  }
};

}  // namespace

int TaskInitMigrateYERK::execute() {
  URETraceScope t(YERK_FUNCTION);
  beginExecute();
  CatalogueDatabase db;
  const RequiredValue values[] = {
      {"YERK_DATABASE", nullptr, db.section, sizeof(db.section), 10},
      {"DATABASE_NAME", db.section, db.database, sizeof(db.database), 10},
      {"INSTANCE", db.section, db.instanceSection, sizeof(db.instanceSection), 25},
      {"NAME", db.instanceSection, db.instance, sizeof(db.instance), 25},
  };
  if (readRequired(values, t.name()) != 0) return finish(this, t, URE_TASK_FAILED);
  YerkAccess access;
  access.read(db.section);

  char installPath[YERK_COMMAND_SIZE] = {0};
  if (iGetZYBInstallPath(installPath, sizeof(installPath)) != 0) {
    ureSendInfo(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, t.name(), 20, URE_TASK_FAILED,
                TSK_YERK_NO_INSTALL_PATH, nullptr, 0, 1);
    return finish(this, t, URE_TASK_FAILED);
  }
  const std::string program = std::string(installPath) + "/bin" + "/zybyerkinit";
  ureTraceText(t.name(), 30, program.c_str());
  TaskCommandLine command(YERK_COMMAND_SIZE);
  command.program(program).word("-db").value(db.database);
  if (access.user[0] != '\0' && access.password[0] != '\0')
    command.word("-u").value(access.user).word("-p").secret(access.password);
  if (access.schema[0] != '\0')
    command.word("-s").value(("\"" + std::string(access.schema) + "\"").c_str());
  command.word("-api").word("create").word("-app").word("skip").word("def");
  if (!command.fits()) {
    ureTraceErrorText(t.name(), 40, TOO_LONG);
    return finish(this, t, URE_TASK_FAILED);
  }

  IUser owner(db.instance, nullptr, nullptr, nullptr, -1, -1);
  if (!owner.exists()) {
    sendInstanceMessage(t.name(), TSK_OWNER_ACCOUNT_MISSING, db.instance);
    return finish(this, t, URE_TASK_FAILED);
  }
  const TaskCommandRun run = iRunTaskCommand(command, &owner, true, t.name());
  const TaskCommandReport report = {50, 90, TSK_YERK_NOT_RUN,
                                     70, 100, TSK_YERK_FAILED, URE_TASK_FAILED};
  const bool succeeded = iReportTaskCommand(run, t.name(), command.masked(), report);
  return finish(this, t, succeeded ? URE_TASK_SUCCESS : URE_TASK_FAILED);
}
