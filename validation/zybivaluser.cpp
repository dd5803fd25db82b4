// The user information steps. They only read: the response file (or the
// wizard's page) and the account and group databases. Each stops at its
// first failure, so a step reports one message. A password is read only to
// learn whether it is there; it is wiped at once and no trace, message or
// token ever carries it.
#include "zybivaluser.h"

#include <cstring>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybigroup.h"
#include "zybiinfo.h"
#include "zybisecret.h"
#include "zybiuser.h"
#include "zybiuusr.h"
#include "zybure.h"

namespace {

const char* const OWNER_NAME = "NAME";
const char* const OWNER_UID = "UID";
const char* const OWNER_GROUP = "GROUP_NAME";
const char* const OWNER_GID = "GID";
const char* const OWNER_PASSWORD = "PASSWORD";
const char* const OWNER_HOME = "HOME_DIRECTORY";

const char* const FENCED_NAME = "FENCED_USERNAME";
const char* const FENCED_UID = "FENCED_UID";
const char* const FENCED_GROUP = "FENCED_GROUP_NAME";
const char* const FENCED_GID = "FENCED_GID";
const char* const FENCED_PASSWORD = "FENCED_PASSWORD";
const char* const FENCED_HOME = "FENCED_HOME_DIRECTORY";

const char* const KIV_NAME = "KIV_USERNAME";
const char* const KIV_UID = "KIV_UID";
const char* const KIV_GROUP = "KIV_GROUP_NAME";
const char* const KIV_GID = "KIV_GID";
const char* const KIV_PASSWORD = "KIV_PASSWORD";
const char* const KIV_HOME = "KIV_HOME_DIRECTORY";

// Value buffers, terminator included; a longer value cannot be read (5006).
const uint32_t USER_NAME_SIZE = 31;
const uint32_t GROUP_NAME_SIZE = 9;
const uint32_t PASSWORD_SIZE = 43;
const uint32_t HOME_SIZE = 1024;
const uint32_t INSTANCE_NAME_SIZE = 9;
const size_t QUALIFIED_KEYWORD_SIZE = 1024;

// Trace points of the steps' own, after those of a failure (10 and 11).
const int32_t TRACE_KIV_USER = 12;
const int32_t TRACE_KEYWORD_TOO_LONG = 13;

// The keyword as the response file names it: the section, a dot and the
// keyword, or the bare keyword without a section (and when the qualified
// name does not fit).
void qualifiedKeyword(char (&out)[QUALIFIED_KEYWORD_SIZE], const char* prefix,
                      const char* keyword) {
  out[0] = '\0';
  if (prefix != nullptr && *prefix != '\0') {
    if (iCopyBounded(out, prefix) == 0 && iAppendBounded(out, ".") == 0 &&
        iAppendBounded(out, keyword) == 0)
      return;
    ureTraceErrorText("qualifiedKeyword", TRACE_KEYWORD_TOO_LONG, keyword);
  }
  if (iCopyBounded(out, keyword) != 0) out[0] = '\0';
}

// The result of an owner name that cannot be read: in the wizard a name the
// page did not give at all is missing, as the password of a new account is;
// an empty name or one longer than 8 characters is a message on the page.
int unreadableNameResult(int readRc) {
  if (URE::getInstance()->isSilentInstall() != 0) return VAL_STEP_INVALID;
  return readRc == URE_RC_KEYWORD_ABSENT ? VAL_STEP_VALUE_MISSING : VAL_STEP_INVALID_WIZARD;
}

}  // namespace

// ---------------------------------------------------------------------------
// The account rule
// ---------------------------------------------------------------------------

VALIDATOR_STEP_ID(IValidatorBaseUserInformation, VALIDATOR_ID_BASE_USER)

int IValidatorBaseUserInformation::isValidUser(const char* prefix, const char* nameKeyword,
                                               const char* uidKeyword, const char* groupKeyword,
                                               const char* gidKeyword, const char* passwordKeyword,
                                               const char* homeKeyword) {
  URETraceScope t("IValidatorBaseUserInformation::isValidUser");
  // A name that cannot be read is empty: a new account without a name.
  char name[USER_NAME_SIZE] = {0};
  getControlValueVerify(nameKeyword, prefix, name, sizeof(name));
  const bool exists = IUser(name, nullptr, nullptr, nullptr, -1, -1).exists() != 0;

  int rc = checkUserID(prefix, uidKeyword, name);
  if (rc == VAL_STEP_VALID) rc = checkGroup(prefix, groupKeyword, gidKeyword, name, exists);
  if (rc == VAL_STEP_VALID) rc = checkPassword(prefix, passwordKeyword, name, exists);
  if (rc == VAL_STEP_VALID) rc = checkHome(prefix, homeKeyword, name);
  return t.ret(rc);
}

