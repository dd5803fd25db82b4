#include "zybkivstate.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include "zybguard.h"
#include "zybrewrite.h"
#include "zybstandinowned.h"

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

typedef std::vector<std::vector<std::string>> Lines;

// The largest state file the server keeps: room for a thousand of its
// longest records.
const size_t STATE_FILE_LIMIT = 1024 * KIV_VALUE_SIZE;

void appendLines(const std::string& text, Lines* lines) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines->push_back(splitTabs(text.substr(start, end - start)));
    start = end + 1;
  }
}

std::string textOf(const Lines& lines) {
  std::string text;
  for (const std::vector<std::string>& fields : lines) {
    for (size_t i = 0; i < fields.size(); ++i) text += (i ? "\t" : "") + fields[i];
    text += "\n";
  }
  return text;
}

// The second owner a state file may have besides the running user: the
// server's account.
uid_t accountOf(const KivRecord& record) {
  struct passwd* entry = record.user.empty() ? nullptr : getpwnam(record.user.c_str());
  return entry != nullptr ? entry->pw_uid : ZYB_GUARD_NO_ACCOUNT;
}

// The lines of the state file `name` of the server's directory `dir`, opened
// by the guard (no link, no FIFO, no file of a third owner, bounded); none
// when it does not exist. 0 or KIV_STANDIN_IO.
int readStateAt(int dir, const char* name, uid_t account, Lines* lines) {
  char* data = nullptr;
  size_t size = 0;
  int rc = zybReadGuardedAt(dir, name, STATE_FILE_LIMIT, account, &data, &size);
  if (rc == ENOENT) return 0;
  if (rc != 0) return KIV_STANDIN_IO;
  appendLines(std::string(data, size), lines);
  free(data);
  return 0;
}

// Replaces the state file `name` of `dir` with the lines; 0 or a
// KIV_STANDIN_ code.
int writeStateAt(int dir, const char* name, const Lines& lines) {
  const std::string text = textOf(lines);
  if (text.size() > STATE_FILE_LIMIT) return KIV_STANDIN_TOO_LONG;
  const int rc = zybRewriteFileAt(dir, name, text.data(), text.size(), 0644, nullptr);
  return rc == 0 ? 0 : KIV_STANDIN_IO;
}

// The lines of a state file of the server; 0 or KIV_STANDIN_IO.
int readState(const KivRecord& record, const char* name, Lines* lines) {
  StandinFd dir(standinOpenDirectory(record.directory));
  if (dir.fd < 0) return KIV_STANDIN_IO;
  return readStateAt(dir.fd, name, accountOf(record), lines);
}

// Replaces the entry whose first field is fields[0] in the state file, or
// adds it; the file is read and written through one descriptor of the
// server's directory. 0 or a KIV_STANDIN_ code, the file unchanged on
// failure.
int replaceEntry(const KivRecord& record, const char* name,
                 const std::vector<std::string>& fields) {
  StandinFd dir(standinOpenDirectory(record.directory));
  if (dir.fd < 0) return KIV_STANDIN_IO;
  Lines lines;
  int rc = readStateAt(dir.fd, name, accountOf(record), &lines);
  if (rc != 0) return rc;
  Lines kept;
  for (const std::vector<std::string>& line : lines)
    if (line[0] != fields[0]) kept.push_back(line);
  kept.push_back(fields);
  return writeStateAt(dir.fd, name, kept);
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

const char* const VALUES_FILE = "zybkivcfg.dat";
const char* const CONTACTS_FILE = "zybcontacts";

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
  const std::string text = textOf(lines);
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
  if (!kivReadRecord(out)) return false;
  StandinFd directory(standinOpenDirectory(out->directory));
  return directory.fd >= 0;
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
  return replaceEntry(record, VALUES_FILE, {std::to_string(parameter), value});
}

int kivReadValues(const KivRecord& record, std::vector<std::pair<int, std::string>>* values) {
  Lines lines;
  int rc = readState(record, VALUES_FILE, &lines);
  for (const std::vector<std::string>& fields : lines)
    if (fields.size() >= 2) values->emplace_back(atoi(fields[0].c_str()), fields[1]);
  return rc;
}

int kivAddContact(const KivRecord& record, const KivContact& contact) {
  for (const std::string* field : {&contact.name, &contact.address, &contact.pager, &contact.host,
                                   &contact.description})
    if (!kivFieldFits(*field)) return KIV_STANDIN_BAD_VALUE;
  return replaceEntry(
      record, CONTACTS_FILE,
      {contact.name, contact.address, contact.pager, contact.host, contact.description});
}

int kivReadContacts(const KivRecord& record, std::vector<KivContact>* contacts) {
  Lines lines;
  int rc = readState(record, CONTACTS_FILE, &lines);
  for (const std::vector<std::string>& fields : lines)
    if (fields.size() >= 5)
      contacts->push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
  return rc;
}
