// The section names a response file declares, indexed by their upper-case
// form, so that the keyword table match finds the sections a keyword name
// begins with without trying every section.
#ifndef ZYBIRSPFSECT_H
#define ZYBIRSPFSECT_H

#include <cstddef>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

// Kinds of section; the keyword table names the last three in its rows.
enum RspSectionKind { RSP_SECTION_INSTANCE, RSP_SECTION_NODE, RSP_SECTION_CONTACT,
                      RSP_SECTION_DATABASE, RSP_SECTION_KINDS };

// Upper-cases byte by byte, as the case-insensitive comparisons do.
std::string rspUpperCase(const char* text);

class RspSectionIndex {
 public:
  void add(RspSectionKind kind, const char* name);
  // The lengths L (ascending) for which the first L characters of
  // upperName are a non-empty section of that kind and at least two
  // characters follow them (a separator and a keyword name).
  std::vector<size_t> prefixLengths(RspSectionKind kind, const std::string& upperName) const;

 private:
  std::unordered_set<std::string> names[RSP_SECTION_KINDS];
  std::set<size_t> lengths[RSP_SECTION_KINDS];
};

#endif
