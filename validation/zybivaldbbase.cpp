// The database checks base. The checks only read: the response file (or the
// wizard's page), the catalogue of the database's instance and the account
// databases. A password is held only in wiped buffers and is never traced,
// logged or put into a message.
#include "zybivaldbbase.h"

#include <cstring>
#include <new>
#include <string>
#include "base/zybsame.h"
#include "zybibounded.h"
#include "zybidblist.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybisecret.h"
#include "zybiuser.h"
#include "zybiutility.h"
#include "zybiuusr.h"

namespace {

// Value buffers, terminator included; a longer value cannot be read (5006).
const uint32_t LOCATION_SIZE = 1234;
const uint32_t NAME_SIZE = 81;
const uint32_t USER_NAME_SIZE = 31;
const uint32_t SCHEMA_SIZE = 31;
// At most 42 characters; the check record holds 32 of them.
const size_t PASSWORD_SIZE = 43;
const uint32_t ROLE_TEXT_SIZE = 1024;
const uint32_t HOST_SIZE = 256;
const uint32_t SERVICE_SIZE = 15;
// The qualified keywords of the messages, at most so many characters.
const size_t QUALIFIED_USER_LIMIT = 76;
const size_t QUALIFIED_LOCATION_LIMIT = 1023;

// The only section of the wizard's instance users.
const char* const WIZARD_INSTANCE_SECTION = "inst1";

// Trace points of the checks' own, after those of a failure (10 to 12).
const int32_t TRACE_PASSWORD = 20;
const int32_t TRACE_NO_INSTANCE = 21;
const int32_t TRACE_LOCAL_RESULT = 22;

// The section, a dot and the keyword, cut to limit characters.
std::string qualified(const char* section, const char* keyword, size_t limit) {
  std::string text = std::string(section) + "." + keyword;
  if (text.size() > limit) text.resize(limit);
  return text;
}

// The role text's message number of a role.
int roleTextNumber(int32_t role) {
  switch (role) {
    case 0:
      return VAL_MSG_DB_ROLE_INFORMATION_CATALOG;
    case 1:
      return VAL_MSG_DB_ROLE_SATELLITE_CONTROL;
    case 2:
      return VAL_MSG_DB_ROLE_WAREHOUSE_CONTROL;
    case 3:
    case 4:
      return VAL_MSG_DB_ROLE_TOOLS_CATALOG;
    default:
      return VAL_MSG_DB_ROLE_NONE;
  }
}

// Frees a database list made for one question, with its records.
void freeDatabaseList(InstanceIDataBaseManager* list) {
  INODE<IDataBase>* node = list->head;
  while (node != nullptr) {
    INODE<IDataBase>* next = node->next;
    delete node->element;
    delete node;
    node = next;
  }
  delete list;
}

}  // namespace

IValidatorDBBase::IValidatorDBBase() : dbMode(NOT_SET), dbRole(-1) {
  URETraceScope t("IValidatorDBBase::IValidatorDBBase");
}

IValidatorDBBase::~IValidatorDBBase() { URETraceScope t("IValidatorDBBase::~IValidatorDBBase"); }

void IValidatorDBBase::setDBMode(DB_MODE mode) {
  URETraceScope t("IValidatorDBBase::setDBMode");
  dbMode = mode;
}

IValidatorDBBase::DB_MODE IValidatorDBBase::getDBMode() const {
  URETraceScope t("IValidatorDBBase::getDBMode");
  return static_cast<DB_MODE>(t.ret(dbMode));
}

int IValidatorDBBase::missingResult() {
  return isSilent() ? VAL_STEP_INVALID : VAL_STEP_VALUE_MISSING;
}

// ---------------------------------------------------------------------------
// Location
// ---------------------------------------------------------------------------

int IValidatorDBBase::isValidDBLocation(char** message) {
  URETraceScope t("IValidatorDBBase::isValidDBLocation");
  return t.ret(handOut(checkLocation(), message));
}

