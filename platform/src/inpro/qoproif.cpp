// The protocol-detection kit: presence from the machine's configuration as
// the environment gives it, NetBIOS names made and checked here.
#include "qoproif.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace {

const uint32_t STARTED = 0x51504946;  // "QPIF"

// Whether the comma-separated list in variable `name` holds `item`; with a
// "=code" after it, the code.
bool listHolds(const char* name, const char* item, int* code) {
  const char* value = getenv(name);
  if (value == nullptr) return false;
  std::string list = value;
  size_t at = 0;
  while (at <= list.size()) {
    size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    std::string entry = list.substr(at, end - at);
    std::string key = entry.substr(0, entry.find('='));
    if (key == item) {
      if (code != nullptr)
        *code = entry.find('=') == std::string::npos ? -1 : atoi(entry.c_str() + key.size() + 1);
      return true;
    }
    at = end + 1;
  }
  return false;
}

bool failing(const char* call, int* code) { return listHolds("ZYB_INPRO_FAIL", call, code); }

bool present(int kind) {
  const char* name = kind == QOPROIF_NETBIOS ? "netbios" : "tcpip";
  if (getenv("ZYB_PROTOCOLS") == nullptr) return kind == QOPROIF_TCPIP;
  return listHolds("ZYB_PROTOCOLS", name, nullptr);
}

bool started(const qoProIf_context_t* context) { return context->words[0] == STARTED; }

// The checks every call after the start makes; 0 when the call may go on.
int startedCheck(const char* call, qoProIf_record_t* record, qoProIf_context_t* context) {
  if (record == nullptr || context == nullptr) return QOPROIF_RC_BAD_ARGUMENT;
  int code = 0;
  if (failing(call, &code)) return code;
  return started(context) ? 0 : QOPROIF_RC_NOT_STARTED;
}

bool listCarries(const qoProIf_record_t* record, const char* name) {
  for (const qoProIf_dbm_cfg_t* entry = record->list; entry != nullptr; entry = entry->next)
    if (strncasecmp(entry->text, name, sizeof entry->text) == 0) return true;
  return false;
}

// The machine's host name as a workstation name: letters and digits, upper
// case, at most 8 characters.
std::string hostBasedName() {
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  std::string name;
  for (const char* c = host; *c != '\0' && *c != '.' && name.size() < QOPROIF_NNAME_MAX; ++c)
    if (isalnum(static_cast<unsigned char>(*c))) name += static_cast<char>(toupper(*c));
  return name.empty() ? "ZYBHOST" : name;
}

bool usableName(const char* name) {
  size_t length = strnlen(name, QOPROIF_NNAME_MAX + 1);
  if (length == 0 || length > QOPROIF_NNAME_MAX) return false;
  for (size_t i = 0; i < length; ++i)
    if (!isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

}  // namespace

extern "C" {

int qoProIfInit(qoProIf_record_t* record, qoProIf_context_t* context) {
  if (record == nullptr || context == nullptr) return QOPROIF_RC_BAD_ARGUMENT;
  int code = 0;
  if (failing("qoProIfInit", &code)) return code;
  if (record->kind != QOPROIF_NETBIOS && record->kind != QOPROIF_TCPIP) return QOPROIF_RC_BAD_KIND;
  memset(context, 0, sizeof *context);
  context->words[0] = STARTED;
  context->words[1] = record->kind;
  return 0;
}

int qoProIfQuery(qoProIf_record_t* record, qoProIf_context_t* context) {
  int rc = startedCheck("qoProIfQuery", record, context);
  if (rc != 0) return rc;
  return present(record->kind) ? 0 : QOPROIF_RC_ABSENT;
}

int qoProIfGen(qoProIf_record_t* record, qoProIf_context_t* context) {
  int rc = startedCheck("qoProIfGen", record, context);
  if (rc != 0) return rc;
  if (record->kind != QOPROIF_NETBIOS) return QOPROIF_RC_BAD_KIND;
  if (!present(QOPROIF_NETBIOS)) return QOPROIF_RC_ABSENT;
  std::string name = hostBasedName();
  // A name the list already carries gets a digit in its last place.
  std::string candidate = name;
  for (int digit = 0; listCarries(record, candidate.c_str()) && digit < 10; ++digit)
    candidate = name.substr(0, QOPROIF_NNAME_MAX - 1) + static_cast<char>('0' + digit);
  if (listCarries(record, candidate.c_str())) return QOPROIF_RC_ABSENT;
  memset(record->workstation, 0, sizeof record->workstation);
  memcpy(record->workstation, candidate.c_str(), candidate.size());
  return 0;
}

int qoProIfVerify(qoProIf_record_t* record, qoProIf_context_t* context) {
  int rc = startedCheck("qoProIfVerify", record, context);
  if (rc != 0) return rc;
  if (record->kind != QOPROIF_NETBIOS) return QOPROIF_RC_BAD_KIND;
  if (!usableName(record->workstation) || listCarries(record, record->workstation))
    return QOPROIF_VERIFY_BAD_NAME;
  return record->adapter <= QOPROIF_ADAPTER_MAX ? 0 : QOPROIF_VERIFY_BAD_ADAPTER;
}

int qoProIfTerm(qoProIf_record_t* record, qoProIf_context_t* context) {
  int rc = startedCheck("qoProIfTerm", record, context);
  if (rc != 0) return rc;
  memset(context, 0, sizeof *context);
  return 0;
}

}  // extern "C"
