// What instances know of their databases: each instance's database manager
// and the catalogue of a database in an instance.
#include <cstring>
#include <new>
#include "zybidb.h"
#include "zybidblist.h"
#include "zybiinst.h"
#include "zybiinstops.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiutility.h"

namespace {

// The directory entry's path field holds 215 characters.
const size_t CATALOGUE_PATH_SIZE = 216;

}  // namespace

InstanceIDataBaseManager* Instance::getInstanceIDataBaseManager() {
  URETraceScope t("Instance::getInstanceIDataBaseManager");
  if (!databases) databases = new (std::nothrow) InstanceIDataBaseManager(name);
  return databases;
}

int InstanceManager::catalogDataBaseInInstance(const char* instance, IDataBase* database) {
  URETraceScope t("InstanceManager::catalogDataBaseInInstance");
  if (!instance || !database) return t.ret(SYS_INST_ONE_ERROR);
  char saved[ZYB_CURRENT_INSTANCE_SIZE];
  if (GetCurrentZYBInstance(saved) != 0) saved[0] = '\0';
  bool switched = false;
  if (iStricmp(instance, saved) != 0) {
    const int rc = SwitchCurrentZYBInstance(instance);
    if (rc != 0) return t.ret(rc);
    switched = true;
  }
  char dbName[IDataBase::NAME_SIZE];
  char alias[IDataBase::NAME_SIZE];
  char node[IDataBase::NAME_SIZE];
  char system[IDataBase::SYSTEM_NAME_SIZE];
  char service[IDataBase::SERVICE_NAME_SIZE];
  char drive[IDataBase::DRIVE_SIZE];
  database->getName(dbName);
  database->getAlias(alias);
  database->getNodeName(node);
  database->getDrive(drive);
  drive[CATALOGUE_PATH_SIZE - 1] = '\0';
  int rc = 0;
  if (database->getDBEntryType() == IDB_ENTRY_REMOTE)
    rc = iCatalogTCPIPNode(node, database->getSystemName(system), database->getServiceName(service));
  if (rc == 0 && database->getAuthType() == IDB_AUTH_DCS) rc = iCatalogDCSDatabase(dbName, dbName);
  if (rc != 0)
    ureTraceErrorInt(t.name(), 10, rc);
  else
    rc = iCatalogDataBase(dbName, alias, static_cast<unsigned char>(database->getDBEntryType()),
                          node, drive);
  if (switched && saved[0] != '\0') SwitchCurrentZYBInstance(saved);
  return t.ret(rc);
}
