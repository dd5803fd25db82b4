#include "zybitaskcontacts.h"

#include <cstring>
#include <memory>
#include <string>
#include "zybibounded.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybikivcfg.h"
#include "zybiload.h"
#include "zybiproc.h"
#include "zybitaskcodes.h"
#include "zybitaskrun.h"
#include "zybirspf.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybure.h"

namespace {

const char* const ADD_FUNCTION = "TaskAddContacts:addContact";
const char* const EXECUTE_FUNCTION = "TaskAddContacts::execute";
const size_t SQL_MESSAGE_MAX = 4095;

// The processor's statement that puts the name on the notification list:
// the name as a string literal, its single quotes doubled. The runner hands
// the statement to the processor as one word and the wrapper runs it without
// a shell, so nothing else is escaped.
std::string notificationStatement(const char* name) {
  std::string statement = "UPDATE NOTIFICATION LIST ADD CONTACT '";
  for (const char* c = name; *c != '\0'; ++c) statement += *c == '\'' ? "''" : std::string(1, *c);
  return statement + "'";
}

void sendStatementMessage(InstallProcess& process) {
  const char* message = process.getSQLMessage();
  if (message == nullptr || message[0] == '\0') return;
  std::string text(message, strnlen(message, SQL_MESSAGE_MAX));
  ureSendInfoString(URE_TYPE_LOG_ERROR, ADD_FUNCTION, 130, 0, &text[0], 0);
}

// The next CONTACT value: the first when `next` is false.
int readContactSection(bool next, int* index, char* section, int size) {
  if (next) ++*index;
  return ureReadRspFile("CONTACT", URE_RSP_TEXT, next ? 2 : 1, nullptr, section, size, nullptr,
                        index);
}

// The contact list's account; false when a host and a user are given but no
// password, and no contact may be added.
struct ContactList {
  char host[256] = {0};
  char user[31] = {0};
  char password[43] = {0};
  ~ContactList() { explicit_bzero(password, sizeof(password)); }
  bool read() {
    URETraceScope t("TaskAddContacts::readContactList");
    if (iReadTaskValue("KIV_CONTACT_LIST_HOSTNAME", nullptr, host, sizeof(host)) != 0) {
      host[0] = '\0';
      return true;
    }
    int rc = iReadTaskValue("KIV_CONTACT_LIST_USERNAME", nullptr, user, sizeof(user));
    if (rc != 0) {
      ureTraceErrorInt(t.name(), 10, rc);
      user[0] = '\0';
      return true;
    }
    rc = iReadTaskValue("KIV_CONTACT_LIST_PASSWORD", nullptr, password, sizeof(password));
    if (rc != 0) {
      ureTraceErrorInt(t.name(), 20, rc);
      password[0] = '\0';
      return false;
    }
    return true;
  }
};

// One contact's values, as its section and its instance's section give them.
struct Contact {
  char instanceSection[81] = {0};
  char instance[9] = {0};
  char name[1024] = {0};
  char address[1024] = {0};
  char pager[20] = {0};
  char description[1024] = {0};
};

void sendSectionMessage(int type, int tpoint, int rc, int number, const char* section) {
  MsgTokenHolder tokens(section);
  ureSendInfo(type, EXECUTE_FUNCTION, tpoint, rc, number, &tokens, 0, 1);
}

// Reads the contact's values; false when it is skipped (its message sent).
bool readContact(const char* section, Contact* contact) {
  URETraceScope t("TaskAddContacts::readContact");
  int rc = iReadTaskValue("INSTANCE", section, contact->instanceSection,
                          sizeof(contact->instanceSection));
  if (rc == 0)
    rc = iReadTaskValue("NAME", contact->instanceSection, contact->instance,
                        sizeof(contact->instance));
  if (rc != 0) {
    sendSectionMessage(URE_TYPE_LOG_ERROR, 130, rc, TSK_MSG_CONTACT_NO_INSTANCE, section);
    return false;
  }
  if (iReadTaskValue("CONTACT_NAME", section, contact->name, sizeof(contact->name)) != 0) {
    sendSectionMessage(URE_TYPE_LOG_ERROR, 130, 0, TSK_MSG_CONTACT_NO_NAME, section);
    return false;
  }
  if (iReadTaskValue("EMAIL", section, contact->address, sizeof(contact->address)) != 0) {
    sendSectionMessage(URE_TYPE_LOG_ERROR, 120, 0, TSK_MSG_CONTACT_NO_ADDRESS, section);
    return false;
  }
  if (iReadTaskValue("PAGER", section, contact->pager, sizeof(contact->pager)) != 0)
    iCopyBounded(contact->pager, "TRUE");
  if (ureGetString(TSK_MSG_CONTACT_DESCRIPTION, contact->description,
                   sizeof(contact->description), nullptr) != 0)
    contact->description[0] = '\0';
  return true;
}

}  // namespace

