// The keyword positions of a response file by name.
#include "zybirspkwidx.h"

#include <algorithm>
#include <cstring>

RspKeywordIndex::Entry* RspKeywordIndex::entryOf(const char* name) const {
  RspUpperName upper(name);
  const int number = names.find(upper.view());
  if (number < 0) return nullptr;
  return const_cast<Entry*>(&entries[static_cast<size_t>(number)]);
}

int RspKeywordIndex::add(const char* name, int position) {
  RspUpperName upper(name);
  return addUpper(upper.view(), position);
}

int RspKeywordIndex::addUpper(std::string_view upperName, int position) {
  const size_t number = static_cast<size_t>(names.add(upperName));
  if (number == entries.size()) entries.push_back(Entry{-1, -1});
  Entry& entry = entries[number];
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

void RspKeywordIndex::reserve(size_t count) {
  names.reserve(count);
  entries.reserve(count);
}

void RspKeywordIndex::clear() {
  entries.clear();
  repeats.clear();
  names.clear();
}
