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
// What a key's name meets in an entry. A look-up takes the entry's aliases
// for names too, as the system's resolver does; Change and Delete take the
// entry's own name only, so that they never touch another entry that merely
// lists the name as an alias.
enum class NameRule { NameOrAlias, OwnName };

// Whether an entry answers the key under the mask (1 name, 2 port); the
// key's protocol, when set, always takes part.
bool entryMatches(const ServiceFields& entry, uint64_t mask, const ServiceFields& key,
                  NameRule rule);
// The entry into a record whose texts lie in its own pool: name, port and
// protocol always, then the aliases up to the first one that does not fit
// the pool or the slots, then the comment when it fits whole. Callers read
// the name and the port; a record so cut is never written back (Change
// merges the file's own fields). 0, or GENREG_RC_ENTRY_TOO_LARGE when not
// even name and protocol fit (the record is then cleared).
int fillRecord(const ServiceFields& entry, ServicesRec* record);

}  // namespace genreg

#endif
