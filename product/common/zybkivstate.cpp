#include "zybkivstate.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include "zybguard.h"
#include "zybrewrite.h"
#include "zybstandinlines.h"
#include "zybstandinowned.h"

namespace {

const char* const DEFAULT_RECORD = "/var/zyb/kiv/zybkiv.rec";

typedef StandinLines Lines;

// The largest state file the server keeps: room for a thousand of its
// longest records.
const size_t STATE_FILE_LIMIT = 1024 * KIV_VALUE_SIZE;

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
  std::string text;
  if (standinReadTextAt(dir, name, STATE_FILE_LIMIT, account, &text) != 0) return KIV_STANDIN_IO;
  standinSplitLines(text, lines);
  return 0;
}

// Replaces the state file `name` of `dir` with the lines; 0 or a
// KIV_STANDIN_ code.
int writeStateAt(int dir, const char* name, const Lines& lines) {
  const std::string text = standinJoinLines(lines);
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

int kivReadLines(const std::string& path, StandinLines* lines) {
  StandinStateFile file(path, STATE_FILE_LIMIT);
  return file.readLines(lines) == 0 ? 0 : KIV_STANDIN_IO;
}

int kivWriteLines(const std::string& path, const StandinLines& lines) {
  StandinStateFile file(path, STATE_FILE_LIMIT);
  return file.rewriteLines(lines, 0644);
}

int kivLoadRecord(KivRecord* out) {
  const char* directory = getenv("ZYB_KIV_DIR");
  if (directory != nullptr) {
    const char* user = getenv("ZYB_KIV_USER");
    out->directory = directory;
    out->user = user != nullptr ? user : "";
    return 0;
  }
  Lines lines;
  if (kivReadLines(kivRecordPath(), &lines) != 0) return KIV_STANDIN_IO;
  if (lines.empty()) return KIV_STANDIN_NOT_CONFIGURED;
  KivRecord record;
  for (const std::vector<std::string>& fields : lines) {
    if (fields.size() < 2) continue;
    if (fields[0] == "directory") record.directory = fields[1];
    if (fields[0] == "user") record.user = fields[1];
  }
  *out = record;
  return 0;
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

bool kivReadRecord(KivRecord* out) { return kivLoadRecord(out) == 0; }

int kivFindServer(KivRecord* out) {
  const int rc = kivLoadRecord(out);
  if (rc != 0) return rc;
  StandinFd directory(standinOpenDirectory(out->directory));
  return directory.fd >= 0 ? 0 : KIV_STANDIN_NOT_CONFIGURED;
}

bool kivConfigured(KivRecord* out) { return kivFindServer(out) == 0; }

std::string kivRunningMark(const KivRecord& record) {
  return stateFile(record, "zybadmin.running");
}

bool kivIsRunning(const KivRecord& record) {
  return access(kivRunningMark(record).c_str(), F_OK) == 0;
}

int kivClearRunning(const KivRecord& record) {
  StandinStateFile mark(kivRunningMark(record), 0);
  return mark.remove();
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
