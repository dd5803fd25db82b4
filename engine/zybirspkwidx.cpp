// The keyword positions of a response file by name.
#include "zybirspkwidx.h"

#include <algorithm>
#include <cstring>

namespace {

const size_t kFirstSlots = 64;

}  // namespace

// The slot that holds upper, or the free slot where it would go; null while
// the table has no slots.
int* RspKeywordIndex::slotOf(std::string_view upper, uint32_t hash) const {
  if (slots.empty()) return nullptr;
  const size_t mask = slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    int& slot = slots[i];
    if (slot < 0) return &slot;
    const Entry& entry = entries[static_cast<size_t>(slot)];
    if (entry.hash == hash && entry.length == upper.size() &&
        std::memcmp(entry.key, upper.data(), upper.size()) == 0) {
      return &slot;
    }
  }
}

RspKeywordIndex::Entry* RspKeywordIndex::entryOf(const char* name) const {
  RspUpperName upper(name);
  const int* slot = slotOf(upper.view(), static_cast<uint32_t>(RspNameHash()(upper.view())));
  if (slot == nullptr || *slot < 0) return nullptr;
  return const_cast<Entry*>(&entries[static_cast<size_t>(*slot)]);
}

void RspKeywordIndex::grow() {
  slots.assign(slots.empty() ? kFirstSlots : 2 * slots.size(), -1);
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    *slotOf(std::string_view(entry.key, entry.length), entry.hash) = static_cast<int>(i);
  }
}

int RspKeywordIndex::add(const char* name, int position) {
  if (2 * (entries.size() + 1) > slots.size()) grow();
  RspUpperName upper(name);
  const uint32_t hash = static_cast<uint32_t>(RspNameHash()(upper.view()));
  int* slot = slotOf(upper.view(), hash);
  if (*slot < 0) {
    *slot = static_cast<int>(entries.size());
    entries.push_back(Entry{names.keep(upper.view()).data(),
                            static_cast<uint32_t>(upper.view().size()), hash, -1, -1});
  }
  Entry& entry = entries[static_cast<size_t>(*slot)];
  if (entry.first < 0) {
    entry.first = position;
    return position;
  }
  if (entry.more < 0) {
    entry.more = static_cast<int>(repeats.size());
    repeats.emplace_back();
  }
  repeats[static_cast<size_t>(entry.more)].push_back(position);
  return entry.first;
}

int RspKeywordIndex::find(const char* name, int start) const {
  const Entry* entry = entryOf(name);
  if (entry == nullptr || entry->first < 0) return -1;
  if (start <= entry->first) return entry->first;
  if (entry->more < 0) return -1;
  const std::vector<int>& more = repeats[static_cast<size_t>(entry->more)];
  auto at = std::lower_bound(more.begin(), more.end(), start);
  return at != more.end() ? *at : -1;
}

void RspKeywordIndex::remove(const char* name, int position) {
  Entry* entry = entryOf(name);
  if (entry != nullptr && entry->first >= 0) {
    std::vector<int>* more =
        entry->more >= 0 ? &repeats[static_cast<size_t>(entry->more)] : nullptr;
    if (entry->first == position) {
      entry->first = more == nullptr || more->empty() ? -1 : more->front();
      if (more != nullptr && !more->empty()) more->erase(more->begin());
    } else if (more != nullptr) {
      more->erase(std::remove(more->begin(), more->end(), position), more->end());
    }
  }
  for (Entry& held : entries) {
    if (held.first > position) --held.first;
  }
  for (std::vector<int>& more : repeats) {
    for (int& later : more) {
      if (later > position) --later;
    }
  }
}

void RspKeywordIndex::clear() {
  slots.clear();
  entries.clear();
  repeats.clear();
  names.clear();
}
