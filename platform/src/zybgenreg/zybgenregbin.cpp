// The global registry's records, kept as text lines in a file of their own,
// one record a line, tab-separated, the numbers in hexadecimal:
//   instance record  mask, product, version code, instance, directory, kind,
//                    install path
//   value record     "value", mask, component, key, value
//
//   ZYB_GENREGBIN_FILE  the records file (default /var/zyb/genreg.instances)
//   ZYB_GENREGBIN_FAIL  comma-separated "Add", "Delete" or "Get", each
//                       optionally "=code": that operation fails with the code
//                       (default GENREGBIN_RC_FORCED) and changes nothing
#include "zybgenregbin.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "zybrewrite.h"

namespace {

const char DEFAULT_STORE[] = "/var/zyb/genreg.instances";
const char VALUE_LINE[] = "value";

struct Record {
  uint32_t type = GENREG_RECORD_INSTANCE;
  uint64_t mask = 0;
  std::string product, instance, directory, installPath;  // instance record
  uint64_t version = 0, kind = 0;
  std::string component, key, value;  // value record
};

// The text of a fixed field, which must be terminated within it.
bool fieldText(const char* field, size_t size, std::string* out) {
  const void* end = memchr(field, '\0', size);
  if (end == nullptr) return false;
  out->assign(field, static_cast<const char*>(end));
  return out->find_first_of("\t\n\r") == std::string::npos;
}

bool fromBinary(const void* record, Record* out) {
  uint32_t type = 0;
  memcpy(&type, record, sizeof type);
  out->type = type;
  if (type == GENREG_RECORD_VALUE) {
    const GenRegValueRec& value = *static_cast<const GenRegValueRec*>(record);
    out->mask = value.mask;
    return fieldText(value.component, sizeof value.component, &out->component) &&
           fieldText(value.key, sizeof value.key, &out->key) &&
           fieldText(value.value, sizeof value.value, &out->value);
  }
  if (type != GENREG_RECORD_INSTANCE) return false;
  const GenRegInstanceRec& in = *static_cast<const GenRegInstanceRec*>(record);
  out->mask = in.mask;
  out->version = in.version;
  out->kind = in.kind;
  return fieldText(in.product, sizeof in.product, &out->product) &&
         fieldText(in.instance, sizeof in.instance, &out->instance) &&
         fieldText(in.directory, sizeof in.directory, &out->directory) &&
         fieldText(in.installPath, sizeof in.installPath, &out->installPath);
}

// Copies a text that fromBinary or fromLine accepted into its field.
void toField(const std::string& text, char* field, size_t size) {
  memcpy(field, text.c_str(), text.size() < size ? text.size() + 1 : size - 1);
}

void toBinary(const Record& r, void* out) {
  memset(out, 0, sizeof(GenRegInstanceRec));
  if (r.type == GENREG_RECORD_VALUE) {
    GenRegValueRec* value = static_cast<GenRegValueRec*>(out);
    value->type = r.type;
    value->mask = r.mask;
    toField(r.component, value->component, sizeof value->component);
    toField(r.key, value->key, sizeof value->key);
    toField(r.value, value->value, sizeof value->value);
    return;
  }
  GenRegInstanceRec* instance = static_cast<GenRegInstanceRec*>(out);
  instance->type = r.type;
  instance->mask = r.mask;
  instance->version = r.version;
  instance->kind = r.kind;
  toField(r.product, instance->product, sizeof instance->product);
  toField(r.instance, instance->instance, sizeof instance->instance);
  toField(r.directory, instance->directory, sizeof instance->directory);
  toField(r.installPath, instance->installPath, sizeof instance->installPath);
}

std::string toLine(const Record& r) {
  char numbers[3][24];
  snprintf(numbers[0], sizeof numbers[0], "%llx", static_cast<unsigned long long>(r.mask));
  snprintf(numbers[1], sizeof numbers[1], "%llx", static_cast<unsigned long long>(r.version));
  snprintf(numbers[2], sizeof numbers[2], "%llx", static_cast<unsigned long long>(r.kind));
  if (r.type == GENREG_RECORD_VALUE)
    return std::string(VALUE_LINE) + "\t" + numbers[0] + "\t" + r.component + "\t" + r.key + "\t" +
           r.value;
  return std::string(numbers[0]) + "\t" + r.product + "\t" + numbers[1] + "\t" + r.instance +
         "\t" + r.directory + "\t" + numbers[2] + "\t" + r.installPath;
}

bool fromLine(const std::string& line, Record* out) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    std::string::size_type tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  if (parts.size() == 5 && parts[0] == VALUE_LINE) {
    out->type = GENREG_RECORD_VALUE;
    out->mask = strtoull(parts[1].c_str(), nullptr, 16);
    out->component = parts[2];
    out->key = parts[3];
    out->value = parts[4];
    return true;
  }
  if (parts.size() != 7) return false;
  out->type = GENREG_RECORD_INSTANCE;
  out->mask = strtoull(parts[0].c_str(), nullptr, 16);
  out->product = parts[1];
  out->version = strtoull(parts[2].c_str(), nullptr, 16);
  out->instance = parts[3];
  out->directory = parts[4];
  out->kind = strtoull(parts[5].c_str(), nullptr, 16);
  out->installPath = parts[6];
  return true;
}

