// The section names a response file declares, indexed by their upper-case
// form, so that the keyword table match finds the sections a keyword name
// begins with without trying every section.
#ifndef ZYBIRSPFSECT_H
#define ZYBIRSPFSECT_H

#include <cstddef>
#include <vector>
#include <string_view>

#include "zybirspnametab.h"

// Kinds of section; the keyword table names the last three in its rows.
enum RspSectionKind { RSP_SECTION_INSTANCE, RSP_SECTION_NODE, RSP_SECTION_CONTACT,
                      RSP_SECTION_DATABASE, RSP_SECTION_KINDS };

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
      if (names[kind].find(upperName.substr(0, length)) >= 0) visit(length);
    }
  }

 private:
  RspNameTable names[RSP_SECTION_KINDS];
  // The lengths of each kind's names, ascending, each once.
  std::vector<size_t> lengths[RSP_SECTION_KINDS];
};

#endif
