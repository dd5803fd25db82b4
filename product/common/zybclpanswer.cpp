#include "zybclpanswer.h"

#include <strings.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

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
