// A name=value file as a registry: look-ups of one variable by name, and the
// editor that adds a variable or gives one a new value. A file that does not
// exist in an existing directory holds no variables yet; the first write
// makes it.
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zybgenreg.h"
#include "zybgenregio.h"
#include "zybguard.h"
#include "zybrewrite.h"

int bCompactFormattedLine = 0;

namespace {

// Between name and value: "=" in the compact form, " = " in the formatted.
const char COMPACT_SEPARATOR[] = "=";
const char FORMATTED_SEPARATOR[] = " = ";

// One variable's line: where it stands (its line end not included) and its
// value.
struct VarLine {
  size_t begin = 0;
  size_t end = 0;
  std::string value;
};

// The value of line when it is a "NAME=VALUE" or "NAME = VALUE" line of name.
bool valueOfLine(const std::string& line, const std::string& name, std::string& value) {
  if (line.size() <= name.size() || line.compare(0, name.size(), name) != 0) return false;
  const std::string rest = line.substr(name.size());
  for (const char* separator : {COMPACT_SEPARATOR, FORMATTED_SEPARATOR}) {
    if (rest.compare(0, strlen(separator), separator) == 0) {
      value = rest.substr(strlen(separator));
      return true;
    }
  }
  return false;
}

// The first line of the name; false when none. A CR before the line feed
// belongs to the line end.
bool findLine(const std::string& contents, const std::string& name, VarLine& found) {
  size_t at = 0;
  while (at < contents.size()) {
    size_t end = contents.find('\n', at);
    if (end == std::string::npos) end = contents.size();
    size_t lineEnd = end;
    if (lineEnd > at && contents[lineEnd - 1] == '\r') --lineEnd;
    if (valueOfLine(contents.substr(at, lineEnd - at), name, found.value)) {
      found.begin = at;
      found.end = lineEnd;
      return true;
    }
    at = end + 1;
  }
  return false;
}

bool hasControlCharacter(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != '\0'; ++p)
    if (*p < 0x20 || *p == 0x7f) return true;
  return false;
}

// A name the file can hold: one word without "=", not a comment.
bool isUsableName(const char* name) {
  return name != nullptr && name[0] != '\0' && name[0] != '#' && strchr(name, '=') == nullptr &&
         strchr(name, ' ') == nullptr && !hasControlCharacter(name);
}

bool isNameRecord(const GenRegVarRec* record) {
  return record->kind == GENREG_VAR_KIND_TEXT && isUsableName(record->name);
}

// A value the file can hold on one line.
bool isValueRecord(const GenRegVarRec* record) {
  return isNameRecord(record) && record->value != nullptr && !hasControlCharacter(record->value);
}

std::string lineOf(const char* name, const char* value) {
  return std::string(name) + (bCompactFormattedLine ? COMPACT_SEPARATOR : FORMATTED_SEPARATOR) +
         value;
}

// The largest name=value file: as many lines of the longest variable a
// record holds as any such file is given.
const size_t MOST_VARIABLES = 256;
const size_t VARIABLES_FILE_LIMIT =
    MOST_VARIABLES * (GENREG_VAR_POOL_SIZE + sizeof FORMATTED_SEPARATOR);

// One name=value file for the length of one call. The files lie in
// directories of the accounts they belong to (an instance's use file and
// federation configuration, in its owner's home), so the file's directory is
// opened once, without following a link at its last name, and every look-up,
// read and rewrite of the call goes through that descriptor. The file is read
// by the guard, taking the owner of its directory for that account: a link, a
// FIFO, a file of a third owner or one larger than such a file grows reads as
// a failed read.
class VariablesFile {
 public:
  explicit VariablesFile(const std::string& path) : dir(zybOpenDirectoryOf(path.c_str(), &name)) {}
  ~VariablesFile() {
    if (dir >= 0) close(dir);
  }
  VariablesFile(const VariablesFile&) = delete;
  VariablesFile& operator=(const VariablesFile&) = delete;

  // 0 when the file can be read or is still to be made.
  int usable() const {
    const int state = entryState();
    return state == STILL_TO_BE_MADE ? 0 : state;
  }

  // The file's contents; a file still to be made is empty.
  int read(std::string& contents) const {
    contents.clear();
    const int state = entryState();
    if (state == STILL_TO_BE_MADE) return 0;
    if (state != 0) return state;
    struct stat info;
    char* data = nullptr;
    size_t size = 0;
    const int rc = fstat(dir, &info) != 0
                       ? errno
                       : zybReadGuardedAt(dir, name, VARIABLES_FILE_LIMIT, info.st_uid,
                                          &data, &size);
    if (rc != 0) return GENREG_RC_READ_FAILED;
    contents.assign(data, size);
    free(data);
    return 0;
  }

