// The database section step. It only reads the response file.
#include "zybivaldb.h"

#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

// Value buffers, terminator included; a longer value cannot be read (5006).
const uint32_t LOCATION_SIZE = 9;
const uint32_t DB_NAME_SIZE = 9;
const uint32_t INSTANCE_SIZE = 9;
const uint32_t HOST_SIZE = 256;
const uint32_t SERVICE_SIZE = 15;
const uint32_t PATH_SIZE = 1024;
const uint32_t ALIAS_SIZE = 9;

// A read that found the keyword, with or without a value.
bool present(int rc) { return rc == URE_OK || rc == URE_RC_KEYWORD_NO_VALUE; }

}  // namespace

IValidatorDatabase::IValidatorDatabase() {
  URETraceScope t("IValidatorDatabase::IValidatorDatabase");
}

IValidatorDatabase::~IValidatorDatabase() {
  URETraceScope t("IValidatorDatabase::~IValidatorDatabase");
}

VALIDATOR_STEP_ID(IValidatorDatabase, VALIDATOR_ID_DATABASE)

int IValidatorDatabase::isValid(char** message) {
  URETraceScope t("IValidatorDatabase::isValid");
  if (!isSilent()) return t.ret(VAL_STEP_VALID);
  return t.ret(handOut(check(), message));
}

int IValidatorDatabase::check() {
  URETraceScope t("IValidatorDatabase::check");
  if (prefix[0] == '\0') return t.ret(fail(VAL_MSG_DB_NO_SECTION, nullptr, VAL_STEP_INVALID));
  char location[LOCATION_SIZE] = {0};
  if (getControlValueVerify("LOCATION", prefix, location, sizeof(location)) != URE_OK) {
    return t.ret(fail(VAL_MSG_DB_LOCATION_UNREADABLE, prefix, VAL_STEP_INVALID));
  }
  char dbName[DB_NAME_SIZE] = {0};
  if (getControlValueVerify("DATABASE_NAME", prefix, dbName, sizeof(dbName)) != URE_OK) {
    return t.ret(fail(VAL_MSG_DB_NO_NAME, nullptr, VAL_STEP_INVALID));
  }
  char instance[INSTANCE_SIZE] = {0};
  if (getControlValueVerify("INSTANCE", prefix, instance, sizeof(instance)) != URE_OK ||
      !isListedValue("INSTANCE", instance)) {
    return t.ret(fail(VAL_MSG_DB_NO_INSTANCE, prefix, VAL_STEP_INVALID));
  }
  char host[HOST_SIZE] = {0};
  char service[SERVICE_SIZE] = {0};
  char path[PATH_SIZE] = {0};
  const int hostRc = getControlValueVerify("SYSTEM_NAME", prefix, host, sizeof(host));
  const int serviceRc = getControlValueVerify("SVCENAME", prefix, service, sizeof(service));
  const int pathRc = getControlValueVerify("PATH", prefix, path, sizeof(path));
  if (serviceRc != URE_OK) service[0] = '\0';
  if (iStricmp(location, "LOCAL") == 0) {
    return t.ret(checkLocal(hostRc, serviceRc, service, pathRc));
  }
  if (iStricmp(location, "REMOTE") == 0) return t.ret(checkRemote(hostRc, serviceRc, pathRc));
  return t.ret(fail(VAL_MSG_DB_LOCATION_NOT_KNOWN, nullptr, VAL_STEP_INVALID));
}

int IValidatorDatabase::checkLocal(int hostRc, int serviceRc, const char* service, int pathRc) {
  URETraceScope t("IValidatorDatabase::checkLocal");
  if (present(hostRc)) return t.ret(fail(VAL_MSG_DB_LOCAL_WITH_HOST, prefix, VAL_STEP_INVALID));
  if (present(serviceRc)) {
    // The host name is empty here: a local section that has one was refused.
    MsgTokenHolder tokens(service);
    tokens.addToken("");
    return t.ret(failWithTokens(VAL_MSG_DB_LOCAL_WITH_SERVICE, &tokens, VAL_STEP_INVALID));
  }
  if (pathRc == URE_OK || pathRc == URE_RC_KEYWORD_ABSENT) return t.ret(VAL_STEP_VALID);
  return t.ret(
      fail(VAL_MSG_DB_PATH_UNUSABLE, getControlRealValue("PATH", prefix), VAL_STEP_INVALID_WIZARD));
}

int IValidatorDatabase::checkRemote(int hostRc, int serviceRc, int pathRc) {
  URETraceScope t("IValidatorDatabase::checkRemote");
  if (hostRc != URE_OK) return t.ret(fail(VAL_MSG_DB_NO_HOST, prefix, VAL_STEP_INVALID));
  if (serviceRc != URE_OK) return t.ret(fail(VAL_MSG_DB_NO_SERVICE, prefix, VAL_STEP_INVALID));
  // A PATH without a value is let pass.
  if (pathRc == URE_OK) return t.ret(fail(VAL_MSG_DB_REMOTE_WITH_PATH, nullptr, VAL_STEP_INVALID));
  char alias[ALIAS_SIZE] = {0};
  const int aliasRc = getControlValueVerify("ALIAS", prefix, alias, sizeof(alias));
  if (aliasRc == URE_OK || aliasRc == URE_RC_KEYWORD_ABSENT) return t.ret(VAL_STEP_VALID);
  return t.ret(fail(VAL_MSG_DB_ALIAS_UNUSABLE, prefix, VAL_STEP_INVALID_WIZARD));
}