int IValidatorBaseUserInformation::checkUserID(const char* prefix, const char* keyword,
                                               const char* name) {
  URETraceScope t("IValidatorBaseUserInformation::checkUserID");
  int32_t uid = -1;
  const int rc = getControlValueVerify(keyword, prefix, &uid);
  if (rc != URE_OK) {
    MsgTokenHolder tokens(name);
    if (isSilent() && rc != URE_RC_KEYWORD_ABSENT) return t.ret(failUserID(&tokens, name, rc));
    if (!isSilent() && rc == URE_RC_VALUE_INVALID) {
      return t.ret(failUserID(&tokens, name, VAL_STEP_INVALID_WIZARD));
    }
    return t.ret(VAL_STEP_VALID);
  }
  // The account that has the id, if any.
  IUser owner(nullptr, nullptr, nullptr, nullptr, uid, -1);
  if (!owner.exists()) return t.ret(VAL_STEP_VALID);
  char ownerName[IUser::NAME_SIZE] = {0};
  owner.getName(ownerName);
  if (strcmp(ownerName, name) == 0) return t.ret(VAL_STEP_VALID);
  MsgTokenHolder tokens;
  tokens.addToken(uid);
  tokens.addToken(name);
  tokens.addToken(ownerName);
  return t.ret(failUserID(&tokens, name, VAL_STEP_INVALID_WIZARD));
}

int IValidatorBaseUserInformation::failUserID(MsgTokenHolder* tokens, const char* name,
                                              int result) {
  URETraceScope t("IValidatorBaseUserInformation::failUserID");
  if (!UserManager::isUsingNIS()) {
    return t.ret(failWithTokens(VAL_MSG_USER_ID_UNUSABLE, tokens, result));
  }
  failFormatted(VAL_MSG_USER_ID_DIRECTORY_SERVICE, result);
  insertXIQErrorStringToken(name);
  return t.ret(result);
}

int IValidatorBaseUserInformation::checkGroup(const char* prefix, const char* groupKeyword,
                                              const char* gidKeyword, const char* name,
                                              bool exists) {
  URETraceScope t("IValidatorBaseUserInformation::checkGroup");
  char group[GROUP_NAME_SIZE] = {0};
  const int groupRc = getControlValueVerify(groupKeyword, prefix, group, sizeof(group));
  // A new account needs a group.
  if (groupRc != URE_OK && !exists) {
    MsgTokenHolder tokens(name);
    return t.ret(failWithTokens(VAL_MSG_USER_NO_GROUP, &tokens, VAL_STEP_INVALID_WIZARD));
  }
  int32_t gid = -1;
  const int gidRc = getControlValueVerify(gidKeyword, prefix, &gid);
  if (gidRc == URE_RC_VALUE_INVALID) {
    MsgTokenHolder tokens(group);
    return t.ret(failWithTokens(VAL_MSG_GROUP_NAME_OTHER_ID, &tokens, VAL_STEP_INVALID_WIZARD));
  }
  if (gidRc != URE_OK) return t.ret(VAL_STEP_VALID);

  IGroup byId(gid, nullptr);
  char idName[IGroup::NAME_SIZE] = {0};
  if (byId.exists() && byId.getGroupName(idName) == 0 && strcmp(idName, group) != 0) {
    MsgTokenHolder tokens;
    tokens.addToken(gid);
    tokens.addToken(group);
    tokens.addToken(idName);
    return t.ret(failWithTokens(VAL_MSG_GROUP_ID_OTHER_NAME, &tokens, VAL_STEP_INVALID_WIZARD));
  }
  IGroup byName(-1, nullptr);
  byName.setGroupName(group);
  if (byName.exists() && byName.getGID() != gid) {
    MsgTokenHolder tokens(group);
    return t.ret(failWithTokens(VAL_MSG_GROUP_NAME_OTHER_ID, &tokens, VAL_STEP_INVALID_WIZARD));
  }
  return t.ret(VAL_STEP_VALID);
}

