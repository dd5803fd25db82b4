/*
 * Keeps an instance's state in files under the home directory of the account that bears the
 * instance's name. The running mark counts by its presence, the record files are tab-separated
 * text that is read and replaced whole, and the configuration file is binary with each parameter
 * at a fixed offset. Parameter access goes from a name or token to a descriptor, which gives the
 * offset and type, and then to the file through one opened directory. No contents are kept in
 * memory between calls.
 */
#include "zybinststate.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "sqlf_param_info.h"
#include "zybguard.h"
#include "zybincfg.h"
#include "zybrewrite.h"
#include "zybstandinlines.h"
#include "zybstandinowned.h"

namespace {

// An unknown instance gives an empty path rather than "/name", which would point into the root
// directory. Callers test for it or let the file operation fail.
std::string fileOf(const std::string& instance, const char* name) {
  const std::string directory = standinInstanceDir(instance);
  return directory.empty() ? std::string() : directory + "/" + name;
}

const char* const CONFIGURATION_FILE = "zybsystm";
// What an instance's configuration file starts as: the node type's template.
const size_t CONFIGURATION_TEMPLATE_SIZE = 4096;

// The largest configuration file: the template, or the end of the field
// that lies furthest in, when that is beyond it.
size_t configurationLimit() {
  // For example, a 4-byte field at offset 4094 ends at 4098 and raises the limit to that.
  size_t limit = CONFIGURATION_TEMPLATE_SIZE;
  for (int32_t i = 0; i < sqlf_dbm_param_info_entries; ++i) {
    const sqlf_param_info& info = sqlf_dbm_param_info[i];
    // A negative offset marks a parameter with no place in the file; it must not be converted to
    // size_t, where it would become a huge number.
    if (info.offset >= 0)
      limit = std::max(limit, static_cast<size_t>(info.offset) + standinFieldSize(info));
  }
  return limit;
}

// The instance's directory, opened without following a link, and its
// owner's uid; -1 when the instance has none.
int openInstanceDir(const std::string& instance, uid_t* owner) {
  StandinAccount account;
  // The owner is set only when the account is found, so callers must test the returned descriptor
  // first.
  if (!standinFindAccount(instance.c_str(), account)) return -1;
  *owner = account.uid;
  return standinOpenDirectory(account.home + "/sqllib");
}

// The configuration file of the instance directory `dir`, which lies where
// its owner writes: read by the guard (no link, no FIFO, no file of a third
// owner, nothing larger than the file grows). 0, STANDIN_SQL_NO_CONFIG when
// there is none, or STANDIN_SQL_IO when it is refused.
int readConfiguration(int dir, uid_t owner, std::string* out) {
  // The guard allocates the buffer; it is copied into *out and freed here.
  char* data = nullptr;
  size_t size = 0;
  const int rc =
      zybReadGuardedAt(dir, CONFIGURATION_FILE, configurationLimit(), owner, &data, &size);
  // An absent file is told apart from a refused one so that callers can report a missing
  // configuration.
  if (rc == ENOENT) return STANDIN_SQL_NO_CONFIG;
  if (rc != 0) return STANDIN_SQL_IO;
  out->assign(data, size);
  free(data);
  return 0;
}

// The configuration command's names of the parameters, with their tokens.
int tokenOfName(const std::string& name) {
  // Names are compared without regard to case, and an unknown one gives -1.
  for (const ZYBCfgParmRow& row : ZYBCfgHandler::configVars)
    if (strcasecmp(row.name, name.c_str()) == 0) return row.token;
  return -1;
}

// The whole text must be a decimal number: "12x" fails because parsing stops at the x, and a
// number beyond long long fails through errno, which is cleared first because strtoll leaves it
// alone on success.
bool wholeNumber(const std::string& text, long long* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long number = strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  *out = number;
  return true;
}

// Words the processor takes for numbers: switches, and the authentication
// types by their codes.
bool numberOfWord(const std::string& name, const std::string& value, long long* out) {
  // The position in the list is the code stored: SERVER is 0, CLIENT 1 and SERVER_ENCRYPT 4. The
  // loop bound below must follow any change to the list.
  static const char* const authentication[] = {"SERVER", "CLIENT", "DCS", "DCE", "SERVER_ENCRYPT"};
  // This branch returns in every case, so ON and OFF are not accepted as authentication types.
  if (strcasecmp(name.c_str(), "AUTHENTICATION") == 0) {
    for (int i = 0; i < 5; ++i)
      if (strcasecmp(value.c_str(), authentication[i]) == 0) return *out = i, true;
    return false;
  }
  if (strcasecmp(value.c_str(), "ON") == 0 || strcasecmp(value.c_str(), "YES") == 0)
    return *out = 1, true;
  if (strcasecmp(value.c_str(), "OFF") == 0 || strcasecmp(value.c_str(), "NO") == 0)
    return *out = 0, true;
  return false;
}

template <typename Number>
void put(std::string& field, Number number) {
  // Stores the number's bytes in the machine's own order. The field's size is that of Number, so
  // the casts in encode must agree with standinFieldSize.
  field.assign(reinterpret_cast<const char*>(&number), sizeof(number));
}

// The value in the field's bytes; false when it does not fit the type.
bool encode(const sqlf_param_info& info, const std::string& name, const std::string& value,
            std::string* field) {
  // Text is padded with zeros to length + 1 bytes, which ends it and wipes the rest of a longer
  // earlier value. With length 8, "abc" becomes 9 bytes, six of them zero.
  if (info.type == SQLF_TYPE_TEXT) {
    if (value.size() > static_cast<size_t>(info.length)) return false;
    *field = value;
    field->resize(standinFieldSize(info), '\0');
    return true;
  }
  if (info.type == SQLF_TYPE_FLOAT32) {
    errno = 0;
    char* end = nullptr;
    const float number = strtof(value.c_str(), &end);
    // strtof accepts "inf" and "nan" without an error, so they are refused by the isfinite test.
    if (value.empty() || errno != 0 || *end != '\0' || !std::isfinite(number)) return false;
    put(*field, number);
    return true;
  }
  long long number = 0;
  // Digits are tried first, so an authentication type may also be given by its number; words are
  // looked up only when that fails.
  if (!wholeNumber(value, &number) && !numberOfWord(name, value, &number)) return false;
  // The range is checked before the cast, which would otherwise silently change the value: 40000
  // is refused for INT16 but fits UINT16.
  switch (info.type) {
    case SQLF_TYPE_INT16:
      if (number < INT16_MIN || number > INT16_MAX) return false;
      put(*field, static_cast<int16_t>(number));
      return true;
    case SQLF_TYPE_UINT16:
      if (number < 0 || number > UINT16_MAX) return false;
      put(*field, static_cast<uint16_t>(number));
      return true;
    case SQLF_TYPE_INT32:
      if (number < INT32_MIN || number > INT32_MAX) return false;
      put(*field, static_cast<int32_t>(number));
      return true;
    case SQLF_TYPE_UINT32:
      if (number < 0 || number > UINT32_MAX) return false;
      put(*field, static_cast<uint32_t>(number));
      return true;
    case SQLF_TYPE_UINT64:
      // No upper check is needed, since wholeNumber already refuses anything above the largest
      // long long, 9223372036854775807.
      if (number < 0) return false;
      put(*field, static_cast<uint64_t>(number));
      return true;
    default:
      return false;
  }
}

}  // namespace