  int write(const std::string& contents) const {
    if (dir < 0) return GENREG_RC_WRITE_FAILED;
    return zybRewriteFileAt(dir, name, contents.data(), contents.size(), 0644, nullptr) ==
                   0
               ? 0
               : GENREG_RC_WRITE_FAILED;
  }

 private:
  static const int STILL_TO_BE_MADE = -1;

  // 0 for a file to read, STILL_TO_BE_MADE for a name free in an existing
  // directory, else the code of a file that cannot be used: a directory that
  // cannot be opened (missing, or a link) or anything but a file at the name
  // is a missing file; a link at the name or a file the caller may not read
  // is a failed read.
  int entryState() const {
    if (dir < 0) return GENREG_RC_FILE_MISSING;
    struct stat info;
    if (fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT ? STILL_TO_BE_MADE : GENREG_RC_FILE_MISSING;
    if (S_ISLNK(info.st_mode)) return GENREG_RC_READ_FAILED;
    if (!S_ISREG(info.st_mode)) return GENREG_RC_FILE_MISSING;
    return faccessat(dir, name, R_OK, 0) == 0 ? 0 : GENREG_RC_READ_FAILED;
  }

  const char* name = "";  // within the caller's path, which outlives the call
  const int dir;
};

}  // namespace

GenRegVarVal::GenRegVarVal(const char* location, unsigned int* result) : GenRegFile(location) {
  genreg::keepFirstCode(result,
                        location == nullptr ? GENREG_RC_BAD_ARGUMENT : VariablesFile(path).usable());
}

GenRegVarVal::~GenRegVarVal() {}

int GenRegVarVal::Get(uint64_t mask, void* key, void* out) {
  if (key == nullptr || out == nullptr) return GENREG_RC_BAD_ARGUMENT;
  if (mask != GENREG_MASK_NAME) return GENREG_RC_BAD_MASK;
  const GenRegVarRec* lookup = static_cast<const GenRegVarRec*>(key);
  if (!isNameRecord(lookup)) return GENREG_RC_BAD_RECORD;
  const VariablesFile file(path);
  std::string contents;
  int rc = file.read(contents);
  if (rc != 0) return rc;
  const std::string name = lookup->name;
  VarLine line;
  if (!findLine(contents, name, line)) return GENREG_RC_NO_SUCH_ENTRY;
  GenRegVarRec* found = static_cast<GenRegVarRec*>(out);
  if (name.size() + line.value.size() + 2 > sizeof found->pool) return GENREG_RC_ENTRY_TOO_LARGE;
  memset(found, 0, sizeof *found);
  found->kind = GENREG_VAR_KIND_TEXT;
  memcpy(found->pool, name.c_str(), name.size() + 1);
  found->name = found->pool;
  found->value = found->pool + name.size() + 1;
  memcpy(found->value, line.value.c_str(), line.value.size() + 1);
  return 0;
}

int GenRegVarVal::Add(uint64_t mask, void* record) {
  if (record == nullptr) return GENREG_RC_BAD_ARGUMENT;
  if (mask != GENREG_VAR_MASK_NAME_VALUE) return GENREG_RC_BAD_MASK;
  const GenRegVarRec* variable = static_cast<const GenRegVarRec*>(record);
  if (!isValueRecord(variable)) return GENREG_RC_BAD_RECORD;
  const VariablesFile file(path);
  std::string contents;
  int rc = file.read(contents);
  if (rc != 0) return rc;
  VarLine line;
  if (findLine(contents, variable->name, line)) return GENREG_RC_ENTRY_EXISTS;
  if (!contents.empty() && contents.back() != '\n') contents += '\n';
  contents += lineOf(variable->name, variable->value) + "\n";
  return file.write(contents);
}

int GenRegVarVal::Change(uint64_t mask, void* key, void* record) {
  if (key == nullptr || record == nullptr) return GENREG_RC_BAD_ARGUMENT;
  if (mask != GENREG_VAR_MASK_NAME_VALUE) return GENREG_RC_BAD_MASK;
  const GenRegVarRec* found = static_cast<const GenRegVarRec*>(key);
  const GenRegVarRec* variable = static_cast<const GenRegVarRec*>(record);
  if (!isNameRecord(found) || !isValueRecord(variable) || strcmp(found->name, variable->name) != 0)
    return GENREG_RC_BAD_RECORD;
  const VariablesFile file(path);
  std::string contents;
  int rc = file.read(contents);
  if (rc != 0) return rc;
  VarLine line;
  if (!findLine(contents, variable->name, line)) return GENREG_RC_NO_SUCH_ENTRY;
  // The file already says so: it is left as it is.
  if (line.value == variable->value) return 0;
  contents.replace(line.begin, line.end - line.begin, lineOf(variable->name, variable->value));
  return file.write(contents);
}
