// A name=value file as a registry: look-ups of one variable by name.
#include <string.h>

#include "zybgenreg.h"
#include "zybgenregio.h"

namespace {

// The value of the first "NAME=VALUE" line of that name; false when none.
bool findValue(const std::string& contents, const std::string& name, std::string& value) {
  size_t at = 0;
  while (at < contents.size()) {
    size_t end = contents.find('\n', at);
    if (end == std::string::npos) end = contents.size();
    std::string line = contents.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
        line[name.size()] == '=') {
      value = line.substr(name.size() + 1);
      return true;
    }
    at = end + 1;
  }
  return false;
}

}  // namespace

GenRegVarVal::GenRegVarVal(const char* location, unsigned int* result) : GenRegFile(location) {
  genreg::keepFirstCode(result,
                        location == nullptr ? GENREG_RC_BAD_ARGUMENT : genreg::checkReadable(path));
}

GenRegVarVal::~GenRegVarVal() {}

int GenRegVarVal::Get(uint64_t mask, void* key, void* out) {
  if (key == nullptr || out == nullptr) return GENREG_RC_BAD_ARGUMENT;
  if (mask != GENREG_MASK_NAME) return GENREG_RC_BAD_MASK;
  const GenRegVarRec* lookup = static_cast<const GenRegVarRec*>(key);
  if (lookup->kind != GENREG_VAR_KIND_TEXT || lookup->name == nullptr || lookup->name[0] == '\0' ||
      strchr(lookup->name, '=') != nullptr || strchr(lookup->name, '\n') != nullptr)
    return GENREG_RC_BAD_RECORD;
  std::string contents;
  int rc = genreg::readWholeFile(path, contents);
  if (rc != 0) return rc;
  std::string name = lookup->name;
  std::string value;
  if (!findValue(contents, name, value)) return GENREG_RC_NO_SUCH_ENTRY;
  GenRegVarRec* found = static_cast<GenRegVarRec*>(out);
  if (name.size() + value.size() + 2 > sizeof found->pool) return GENREG_RC_ENTRY_TOO_LARGE;
  memset(found, 0, sizeof *found);
  found->kind = GENREG_VAR_KIND_TEXT;
  memcpy(found->pool, name.c_str(), name.size() + 1);
  found->name = found->pool;
  found->value = found->pool + name.size() + 1;
  memcpy(found->value, value.c_str(), value.size() + 1);
  return 0;
}
