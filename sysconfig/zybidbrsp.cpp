// The database record of a response-file DATABASE section.
#include <cstring>
#include "zybibounded.h"
#include "zybidb.h"
#include "zybidblist.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

const size_t SECTION_VALUE_SIZE = 81;
const size_t LOCATION_SIZE = 10;
const char DEFAULT_NODE[] = "NODE001";

// A first-occurrence text read; true when it gave a value.
bool readText(const char* keyword, const char* prefix, char* buffer, int size) {
  buffer[0] = '\0';
  const int rc = ureReadRspFile(keyword, URE_RSP_TEXT, 1, nullptr, buffer, size, prefix, nullptr);
  if (rc != 0) buffer[0] = '\0';
  return rc == 0;
}

struct RoleKeyword {
  const char* keyword;
  uint32_t role;
};

const RoleKeyword ROLE_KEYWORDS[] = {
    {"WAREHOUSE_CONTROL_DATABASE", IDB_WAREHOUSE_CONTROL},
    {"YERK_DATABASE", IDB_INFORMATION_CATALOG},
    {"TOOLS_CATALOG_DATABASE", IDB_TOOLS_CATALOG},
    {"SATELLITE_CONTROL_DATABASE", IDB_SATELLITE_CONTROL},
};

}  // namespace

UREIDataBase::UREIDataBase(const char* section) : IDataBase(""), target(this) {
  URETraceScope t("UREIDataBase::UREIDataBase");
  sectionName[0] = '\0';
  setSectionName(section);
  if (sectionName[0] != '\0') initializeSettings();
}

void UREIDataBase::setSectionName(const char* section) {
  iCopyCut(sectionName, sizeof(sectionName), section ? section : "");
}

char* UREIDataBase::getSectionName(char* buffer) const {
  static char own[SECTION_SIZE];
  char* out = buffer ? buffer : own;
  memcpy(out, sectionName, sizeof(sectionName));
  return out;
}

int UREIDataBase::initializeSettings() {
  URETraceScope t("UREIDataBase::initializeSettings");
  const char* fn = t.name();
  char text[SYSTEM_NAME_SIZE];
  if (!readText("DATABASE_NAME", sectionName, text, NAME_SIZE)) {
    ureTraceErrorText(fn, 10, sectionName);
    return t.ret(SYS_DB_NO_NAME);
  }
  setName(text);
  setAlias(readText("ALIAS", sectionName, text, NAME_SIZE) ? text : "");

  char instanceSection[SECTION_VALUE_SIZE];
  char instanceName[InstanceData::NAME_SIZE];
  Instance* owner = nullptr;
  if (!readText("INSTANCE", sectionName, instanceSection, sizeof(instanceSection)) ||
      !readText("NAME", instanceSection, instanceName, sizeof(instanceName)) ||
      URE::getInstance()->getInstanceManager()->getInstance(instanceName, &owner) != 0) {
    ureTraceErrorText(fn, 20, sectionName);
    return t.ret(URE_RC_NOT_FOUND);
  }
  setInstance(owner);
  InstanceIDataBaseManager* databases = owner->getInstanceIDataBaseManager();
  const int added = databases ? databases->addDatabaseIfNotExist(this) : URE_RC_NOT_FOUND;
  target = this;
  char dbName[NAME_SIZE];
  if (databases) databases->getDatabase(getName(dbName), &target);
  if (added != 0 && target == this) {
    // The instance lists the name or the alias, but not as a record of
    // this section's database: nothing would commit these settings.
    MsgTokenHolder tokens(dbName);
    ureSendInfo(URE_TYPE_LOG_ERROR, fn, 30, added, SYS_DB_COMMIT_FAILED, &tokens, 0, 1);
    return t.ret(SYS_DB_COMMIT_FAILED);
  }

  char role[SECTION_VALUE_SIZE];
  for (const RoleKeyword& row : ROLE_KEYWORDS)
    if (readText(row.keyword, nullptr, role, sizeof(role)) && iStricmp(role, sectionName) == 0)
      target->addRole(row.role);
  target->setInRspFile(1);

  char location[LOCATION_SIZE];
  if (readText("LOCATION", sectionName, location, sizeof(location)) &&
      iStricmp(location, "remote") == 0) {
    target->setEntryType(IDB_ENTRY_REMOTE);
    target->setLocal(0);
    if (!readText("SYSTEM_NAME", sectionName, text, SYSTEM_NAME_SIZE)) return t.ret(0);
    target->setSystemName(text);
    if (!readText("SVCENAME", sectionName, text, SERVICE_NAME_SIZE)) return t.ret(0);
    target->setServiceName(text);
    target->setNodeName(readText("NODE_NAME", sectionName, text, NAME_SIZE) ? text : DEFAULT_NODE);
    return t.ret(0);
  }
  if (readText("PATH", sectionName, text, DRIVE_SIZE)) target->setDrive(text);
  return t.ret(0);
}