// Only whether the password is there; its text is wiped unread.
int IValidatorBaseUserInformation::checkPassword(const char* prefix, const char* keyword,
                                                 const char* name, bool exists) {
  URETraceScope t("IValidatorBaseUserInformation::checkPassword");
  int rc = URE_OK;
  {
    SecretBuffer<PASSWORD_SIZE> password;
    rc = getControlValueVerify(keyword, prefix, password.text, sizeof(password.text));
  }
  const bool silent = isSilent();
  char qualified[QUALIFIED_KEYWORD_SIZE];
  switch (rc) {
    case URE_OK:
      return t.ret(VAL_STEP_VALID);
    case URE_RC_KEYWORD_ABSENT:
      if (exists) return t.ret(VAL_STEP_VALID);
      if (!silent) return t.ret(VAL_STEP_VALUE_MISSING);
      break;
    case URE_RC_KEYWORD_NO_VALUE:
      if (!silent) {
        return t.ret(fail(VAL_MSG_PASSWORD_EMPTY_WIZARD, nullptr, VAL_STEP_INVALID_WIZARD));
      }
      break;
    case URE_RC_VALUE_INVALID:
      return t.ret(fail(VAL_MSG_PASSWORD_UNREADABLE, nullptr, invalidResult()));
    default: {
      if (exists) return t.ret(VAL_STEP_VALID);
      MsgTokenHolder tokens(name);
      return t.ret(failWithTokens(VAL_MSG_PASSWORD_FAILED_NEW_USER, &tokens, VAL_STEP_INVALID_WIZARD));
    }
  }
  // Silent: absent for a new account, or empty. The token names the keyword.
  qualifiedKeyword(qualified, prefix, keyword);
  MsgTokenHolder tokens(qualified);
  return t.ret(failWithTokens(VAL_MSG_KEYWORD_WITHOUT_VALUE, &tokens, VAL_STEP_INVALID));
}

int IValidatorBaseUserInformation::checkHome(const char* prefix, const char* keyword,
                                             const char* name) {
  URETraceScope t("IValidatorBaseUserInformation::checkHome");
  char home[HOME_SIZE] = {0};
  const int rc = getControlValueVerify(keyword, prefix, home, sizeof(home));
  if (rc == URE_RC_VALUE_INVALID) {
    getControlValue(keyword, prefix, home, sizeof(home));
  } else if (rc != URE_OK || home[0] == '/') {
    return t.ret(VAL_STEP_VALID);
  }
  MsgTokenHolder tokens(home);
  tokens.addToken(name);
  return t.ret(failWithTokens(VAL_MSG_HOME_NOT_ABSOLUTE, &tokens, VAL_STEP_INVALID_WIZARD));
}

int IValidatorBaseUserInformation::refuseSuperuser(const char* prefix, const char* nameKeyword,
                                                   const char* groupKeyword,
                                                   const char* gidKeyword) {
  URETraceScope t("IValidatorBaseUserInformation::refuseSuperuser");
  char name[USER_NAME_SIZE] = {0};
  getControlValueVerify(nameKeyword, prefix, name, sizeof(name));
  // Looked up without a user object: a new name would draw a fresh uid.
  if (name[0] != '\0' && UserManager::userExists(name)) {
    if (UserManager(name).getUserID() != 0) return t.ret(VAL_STEP_VALID);
    MsgTokenHolder tokens(name);
    return t.ret(failWithTokens(VAL_MSG_USER_SUPERUSER, &tokens, invalidResult()));
  }
  // A new account: the group it would be made in.
  char group[GROUP_NAME_SIZE] = {0};
  const int groupRc = getControlValueVerify(groupKeyword, prefix, group, sizeof(group));
  int32_t gid = -1;
  bool superGroup = getControlValueVerify(gidKeyword, prefix, &gid) == URE_OK && gid == 0;
  if (!superGroup && groupRc == URE_OK) {
    IGroup byName(-1, nullptr);
    byName.setGroupName(group);
    superGroup = byName.exists() && byName.getGID() == 0;
  }
  if (!superGroup) return t.ret(VAL_STEP_VALID);
  MsgTokenHolder tokens(group);
  tokens.addToken(name);
  return t.ret(failWithTokens(VAL_MSG_GROUP_SUPERUSER, &tokens, invalidResult()));
}

// ---------------------------------------------------------------------------
// The owner of an instance
// ---------------------------------------------------------------------------

int IValidatorInstanceUserInformation::isValid(char** message) {
  URETraceScope t("IValidatorInstanceUserInformation::isValid");
  return t.ret(handOut(check(), message));
}

VALIDATOR_STEP_ID(IValidatorInstanceUserInformation, VALIDATOR_ID_INSTANCE_USER)

