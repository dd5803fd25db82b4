// The index of a response file's section names.
#include "zybirspfsect.h"

#include <cstring>

#include "zybiupper.h"

std::string rspUpperCase(const char* text) {
  std::string upper;
  rspUpperCaseInto(text, upper);
  return upper;
}

void rspUpperCaseInto(const char* text, std::string& upper) {
  if (text == nullptr) text = "";
  const size_t length = std::strlen(text);
  upper.resize(length);
  const UpperCaseTable toUpper;
  char* out = &upper[0];
  for (size_t i = 0; i < length; ++i) {
    out[i] = static_cast<char>(toUpper(static_cast<unsigned char>(text[i])));
  }
}

void RspSectionIndex::add(RspSectionKind kind, const char* name) {
  if (name == nullptr || *name == '\0') return;
  std::string upper = rspUpperCase(name);
  lengths[kind].insert(upper.size());
  names[kind].insert(upper);
}
