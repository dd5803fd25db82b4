// The keyword positions of a response file by name.
#include "zybirspkwidx.h"

#include <algorithm>

int RspKeywordIndex::add(const char* name, int position) {
  RspUpperName upper(name);
  auto found = byName.find(upper.view());
  if (found == byName.end()) {
    byName.emplace(names.keep(upper.view()), Positions{position, {}});
    return position;
  }
  found->second.more.push_back(position);
  return found->second.first;
}

int RspKeywordIndex::find(const char* name, int start) const {
  RspUpperName upper(name);
  auto found = byName.find(upper.view());
  if (found == byName.end()) return -1;
  const Positions& positions = found->second;
  if (start <= positions.first) return positions.first;
  auto at = std::lower_bound(positions.more.begin(), positions.more.end(), start);
  return at != positions.more.end() ? *at : -1;
}

void RspKeywordIndex::remove(const char* name, int position) {
  RspUpperName upper(name);
  auto found = byName.find(upper.view());
  if (found != byName.end()) {
    Positions& positions = found->second;
    if (positions.first == position) {
      if (positions.more.empty()) {
        byName.erase(found);
      } else {
        positions.first = positions.more.front();
        positions.more.erase(positions.more.begin());
      }
    } else {
      positions.more.erase(std::remove(positions.more.begin(), positions.more.end(), position),
                           positions.more.end());
    }
  }
  for (auto& entry : byName) {
    Positions& positions = entry.second;
    if (positions.first > position) --positions.first;
    for (int& later : positions.more) {
      if (later > position) --later;
    }
  }
}

void RspKeywordIndex::clear() {
  byName.clear();
  names.clear();
}
