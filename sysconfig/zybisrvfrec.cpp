// The services record the registry library takes, and the checks of what
// the services file can hold.
#include <cctype>
#include <cstring>

#include "zybicodes.h"
#include "zybisrvf.h"
#include "zybisrvftext.h"
#include "zybisyscodes.h"
#include "zybitrc.h"

namespace {

bool hasText(const char* text) { return text != nullptr && text[0] != '\0'; }

// The pool's write position; places a text whole or not at all.
class PoolWriter {
 public:
  explicit PoolWriter(ServicesRec* record)
      : next(record->pool), end(record->pool + sizeof record->pool) {}
  char* place(const char* text, size_t length) {
    if (length + 1 > static_cast<size_t>(end - next)) return nullptr;
    char* copy = next;
    memcpy(copy, text, length);
    copy[length] = '\0';
    next += length + 1;
    return copy;
  }

 private:
  char* next;
  char* end;
};

// Calls visit(piece, length) for every piece of the alias text split at
// each blank (empty pieces included); stops when visit answers false.
template <typename Visit>
void forEachAlias(const char* aliases, Visit visit) {
  const char* piece = aliases;
  for (;;) {
    const char* blank = strchr(piece, ' ');
    size_t length = blank != nullptr ? static_cast<size_t>(blank - piece) : strlen(piece);
    if (!visit(piece, length) || blank == nullptr) return;
    piece = blank + 1;
  }
}

// One word of the format: no blank, control character or number sign.
bool isWord(const char* text, size_t length) {
  if (length == 0) return false;
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (isspace(c) || iscntrl(c) || c == '#') return false;
  }
  return true;
}

}  // namespace

void iPrepareServicesRecord(ServicesRec* record, const char* name, int port, const char* protocol,
                            const char* comment, const char* aliases) {
  URETraceScope t("iPrepareServicesRecord");
  memset(record, 0, sizeof *record);
  PoolWriter pool(record);
  if (hasText(name) && (record->entry.s_name = pool.place(name, strlen(name))) != nullptr)
    record->flags = SERVICES_REC_FLAG_ENTRY;
  record->entry.s_port = port;
  if (port != 0) record->flags = SERVICES_REC_FLAG_ENTRY;
  if (hasText(protocol) &&
      (record->entry.s_proto = pool.place(protocol, strlen(protocol))) != nullptr)
    record->flags = SERVICES_REC_FLAG_ENTRY;
  if (hasText(aliases)) {
    size_t slot = 0;
    forEachAlias(aliases, [&](const char* piece, size_t length) {
      if (slot + 1 >= SERVICES_REC_ALIAS_SLOTS) return false;
      char* copy = pool.place(piece, length);
      if (copy == nullptr) return false;
      record->aliasSlots[slot++] = copy;
      return true;
    });
    record->entry.s_aliases = record->aliasSlots;
    record->flags = SERVICES_REC_FLAG_ENTRY;
  }
  if (hasText(comment) && (record->comment = pool.place(comment, strlen(comment))) != nullptr)
    record->flags += SERVICES_REC_FLAG_COMMENT;
}

bool iServicesRecordFits(const char* name, const char* protocol, const char* comment,
                         const char* aliases) {
  size_t needed = 0;
  for (const char* text : {name, protocol, comment})
    if (hasText(text)) needed += strlen(text) + 1;
  size_t count = 0;
  if (hasText(aliases)) {
    forEachAlias(aliases, [&](const char*, size_t length) {
      needed += length + 1;
      ++count;
      return true;
    });
  }
  return needed <= SERVICES_REC_POOL_SIZE && count < SERVICES_REC_ALIAS_SLOTS;
}

int iCheckServiceName(const char* name) {
  if (!hasText(name) || isdigit(static_cast<unsigned char>(name[0])) || !isWord(name, strlen(name)))
    return SYS_SRV_NAME_UNUSABLE;
  return strlen(name) < IServiceFile::NAME_BUFFER ? 0 : URE_RC_BUFFER_TOO_SMALL;
}

int iCheckServiceTexts(const char* name, const char* protocol, const char* aliases,
                       const char* comment) {
  URETraceScope t("iCheckServiceTexts");
  if (!hasText(protocol) || !isWord(protocol, strlen(protocol)))
    return t.ret(URE_RC_NOT_SUPPORTED);
  bool aliasesUsable = true;
  if (hasText(aliases)) {
    forEachAlias(aliases, [&](const char* piece, size_t length) {
      aliasesUsable = isWord(piece, length);
      return aliasesUsable;
    });
  }
  if (!aliasesUsable) return t.ret(URE_RC_NOT_SUPPORTED);
  if (comment != nullptr && strpbrk(comment, "\r\n") != nullptr)
    return t.ret(URE_RC_NOT_SUPPORTED);
  if (!iServicesRecordFits(name, protocol, comment, aliases)) return t.ret(URE_RC_BUFFER_TOO_SMALL);
  return t.ret(0);
}