// The path is built from the account entry alone; whether the directory exists is left to the
// caller.
std::string standinInstanceDir(const std::string& instance) {
  if (instance.empty()) return std::string();
  struct passwd* entry = getpwnam(instance.c_str());
  if (entry == nullptr || entry->pw_dir == nullptr) return std::string();
  return std::string(entry->pw_dir) + "/sqllib";
}

// An empty ZYBINSTANCE counts as unset. The fallback uses the effective user id, so a process that
// has switched its effective user gets that user's instance.
std::string standinProcessorInstance() {
  const char* named = getenv("ZYBINSTANCE");
  if (named != nullptr && named[0] != '\0') return named;
  struct passwd* entry = getpwuid(geteuid());
  return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "";
}

// lstat does not follow links, so a link called "zybrunning" does not count as the mark even when
// it leads to a regular file.
bool standinIsRunning(const std::string& instance) {
  const std::string mark = fileOf(instance, "zybrunning");
  struct stat info;
  return !mark.empty() && lstat(mark.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Only the file's presence matters to standinIsRunning; the text in it is not read there. Failures
// here are errno values, not the SQL codes that standinClearRunning returns.
int standinMarkRunning(const std::string& instance) {
  const std::string mark = fileOf(instance, "zybrunning");
  if (mark.empty()) return ENOENT;
  const std::string text = "running\n";
  return zybRewriteFile(mark.c_str(), text.data(), text.size(), 0644);
}

// The mark is tested first so that stopping an instance that is not running gets its own code
// instead of an input/output error.
int standinClearRunning(const std::string& instance) {
  if (!standinIsRunning(instance)) return STANDIN_SQL_NOT_ACTIVE;
  StandinStateFile mark(fileOf(instance, "zybrunning"), 0);
  return mark.remove() == 0 ? 0 : STANDIN_SQL_IO;
}

int standinReadRecords(const std::string& path, StandinLines* records) {
  StandinStateFile file(path, STANDIN_RECORDS_LIMIT);
  return file.readLines(records) == 0 ? 0 : STANDIN_SQL_IO;
}

int standinAppendRecord(const std::string& path, const std::vector<std::string>& fields) {
  std::string record;
  // All fields are checked before the file is opened, so a bad one leaves it untouched.
  for (size_t i = 0; i < fields.size(); ++i) {
    // A field never holds a tab or a line feed: the file's separators.
    if (fields[i].find_first_of("\t\n") != std::string::npos) return STANDIN_SQL_BAD_NAME;
    record += (i == 0 ? "" : "\t") + fields[i];
  }
  StandinStateFile file(path, STANDIN_RECORDS_LIMIT);
  std::string text;
  if (file.readText(&text) != 0) return STANDIN_SQL_IO;
  // If the last line lacks its line feed, one is added, or the new record would run on from it and
  // both would be read as one.
  if (!text.empty() && text.back() != '\n') text += "\n";
  text += record + "\n";
  return file.rewriteText(text, 0644) == 0 ? 0 : STANDIN_SQL_IO;
}

int standinRewriteRecords(const std::string& path, const StandinLines& records) {
  StandinStateFile file(path, STANDIN_RECORDS_LIMIT);
  return file.rewriteLines(records, 0644) == 0 ? 0 : STANDIN_SQL_IO;
}

// These sizes must equal the number of bytes encode produces for the type, because reading,
// writing and the file limit all rely on them. An unknown type has size 0, and encode refuses it.
size_t standinFieldSize(const sqlf_param_info& info) {
  switch (info.type) {
    case SQLF_TYPE_INT16:
    case SQLF_TYPE_UINT16:
      return 2;
    case SQLF_TYPE_INT32:
    case SQLF_TYPE_UINT32:
    case SQLF_TYPE_FLOAT32:
      return 4;
    case SQLF_TYPE_UINT64:
      return 8;
    case SQLF_TYPE_TEXT:
      // The extra byte holds the terminating zero.
      return static_cast<size_t>(info.length) + 1;
    default:
      return 0;
  }
}

int standinReadParameter(const std::string& instance, int token, void* out) {
  const sqlf_param_info* info = nullptr;
  sqlf_get_param_info(token, SQLF_KIND_DBM, &info);
  // Both checks come before any file access: the token must be known and the parameter must have a
  // place in the file.
  if (info->token < 0 || info->offset < 0) return STANDIN_SQL_BAD_PARAMETER;
  uid_t owner = 0;
  StandinFd dir(openInstanceDir(instance, &owner));
  if (dir.fd < 0) return STANDIN_SQL_NO_CONFIG;
  std::string file;
  const int rc = readConfiguration(dir.fd, owner, &file);
  if (rc != 0) return rc;
  const size_t size = standinFieldSize(*info);
  std::string field(size, '\0');
  const size_t offset = static_cast<size_t>(info->offset);
  // The field starts as zeros and only the bytes the file really has are copied over it. For a
  // 4-byte field at offset 4094 of a 4096-byte file, two bytes are copied and two stay zero.
  if (offset < file.size())
    field.replace(0, std::min(size, file.size() - offset), file, offset,
                  std::min(size, file.size() - offset));
  // Forces an end on the text, so the caller gets a terminated string even if the file's bytes
  // fill the field.
  if (info->type == SQLF_TYPE_TEXT) field[size - 1] = '\0';
  memcpy(out, field.data(), size);
  return 0;
}

// The name, the place and the value are checked in that order before the file is opened, so a
// refused statement changes nothing.
int standinWriteParameter(const std::string& instance, const std::string& name,
                          const std::string& value, std::string* why) {
  const int token = tokenOfName(name);
  const sqlf_param_info* info = nullptr;
  sqlf_get_param_info(token, SQLF_KIND_DBM, &info);
  if (token < 0 || info->token < 0) {
    *why = "the parameter " + name + " is not a database manager configuration parameter";
    return STANDIN_SQL_BAD_PARAMETER;
  }
  if (info->offset < 0) {
    *why = "the parameter " + name + " has no place in this instance's configuration file";
    return STANDIN_SQL_BAD_PARAMETER;
  }
  std::string field;
  if (!encode(*info, name, value, &field)) {
    *why = "the value \"" + value + "\" does not fit the parameter " + name;
    return STANDIN_SQL_BAD_VALUE;
  }
  // Used only in the messages; reading and writing go through the directory descriptor.
  const std::string path = fileOf(instance, CONFIGURATION_FILE);
  uid_t owner = 0;
  StandinFd dir(openInstanceDir(instance, &owner));
  std::string file;
  // The same descriptor serves the read here and the rewrite below, so both act on one directory
  // even if its path is changed in between.
  const int rc = dir.fd < 0 ? STANDIN_SQL_NO_CONFIG : readConfiguration(dir.fd, owner, &file);
  if (rc == STANDIN_SQL_NO_CONFIG) {
    *why = "the instance " + instance + " has no configuration file";
    return rc;
  }
  if (rc != 0) {
    *why = "the configuration file " + path + " could not be read";
    return rc;
  }
  const size_t offset = static_cast<size_t>(info->offset);
  // A file too short for the field is extended with zeros, the value standinReadParameter already
  // reports for bytes past the end.
  if (file.size() < offset + field.size()) file.resize(offset + field.size(), '\0');
  // The replacement is as long as what it replaces, so the parameters after it keep their offsets.
  file.replace(offset, field.size(), field);
  if (zybRewriteFileAt(dir.fd, CONFIGURATION_FILE, file.data(), file.size(), 0644, nullptr) != 0) {
    *why = "the configuration file " + path + " could not be written";
    return STANDIN_SQL_IO;
  }
  return 0;
}
