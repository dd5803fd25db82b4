// The instance tasks: the response file's instances into the engine's
// instance manager, their commit and the import of client profiles.
#include <cstring>
#include "zybiexp.h"
#include "zybiinst.h"
#include "zybitasks.h"
#include "zybitasksect.h"
#include "zybitrc.h"
#include "zybure.h"

namespace {

const int SECTION_SIZE = TSK_SECTION_SIZE;
const int PROFILE_SIZE = 1024;

// May be null, so each caller tests the result before using it.
InstanceManager* manager() { return URE::getInstance()->getInstanceManager(); }

}  // namespace

TaskBuildInstanceList::TaskBuildInstanceList() { setEstTime(5); }

int TaskBuildInstanceList::getId() { return 4; }

int TaskBuildInstanceList::isNeeded() { return 1; }

int TaskBuildInstanceList::execute() {
  URETraceScope t("TaskBuildInstanceList::execute");
  beginExecute();
  int status = 0;
  URETrace* trace = URETrace::getInstance();
  // Started ahead of the loop, so that the instances added below already fall under it; with
  // tracing off it is not started.
  if (trace->isEnabled()) trace->startGREGTrace();
  InstanceManager* instances = manager();
  InstanceSections sections;
  char section[SECTION_SIZE];
  while (instances && sections.next(section)) {
    ureTraceText(t.name(), 10, section);
    Instance* instance = instances->addRspInstance(section);
    // A section that gives no instance raises the status to 3, and the walk goes on, so one bad
    // section does not keep out the rest.
    if (!instance) {
      ureTraceErrorText(t.name(), 20, section);
      status = 3;
      continue;
    }
    // The cast is unchecked: addRspInstance must hand back a UREInstance. When its settings fail,
    // the status becomes 3 but the instance is not taken out again here.
    int rc = static_cast<UREInstance*>(instance)->initializeSettings();
    if (rc != 0) {
      ureTraceErrorInt(t.name(), 30, rc);
      status = 3;
    }
  }
  char tirvSection[SECTION_SIZE];
  // TIRV_INSTANCE holds the name of a section, not of an instance; the instance's name is then
  // read from NAME in that section. The size 9 leaves room for 8 characters and the terminator,
  // although the buffer is larger.
  if (instances && ureReadRspFile("TIRV_INSTANCE", URE_RSP_TEXT, 1, nullptr, tirvSection, 9,
                                  nullptr, nullptr) == 0) {
    char tirvName[9];
    memset(tirvName, 0, sizeof(tirvName));
    if (ureReadRspFile("NAME", URE_RSP_TEXT, 1, nullptr, tirvName, sizeof(tirvName), tirvSection,
                       nullptr) == 0) {
      // Only a name that was read reaches the manager. An unreadable one is traced and leaves the
      // status as it is.
      instances->setTirvInstance(tirvName);
    } else {
      ureTraceErrorText(t.name(), 40, "INVALID_INSTANCE_FOR_TIRV");
    }
  }
  endExecute(0, status);
  return t.ret(status);
}

TaskSetupInstances::TaskSetupInstances() {}

int TaskSetupInstances::getId() { return 6; }

int TaskSetupInstances::isNeeded() { return 1; }

int TaskSetupInstances::execute() {
  URETraceScope t("TaskSetupInstances::execute");
  return t.ret(0);
}

TaskCommitInstances::TaskCommitInstances() { setEstTime(20); }

int TaskCommitInstances::getId() { return 64; }

int TaskCommitInstances::isNeeded() {
  URETraceScope t("TaskCommitInstances::isNeeded");
  InstanceManager* instances = manager();
  // Asks the manager and not the response file, so the answer is right only once the instances
  // have been added to the manager.
  return t.ret(instances && instances->getNumberOfInstances() > 0 ? 1 : 0);
}

int TaskCommitInstances::execute() {
  URETraceScope t("TaskCommitInstances::execute");
  beginExecute();
  InstanceManager* instances = manager();
  // A missing manager becomes a return code and so ends as a failure. The status is 2 for any
  // non-zero code; the code itself is handed to endExecute.
  const int rc = instances ? instances->commit() : URE_RC_NO_MEMORY;
  const int status = rc != 0 ? 2 : 0;
  endExecute(rc, status);
  return t.ret(status);
}

TaskImportCfgFiles::TaskImportCfgFiles() { setEstTime(20); }

int TaskImportCfgFiles::getId() { return 63; }

int TaskImportCfgFiles::isNeeded() {
  URETraceScope t("TaskImportCfgFiles::isNeeded");
  InstanceSections sections;
  char section[SECTION_SIZE];
  while (sections.next(section)) {
    char profile[PROFILE_SIZE];
    // Only the return code matters; the profile's value is read and dropped. The first section
    // that gives one ends the search.
    if (ureReadRspFile("CLIENT_IMPORT_PROFILE", URE_RSP_TEXT, 1, nullptr, profile, sizeof(profile),
                       section, nullptr) == 0) {
      return t.ret(1);
    }
  }
  return t.ret(0);
}

int TaskImportCfgFiles::execute() {
  URETraceScope t("TaskImportCfgFiles::execute");
  beginExecute();
  InstanceManager* instances = manager();
  // No section or path is passed on: one call covers all instances, and one status stands for the
  // whole import.
  const int rc = instances ? instances->importConfigFiles() : URE_RC_NO_MEMORY;
  const int status = rc != 0 ? 2 : 0;
  endExecute(rc, status);
  return t.ret(status);
}

TaskSetInstanceDefaults::TaskSetInstanceDefaults() { setEstTime(1); }

int TaskSetInstanceDefaults::getId() { return 5; }

int TaskSetInstanceDefaults::isNeeded() { return 1; }

int TaskSetInstanceDefaults::execute() {
  URETraceScope t("TaskSetInstanceDefaults::execute");
  return t.ret(0);
}
