// The keyword positions of a response file by name.
#include "zybirspkwidx.h"

#include <algorithm>
#include <cstring>

namespace {

const size_t kFirstSlots = 64;

}  // namespace

// The slot that holds upper, or the free slot where it would go; null while
// the table has no slots.
RspKeywordIndex::Slot* RspKeywordIndex::slotOf(std::string_view upper, uint32_t hash) const {
  if (slots.empty()) return nullptr;
  const size_t mask = slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots[i];
    if (slot.key == nullptr) return &slot;
    if (slot.hash == hash && slot.length == upper.size() &&
        std::memcmp(slot.key, upper.data(), upper.size()) == 0) {
      return &slot;
    }
  }
}

void RspKeywordIndex::grow() {
  std::vector<Slot> old(slots.empty() ? kFirstSlots : 2 * slots.size());
  old.swap(slots);
  for (Slot& slot : old) {
    if (slot.key == nullptr) continue;
    *slotOf(std::string_view(slot.key, slot.length), slot.hash) = std::move(slot);
  }
}

int RspKeywordIndex::add(const char* name, int position) {
  if (2 * (used + 1) > slots.size()) grow();
  RspUpperName upper(name);
  const uint32_t hash = static_cast<uint32_t>(RspNameHash()(upper.view()));
  Slot* slot = slotOf(upper.view(), hash);
  if (slot->key == nullptr) {
    slot->key = names.keep(upper.view()).data();
    slot->length = static_cast<uint32_t>(upper.view().size());
    slot->hash = hash;
    ++used;
  }
  if (slot->first < 0) {
    slot->first = position;
    return position;
  }
  slot->more.push_back(position);
  return slot->first;
}

int RspKeywordIndex::find(const char* name, int start) const {
  RspUpperName upper(name);
  const Slot* slot = slotOf(upper.view(), static_cast<uint32_t>(RspNameHash()(upper.view())));
  if (slot == nullptr || slot->key == nullptr || slot->first < 0) return -1;
  if (start <= slot->first) return slot->first;
  auto at = std::lower_bound(slot->more.begin(), slot->more.end(), start);
  return at != slot->more.end() ? *at : -1;
}

void RspKeywordIndex::remove(const char* name, int position) {
  RspUpperName upper(name);
  Slot* slot = slotOf(upper.view(), static_cast<uint32_t>(RspNameHash()(upper.view())));
  if (slot != nullptr && slot->key != nullptr && slot->first >= 0) {
    if (slot->first == position) {
      slot->first = slot->more.empty() ? -1 : slot->more.front();
      if (!slot->more.empty()) slot->more.erase(slot->more.begin());
    } else {
      slot->more.erase(std::remove(slot->more.begin(), slot->more.end(), position),
                       slot->more.end());
    }
  }
  for (Slot& entry : slots) {
    if (entry.key == nullptr) continue;
    if (entry.first > position) --entry.first;
    for (int& later : entry.more) {
      if (later > position) --later;
    }
  }
}

void RspKeywordIndex::clear() {
  slots.clear();
  used = 0;
  names.clear();
}
