// The role database and schema steps. Each runs the database checks in its
// own order and stops at the first that fails; they only read.
#include "zybivaldbrole.h"

#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

const char* const WAREHOUSE_POINTER = "WAREHOUSE_CONTROL_DATABASE";
const char* const TOOLS_POINTER = "TOOLS_CATALOG_DATABASE";
const char* const YERK_POINTER = "YERK_DATABASE";
const char* const SATELLITE_POINTER = "SATELLITE_CONTROL_DATABASE";
const char* const WAREHOUSE_SCHEMA = "WAREHOUSE_SCHEMA";
const char* const TOOLS_SCHEMA = "TOOLS_CATALOG_SCHEMA";
const char* const YERK_SCHEMA = "YERK_SCHEMA";

// Pointer and database-name buffers: at most 80 characters.
const uint32_t VALUE_SIZE = 81;

// The roles of the checked databases (they choose the host check's text).
const int32_t ROLE_INFORMATION_CATALOG = 0;
const int32_t ROLE_SATELLITE_CONTROL = 1;
const int32_t ROLE_WAREHOUSE_CONTROL = 2;
const int32_t ROLE_TOOLS_CATALOG = 3;
const int32_t ROLE_METADATA = 4;

}  // namespace

// The isValid of a role step: its checks, the message handed out on failure.
#define DB_ROLE_STEP_IS_VALID(Class)                \
  int Class::isValid(char** message) {              \
    URETraceScope t(#Class "::isValid");            \
    return t.ret(handOut(check(message), message)); \
  }

// ---------------------------------------------------------------------------
// The warehouse control database
// ---------------------------------------------------------------------------

DB_ROLE_STEP_IS_VALID(IValidatorDBWHC)
VALIDATOR_STEP_LIFETIME(IValidatorDBWHC)
VALIDATOR_STEP_ID(IValidatorDBWHC, VALIDATOR_ID_DB_WHC)

int IValidatorDBWHC::check(char** message) {
  URETraceScope t("IValidatorDBWHC::check");
  dbRole = ROLE_WAREHOUSE_CONTROL;
  bool absent = false;
  int rc = locatePointedDatabase(WAREHOUSE_POINTER, VAL_MSG_DB_WAREHOUSE_POINTER_UNREADABLE, false,
                                 &absent, message);
  if (rc != VAL_STEP_VALID || absent) return t.ret(rc);
  if (dbMode != LOCAL) return t.ret(fail(VAL_MSG_DB_WAREHOUSE_NOT_LOCAL, prefix, missingResult()));
  rc = isValidDBNameInstance(message);
  if (rc == VAL_STEP_VALID) rc = isValidDBSchema(message, WAREHOUSE_SCHEMA);
  if (rc == VAL_STEP_VALID) rc = isValidDBUserPasswd(message);
  return t.ret(rc);
}

// ---------------------------------------------------------------------------
// The tools catalogue database
// ---------------------------------------------------------------------------

DB_ROLE_STEP_IS_VALID(IValidatorDBToolsCatalog)
VALIDATOR_STEP_LIFETIME(IValidatorDBToolsCatalog)
VALIDATOR_STEP_ID(IValidatorDBToolsCatalog, VALIDATOR_ID_DB_TOOLS_CATALOG)

// The pointer is read in both modes: without one there is no tools catalogue.
int IValidatorDBToolsCatalog::check(char** message) {
  URETraceScope t("IValidatorDBToolsCatalog::check");
  dbRole = ROLE_TOOLS_CATALOG;
  char pointer[VALUE_SIZE] = {0};
  int rc = readPointer(TOOLS_POINTER, pointer, sizeof(pointer));
  if (rc == URE_RC_KEYWORD_ABSENT) return t.ret(VAL_STEP_VALID);
  if (rc != URE_OK) {
    return t.ret(fail(VAL_MSG_DB_TOOLS_POINTER_UNREADABLE, nullptr, invalidResult()));
  }
  rc = isSilent() ? takePointedSection(pointer, TOOLS_POINTER) : VAL_STEP_VALID;
  if (rc == VAL_STEP_VALID) rc = requireSection();
  if (rc == VAL_STEP_VALID) rc = isValidDBLocation(message);
  if (rc != VAL_STEP_VALID) return t.ret(rc);
  if (dbMode != LOCAL) return t.ret(failNotLocalLocation());
  rc = isValidDBNameInstance(message);
  if (rc == VAL_STEP_VALID) rc = isValidDBSchema(message, TOOLS_SCHEMA);
  return t.ret(rc);
}

// ---------------------------------------------------------------------------
// The information catalogue database
// ---------------------------------------------------------------------------

DB_ROLE_STEP_IS_VALID(IValidatorDBYERK)
VALIDATOR_STEP_LIFETIME(IValidatorDBYERK)
VALIDATOR_STEP_ID(IValidatorDBYERK, VALIDATOR_ID_DB_YERK)

// Local or remote; a remote one needs its host, service, user and password.
int IValidatorDBYERK::check(char** message) {
  URETraceScope t("IValidatorDBYERK::check");
  dbRole = ROLE_INFORMATION_CATALOG;
  bool absent = false;
  int rc = locatePointedDatabase(YERK_POINTER, VAL_MSG_VALUE_UNUSABLE, true, &absent, message);
  if (rc != VAL_STEP_VALID || absent) return t.ret(rc);
  const bool remote = dbMode == REMOTE;
  if (remote) rc = isValidDBHostService(message);
  if (rc == VAL_STEP_VALID) rc = isValidDBNameInstance(message);
  if (rc == VAL_STEP_VALID) rc = isValidDBSchema(message, YERK_SCHEMA);
  if (rc == VAL_STEP_VALID && remote) rc = isValidDBUserPasswd(message);
  return t.ret(rc);
}

// ---------------------------------------------------------------------------
// The satellite control database
// ---------------------------------------------------------------------------

DB_ROLE_STEP_IS_VALID(IValidatorDBSatelite)
VALIDATOR_STEP_LIFETIME(IValidatorDBSatelite)
VALIDATOR_STEP_ID(IValidatorDBSatelite, VALIDATOR_ID_DB_SATELITE)

int IValidatorDBSatelite::check(char** message) {
  URETraceScope t("IValidatorDBSatelite::check");
  dbRole = ROLE_SATELLITE_CONTROL;
  bool absent = false;
  int rc = locatePointedDatabase(SATELLITE_POINTER, VAL_MSG_DB_SATELLITE_POINTER_UNREADABLE, false,
                                 &absent, message);
  if (rc != VAL_STEP_VALID || absent) return t.ret(rc);
  if (dbMode != LOCAL) return t.ret(failNotLocalLocation());
  return t.ret(isValidDBNameInstance(message));
}

// ---------------------------------------------------------------------------
// The wizard's metadata database: both the tools catalogue and the
// warehouse control database
// ---------------------------------------------------------------------------

DB_ROLE_STEP_IS_VALID(IValidatorDBMetadata)
VALIDATOR_STEP_LIFETIME(IValidatorDBMetadata)
VALIDATOR_STEP_ID(IValidatorDBMetadata, VALIDATOR_ID_DB_METADATA)

int IValidatorDBMetadata::check(char** message) {
  URETraceScope t("IValidatorDBMetadata::check");
  if (isSilent()) return t.ret(VAL_STEP_VALID);
  dbRole = ROLE_METADATA;
  int rc = requireSection();
  if (rc == VAL_STEP_VALID) rc = isValidDBLocation(message);
  if (rc != VAL_STEP_VALID) return t.ret(rc);
  if (dbMode != LOCAL) {
    return t.ret(fail(VAL_MSG_DB_METADATA_NOT_LOCAL, prefix, VAL_STEP_VALUE_MISSING));
  }
  char dbName[VALUE_SIZE] = {0};
  rc = getControlValueVerify("DATABASE_NAME", prefix, dbName, sizeof(dbName));
  if (absentOrEmpty(rc)) return t.ret(fail(VAL_MSG_DB_NO_NAME, nullptr, VAL_STEP_INVALID_WIZARD));
  if (rc != URE_OK) {
    return t.ret(fail(VAL_MSG_DB_NAME_UNREADABLE, getControlRealValue("DATABASE_NAME", prefix),
                      VAL_STEP_INVALID_WIZARD));
  }
  char tools[VALUE_SIZE] = {0};
  char warehouse[VALUE_SIZE] = {0};
  const int toolsRc = readPointer(TOOLS_POINTER, tools, sizeof(tools));
  const int warehouseRc = readPointer(WAREHOUSE_POINTER, warehouse, sizeof(warehouse));
  if (toolsRc == URE_OK && warehouseRc == URE_OK && iStricmp(tools, warehouse) == 0) {
    rc = isValidDBNameInstance(message);
    if (rc == VAL_STEP_VALID) rc = isValidDBUserPasswd(message);
    return t.ret(rc);
  }
  if (absentOrEmpty(toolsRc) || absentOrEmpty(warehouseRc)) {
    return t.ret(fail(VAL_MSG_DB_NO_NAME, nullptr, VAL_STEP_INVALID_WIZARD));
  }
  const char* shown = toolsRc != URE_OK ? TOOLS_POINTER : WAREHOUSE_POINTER;
  return t.ret(fail(VAL_MSG_DB_METADATA_POINTERS_DIFFER, getControlRealValue(shown, nullptr),
                    VAL_STEP_VALUE_MISSING));
}

// ---------------------------------------------------------------------------
// The wizard's metadata schemas
// ---------------------------------------------------------------------------

DB_ROLE_STEP_IS_VALID(IValidatorDBMetadataSchema)
VALIDATOR_STEP_LIFETIME(IValidatorDBMetadataSchema)
VALIDATOR_STEP_ID(IValidatorDBMetadataSchema, VALIDATOR_ID_DB_METADATA_SCHEMA)

int IValidatorDBMetadataSchema::check(char** message) {
  URETraceScope t("IValidatorDBMetadataSchema::check");
  if (isSilent()) return t.ret(VAL_STEP_VALID);
  int rc = isValidDBLocation(message);
  if (rc != VAL_STEP_VALID) return t.ret(rc);
  if (dbMode != LOCAL) {
    return t.ret(fail(VAL_MSG_DB_METADATA_NOT_LOCAL, prefix, VAL_STEP_VALUE_MISSING));
  }
  rc = isValidDBSchema(message, TOOLS_SCHEMA);
  if (rc == VAL_STEP_VALID) rc = isValidDBSchema(message, WAREHOUSE_SCHEMA);
  return t.ret(rc);
}

// ---------------------------------------------------------------------------
// The schemas alone
// ---------------------------------------------------------------------------

DB_ROLE_STEP_IS_VALID(IValidatorDBWHCSchema)
VALIDATOR_STEP_ID(IValidatorDBWHCSchema, VALIDATOR_ID_DB_WHC_SCHEMA)

int IValidatorDBWHCSchema::check(char** message) {
  URETraceScope t("IValidatorDBWHCSchema::check");
  return t.ret(isValidDBSchema(message, WAREHOUSE_SCHEMA));
}

DB_ROLE_STEP_IS_VALID(IValidatorDBToolsSchema)
VALIDATOR_STEP_ID(IValidatorDBToolsSchema, VALIDATOR_ID_DB_TOOLS_SCHEMA)

int IValidatorDBToolsSchema::check(char** message) {
  URETraceScope t("IValidatorDBToolsSchema::check");
  return t.ret(isValidDBSchema(message, TOOLS_SCHEMA));
}

// ---------------------------------------------------------------------------
// The wizard's database that is the tools catalogue database
// ---------------------------------------------------------------------------

DB_ROLE_STEP_IS_VALID(IValidatorDBSameAsTools)
VALIDATOR_STEP_ID(IValidatorDBSameAsTools, VALIDATOR_ID_DB_SAME_AS_TOOLS)

int IValidatorDBSameAsTools::check(char** message) {
  URETraceScope t("IValidatorDBSameAsTools::check");
  if (isSilent()) return t.ret(VAL_STEP_VALID);
  dbRole = ROLE_INFORMATION_CATALOG;
  int rc = requireSection();
  if (rc == VAL_STEP_VALID) rc = isValidDBLocation(message);
  if (rc == VAL_STEP_VALID) rc = isValidDBUserPasswd(message);
  return t.ret(rc);
}
