// The engine function library's administration-server functions: its
// install information, configuration values and contact list, kept in the
// server's state files (zybkivstate.h). Each answers non-zero when no server
// is configured, and records its call (never a password).
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "zybclpanswer.h"
#include "zybisys.h"
#include "zybkivstate.h"
#include "zybstandin.h"

namespace {

const char* orNone(const char* text) { return text ? text : "(null)"; }
std::string orEmpty(const char* text) { return text ? text : ""; }

// A failure a test asked for, else 0 with the configured server's record,
// else the code of a server that is not there.
int configuredServer(const char* name, KivRecord* record) {
  int code = 0;
  if (standinFailure(name, &code)) return code;
  return kivFindServer(record);
}

// Copies the text into a field of `size` bytes; false when it does not fit.
bool fillField(char* field, size_t size, const std::string& text) {
  if (text.size() >= size) return false;
  memcpy(field, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

// The install record of the server, whether or not its directory is there
// (telling a gone directory is the caller's part).
int isysGetKIVInstallInfo(kivInstallInfo* info) {
  standinRecord("isysGetKIVInstallInfo");
  int code = 0;
  if (standinFailure("isysGetKIVInstallInfo", &code)) return code;
  KivRecord record;
  const int rc = kivLoadRecord(&record);
  if (rc != 0) return rc;
  if (info == nullptr) return KIV_STANDIN_BAD_VALUE;
  memset(info, 0, sizeof(*info));
  if (!fillField(info->first, sizeof info->first, "zybkiv") ||
      !fillField(info->directory, sizeof info->directory, record.directory) ||
      !fillField(info->user, sizeof info->user, record.user))
    return KIV_STANDIN_TOO_LONG;
  return 0;
}

// The value of the parameter, or an empty text for one never set, into a
// buffer of KIV_VALUE_SIZE bytes.
int isysZybKivCfgGet(const char* first, const char* second, const char* third, const char* fourth,
                     int parameter, char* value, int version) {
  standinRecord("isysZybKivCfgGet %d %d", parameter, version);
  if (value != nullptr) value[0] = '\0';
  KivRecord record;
  int rc = configuredServer("isysZybKivCfgGet", &record);
  if (rc != 0) return rc;
  if (value == nullptr) return KIV_STANDIN_BAD_VALUE;
  std::vector<std::pair<int, std::string>> values;
  rc = kivReadValues(record, &values);
  if (rc != 0) return rc;
  for (const auto& entry : values)
    if (entry.first == parameter && !fillField(value, KIV_VALUE_SIZE, entry.second))
      return KIV_STANDIN_TOO_LONG;
  return 0;
}

int isysZybKivCfgSet(const char* first, const char* second, const char* third, const char* fourth,
                     int parameter, const char* value, int version) {
  standinRecord("isysZybKivCfgSet %d %s %d", parameter, standinEscape(orNone(value)).c_str(),
                version);
  KivRecord record;
  int rc = configuredServer("isysZybKivCfgSet", &record);
  if (rc != 0) return rc;
  if (value == nullptr) return KIV_STANDIN_BAD_VALUE;
  return kivSetValue(record, parameter, value);
}

int isysAddContact(const char* host, const char* user, const char* password, const char* unused,
                   const char* name, const char* address, int pager, const char* description,
                   int number) {
  standinRecord("isysAddContact host=%s user=%s password=%s name=%s address=%s pager=%d "
                "description=%s %d",
                orNone(host), orNone(user), password && password[0] ? "(set)" : "(empty)",
                standinEscape(orNone(name)).c_str(), standinEscape(orNone(address)).c_str(),
                pager, standinEscape(orNone(description)).c_str(), number);
  KivRecord record;
  int rc = configuredServer("isysAddContact", &record);
  if (rc != 0) return rc;
  if (name == nullptr || name[0] == '\0' || address == nullptr || address[0] == '\0')
    return KIV_STANDIN_BAD_VALUE;
  return kivAddContact(record, {name, address, pager ? "1" : "0", orEmpty(host),
                                orEmpty(description)});
}

// The names on the contact list of the host (null or empty: the local
// list), one a line, into the buffer of `size` bytes.
int isysZYBGetContacts(int size, char* host, char* names) {
  standinRecord("isysZYBGetContacts %d", size);
  const std::string wanted = orEmpty(host);
  KivRecord record;
  int rc = configuredServer("isysZYBGetContacts", &record);
  if (rc != 0) return rc;
  if (names == nullptr || size <= 0) return KIV_STANDIN_BAD_VALUE;
  std::vector<KivContact> contacts;
  rc = kivReadContacts(record, &contacts);
  if (rc != 0) {
    names[0] = '\0';
    return rc;
  }
  std::string list;
  for (const KivContact& contact : contacts)
    if (contact.host == wanted) list += contact.name + "\n";
  if (!fillField(names, static_cast<size_t>(size), list)) {
    names[0] = '\0';
    return KIV_STANDIN_TOO_LONG;
  }
  return 0;
}
