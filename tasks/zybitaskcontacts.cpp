#include "zybitaskcontacts.h"

#include <cstring>
#include <string>
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybikivcfg.h"
#include "zybiload.h"
#include "zybiproc.h"
#include "zybitaskcodes.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybure.h"

namespace {

const char* const ADD_FUNCTION = "TaskAddContacts:addContact";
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

}  // namespace

TaskAddContacts::TaskAddContacts() : PendingInstallTask(TSK_ID_ADD_CONTACTS, 2) {
  URETraceScope t("TaskAddContacts::TaskAddContacts");
}

TaskAddContacts::~TaskAddContacts() { URETraceScope t("TaskAddContacts::~TaskAddContacts"); }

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