int IValidatorDBBase::checkLocation() {
  URETraceScope t("IValidatorDBBase::checkLocation");
  char location[LOCATION_SIZE] = {0};
  if (getControlValueVerify("LOCATION", prefix, location, sizeof(location)) != URE_OK) {
    return t.ret(fail(VAL_MSG_DB_NO_LOCATION, nullptr, missingResult()));
  }
  if (iStricmp(location, "local") == 0) {
    dbMode = LOCAL;
  } else if (iStricmp(location, "remote") == 0) {
    dbMode = REMOTE;
  } else {
    return t.ret(fail(VAL_MSG_DB_LOCATION_INVALID, prefix, invalidResult()));
  }
  return t.ret(VAL_STEP_VALID);
}

// ---------------------------------------------------------------------------
// Name and instance
// ---------------------------------------------------------------------------

int IValidatorDBBase::isValidDBNameInstance(char** message) {
  URETraceScope t("IValidatorDBBase::isValidDBNameInstance");
  return t.ret(handOut(checkNameInstance(), message));
}

int IValidatorDBBase::checkNameInstance() {
  URETraceScope t("IValidatorDBBase::checkNameInstance");
  char dbName[NAME_SIZE] = {0};
  int rc = getControlValueVerify("DATABASE_NAME", prefix, dbName, sizeof(dbName));
  if (rc != URE_OK) {
    if (absentOrEmpty(rc)) return t.ret(fail(VAL_MSG_DB_NO_NAME, nullptr, invalidResult()));
    return t.ret(fail(VAL_MSG_DB_NAME_UNREADABLE, getControlRealValue("DATABASE_NAME", prefix),
                      invalidResult()));
  }
  char section[NAME_SIZE] = {0};
  char instanceName[NAME_SIZE] = {0};
  rc = getControlValueVerify("INSTANCE", prefix, section, sizeof(section));
  if (rc == URE_OK) rc = getControlValueVerify("NAME", section, instanceName, sizeof(instanceName));
  if (rc != URE_OK) {
    if (absentOrEmpty(rc)) return t.ret(fail(VAL_MSG_DB_NO_INSTANCE, prefix, invalidResult()));
    return t.ret(fail(VAL_MSG_DB_INSTANCE_UNREADABLE, getControlRealValue("INSTANCE", prefix),
                      invalidResult()));
  }
  if (dbMode != LOCAL || isLocalDB(instanceName, dbName) != -1) return t.ret(VAL_STEP_VALID);
  MsgTokenHolder tokens(dbName);
  tokens.addToken(instanceName);
  return t.ret(failWithTokens(VAL_MSG_DB_ONLY_REMOTE_ENTRY, &tokens, invalidResult()));
}

// The list of a temporary instance: the databases of the instance's database
// directory when the machine has an instance of that name, else none. The
// list and its records are this question's and go with it.
int IValidatorDBBase::isLocalDB(const char* instanceName, const char* dbName) {
  URETraceScope t("IValidatorDBBase::isLocalDB");
  Instance* instance = new (std::nothrow) UREInstance(instanceName, 0);
  if (instance == nullptr) {
    ureTraceErrorText(t.name(), TRACE_NO_INSTANCE, instanceName);
    return t.ret(URE_RC_NOT_FOUND);
  }
  InstanceIDataBaseManager* list = instance->getInstanceIDataBaseManager();
  int result = -1;
  if (list == nullptr || !list->isDataBaseInList(dbName)) {
    result = URE_RC_NOT_FOUND;
  } else if (list->IsDatabaseLocal(dbName) ||
             list->getDataBasebyName(dbName, instanceName, IDB_ENTRY_DIRECTORY_ONLY, nullptr) ==
                 URE_OK) {
    result = URE_OK;
  }
  ureTraceInt(t.name(), TRACE_LOCAL_RESULT, result);
  if (list != nullptr) freeDatabaseList(list);
  delete instance;
  return t.ret(result);
}

// ---------------------------------------------------------------------------
// User and password
// ---------------------------------------------------------------------------

