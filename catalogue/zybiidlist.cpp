// Id lists: counted, owned arrays of catalogue indexes. These are the
// catalogue's data-only members; they write no trace.
#include "zybiidlist.h"

#include <cstring>
#include <new>
#include "zybilists.h"
#include "zybiutility.h"

ListOfIDs::ListOfIDs() : count(0), ids(nullptr) {}

ListOfIDs::ListOfIDs(const ListOfIDs& other) : count(0), ids(nullptr) { assign(other.count, other.ids); }

ListOfIDs::~ListOfIDs() { delete[] ids; }

ListOfIDs& ListOfIDs::operator=(const ListOfIDs& other) {
  if (this != &other) assign(other.count, other.ids);
  return *this;
}

bool ListOfIDs::assign(uint32_t n, const uint32_t* source) {
  uint32_t* copy = nullptr;
  if (n > 0) {
    copy = new (std::nothrow) uint32_t[n];
    if (copy == nullptr) return false;
    std::memcpy(copy, source, n * sizeof(uint32_t));
  }
  delete[] ids;
  ids = copy;
  count = n;
  return true;
}

void ListOfIDs::assignArgs(uint32_t n, va_list args) {
  uint32_t* copy = n > 0 ? new (std::nothrow) uint32_t[n] : nullptr;
  if (copy == nullptr) n = 0;
  for (uint32_t i = 0; i < n; ++i) copy[i] = va_arg(args, unsigned int);
  delete[] ids;
  ids = copy;
  count = n;
}

bool ListOfIDs::add(unsigned int id) {
  uint32_t* grown = new (std::nothrow) uint32_t[count + 1];
  if (grown == nullptr) return false;
  if (count > 0) std::memcpy(grown, ids, count * sizeof(uint32_t));
  grown[count] = id;
  delete[] ids;
  ids = grown;
  ++count;
  return true;
}

bool ListOfIDs::contains(unsigned int id) const {
  for (uint32_t i = 0; i < count; ++i)
    if (ids[i] == id) return true;
  return false;
}

void ListOfIDs::Dump() const {}

const char* ListOfIDs::Dump_GetToken(unsigned int id) const {
  const Fileset* fileset = FilesetList::getInstance()->filesetAt(id);
  return fileset != nullptr ? fileset->token : "";
}

// The counted-argument constructors of the four plain kinds share one body.
#define ZYB_IDLIST_KIND(Kind)                         \
  Kind::Kind(unsigned int n, ...) {                   \
    va_list args;                                     \
    va_start(args, n);                                \
    assignArgs(n, args);                              \
    va_end(args);                                     \
  }                                                   \
  Kind& Kind::operator=(const Kind& other) {          \
    ListOfIDs::operator=(other);                      \
    return *this;                                     \
  }

ZYB_IDLIST_KIND(Components)
ZYB_IDLIST_KIND(Prereqs)
ZYB_IDLIST_KIND(ReqBys)
ZYB_IDLIST_KIND(LanguageEncodings)
#undef ZYB_IDLIST_KIND

const char* LanguageEncodings::Dump_GetToken(unsigned int id) const {
  const LanguageEncoding* locale = LanguageEncodingList::getInstance()->localeAt(id);
  const Encoding* encoding = locale != nullptr ? locale->getEncoding() : nullptr;
  return encoding != nullptr ? encoding->token : "";
}

Typical::Typical(const char* name, unsigned int n, ...) : name(name) {
  va_list args;
  va_start(args, n);
  assignArgs(n, args);
  va_end(args);
}

Typical& Typical::operator=(const Typical& other) {
  ListOfIDs::operator=(other);
  name = other.name;
  return *this;
}

void Typical::Dump() const {}

bool Typical::isCorrectTypical(const char* other) const {
  return name != nullptr && other != nullptr && iStricmp(name, other) == 0;
}
