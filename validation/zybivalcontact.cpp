// The contact list and contact steps. Both only read: the list step checks
// where the administration server's contact list is kept and the mail
// server, the contact step one contact section and, for a remote list, the
// account on the server that keeps it. Each stops at its first failure.
#include "zybivalcontact.h"

#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybisecret.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

const char* const CONTACT_LIST = "KIV_CONTACT_LIST";
const char* const CONTACT_LIST_HOSTNAME = "KIV_CONTACT_LIST_HOSTNAME";
const char* const SMTP_SERVER = "KIV_SMTP_SERVER";
const char* const CONTACT_LIST_USERNAME = "KIV_CONTACT_LIST_USERNAME";
const char* const CONTACT_LIST_PASSWORD = "KIV_CONTACT_LIST_PASSWORD";
const char* const CONTACT_NAME = "CONTACT_NAME";
const char* const EMAIL = "EMAIL";
const char* const INSTANCE = "INSTANCE";
const char* const PAGER = "PAGER";

const char* const LOCAL_LIST = "LOCAL";
const char* const REMOTE_LIST = "REMOTE";

// Value buffers, terminator included; a longer value cannot be read.
const uint32_t LIST_STEP_LOCATION_SIZE = 9;
const uint32_t CONTACT_STEP_LOCATION_SIZE = 99;
const uint32_t HOSTNAME_SIZE = 256;
const uint32_t TEXT_SIZE = 1024;
const uint32_t CONTACT_NAME_SIZE = 129;
const uint32_t CONTACT_INSTANCE_SIZE = 9;
const uint32_t PASSWORD_SIZE = 43;

}  // namespace

// ---------------------------------------------------------------------------
// The contact list
// ---------------------------------------------------------------------------

int IValidatorContactList::isValid(char** message) {
  URETraceScope t("IValidatorContactList::isValid");
  return t.ret(handOut(check(), message));
}

VALIDATOR_STEP_ID(IValidatorContactList, VALIDATOR_ID_CONTACT_LIST)

int IValidatorContactList::check() {
  URETraceScope t("IValidatorContactList::check");
  char location[LIST_STEP_LOCATION_SIZE] = {0};
  if (getControlValueVerify(CONTACT_LIST, nullptr, location, sizeof(location)) != URE_OK) {
    // A silent install without a readable location leaves the list alone.
    if (isSilent()) return t.ret(VAL_STEP_VALID);
    return t.ret(fail(VAL_MSG_CONTACT_LIST_UNREADABLE, nullptr, VAL_STEP_INVALID_WIZARD));
  }
  if (iStricmp(location, LOCAL_LIST) != 0) {
    char host[HOSTNAME_SIZE] = {0};
    if (getControlValueVerify(CONTACT_LIST_HOSTNAME, nullptr, host, sizeof(host)) != URE_OK) {
      const char* whole = getControlRealValue(CONTACT_LIST_HOSTNAME, nullptr);
      return t.ret(fail(VAL_MSG_CONTACT_LIST_NO_HOST, iShownValue(CONTACT_LIST_HOSTNAME, whole),
                        VAL_STEP_INVALID_WIZARD));
    }
  }
  char server[TEXT_SIZE] = {0};
  const int rc = getControlValueVerify(SMTP_SERVER, nullptr, server, sizeof(server));
  if (rc != URE_OK && rc != URE_RC_KEYWORD_ABSENT) {
    // The buffer is written only by a read that answers 0: it is empty here.
    return t.ret(fail(VAL_MSG_SMTP_SERVER_UNREADABLE, server, VAL_STEP_INVALID_WIZARD));
  }
  return t.ret(VAL_STEP_VALID);
}


// ---------------------------------------------------------------------------
// One contact
// ---------------------------------------------------------------------------

int IValidatorContact::isValid(char** message) {
  URETraceScope t("IValidatorContact::isValid");
  return t.ret(handOut(check(), message));
}

VALIDATOR_STEP_ID(IValidatorContact, VALIDATOR_ID_CONTACT)

