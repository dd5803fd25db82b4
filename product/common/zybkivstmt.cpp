#include "zybkivstmt.h"

#include <strings.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "zybinststate.h"
#include "zybkivstate.h"
#include "zybrewrite.h"

namespace {

const int SQL_ALREADY_ON_LIST = 22013;
const int SQL_SYNTAX = -104;
const int SQL_NO_INSTANCE = -1390;
const int SQL_IO = -902;

struct Answer {
  std::vector<std::string> lines;
  int sqlcode = 0;
};

// The statement's words after a prefix of words (any case, blanks between);
// false when it does not begin with them.
bool startsWith(const std::string& statement, const char* prefix, std::string* rest) {
  size_t at = 0;
  const std::string words = prefix;
  size_t from = 0;
  while (from < words.size()) {
    size_t end = words.find(' ', from);
    if (end == std::string::npos) end = words.size();
    const std::string word = words.substr(from, end - from);
    while (at < statement.size() && statement[at] == ' ') ++at;
    if (statement.size() - at < word.size() ||
        strncasecmp(statement.c_str() + at, word.c_str(), word.size()) != 0)
      return false;
    at += word.size();
    if (at < statement.size() && statement[at] != ' ' && statement[at] != '\'') return false;
    from = end + 1;
  }
  while (at < statement.size() && statement[at] == ' ') ++at;
  *rest = statement.substr(at);
  return true;
}

// The text of a literal 'NAME' (doubled quotes inside) that is all of rest.
bool literal(const std::string& rest, std::string* name) {
  if (rest.size() < 2 || rest[0] != '\'') return false;
  std::string text;
  size_t i = 1;
  for (; i < rest.size(); ++i) {
    if (rest[i] != '\'') {
      text += rest[i];
    } else if (i + 1 < rest.size() && rest[i + 1] == '\'') {
      text += '\'';
      ++i;
    } else {
      break;
    }
  }
  if (i >= rest.size()) return false;
  for (size_t j = i + 1; j < rest.size(); ++j)
    if (rest[j] != ' ') return false;
  *name = text;
  return !text.empty();
}

const char* parameterName(int parameter) {
  switch (parameter) {
    case 1002: return "KIVADM_GRP";
    case 1013: return "SMTP_SERVER";
    case 1019: return "CONTACT_LIST_HOSTNAME";
    default: return nullptr;
  }
}

// The server's record into *record: 0, or the answer's SQL code (a record
// that cannot be read is the I/O failure).
int serverOf(KivRecord* record) {
  const int rc = kivFindServer(record);
  return rc == KIV_STANDIN_IO ? SQL_IO : rc;
}

// Reads one kind of the server's state into *entries: 0, or the answer's
// SQL code (no server, or state that cannot be read).
template <typename Entry>
int readServerState(int (*read)(const KivRecord&, std::vector<Entry>*),
                    std::vector<Entry>* entries) {
  KivRecord record;
  const int rc = serverOf(&record);
  if (rc != 0) return rc;
  if (read(record, entries) == 0) return 0;
  entries->clear();
  return SQL_IO;
}

Answer adminConfiguration() {
  Answer answer;
  std::vector<std::pair<int, std::string>> values;
  answer.sqlcode = readServerState(kivReadValues, &values);
  for (const auto& entry : values) {
    const char* name = parameterName(entry.first);
    answer.lines.push_back((name ? name : std::to_string(entry.first)) + " = " + entry.second);
  }
  return answer;
}

Answer contacts() {
  Answer answer;
  std::vector<KivContact> known;
  answer.sqlcode = readServerState(kivReadContacts, &known);
  for (const KivContact& contact : known)
    if (contact.host.empty()) answer.lines.push_back(contact.name + " <" + contact.address + ">");
  return answer;
}

// The notification list of the instance; empty when the instance has no
// directory.
std::string notificationList(const std::string& instance) {
  const std::string directory = standinInstanceDir(instance);
  return directory.empty() ? directory : directory + "/zybnotify";
}

// The instance's notification list into *lines, and its path: 0, or the
// answer's SQL code (no instance directory, or a list that cannot be read).
int readNotificationList(const std::string& instance, std::string* path, StandinLines* lines) {
  *path = notificationList(instance);
  if (path->empty()) return SQL_NO_INSTANCE;
  return kivReadLines(*path, lines) != 0 ? SQL_IO : 0;
}

Answer notificationNames(const std::string& instance) {
  Answer answer;
  std::string path;
  StandinLines lines;
  answer.sqlcode = readNotificationList(instance, &path, &lines);
  if (answer.sqlcode != 0) return answer;
  for (const std::vector<std::string>& fields : lines) answer.lines.push_back(fields[0]);
  return answer;
}

Answer addToNotificationList(const std::string& instance, const std::string& literalText) {
  Answer answer;
  std::string name;
  if (!literal(literalText, &name) || !kivFieldFits(name)) {
    answer.sqlcode = SQL_SYNTAX;
    return answer;
  }
  std::string path;
  StandinLines lines;
  answer.sqlcode = readNotificationList(instance, &path, &lines);
  if (answer.sqlcode != 0) return answer;
  for (const std::vector<std::string>& fields : lines)
    if (fields[0] == name) {
      answer.sqlcode = SQL_ALREADY_ON_LIST;
      return answer;
    }
  lines.push_back({name});
  if (kivWriteLines(path, lines) != 0) answer.sqlcode = SQL_IO;
  return answer;
}

std::string messageFor(int sqlcode) {
  char text[160];
  if (sqlcode == 0)
    snprintf(text, sizeof(text), "DB20000I  The command completed successfully.");
  else if (sqlcode == SQL_ALREADY_ON_LIST)
    snprintf(text, sizeof(text), "SQL22013W  The contact is on the notification list already.");
  else
    snprintf(text, sizeof(text), "SQL%04d%c  The statement ended with SQL code %d.", abs(sqlcode),
             sqlcode < 0 ? 'N' : 'W', sqlcode);
  return text;
}

}  // namespace

bool zybAdminStatement(const ZybStatement& statement, ClpAnswer* out) {
  const std::string& text = statement.text;
  std::string rest;
  Answer answer;
  if (startsWith(text, "GET ADMIN CONFIGURATION", &rest) && rest.empty())
    answer = adminConfiguration();
  else if (startsWith(text, "GET CONTACTS", &rest) && rest.empty())
    answer = contacts();
  else if (startsWith(text, "GET NOTIFICATION LIST", &rest) && rest.empty())
    answer = notificationNames(statement.instance);
  else if (startsWith(text, "UPDATE NOTIFICATION LIST ADD CONTACT", &rest))
    answer = addToNotificationList(statement.instance, rest);
  else
    return false;
  *out = clpAnswerWithMessage(messageFor(answer.sqlcode));
  out->lines = answer.lines;
  return true;
}