int IValidatorInstanceUserInformation::check() {
  URETraceScope t("IValidatorInstanceUserInformation::check");
  const int prefixRc = isValidPrefix();
  if (prefixRc != VAL_STEP_VALID) {
    return t.ret(fail(VAL_MSG_INSTANCE_NO_SECTION, nullptr, prefixRc));
  }
  // The owner's name is the instance's: without one the instance cannot be
  // made, so the install must not begin.
  char instanceName[INSTANCE_NAME_SIZE] = {0};
  const int nameRc = getControlValueVerify(OWNER_NAME, prefix, instanceName, sizeof(instanceName));
  if (nameRc != URE_OK) {
    MsgTokenHolder tokens(instanceName);
    return t.ret(
        failWithTokens(VAL_MSG_INSTANCE_NAME_UNREADABLE, &tokens, unreadableNameResult(nameRc)));
  }
  int rc = isValidUser(prefix, OWNER_NAME, OWNER_UID, OWNER_GROUP, OWNER_GID, OWNER_PASSWORD,
                       OWNER_HOME);
  if (rc == VAL_STEP_VALID) rc = refuseSuperuser(prefix, OWNER_NAME, OWNER_GROUP, OWNER_GID);
  return t.ret(rc);
}

// ---------------------------------------------------------------------------
// The fenced user of an instance
// ---------------------------------------------------------------------------

int IValidatorFencedUserInformation::isValid(char** message) {
  URETraceScope t("IValidatorFencedUserInformation::isValid");
  return t.ret(handOut(check(), message));
}

VALIDATOR_STEP_ID(IValidatorFencedUserInformation, VALIDATOR_ID_FENCED_USER)

int IValidatorFencedUserInformation::check() {
  URETraceScope t("IValidatorFencedUserInformation::check");
  const int prefixRc = isValidPrefix();
  if (prefixRc != VAL_STEP_VALID) {
    return t.ret(fail(VAL_MSG_INSTANCE_NO_SECTION, nullptr, prefixRc));
  }
  // An instance need not name a fenced user.
  char name[USER_NAME_SIZE] = {0};
  if (getControlValueVerify(FENCED_NAME, prefix, name, sizeof(name)) != URE_OK) {
    return t.ret(VAL_STEP_VALID);
  }
  int rc = isValidUser(prefix, FENCED_NAME, FENCED_UID, FENCED_GROUP, FENCED_GID, FENCED_PASSWORD,
                       FENCED_HOME);
  if (rc == VAL_STEP_VALID) rc = refuseSuperuser(prefix, FENCED_NAME, FENCED_GROUP, FENCED_GID);
  return t.ret(rc);
}

// ---------------------------------------------------------------------------
// The administration server's user
// ---------------------------------------------------------------------------

int IValidatorKIVUserInformation::isValid(char** message) {
  URETraceScope t("IValidatorKIVUserInformation::isValid");
  return t.ret(handOut(check(), message));
}

VALIDATOR_STEP_ID(IValidatorKIVUserInformation, VALIDATOR_ID_KIV_USER)

// The step's prefix is not used: the keywords have no section.
int IValidatorKIVUserInformation::check() {
  URETraceScope t("IValidatorKIVUserInformation::check");
  char name[USER_NAME_SIZE] = {0};
  const int rc = getControlValueVerify(KIV_NAME, nullptr, name, sizeof(name));
  switch (rc) {
    case URE_OK:
      return t.ret(
          isValidUser(nullptr, KIV_NAME, KIV_UID, KIV_GROUP, KIV_GID, KIV_PASSWORD, KIV_HOME));
    case URE_RC_KEYWORD_ABSENT:
      ureTraceText(t.name(), TRACE_KIV_USER, "KIV_USERNAME kw not found.");
      populateErrorString(VAL_MSG_KIV_USER_MISSING, nullptr);
      return t.ret(isSilent() ? VAL_STEP_VALID : VAL_STEP_VALUE_MISSING);
    case URE_RC_KEYWORD_NO_VALUE:
      ureTraceText(t.name(), TRACE_KIV_USER, "KIV_USERNAME kw no value.");
      return t.ret(fail(VAL_MSG_KIV_USER_MISSING, nullptr, invalidResult()));
    case URE_RC_VALUE_INVALID:
      ureTraceText(t.name(), TRACE_KIV_USER, "KIV_USERNAME value invalid.");
      return t.ret(fail(VAL_MSG_KIV_USER_UNREADABLE, nullptr, invalidResult()));
    default:
      return t.ret(VAL_STEP_VALID);
  }
}