bool sameKey(const Record& a, const Record& b, uint64_t keyMask) {
  if (a.type != b.type) return false;
  if (a.type == GENREG_RECORD_VALUE) {
    if ((keyMask & GENREG_VALUE_FIELD_COMPONENT) && a.component != b.component) return false;
    if ((keyMask & GENREG_VALUE_FIELD_KEY) && a.key != b.key) return false;
    if ((keyMask & GENREG_VALUE_FIELD_VALUE) && a.value != b.value) return false;
    return true;
  }
  if ((keyMask & GENREG_FIELD_PRODUCT) && a.product != b.product) return false;
  if ((keyMask & GENREG_FIELD_INSTANCE) && a.instance != b.instance) return false;
  if ((keyMask & GENREG_FIELD_DIRECTORY) && a.directory != b.directory) return false;
  return true;
}

// 1 with the code when the operation is asked to fail.
bool askedToFail(const char* operation, int* code) {
  const char* list = getenv("ZYB_GENREGBIN_FAIL");
  if (list == nullptr) return false;
  std::stringstream items(list);
  std::string item;
  while (std::getline(items, item, ',')) {
    std::string name = item.substr(0, item.find('='));
    if (name != operation) continue;
    *code = GENREGBIN_RC_FORCED;
    if (item.find('=') != std::string::npos)
      *code = static_cast<int>(strtol(item.c_str() + item.find('=') + 1, nullptr, 0));
    return true;
  }
  return false;
}

int readStore(const char* store, std::vector<std::string>* lines) {
  FILE* in = fopen(store, "r");
  if (in == nullptr) return errno == ENOENT ? 0 : GENREGBIN_RC_STORAGE;
  char* line = nullptr;
  size_t size = 0;
  ssize_t n;
  while ((n = getline(&line, &size, in)) >= 0) {
    std::string text(line, static_cast<size_t>(n));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty()) lines->push_back(text);
  }
  free(line);
  int failed = ferror(in);
  fclose(in);
  return failed ? GENREGBIN_RC_STORAGE : 0;
}

// Makes the directories above the store that are missing.
void makeParents(const std::string& store) {
  for (std::string::size_type slash = store.find('/', 1); slash != std::string::npos;
       slash = store.find('/', slash + 1))
    mkdir(store.substr(0, slash).c_str(), 0755);
}

int writeStore(const char* store, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  makeParents(store);
  return zybRewriteFile(store, text.data(), text.size(), 0644) == 0 ? 0 : GENREGBIN_RC_STORAGE;
}

// Reads the store, drops the records whose key equals the record's, and
// hands back the lines left and how many were dropped.
int loadWithout(const char* store, const Record& key, uint64_t keyMask,
                std::vector<std::string>* kept, int* dropped) {
  std::vector<std::string> lines;
  int rc = readStore(store, &lines);
  if (rc != 0) return rc;
  *dropped = 0;
  for (const std::string& line : lines) {
    Record r;
    if (fromLine(line, &r) && sameKey(r, key, keyMask))
      ++*dropped;
    else
      kept->push_back(line);
  }
  return 0;
}

int checkedRecord(uint64_t keyMask, void* record, Record* out) {
  if (record == nullptr || keyMask == 0) return GENREGBIN_RC_INVALID;
  if (!fromBinary(record, out)) return GENREGBIN_RC_INVALID;
  if ((out->mask & keyMask) != keyMask) return GENREGBIN_RC_INVALID;
  return 0;
}

// What a change starts with: the forced failure asked for, the record
// checked, and the store's lines without the records of its key.
int loadChange(const char* store, const char* operation, uint64_t keyMask, void* record,
               Record* parsed, std::vector<std::string>* kept, int* dropped) {
  int code = 0;
  if (askedToFail(operation, &code)) return code;
  int rc = checkedRecord(keyMask, record, parsed);
  if (rc != 0) return rc;
  return loadWithout(store, *parsed, keyMask, kept, dropped);
}

}  // namespace

GenRegBin::GenRegBin(const char* store) {
  const char* chosen = store;
  if (chosen == nullptr || chosen[0] == '\0') chosen = getenv("ZYB_GENREGBIN_FILE");
  if (chosen == nullptr || chosen[0] == '\0') chosen = DEFAULT_STORE;
  snprintf(store_, sizeof store_, "%s", strlen(chosen) < sizeof store_ ? chosen : DEFAULT_STORE);
}

GenRegBin::~GenRegBin() {}

int GenRegBin::Add(uint64_t keyMask, void* record) {
  Record added;
  std::vector<std::string> kept;
  int dropped = 0;
  int rc = loadChange(store_, "Add", keyMask, record, &added, &kept, &dropped);
  if (rc != 0) return rc;
  kept.push_back(toLine(added));
  return writeStore(store_, kept);
}

int GenRegBin::Delete(uint64_t keyMask, void* record) {
  Record key;
  std::vector<std::string> kept;
  int dropped = 0;
  int rc = loadChange(store_, "Delete", keyMask, record, &key, &kept, &dropped);
  if (rc != 0) return rc;
  if (dropped == 0) return GENREGBIN_RC_NOT_FOUND;
  return writeStore(store_, kept);
}

int GenRegBin::Get(uint64_t keyMask, void* request, void* answer) {
  int code = 0;
  if (askedToFail("Get", &code)) return code;
  Record key;
  int rc = checkedRecord(keyMask, request, &key);
  if (rc != 0 || answer == nullptr) return rc != 0 ? rc : GENREGBIN_RC_INVALID;
  std::vector<std::string> lines;
  if (readStore(store_, &lines) != 0) return GENREGBIN_RC_CANNOT_OPEN;
  for (const std::string& line : lines) {
    Record r;
    if (!fromLine(line, &r) || !sameKey(r, key, keyMask)) continue;
    toBinary(r, answer);
    return 0;
  }
  return GENREGBIN_RC_NO_RECORD;
}

GlobalReg::GlobalReg() : GenRegBin(nullptr) {}
GlobalReg::~GlobalReg() {}
