// The numbered name set, its name copies and the upper-case form of names.
#include "zybirspnametab.h"

#include <cstring>
#include <new>

#include "zybiupper.h"

namespace {

const size_t kFirstSlots = 64;
const size_t kNameBlock = 16384;

uint32_t hashOf(std::string_view name) { return static_cast<uint32_t>(RspNameHash()(name)); }

// Four bytes a step: names are short, and the steps of a plain loop cost as
// much as the folding itself.
void upperCaseInto(const char* text, size_t length, char* out) {
  const UpperCaseTable toUpper;
  size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text + i);
    out[i] = static_cast<char>(toUpper(in[0]));
    out[i + 1] = static_cast<char>(toUpper(in[1]));
    out[i + 2] = static_cast<char>(toUpper(in[2]));
    out[i + 3] = static_cast<char>(toUpper(in[3]));
  }
  for (; i < length; ++i) out[i] = static_cast<char>(toUpper(static_cast<unsigned char>(text[i])));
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

void RspUpperName::assign(const char* name) {
  if (name == nullptr) name = "";
  assign(name, std::strlen(name));
}

void RspUpperName::assign(const char* name, size_t nameLength) {
  length = nameLength;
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

char* RspNameStore::keepText(const char* text, size_t length) {
  if (length + 1 > room - used || blocks.empty()) {
    const size_t size = length + 1 > kNameBlock ? length + 1 : kNameBlock;
    char* block = new (std::nothrow) char[size];
    if (block == nullptr) return nullptr;
    blocks.emplace_back(block);
    room = size;
    used = 0;
  }
  char* copy = blocks.back().get() + used;
  if (length > 0) std::memcpy(copy, text, length);
  copy[length] = '\0';
  used += length + 1;
  return copy;
}

void RspNameStore::clear() {
  blocks.clear();
  used = room = 0;
}


const int* RspNameTable::slotOf(std::string_view name, uint32_t hash) const {
  if (slots.empty()) return nullptr;
  const size_t mask = slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const int& slot = slots[i];
    if (slot < 0) return &slot;
    const Key& key = keys[static_cast<size_t>(slot)];
    if (key.hash == hash && key.length == name.size() &&
        std::memcmp(key.text, name.data(), name.size()) == 0) {
      return &slot;
    }
  }
}

int RspNameTable::find(std::string_view name) const {
  const int* slot = slotOf(name, hashOf(name));
  return slot != nullptr ? *slot : -1;
}

int RspNameTable::add(std::string_view name) {
  if (2 * (keys.size() + 1) > slots.size()) grow();
  const uint32_t hash = hashOf(name);
  int* slot = const_cast<int*>(slotOf(name, hash));
  if (*slot < 0) {
    *slot = static_cast<int>(keys.size());
    keys.push_back(Key{store.keep(name).data(), static_cast<uint32_t>(name.size()), hash});
  }
  return *slot;
}

// Twice the slots, so that at most half of them are taken.
void RspNameTable::grow() { rehash(slots.empty() ? kFirstSlots : 2 * slots.size()); }

void RspNameTable::reserve(size_t count) {
  size_t slotCount = slots.empty() ? kFirstSlots : slots.size();
  while (slotCount < 2 * count) slotCount *= 2;
  keys.reserve(count);
  if (slotCount != slots.size()) rehash(slotCount);
}

void RspNameTable::rehash(size_t slotCount) {
  slots.assign(slotCount, -1);
  for (size_t i = 0; i < keys.size(); ++i) {
    const Key& key = keys[i];
    *const_cast<int*>(slotOf(std::string_view(key.text, key.length), key.hash)) =
        static_cast<int>(i);
  }
}

void RspNameTable::clear() {
  slots.clear();
  keys.clear();
  store.clear();
}
