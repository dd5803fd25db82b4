// The services file's lines: parsed, matched, written and handed over in a
// services record.
#ifndef ZYBGENREGSRVLINE_H
#define ZYBGENREGSRVLINE_H

#include <stdint.h>
#include <string>
#include <vector>
#include "zybgenreg.h"

namespace genreg {

// The fields of one entry, from a line of the file or from a record.
struct ServiceFields {
  std::string name;
  unsigned int port = 0;  // host order; 0 when not set
  std::string protocol;
  std::vector<std::string> aliases;
  std::string comment;
  bool hasName = false;
  bool hasProtocol = false;
  bool hasAliases = false;
  bool hasComment = false;

  bool sameEntry(const ServiceFields& other) const;
};

// One line of the file: its bytes as they stand (with the line feed, when it
// has one) and, when it is an entry, the entry's fields.
struct ServiceLine {
  std::string raw;
  bool isEntry = false;
  ServiceFields fields;
};

std::vector<ServiceLine> parseServices(const std::string& contents);
std::string joinLines(const std::vector<ServiceLine>& lines);
// "name<TAB>port/proto[<TAB>aliases][<TAB># comment]", without a line feed.
std::string formatEntry(const ServiceFields& fields);

// The fields a record sets. With `forWriting` every text must be one the
// file's format can hold (GENREG_RC_BAD_RECORD otherwise).
int fieldsFromRecord(const ServicesRec* record, bool forWriting, ServiceFields& fields);
// Whether an entry answers the key under the mask (1 name, 2 port); the
// key's protocol, when set, always takes part.
bool entryMatches(const ServiceFields& entry, uint64_t mask, const ServiceFields& key);
// The entry into a record whose texts lie in its own pool; 0 or
// GENREG_RC_ENTRY_TOO_LARGE (the record is then cleared).
int fillRecord(const ServiceFields& entry, ServicesRec* record);

}  // namespace genreg

#endif