int IValidatorDBBase::isValidDBUserPasswd(char** message) {
  URETraceScope t("IValidatorDBBase::isValidDBUserPasswd");
  return t.ret(handOut(checkUserPasswd(), message));
}

int IValidatorDBBase::checkUserPasswd() {
  URETraceScope t("IValidatorDBBase::checkUserPasswd");
  char user[USER_NAME_SIZE] = {0};
  int rc = getControlValueVerify("USERNAME", prefix, user, sizeof(user));
  if (rc == URE_RC_KEYWORD_ABSENT) {
    const std::string keyword = qualified(prefix, "USERNAME", QUALIFIED_USER_LIMIT);
    return t.ret(fail(VAL_MSG_DB_NO_USER, keyword.c_str(), missingResult()));
  }
  if (rc == URE_RC_KEYWORD_NO_VALUE) {
    return t.ret(
        fail(VAL_MSG_DB_USER_EMPTY, getControlRealValue("DATABASE_NAME", prefix), invalidResult()));
  }
  if (rc != URE_OK) {
    // Each whole value is copied into the holder before the next is read.
    MsgTokenHolder tokens(getControlRealValue("USERNAME", prefix));
    tokens.addToken(getControlRealValue("DATABASE_NAME", prefix));
    return t.ret(failWithTokens(VAL_MSG_DB_USER_UNREADABLE, &tokens, invalidResult()));
  }
  SecretBuffer<PASSWORD_SIZE> password;
  rc = getControlValueVerify("PASSWORD", prefix, password.text, sizeof(password.text));
  ureTraceText(t.name(), TRACE_PASSWORD, URE_MASKED_VALUE);
  if (rc != URE_OK) {
    if (!absentOrEmpty(rc)) return t.ret(fail(VAL_MSG_DB_PASSWORD_WRONG, user, invalidResult()));
    char dbName[NAME_SIZE] = {0};
    if (getControlValueVerify("DATABASE_NAME", prefix, dbName, sizeof(dbName)) != URE_OK) {
      dbName[0] = '\0';
    }
    return t.ret(fail(VAL_MSG_DB_NO_PASSWORD, dbName, invalidResult()));
  }
  // Nothing else is asked of a remote database.
  if (dbMode == REMOTE) return t.ret(VAL_STEP_VALID);
  return t.ret(checkPassword(user, password.text));
}

// The password of an existing account is checked by the security library; a
// password longer than its check record holds is never handed over, and is
// wrong. An account the install creates must get this very password.
int IValidatorDBBase::checkPassword(const char* user, const char* password) {
  URETraceScope t("IValidatorDBBase::checkPassword");
  // Looked up without a user object first: a new name would draw a fresh uid.
  if (UserManager::userExists(user)) {
    IUser account(user, nullptr, nullptr, nullptr, -1, -1);
    SecretBuffer<PASSWORD_SIZE> copy;
    iCopyCut(copy.text, sizeof(copy.text), password);
    if (account.exists() && account.isCorrectPassword(copy.text)) return t.ret(VAL_STEP_VALID);
    return t.ret(fail(VAL_MSG_DB_PASSWORD_WRONG, user, invalidResult()));
  }
  SecretBuffer<PASSWORD_SIZE> created;
  if (!isUserInRspFile(user, created.text, sizeof(created.text))) {
    return t.ret(fail(VAL_MSG_DB_USER_UNKNOWN, nullptr, invalidResult()));
  }
  if (zybSameSecret(created.text, password)) return t.ret(VAL_STEP_VALID);
  return t.ret(fail(VAL_MSG_DB_PASSWORD_WRONG, user, invalidResult()));
}