TaskAddContacts::TaskAddContacts() : InstallTask() {
  URETraceScope t("TaskAddContacts::TaskAddContacts");
  setEstTime(2);
}

TaskAddContacts::~TaskAddContacts() { URETraceScope t("TaskAddContacts::~TaskAddContacts"); }

int TaskAddContacts::getId() { return TSK_ID_ADD_CONTACTS; }

int TaskAddContacts::isNeeded() {
  URETraceScope t("TaskAddContacts::isNeeded");
  char section[81] = {0};
  return t.ret(iReadTaskValue("CONTACT", nullptr, section, sizeof(section)) == 0 ? 1 : 0);
}

int TaskAddContacts::execute() {
  URETraceScope t(EXECUTE_FUNCTION);
  beginExecute();
  int status = URE_TASK_SUCCESS;
  ContactList list;
  if (!list.read()) status = URE_TASK_FAILED;
  char section[81] = {0};
  int index = 0;
  InstanceManager* instances = URE::getInstance()->getInstanceManager();
  for (int rc = status == URE_TASK_SUCCESS
                    ? readContactSection(false, &index, section, sizeof(section))
                    : -1;
       rc == 0; rc = readContactSection(true, &index, section, sizeof(section))) {
    std::unique_ptr<Contact> contact(new Contact());
    if (!readContact(section, contact.get())) continue;
    int code = instances->SwitchCurrentZYBInstance(contact->instance);
    if (code == 0) code = instances->StartZYBInstance(contact->instance);
    if (code == 0)
      code = addContact(list.host, list.user, list.password, contact->name, contact->address,
                        isBoolValueTrue(contact->pager) ? 1 : 0, contact->description,
                        TSK_CONTACT_NUMBER, contact->instance);
    if (code == 0) {
      sendSectionMessage(URE_TYPE_LOG | URE_TYPE_INFO_EXTRA, 90, 0, TSK_MSG_CONTACT_ADDED,
                         section);
      continue;
    }
    status = URE_TASK_FAILED;
    MsgTokenHolder tokens(section);
    tokens.addToken(static_cast<int32_t>(code));
    ureSendInfo(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, EXECUTE_FUNCTION, 110, code,
                TSK_MSG_CONTACT_NOT_ADDED, &tokens, 0, 1);
  }
  endExecute(0, status);
  return t.ret(status);
}

int TaskAddContacts::addContact(const char* host, const char* user, const char* password,
                                const char* name, const char* address, int pager,
                                const char* description, int number, const char* instance) {
  URETraceScope t(ADD_FUNCTION);
  char location[1024];
  location[0] = '\0';
  URE::getInstance()->getRuntimeLocation(location);
  UREFunction function = nullptr;
  int rc = ureCacheGetFunction(location, URE_FN_isysAddContact, &function, 1);
  if (rc != 0) return t.ret(rc);
  // A server that does not start still takes the contact into its list.
  rc = iStartKIV();
  if (rc != 0) ureTraceErrorInt(t.name(), 20, rc);
  rc = ureFunctionAs<IsysAddContactFn>(function)(host, user, password, nullptr, name, address,
                                                 pager, description, number);
  if (rc != 0) return t.ret(rc);

  const std::string statement = notificationStatement(name != nullptr ? name : "");
  InstallProcess process(statement.c_str(), nullptr, 1, 0, 0);
  IUser owner(instance, nullptr, nullptr, nullptr, -1, -1);
  process.setUser(&owner);
  // A statement that never ran has put nothing on the list.
  rc = process.execute(1, 0);
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 110, rc);
    return t.ret(rc);
  }
  int sqlcode = 0;
  rc = process.getSQLCode(&sqlcode);
  if (rc != 0) return t.ret(rc);
  if (sqlcode == TSK_SQL_CONTACT_ON_LIST) ureTraceText(t.name(), 120, "CONTACT_ALREADY_EXISTS");
  if (sqlcode != 0) sendStatementMessage(process);
  return t.ret(0);
}
