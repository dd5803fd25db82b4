// The section names a response file declares, indexed by their upper-case
// form, so that the keyword table match finds the sections a keyword name
// begins with without trying every section.
#ifndef ZYBIRSPFSECT_H
#define ZYBIRSPFSECT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Kinds of section; the keyword table names the last three in its rows.
enum RspSectionKind { RSP_SECTION_INSTANCE, RSP_SECTION_NODE, RSP_SECTION_CONTACT,
                      RSP_SECTION_DATABASE, RSP_SECTION_KINDS };

// Upper-cases byte by byte, as the case-insensitive comparisons do.
std::string rspUpperCase(const char* text);
// The same into upper, whose room is kept for the next call.
void rspUpperCaseInto(const char* text, std::string& upper);

// The upper-case form of a name for one lookup, kept on the stack unless the
// name is unusually long.
class RspUpperName {
 public:
  explicit RspUpperName(const char* text);
  RspUpperName(const RspUpperName&) = delete;
  RspUpperName& operator=(const RspUpperName&) = delete;
  std::string_view view() const { return std::string_view(text, length); }

 private:
  char small[128];
  std::unique_ptr<char[]> large;
  const char* text;
  size_t length;
};

// Hash of the names in the indexes: eight bytes at a time, mixed at the end
// so that the low bits alone serve a table of a power-of-two size.
struct RspNameHash {
  size_t operator()(std::string_view name) const {
    const uint64_t k = 0x9e3779b97f4a7c15ull;
    uint64_t hash = name.size() * k;
    size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
      uint64_t word;
      std::memcpy(&word, name.data() + at, 8);
      hash = (hash ^ word) * k;
      hash ^= hash >> 29;
    }
    uint64_t tail = 0;
    if (at < name.size()) std::memcpy(&tail, name.data() + at, name.size() - at);
    hash = (hash ^ tail) * k;
    hash ^= hash >> 32;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return static_cast<size_t>(hash);
  }
};

// Copies of names in large blocks: the copies never move, so the indexes can
// key on views of them, and keeping a name costs no allocation of its own.
class RspNameStore {
 public:
  std::string_view keep(std::string_view name);
  void clear();

 private:
  std::vector<std::unique_ptr<char[]>> blocks;
  size_t used = 0;
  size_t room = 0;
};

class RspSectionIndex {
 public:
  void add(RspSectionKind kind, const char* name);
  // Calls visit with each length L (ascending) for which the first L
  // characters of upperName are a non-empty section of that kind and at
  // least two characters follow them (a separator and a keyword name).
  template <typename Visit>
  void eachPrefixLength(RspSectionKind kind, std::string_view upperName, Visit visit) const {
    for (size_t length : lengths[kind]) {
      if (length + 2 > upperName.size()) break;
      if (names[kind].count(upperName.substr(0, length)) != 0) visit(length);
    }
  }

 private:
  RspNameStore store;
  std::unordered_set<std::string_view, RspNameHash> names[RSP_SECTION_KINDS];
  std::set<size_t> lengths[RSP_SECTION_KINDS];
};

#endif
