// The index of a response file's section names.
#include "zybirspfsect.h"

#include <cctype>

std::string rspUpperCase(const char* text) {
  std::string upper = text != nullptr ? text : "";
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

void RspSectionIndex::add(RspSectionKind kind, const char* name) {
  if (name == nullptr || *name == '\0') return;
  std::string upper = rspUpperCase(name);
  lengths[kind].insert(upper.size());
  names[kind].insert(upper);
}

std::vector<size_t> RspSectionIndex::prefixLengths(RspSectionKind kind,
                                                   const std::string& upperName) const {
  std::vector<size_t> found;
  for (size_t length : lengths[kind]) {
    if (length + 2 > upperName.size()) break;
    if (names[kind].count(upperName.substr(0, length)) != 0) found.push_back(length);
  }
  return found;
}