int IValidatorDBBase::isUserInRspFile(const char* userName, char* password, uint32_t size) {
  URETraceScope t("IValidatorDBBase::isUserInRspFile");
  if (matchAccount(nullptr, "KIV_USERNAME", "KIV_PASSWORD", userName, password, size)) {
    return t.ret(1);
  }
  if (!isSilent()) {
    const int found =
        matchAccount(WIZARD_INSTANCE_SECTION, "NAME", "PASSWORD", userName, password, size) ||
        matchAccount(WIZARD_INSTANCE_SECTION, "FENCED_USERNAME", "FENCED_PASSWORD", userName,
                     password, size);
    return t.ret(found);
  }
  const bool found = findListedValue("INSTANCE", USER_NAME_SIZE, [&](const char* section) {
    return matchAccount(section, "NAME", "PASSWORD", userName, password, size) ||
           matchAccount(section, "FENCED_USERNAME", "FENCED_PASSWORD", userName, password, size);
  });
  return t.ret(found ? 1 : 0);
}

// Exact comparison; a name that cannot be read matches nothing. The
// password read's own code is not looked at.
int IValidatorDBBase::matchAccount(const char* section, const char* nameKeyword,
                                   const char* passwordKeyword, const char* userName,
                                   char* password, uint32_t size) {
  URETraceScope t("IValidatorDBBase::matchAccount");
  char name[USER_NAME_SIZE] = {0};
  if (getControlValueVerify(nameKeyword, section, name, sizeof(name)) != URE_OK ||
      strcmp(name, userName) != 0) {
    return t.ret(0);
  }
  getControlValueVerify(passwordKeyword, section, password, size);
  return t.ret(1);
}

// ---------------------------------------------------------------------------
// Schema
// ---------------------------------------------------------------------------

int IValidatorDBBase::isValidDBSchema(char** message, const char* schemaKeyword) {
  URETraceScope t("IValidatorDBBase::isValidDBSchema");
  return t.ret(handOut(checkSchema(schemaKeyword), message));
}

int IValidatorDBBase::checkSchema(const char* schemaKeyword) {
  URETraceScope t("IValidatorDBBase::checkSchema");
  char schema[SCHEMA_SIZE] = {0};
  const int rc = getControlValueVerify(schemaKeyword, nullptr, schema, sizeof(schema));
  if (rc == URE_OK) return t.ret(VAL_STEP_VALID);
  if (absentOrEmpty(rc)) return t.ret(fail(VAL_MSG_DB_NO_SCHEMA, nullptr, invalidResult()));
  return t.ret(fail(VAL_MSG_DB_SCHEMA_UNREADABLE, getControlRealValue(schemaKeyword, nullptr),
                    invalidResult()));
}

// ---------------------------------------------------------------------------
// Host and service
// ---------------------------------------------------------------------------

int IValidatorDBBase::isValidDBHostService(char** message) {
  URETraceScope t("IValidatorDBBase::isValidDBHostService");
  return t.ret(handOut(checkHostService(), message));
}

int IValidatorDBBase::checkHostService() {
  URETraceScope t("IValidatorDBBase::checkHostService");
  const int roleNumber = roleTextNumber(dbRole);
  char role[ROLE_TEXT_SIZE] = {0};
  if (ureGetString(roleNumber, role, sizeof(role), nullptr) != URE_OK) {
    MsgTokenHolder tokens;
    tokens.addToken(static_cast<long>(roleNumber));
    return t.ret(failWithTokens(VAL_MSG_DB_ROLE_TEXT_MISSING, &tokens, -1));
  }
  char host[HOST_SIZE] = {0};
  int rc = getControlValueVerify("SYSTEM_NAME", prefix, host, sizeof(host));
  if (absentOrEmpty(rc)) {
    if (isSilent()) {
      return t.ret(
          fail(VAL_MSG_DB_NO_HOST, getControlRealValue("DATABASE_NAME", prefix), VAL_STEP_INVALID));
    }
    return t.ret(
        fail(VAL_MSG_DB_HOST_NEEDED, role,
             rc == URE_RC_KEYWORD_ABSENT ? VAL_STEP_VALUE_MISSING : VAL_STEP_INVALID_WIZARD));
  }
  if (rc != URE_OK) {
    return t.ret(fail(VAL_MSG_DB_HOST_UNREADABLE, getControlRealValue("SYSTEM_NAME", prefix),
                      invalidResult()));
  }
  char service[SERVICE_SIZE] = {0};
  rc = getControlValueVerify("SVCENAME", prefix, service, sizeof(service));
  if (absentOrEmpty(rc)) {
    return t.ret(
        fail(VAL_MSG_DB_NO_SERVICE, getControlRealValue("DATABASE_NAME", prefix), invalidResult()));
  }
  if (rc != URE_OK) {
    return t.ret(fail(VAL_MSG_DB_SERVICE_UNREADABLE, getControlRealValue("SVCENAME", prefix),
                      invalidResult()));
  }
  return t.ret(VAL_STEP_VALID);
}

