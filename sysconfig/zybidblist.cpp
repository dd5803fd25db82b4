// Database lists: lookups, the directory scan, the machine-wide questions
// and the databases of one instance.
#include "zybidblist.h"

#include <cstring>
#include <new>
#include "zybibounded.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybiinstops.h"
#include "zybiload.h"
#include "zybisys.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

InstanceManager* manager() { return URE::getInstance()->getInstanceManager(); }

bool sameText(const char* a, const char* b) { return iStricmp(a, b) == 0; }

// The record's instance is the named one (any case); with no name wanted,
// the record has no instance.
bool hasInstance(const IDataBase* database, const char* instance) {
  const Instance* owner = database->getInstance();
  // With no name wanted, only records without an owner match. IsDatabaseNotCataloguedInAnyInstance
  // relies on this by passing a null instance.
  if (!instance) return owner == nullptr;
  char ownerName[InstanceData::NAME_SIZE];
  return owner && sameText(owner->getName(ownerName), instance);
}

// A blank-padded field of a directory entry, without its trailing blanks.
void takeField(char* target, const char* field, size_t width) {
  // The target must hold width + 1 bytes, because a field with no padding puts the terminator at
  // target[width].
  memcpy(target, field, width);
  // Only the tail is trimmed, and blanks inside the text stay. In an 8-byte field, "SAMPLE" plus
  // two blanks brings end from 8 down to 6, and a field of blanks alone becomes an empty string.
  size_t end = width;
  while (end > 0 && (target[end - 1] == ' ' || target[end - 1] == '\0')) --end;
  target[end] = '\0';
}

int resolveScanFunction(int number, UREFunction* function) {
  char location[1024];
  // Cleared first, so the loader gets a terminated string even if the call below writes nothing.
  location[0] = '\0';
  URE::getInstance()->getRuntimeLocation(location);
  return ureCacheGetFunction(location, number, function, 0);
}

