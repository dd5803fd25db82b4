// The database tasks: the response file's database sections into their
// instances' database lists, the commit of those lists, and the satellite
// control database's place in the table.
#include "zybidb.h"
#include "zybidblist.h"
#include "zybiexp.h"
#include "zybiinst.h"
#include "zybitasks.h"
#include "zybitrc.h"
#include "zybure.h"

namespace {

// Names of database sections: 80 characters at most.
const int SECTION_SIZE = 81;
const int CLIENT_NODE_TYPE = 2;

bool hasDatabaseSection() {
  char section[SECTION_SIZE];
  return ureReadRspFile("DATABASE", URE_RSP_TEXT, 1, nullptr, section, SECTION_SIZE, nullptr,
                        nullptr) == 0;
}

}  // namespace

TaskBuildDBList::TaskBuildDBList() {}

int TaskBuildDBList::getId() { return 42; }

int TaskBuildDBList::isNeeded() {
  URETraceScope t("TaskBuildDBList::isNeeded");
  setEstTime(2);
  return t.ret(hasDatabaseSection() ? 1 : 0);
}

int TaskBuildDBList::execute() {
  URETraceScope t("TaskBuildDBList::execute");
  beginExecute();
  char section[SECTION_SIZE];
  int at = 0;
  int first = 1;
  while (ureReadRspFile("DATABASE", URE_RSP_TEXT, first ? 1 : 2, nullptr, section, SECTION_SIZE,
                        nullptr, &at) == 0) {
    ureTraceText(t.name(), 10, section);
    // The record joins its instance's list; the lists keep it for the process.
    new UREIDataBase(section);
    first = 0;
    ++at;
  }
  endExecute(0, 0);
  return t.ret(0);
}

TaskCommitDBList::TaskCommitDBList() {}

int TaskCommitDBList::getId() { return 43; }

int TaskCommitDBList::isNeeded() {
  URETraceScope t("TaskCommitDBList::isNeeded");
  setEstTime(180);
  return t.ret(hasDatabaseSection() ? 1 : 0);
}

int TaskCommitDBList::execute() {
  URETraceScope t("TaskCommitDBList::execute");
  beginExecute();
  int status = 0;
  InstanceManager* instances = URE::getInstance()->getInstanceManager();
  // A walk of its own: the manager's operations walk the list too.
  for (INODE<Instance>* node = instances ? instances->head : nullptr; node; node = node->next) {
    Instance* instance = node->element;
    if (!instance) continue;
    char name[InstanceData::NAME_SIZE];
    instance->getName(name);
    ureTraceText(t.name(), 10, name);
    if (instance->getNodeType() != CLIENT_NODE_TYPE) {
      // Started instances stay running for what follows.
      const int rc = instances->StartZYBInstance(name);
      if (rc != 0) {
        ureTraceErrorInt(t.name(), 20, rc);
        status = 2;
      }
    }
    InstanceIDataBaseManager* databases = instance->getInstanceIDataBaseManager();
    const int rc = databases ? databases->commit() : URE_RC_NO_MEMORY;
    if (rc != 0) {
      ureTraceErrorInt(t.name(), 30, rc);
      status = 2;
    }
  }
  endExecute(0, status);
  return t.ret(status);
}

TaskPrepSatelliteDB::TaskPrepSatelliteDB() { setEstTime(15); }

int TaskPrepSatelliteDB::getId() { return 46; }

int TaskPrepSatelliteDB::isNeeded() {
  URETraceScope t("TaskPrepSatelliteDB::isNeeded");
  char value[SECTION_SIZE];
  const int rc = ureReadRspFile("SATELLITE_CONTROL_DATABASE", URE_RSP_TEXT, 1, nullptr, value,
                                SECTION_SIZE, nullptr, nullptr);
  return t.ret(rc == 0 && value[0] != '\0' ? 1 : 0);
}

int TaskPrepSatelliteDB::execute() {
  URETraceScope t("TaskPrepSatelliteDB::execute");
  beginExecute();
  endExecute(0, 0);
  return t.ret(0);
}
