/*
 * Builds a ClpAnswer either from a statement or from a message line. clpAnswerFor looks the
 * statement up in the tab-separated file named by ZYB_CLP_ANSWERS and composes a message from the
 * SQL code found, while clpAnswerWithMessage works the other way and derives the SQL code from the
 * message text. The answers file is opened anew for each lookup, so a change to it takes effect at
 * the next statement.
 */
#include "zybclpanswer.h"

#include <string.h>
#include <strings.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// Empty fields are kept so that positions stay fixed: "a<TAB><TAB>b" gives three fields, and an
// empty line gives one empty field.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

// The letter follows the sign: -104 gives "SQL0104N" and 100 gives "SQL0100W".
std::string messageFor(int sqlcode) {
  char text[128];
  if (sqlcode == 0)
    snprintf(text, sizeof(text), "DB20000I  The command completed successfully.");
  else
    snprintf(text, sizeof(text), "SQL%04d%c  The statement ended with SQL code %d.",
             abs(sqlcode), sqlcode < 0 ? 'N' : 'W', sqlcode);
  return text;
}

}  // namespace

ClpAnswer clpAnswerFor(const std::string& statement) {
  ClpAnswer answer;
  const char* path = getenv("ZYB_CLP_ANSWERS");
  if (path != nullptr) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> fields = splitTabs(line);
      if (fields.size() < 3 || fields[0].empty()) continue;
      // The match need not end at a word boundary: the prefix "LIST DB" also answers "list dbs",
      // so a longer prefix must stand before a shorter one that begins it.
      if (statement.size() < fields[0].size() ||
          strncasecmp(statement.c_str(), fields[0].c_str(), fields[0].size()) != 0)
        continue;
      answer.sqlcode = atoi(fields[1].c_str());
      answer.exitCode = atoi(fields[2].c_str());
      if (fields.size() > 3) answer.sqlstate = fields[3];
      if (fields.size() > 4) answer.tokens = fields[4];
      answer.answered = true;
      break;
    }
  }
  answer.message = messageFor(answer.sqlcode);
  return answer;
}

ClpAnswer clpAnswerWithMessage(const std::string& message) {
  ClpAnswer answer;
  answer.message = message;
  // The first three characters are skipped only when they exist, which keeps the pointer inside
  // the string. For "SQL1013N ..." this counts 4 digits, so the letter is at index 7.
  const size_t digits = strspn(message.c_str() + (message.size() < 3 ? 0 : 3), "0123456789");
  if (message.compare(0, 3, "SQL") != 0 || digits == 0 || message.size() <= 3 + digits)
    return answer;
  const int code = atoi(message.c_str() + 3);
  // Any letter but W makes the code negative: "SQL0902C" gives -902.
  answer.sqlcode = message[3 + digits] == 'W' ? code : -code;
  return answer;
}

ClpAnswer clpUnknownStatement(const std::string& statement) {
  // A blank statement leaves the word empty. When no blank follows the word, the count passed to
  // substr runs past the end and substr cuts it there.
  const size_t start = statement.find_first_not_of(" \t\n");
  const std::string word =
      start == std::string::npos
          ? ""
          : statement.substr(start, statement.find_first_of(" \t\n", start) - start);
  ClpAnswer answer = clpAnswerWithMessage("SQL0104N  An unexpected token \"" + word +
                                          "\" was found following \"BEGIN-OF-STATEMENT\".");
  answer.sqlstate = "42601";
  answer.tokens = word;
  return answer;
}

int clpExitCode(const ClpAnswer& answer) {
  if (answer.exitCode != 0) return answer.exitCode;
  return answer.sqlcode < 0 ? 4 : (answer.sqlcode > 0 ? 2 : 0);
}

std::string standinEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}