int IValidatorContact::check() {
  URETraceScope t("IValidatorContact::check");
  const int prefixRc = isValidPrefix();
  if (prefixRc != VAL_STEP_VALID) return t.ret(fail(VAL_MSG_CONTACT_NO_SECTION, nullptr, prefixRc));
  const int invalid = invalidResult();

  char name[CONTACT_NAME_SIZE] = {0};
  int rc = getControlValueVerify(CONTACT_NAME, prefix, name, sizeof(name));
  if (rc == URE_RC_KEYWORD_ABSENT) return t.ret(fail(VAL_MSG_CONTACT_NO_NAME, nullptr, invalid));
  if (rc != URE_OK) {
    return t.ret(failWithValue(VAL_MSG_CONTACT_NAME_UNREADABLE, CONTACT_NAME, prefix, invalid));
  }

  char email[TEXT_SIZE] = {0};
  rc = getControlValueVerify(EMAIL, prefix, email, sizeof(email));
  if (rc == URE_RC_KEYWORD_ABSENT) {
    return t.ret(fail(VAL_MSG_CONTACT_NO_EMAIL, nullptr, VAL_STEP_INVALID));
  }
  if (rc != URE_OK) {
    return t.ret(
        failWithValue(VAL_MSG_CONTACT_EMAIL_UNREADABLE, EMAIL, prefix, VAL_STEP_INVALID_WIZARD));
  }

  // The wizard's contact page has no instance or pager of its own.
  if (isSilent()) {
    rc = checkInstance();
    if (rc != VAL_STEP_VALID) return t.ret(rc);
  }
  return t.ret(checkRemoteList());
}

int IValidatorContact::checkInstance() {
  URETraceScope t("IValidatorContact::checkInstance");
  char instance[CONTACT_INSTANCE_SIZE] = {0};
  const int rc = getControlValueVerify(INSTANCE, prefix, instance, sizeof(instance));
  if (rc == URE_RC_KEYWORD_ABSENT) {
    return t.ret(fail(VAL_MSG_CONTACT_NO_INSTANCE, prefix, VAL_STEP_INVALID));
  }
  // An instance that cannot be read leaves the buffer empty.
  if (rc != URE_OK || !isListedValue(INSTANCE, instance)) {
    return t.ret(fail(VAL_MSG_CONTACT_INSTANCE_UNKNOWN, instance, VAL_STEP_INVALID_WIZARD));
  }
  char pager[TEXT_SIZE] = {0};
  const int pagerRc = getControlValueVerify(PAGER, prefix, pager, sizeof(pager));
  if (pagerRc != URE_OK && pagerRc != URE_RC_KEYWORD_ABSENT) {
    return t.ret(fail(VAL_MSG_CONTACT_PAGER_UNREADABLE, nullptr, VAL_STEP_INVALID_WIZARD));
  }
  return t.ret(VAL_STEP_VALID);
}

// A contact list on a remote server needs the account on that server.
int IValidatorContact::checkRemoteList() {
  URETraceScope t("IValidatorContact::checkRemoteList");
  char location[CONTACT_STEP_LOCATION_SIZE] = {0};
  int rc = getControlValueVerify(CONTACT_LIST, nullptr, location, sizeof(location));
  if (rc == URE_RC_KEYWORD_ABSENT) return t.ret(VAL_STEP_VALID);
  if (rc != URE_OK) {
    return t.ret(fail(VAL_MSG_CONTACT_LIST_UNREADABLE, nullptr, VAL_STEP_INVALID));
  }
  if (iStricmp(location, REMOTE_LIST) != 0) return t.ret(VAL_STEP_VALID);

  char user[TEXT_SIZE] = {0};
  rc = getControlValueVerify(CONTACT_LIST_USERNAME, nullptr, user, sizeof(user));
  if (rc == URE_RC_KEYWORD_ABSENT) {
    return t.ret(fail(VAL_MSG_CONTACT_LIST_NO_USER, nullptr, VAL_STEP_INVALID));
  }
  if (rc != URE_OK) {
    return t.ret(failWithValue(VAL_MSG_CONTACT_LIST_USER_UNREADABLE, CONTACT_LIST_USERNAME, nullptr,
                               VAL_STEP_INVALID_WIZARD));
  }

  // Only whether the password can be read; no message carries it.
  {
    SecretBuffer<PASSWORD_SIZE> password;
    rc = getControlValueVerify(CONTACT_LIST_PASSWORD, nullptr, password.text,
                               sizeof(password.text));
  }
  if (rc == URE_RC_KEYWORD_ABSENT) {
    return t.ret(fail(VAL_MSG_CONTACT_LIST_NO_PASSWORD, nullptr, VAL_STEP_INVALID));
  }
  if (rc != URE_OK) {
    return t.ret(fail(VAL_MSG_CONTACT_LIST_PASSWORD_UNREADABLE, nullptr, VAL_STEP_INVALID_WIZARD));
  }
  return t.ret(VAL_STEP_VALID);
}


int IValidatorContact::failWithValue(int number, const char* keyword, const char* section,
                                     int result) {
  URETraceScope t("IValidatorContact::failWithValue");
  const char* whole = getControlRealValue(keyword, section);
  return t.ret(fail(number, iShownValue(keyword, whole), result));
}
