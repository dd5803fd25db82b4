#include "zybkivstate.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include "zybrewrite.h"

namespace {

const char* const DEFAULT_RECORD = "/var/zyb/kiv/zybkiv.rec";

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    const size_t length = tab == std::string::npos ? std::string::npos : tab - start;
    fields.push_back(line.substr(start, length));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

bool isDirectory(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the directory and its parents (mode 0755); 0 or an errno value.
int makeParents(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

std::string stateFile(const KivRecord& record, const char* name) {
  return record.directory + "/" + name;
}

}  // namespace

std::string kivRecordPath() {
  const char* path = getenv("ZYB_KIV_RECORD");
  return path != nullptr && path[0] != '\0' ? path : DEFAULT_RECORD;
}

bool kivFieldFits(const std::string& text) {
  return text.find_first_of("\t\n\r") == std::string::npos;
}

std::vector<std::vector<std::string>> kivReadLines(const std::string& path) {
  std::vector<std::vector<std::string>> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(splitTabs(line));
  return lines;
}

int kivWriteLines(const std::string& path, const std::vector<std::vector<std::string>>& lines) {
  std::string text;
  for (const std::vector<std::string>& fields : lines) {
    for (size_t i = 0; i < fields.size(); ++i) text += (i ? "\t" : "") + fields[i];
    text += "\n";
  }
  return zybRewriteFile(path.c_str(), text.data(), text.size(), 0644);
}

bool kivReadRecord(KivRecord* out) {
  const char* directory = getenv("ZYB_KIV_DIR");
  if (directory != nullptr) {
    const char* user = getenv("ZYB_KIV_USER");
    out->directory = directory;
    out->user = user != nullptr ? user : "";
    return true;
  }
  std::vector<std::vector<std::string>> lines = kivReadLines(kivRecordPath());
  if (lines.empty()) return false;
  KivRecord record;
  for (const std::vector<std::string>& fields : lines) {
    if (fields.size() < 2) continue;
    if (fields[0] == "directory") record.directory = fields[1];
    if (fields[0] == "user") record.user = fields[1];
  }
  *out = record;
  return true;
}

int kivWriteRecord(const KivRecord& record) {
  if (!kivFieldFits(record.directory) || !kivFieldFits(record.user)) return EINVAL;
  const std::string path = kivRecordPath();
  int rc = makeParents(path);
  if (rc != 0) return rc;
  return kivWriteLines(path, {{"directory", record.directory}, {"user", record.user}});
}

int kivRemoveRecord() {
  return unlink(kivRecordPath().c_str()) == 0 ? 0 : errno;
}

bool kivConfigured(KivRecord* out) {
  return kivReadRecord(out) && isDirectory(out->directory);
}

std::string kivRunningMark(const KivRecord& record) {
  return stateFile(record, "zybadmin.running");
}

bool kivIsRunning(const KivRecord& record) {
  return access(kivRunningMark(record).c_str(), F_OK) == 0;
}

int kivSetValue(const KivRecord& record, int parameter, const std::string& value) {
  if (!kivFieldFits(value)) return KIV_STANDIN_BAD_VALUE;
  if (value.size() >= KIV_VALUE_SIZE) return KIV_STANDIN_TOO_LONG;
  const std::string path = stateFile(record, "zybkivcfg.dat");
  const std::string number = std::to_string(parameter);
  std::vector<std::vector<std::string>> lines;
  for (const std::vector<std::string>& fields : kivReadLines(path))
    if (fields[0] != number) lines.push_back(fields);
  lines.push_back({number, value});
  return kivWriteLines(path, lines) == 0 ? 0 : KIV_STANDIN_IO;
}

std::vector<std::pair<int, std::string>> kivValues(const KivRecord& record) {
  std::vector<std::pair<int, std::string>> values;
  for (const std::vector<std::string>& fields : kivReadLines(stateFile(record, "zybkivcfg.dat")))
    if (fields.size() >= 2) values.emplace_back(atoi(fields[0].c_str()), fields[1]);
  return values;
}

int kivAddContact(const KivRecord& record, const KivContact& contact) {
  for (const std::string* field : {&contact.name, &contact.address, &contact.pager, &contact.host,
                                   &contact.description})
    if (!kivFieldFits(*field)) return KIV_STANDIN_BAD_VALUE;
  const std::string path = stateFile(record, "zybcontacts");
  std::vector<std::vector<std::string>> lines;
  for (const std::vector<std::string>& fields : kivReadLines(path))
    if (fields[0] != contact.name) lines.push_back(fields);
  lines.push_back(
      {contact.name, contact.address, contact.pager, contact.host, contact.description});
  return kivWriteLines(path, lines) == 0 ? 0 : KIV_STANDIN_IO;
}

std::vector<KivContact> kivContacts(const KivRecord& record) {
  std::vector<KivContact> contacts;
  for (const std::vector<std::string>& fields : kivReadLines(stateFile(record, "zybcontacts"))) {
    if (fields.size() < 5) continue;
    contacts.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
  }
  return contacts;
}
