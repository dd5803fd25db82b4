// The index of a response file's section names.
#include "zybirspfsect.h"

#include "zybiupper.h"

std::string rspUpperCase(const char* text) {
  std::string upper;
  rspUpperCaseInto(text, upper);
  return upper;
}

void rspUpperCaseInto(const char* text, std::string& upper) {
  upper.assign(text != nullptr ? text : "");
  const UpperCaseTable toUpper;
  for (char& c : upper) c = static_cast<char>(toUpper(static_cast<unsigned char>(c)));
}

void RspSectionIndex::add(RspSectionKind kind, const char* name) {
  if (name == nullptr || *name == '\0') return;
  std::string upper = rspUpperCase(name);
  lengths[kind].insert(upper.size());
  names[kind].insert(upper);
}