void sendScanError(const char* fn, int tpoint, const struct sqlca& ca) {
  ureSendInfo(URE_TYPE_LOG_ERROR, fn, tpoint, ca.sqlcode, URE_MSG_DIRECTORY_UNREADABLE, nullptr, 0, 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// IDataBaseList
// ---------------------------------------------------------------------------

IDataBaseList::IDataBaseList() {}

// A null, unlisted or non-existing instance leaves the list empty. The scan's return code is
// dropped, so a constructed list may also be empty or partial because the scan failed; a caller
// that needs to know must call setExistingDatabasesForInstance itself.
IDataBaseList::IDataBaseList(const char* instance) {
  URETraceScope t("IDataBaseList::IDataBaseList");
  iInitZYBStaticData();
  Instance* listed = nullptr;
  if (instance && manager()->getInstance(instance, &listed) == 0 && listed->exists())
    setExistingDatabasesForInstance(instance);
}

// Compares addresses, so a different record describing the same database is not found.
unsigned int IDataBaseList::isDataBaseInList(IDataBase* database) {
  for (INODE<IDataBase>* node = head; node; node = node->next)
    if (node->element == database) return 1;
  return 0;
}

unsigned int IDataBaseList::isDataBaseInList(const char* dbName) {
  // An empty name is never reported as listed, even if a record with an empty name is in the list.
  if (!dbName || !dbName[0]) return 0;
  char listed[IDataBase::NAME_SIZE];
  for (INODE<IDataBase>* node = head; node; node = node->next)
    if (node->element && sameText(node->element->getName(listed), dbName)) return 1;
  return 0;
}

unsigned int IDataBaseList::isDataBaseInListByAlias(const char* alias) {
  if (!alias || !alias[0]) return 0;
  char listed[IDataBase::NAME_SIZE];
  for (INODE<IDataBase>* node = head; node; node = node->next)
    if (node->element && sameText(node->element->getAlias(listed), alias)) return 1;
  return 0;
}

// Name, instance and entry type must all match, and the first such record in list order wins. A
// null out turns the call into a plain existence test, which is how the Is... methods use it.
int IDataBaseList::getDataBasebyName(const char* dbName, const char* instance, char entryType,
                                     IDataBase** out) {
  URETraceScope t("IDataBaseList::getDataBasebyName");
  if (!dbName) return t.ret(URE_RC_NOT_FOUND);
  char listed[IDataBase::NAME_SIZE];
  for (INODE<IDataBase>* node = head; node; node = node->next) {
    IDataBase* database = node->element;
    if (database && sameText(database->getName(listed), dbName) &&
        hasInstance(database, instance) && database->getDBEntryType() == entryType) {
      if (out) *out = database;
      return t.ret(0);
    }
  }
  return t.ret(URE_RC_NOT_FOUND);
}

int IDataBaseList::getDataBasebyAlias(const char* alias, const char* instance, IDataBase** out) {
  URETraceScope t("IDataBaseList::getDataBasebyAlias");
  // Unlike the lookup by name, a null instance is refused here rather than taken as "no owner".
  // The entry type is not compared, so local and remote records are both found.
  if (!alias || !instance) return t.ret(URE_RC_NOT_FOUND);
  char listed[IDataBase::NAME_SIZE];
  for (INODE<IDataBase>* node = head; node; node = node->next) {
    IDataBase* database = node->element;
    if (database && sameText(database->getAlias(listed), alias) &&
        hasInstance(database, instance)) {
      if (out) *out = database;
      return t.ret(0);
    }
  }
  return t.ret(URE_RC_NOT_FOUND);
}

IDataBase* IDataBaseList::addExistingDataBase(const char* dbName, const char* alias,
                                              const char* drive, const char* release,
                                              char entryType, Instance* instance) {
  URETraceScope t("IDataBaseList::addExistingDataBase");
  // The local argument is 1 whatever the entry type, so the lookups tell local from remote by
  // entryType. There is no duplicate check: the same entry added twice is listed twice. Null comes
  // back, with nothing appended, when memory runs out.
  IDataBase* database = new (std::nothrow)
      IDataBase(dbName, alias, drive, release, entryType, instance, 1, "", 0, 0, "");
  if (!database) return nullptr;
  database->setExists(1);
  append(database);
  return database;
}

// Entries are appended to what the list already holds, so a second call for the same instance
// lists its databases again. Work that can fail without side effects comes first; after the
// switch, each way out goes through the restore of the saved instance.
int IDataBaseList::setExistingDatabasesForInstance(const char* instance) {
  URETraceScope t("IDataBaseList::setExistingDatabasesForInstance");
  const char* fn = t.name();
  Instance* owner = nullptr;
  if (!instance || manager()->getInstance(instance, &owner) != 0) {
    ureTraceErrorText(fn, 10, instance ? instance : "");
    return t.ret(SYS_PROT_NO_INSTANCE);
  }
  UREFunction open = nullptr;
  UREFunction close = nullptr;
  UREFunction next = nullptr;
  // All three functions are resolved before the switch and the open, so a missing one ends the
  // call with no instance to restore and no scan left open.
  int rc = resolveScanFunction(URE_FN_isysOpenDirectoryScan, &open);
  if (rc == 0) rc = resolveScanFunction(URE_FN_isysCloseDirectoryScan, &close);
  if (rc == 0) rc = resolveScanFunction(URE_FN_isysGetNextDirectoryEntry, &next);
  if (rc != 0) {
    ureTraceErrorInt(fn, 20, rc);
    return t.ret(rc);
  }

  char saved[ZYB_CURRENT_INSTANCE_SIZE];
  // An empty saved name means the current instance could not be read, and the restores below are
  // then skipped.
  if (manager()->GetCurrentZYBInstance(saved) != 0) saved[0] = '\0';
  // Nothing is listed under another instance.
  rc = manager()->SwitchCurrentZYBInstance(instance);
  if (rc != 0) {
    ureTraceErrorInt(fn, 30, rc);
    // The earlier instance is put back even though the switch reported failure, in case it took
    // effect in part.
    if (saved[0] != '\0') manager()->SwitchCurrentZYBInstance(saved);
    return t.ret(rc);
  }

  struct sqlca ca;
  // Zeroed so that an error report never reads an unset sqlcode.
  memset(&ca, 0, sizeof(ca));
  uint16_t handle = 0;
  uint16_t count = 0;
  if (ureFunctionAs<IsysOpenDirectoryScanFn>(open)(nullptr, &handle, &count, &ca) != 0) {
    sendScanError(fn, 70, ca);
    rc = URE_MSG_DIRECTORY_UNREADABLE;
  } else {
    for (uint16_t i = 0; i < count; ++i) {
      ZybDbDirEntry* entry = nullptr;
      // The first unreadable entry ends the scan, but the records added before it stay in the
      // list. A call that succeeds without delivering an entry counts as a failure too.
      if (ureFunctionAs<IsysGetNextDirectoryEntryFn>(next)(handle, &entry, &ca) != 0 || !entry) {
        sendScanError(fn, 80, ca);
        rc = URE_MSG_DIRECTORY_UNREADABLE;
        break;
      }
      char alias[IDataBase::NAME_SIZE];
      char dbName[IDataBase::NAME_SIZE];
      // One byte more than the field, for the terminator that takeField writes.
      char drive[sizeof(entry->drive) + 1];
      char release[sizeof(entry->release) + 1];
      takeField(alias, entry->alias, sizeof(entry->alias));
      takeField(dbName, entry->dbname, sizeof(entry->dbname));
      takeField(drive, entry->drive, sizeof(entry->drive));
      takeField(release, entry->release, sizeof(entry->release));
      addExistingDataBase(dbName, alias, drive, release, entry->type, owner);
    }
  }
  // Tests the handle rather than rc, so a scan is closed after a failed read as well, while an
  // open that gave no handle is not. Reusing ca is harmless because errors were already reported
  // from it.
  if (handle != 0) ureFunctionAs<IsysCloseDirectoryScanFn>(close)(handle, &ca);
  if (saved[0] != '\0') manager()->SwitchCurrentZYBInstance(saved);
  return t.ret(rc);
}

// ---------------------------------------------------------------------------
// IDataBaseManager
// ---------------------------------------------------------------------------

IDataBaseManager::IDataBaseManager() {}

unsigned int IDataBaseManager::DoesDatabaseExist(const char* dbName) {
  return isDataBaseInList(dbName);
}

unsigned int IDataBaseManager::IsDatabaseLocalInInstance(const char* dbName,
                                                         const char* instance) {
  return getDataBasebyName(dbName, instance, IDB_ENTRY_LOCAL, nullptr) == 0 ? 1 : 0;
}

unsigned int IDataBaseManager::IsDatabaseRemoteInInstance(const char* dbName,
                                                          const char* instance) {
  return getDataBasebyName(dbName, instance, IDB_ENTRY_REMOTE, nullptr) == 0 ? 1 : 0;
}

// Both conditions count: the record must have no instance and must be of the directory-only type.
unsigned int IDataBaseManager::IsDatabaseNotCataloguedInAnyInstance(const char* dbName) {
  return getDataBasebyName(dbName, nullptr, IDB_ENTRY_DIRECTORY_ONLY, nullptr) == 0 ? 1 : 0;
}

unsigned int IDataBaseManager::IsDatabaseLocalInAnyInstance(const char* dbName) {
  // Walks the instances with a cursor of its own: a caller's walk stays.
  for (INODE<Instance>* node = manager()->head; node; node = node->next) {
    char instanceName[InstanceData::NAME_SIZE];
    if (node->element && IsDatabaseLocalInInstance(dbName, node->element->getName(instanceName)))
      return 1;
  }
  return 0;
}

// A database known only through a remote entry does not count as local.
unsigned int IDataBaseManager::IsDatabaseLocalOnSystem(const char* dbName) {
  return IsDatabaseLocalInAnyInstance(dbName) || IsDatabaseNotCataloguedInAnyInstance(dbName);
}

unsigned int IDataBaseManager::DoesSystemHaveLocalDatabases() {
  for (INODE<IDataBase>* node = head; node; node = node->next) {
    if (!node->element) continue;
    // Remote and undetermined entries are passed over, so a list holding only types '1' and '9'
    // answers 0.
    const char type = node->element->getDBEntryType();
    if (type == IDB_ENTRY_DIRECTORY_ONLY || type == IDB_ENTRY_LOCAL) return 1;
  }
  return 0;
}

// Names are added to the buffer's present text, which is never cleared here, so the caller must
// pass a terminated string. Two hits, SALES and DWCTRL, added to an empty buffer give
// "SALES;DWCTRL;". When space runs out, the names already added remain.
int IDataBaseManager::RetrieveWHDatabases(char* buffer, int size, IUser* user) {
  URETraceScope t("IDataBaseManager::RetrieveWHDatabases");
  for (INODE<IDataBase>* node = head; node; node = node->next) {
    IDataBase* database = node->element;
    if (!database) continue;
    // The probe has to run before the role is read, since the test below depends on the flag it
    // may set.
    database->detectWHDatabase(user);
    if (!(database->getRoles() & IDB_WAREHOUSE_CONTROL)) continue;
    // A missing buffer is an error only once a warehouse database turns up; without one the result
    // is still 0.
    if (!buffer || size <= 0) return t.ret(URE_RC_BUFFER_TOO_SMALL);
    // Room for 8 name characters, the separator and the terminator: 10 bytes.
    char entry[IDataBase::NAME_SIZE + 1];
    database->getName(entry);
    // The name and its separator go in whole or not at all.
    if (iAppendBounded(entry, ";") != 0) return t.ret(URE_RC_BUFFER_TOO_SMALL);
    if (iAppendBounded(buffer, static_cast<size_t>(size), entry) != 0)
      return t.ret(URE_RC_BUFFER_TOO_SMALL);
  }
  return t.ret(0);
}

// ---------------------------------------------------------------------------
// InstanceIDataBaseManager
// ---------------------------------------------------------------------------

InstanceIDataBaseManager::InstanceIDataBaseManager(const char* instance)
    : IDataBaseList(instance) {
  URETraceScope t("InstanceIDataBaseManager::InstanceIDataBaseManager");
  // The base constructor has already run the scan by now, so the scan cannot use this member. A
  // null name is kept as an empty string, so later lookups do not turn into searches for records
  // without an owner.
  iCopyCut(instanceName, sizeof(instanceName), instance ? instance : "");
}

// A failed record does not stop the rest. Each failure is logged with its own code, while the
// caller gets one common code however many failed. Records that came only from the directory scan
// are skipped.
int InstanceIDataBaseManager::commit() {
  URETraceScope t("InstanceIDataBaseManager::commit");
  int result = 0;
  for (INODE<IDataBase>* node = head; node; node = node->next) {
    IDataBase* database = node->element;
    if (!database || !database->isInRspFile()) continue;
    const int rc = database->commit();
    if (rc == 0) continue;
    char dbName[IDataBase::NAME_SIZE];
    MsgTokenHolder tokens(database->getName(dbName));
    ureSendInfo(URE_TYPE_LOG_ERROR, t.name(), 10, rc, SYS_DB_COMMIT_FAILED, &tokens, 0, 1);
    result = SYS_DB_COMMIT_FAILED;
  }
  return t.ret(result);
}

// The alias is tried first and wins if it equals another database's name. The fallback accepts
// local entries only, so a remote database is found here only by its alias.
int InstanceIDataBaseManager::getDatabase(const char* dbName, IDataBase** out) {
  int rc = getDataBasebyAlias(dbName, instanceName, out);
  if (rc == URE_RC_NOT_FOUND) rc = getDataBasebyName(dbName, instanceName, IDB_ENTRY_LOCAL, out);
  return rc;
}

int InstanceIDataBaseManager::addDatabaseIfNotExist(IDataBase* database) {
  URETraceScope t("InstanceIDataBaseManager::addDatabaseIfNotExist");
  if (!database) return t.ret(URE_RC_NOT_FOUND);
  char dbName[IDataBase::NAME_SIZE];
  char alias[IDataBase::NAME_SIZE];
  // Either match is enough to refuse, whatever the entry type: with SALES listed under alias S1, a
  // new record SALES with alias S2 is turned down. An empty alias never collides.
  if (isDataBaseInList(database->getName(dbName)) ||
      isDataBaseInListByAlias(database->getAlias(alias)))
    return t.ret(URE_RC_ALREADY_REGISTERED);
  // The list keeps the pointer itself, so the record must outlive its use through the list. After
  // a refusal the record remains entirely the caller's.
  append(database);
  return t.ret(0);
}

unsigned int InstanceIDataBaseManager::IsDatabaseLocal(const char* dbName) {
  return getDataBasebyName(dbName, instanceName, IDB_ENTRY_LOCAL, nullptr) == 0 ? 1 : 0;
}

unsigned int InstanceIDataBaseManager::IsDatabaseRemote(const char* dbName) {
  return getDataBasebyName(dbName, instanceName, IDB_ENTRY_REMOTE, nullptr) == 0 ? 1 : 0;
}

// A directory-only record yields 0 even when it is in this list.
unsigned int InstanceIDataBaseManager::IsDatabaseCatalogued(const char* dbName) {
  return IsDatabaseLocal(dbName) || IsDatabaseRemote(dbName);
}

void test_db() {}