// ---------------------------------------------------------------------------
// What the role steps share
// ---------------------------------------------------------------------------

bool IValidatorDBBase::absentOrEmpty(int rc) {
  return rc == URE_RC_KEYWORD_ABSENT || rc == URE_RC_KEYWORD_NO_VALUE;
}

int IValidatorDBBase::requireSection() {
  URETraceScope t("IValidatorDBBase::requireSection");
  const int rc = isValidPrefix();
  if (rc == VAL_STEP_VALID) return t.ret(rc);
  return t.ret(fail(VAL_MSG_DB_NO_SECTION, nullptr, rc));
}

int IValidatorDBBase::readPointer(const char* keyword, char* value, uint32_t size) {
  URETraceScope t("IValidatorDBBase::readPointer");
  return t.ret(getControlValueVerify(keyword, nullptr, value, size));
}

int IValidatorDBBase::selectPointedSection(const char* keyword, int unreadable, bool keywordToken,
                                           bool* absent) {
  URETraceScope t("IValidatorDBBase::selectPointedSection");
  *absent = false;
  if (!isSilent()) return t.ret(VAL_STEP_VALID);
  char pointer[NAME_SIZE] = {0};
  const int rc = readPointer(keyword, pointer, sizeof(pointer));
  if (rc == URE_RC_KEYWORD_ABSENT) {
    *absent = true;
    return t.ret(VAL_STEP_VALID);
  }
  if (rc != URE_OK) {
    MsgTokenHolder tokens(keywordToken ? keyword : pointer);
    if (keywordToken) tokens.addToken(pointer);
    return t.ret(failWithTokens(unreadable, &tokens, VAL_STEP_INVALID));
  }
  return t.ret(takePointedSection(pointer, keyword));
}

int IValidatorDBBase::locatePointedDatabase(const char* keyword, int unreadable, bool keywordToken,
                                            bool* absent, char** message) {
  const int rc = selectPointedSection(keyword, unreadable, keywordToken, absent);
  if (rc != VAL_STEP_VALID || *absent) return rc;
  const int section = requireSection();
  return section == VAL_STEP_VALID ? isValidDBLocation(message) : section;
}

int IValidatorDBBase::takePointedSection(const char* pointer, const char* keyword) {
  URETraceScope t("IValidatorDBBase::takePointedSection");
  const bool listed = findListedValue("DATABASE", NAME_SIZE, [pointer](const char* section) {
    return strcmp(section, pointer) == 0;
  });
  if (listed) {
    setPrefix(pointer);
    return t.ret(VAL_STEP_VALID);
  }
  MsgTokenHolder tokens(pointer);
  tokens.addToken(keyword);
  return t.ret(failWithTokens(VAL_MSG_DB_SECTION_NOT_LISTED, &tokens, VAL_STEP_INVALID));
}

int IValidatorDBBase::failNotLocalLocation() {
  URETraceScope t("IValidatorDBBase::failNotLocalLocation");
  const std::string keyword = qualified(prefix, "LOCATION", QUALIFIED_LOCATION_LIMIT);
  MsgTokenHolder tokens(keyword.c_str());
  tokens.addToken(getControlRealValue("LOCATION", prefix));
  return t.ret(failWithTokens(VAL_MSG_VALUE_UNUSABLE, &tokens, missingResult()));
}
