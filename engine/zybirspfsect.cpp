// The index of a response file's section names.
#include "zybirspfsect.h"

#include <cstring>
#include <new>

#include "zybiupper.h"

namespace {

const size_t kNameBlock = 16384;

void upperCaseInto(const char* text, size_t length, char* out) {
  const UpperCaseTable toUpper;
  for (size_t i = 0; i < length; ++i) {
    out[i] = static_cast<char>(toUpper(static_cast<unsigned char>(text[i])));
  }
}

}  // namespace

std::string rspUpperCase(const char* text) {
  std::string upper;
  rspUpperCaseInto(text, upper);
  return upper;
}

void rspUpperCaseInto(const char* text, std::string& upper) {
  if (text == nullptr) text = "";
  const size_t length = std::strlen(text);
  upper.resize(length);
  upperCaseInto(text, length, &upper[0]);
}

RspUpperName::RspUpperName(const char* name) : text(small), length(0) {
  if (name == nullptr) name = "";
  length = std::strlen(name);
  char* out = small;
  if (length > sizeof(small)) {
    large.reset(new char[length]);
    out = large.get();
  }
  upperCaseInto(name, length, out);
  text = out;
}

std::string_view RspNameStore::keep(std::string_view name) {
  if (name.size() > room - used || blocks.empty()) {
    room = name.size() > kNameBlock ? name.size() : kNameBlock;
    blocks.emplace_back(new char[room]);
    used = 0;
  }
  char* copy = blocks.back().get() + used;
  if (!name.empty()) std::memcpy(copy, name.data(), name.size());
  used += name.size();
  return std::string_view(copy, name.size());
}

void RspNameStore::clear() {
  blocks.clear();
  used = room = 0;
}

void RspSectionIndex::add(RspSectionKind kind, const char* name) {
  if (name == nullptr || *name == '\0') return;
  RspUpperName upper(name);
  if (names[kind].count(upper.view()) != 0) return;
  lengths[kind].insert(upper.view().size());
  names[kind].insert(store.keep(upper.view()));
}
