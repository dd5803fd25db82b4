// The services file as a registry: scans by name or port, and changes that
// rewrite the file whole with every other line kept byte for byte.
#include <vector>

#include "zybgenreg.h"
#include "zybgenregio.h"
#include "zybgenregsrvline.h"

using genreg::ServiceFields;
using genreg::ServiceLine;

struct GenRegServices::Scan {
  std::vector<ServiceLine> lines;
  size_t next = 0;
};

namespace {

const uint64_t KNOWN_MASK = GENREG_MASK_NAME | GENREG_MASK_PORT | GENREG_MASK_PROTOCOL;

bool usableMask(uint64_t mask) { return mask != 0 && (mask & ~KNOWN_MASK) == 0; }

int readLines(const std::string& path, std::vector<ServiceLine>& lines) {
  std::string contents;
  int rc = genreg::readWholeFile(path, contents);
  if (rc == 0) lines = genreg::parseServices(contents);
  return rc;
}

// The first entry that answers the key by its own name (the entry a change
// or a deletion is for), or lines.size().
size_t findEntry(const std::vector<ServiceLine>& lines, uint64_t mask, const ServiceFields& key) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].isEntry &&
        genreg::entryMatches(lines[i].fields, mask, key, genreg::NameRule::OwnName))
      return i;
  return lines.size();
}

// Reads the file's lines and finds the first entry that answers the key
// (GENREG_RC_NO_SUCH_ENTRY without one).
int readAndFind(const std::string& path, uint64_t mask, const ServiceFields& key,
                std::vector<ServiceLine>& lines, size_t* at) {
  int rc = readLines(path, lines);
  if (rc != 0) return rc;
  *at = findEntry(lines, mask, key);
  return *at == lines.size() ? GENREG_RC_NO_SUCH_ENTRY : 0;
}

// What a changed entry becomes: the record's fields where it sets them.
ServiceFields merged(const ServiceFields& entry, const ServiceFields& update) {
  ServiceFields result = entry;
  if (update.hasName) result.name = update.name;
  if (update.port != 0) result.port = update.port;
  if (update.hasProtocol) result.protocol = update.protocol;
  if (update.hasAliases) result.aliases = update.aliases;
  if (update.hasComment) result.comment = update.comment;
  return result;
}

}  // namespace

GenRegServices::GenRegServices(const char* location, unsigned int* result) : GenRegFile(location) {
  genreg::keepFirstCode(result,
                        location == nullptr ? GENREG_RC_BAD_ARGUMENT : genreg::checkReadable(path));
}

GenRegServices::~GenRegServices() { delete scan; }

int GenRegServices::OpenScan() {
  std::vector<ServiceLine> lines;
  int rc = readLines(path, lines);
  if (rc != 0) return rc;
  if (scan == nullptr) scan = new Scan;
  scan->lines.swap(lines);
  scan->next = 0;
  return 0;
}

int GenRegServices::CloseScan() {
  if (scan == nullptr) return GENREG_RC_NO_SCAN;
  delete scan;
  scan = nullptr;
  return 0;
}

int GenRegServices::GetNext(uint64_t mask, void* key, void* out) {
  if (scan == nullptr) return GENREG_RC_NO_SCAN;
  if (key == nullptr || out == nullptr) return GENREG_RC_BAD_ARGUMENT;
  if (!usableMask(mask)) return GENREG_RC_BAD_MASK;
  ServiceFields wanted;
  int rc = genreg::fieldsFromRecord(static_cast<ServicesRec*>(key), false, wanted);
  if (rc != 0) return rc;
  while (scan->next < scan->lines.size()) {
    const ServiceLine& line = scan->lines[scan->next++];
    if (line.isEntry &&
        genreg::entryMatches(line.fields, mask, wanted, genreg::NameRule::NameOrAlias))
      return genreg::fillRecord(line.fields, static_cast<ServicesRec*>(out));
  }
  return GENREG_RC_NOT_FOUND;
}

int GenRegServices::Add(uint64_t mask, void* record) {
  if (record == nullptr) return GENREG_RC_BAD_ARGUMENT;
  if ((mask & KNOWN_MASK) != KNOWN_MASK || !usableMask(mask)) return GENREG_RC_BAD_MASK;
  ServiceFields entry;
  int rc = genreg::fieldsFromRecord(static_cast<ServicesRec*>(record), true, entry);
  if (rc != 0) return rc;
  if (!entry.hasName || entry.port == 0 || !entry.hasProtocol) return GENREG_RC_BAD_RECORD;
  std::string contents;
  rc = genreg::readWholeFile(path, contents);
  if (rc != 0) return rc;
  if (!contents.empty() && contents.back() != '\n') contents += '\n';
  contents += genreg::formatEntry(entry) + "\n";
  return genreg::rewriteWholeFile(path, contents);
}

int GenRegServices::Change(uint64_t mask, void* key, void* record) {
  if (key == nullptr || record == nullptr) return GENREG_RC_BAD_ARGUMENT;
  if (!usableMask(mask)) return GENREG_RC_BAD_MASK;
  ServiceFields wanted;
  ServiceFields update;
  int rc = genreg::fieldsFromRecord(static_cast<ServicesRec*>(key), false, wanted);
  if (rc == 0) rc = genreg::fieldsFromRecord(static_cast<ServicesRec*>(record), true, update);
  if (rc != 0) return rc;
  std::vector<ServiceLine> lines;
  size_t at = 0;
  rc = readAndFind(path, mask, wanted, lines, &at);
  if (rc != 0) return rc;
  ServiceFields result = merged(lines[at].fields, update);
  if (result.sameEntry(lines[at].fields)) return GENREG_RC_UNCHANGED;
  bool hadLineFeed = !lines[at].raw.empty() && lines[at].raw.back() == '\n';
  lines[at].raw = genreg::formatEntry(result) + (hadLineFeed ? "\n" : "");
  return genreg::rewriteWholeFile(path, genreg::joinLines(lines));
}

int GenRegServices::Delete(uint64_t mask, void* key) {
  if (key == nullptr) return GENREG_RC_BAD_ARGUMENT;
  if (!usableMask(mask)) return GENREG_RC_BAD_MASK;
  ServiceFields wanted;
  int rc = genreg::fieldsFromRecord(static_cast<ServicesRec*>(key), false, wanted);
  if (rc != 0) return rc;
  std::vector<ServiceLine> lines;
  size_t at = 0;
  rc = readAndFind(path, mask, wanted, lines, &at);
  if (rc != 0) return rc;
  lines.erase(lines.begin() + static_cast<long>(at));
  return genreg::rewriteWholeFile(path, genreg::joinLines(lines));
}
