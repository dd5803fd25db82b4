// The positions of a response file's keywords by upper-case name, so that
// lookups and the duplicate check find a name without walking the keywords.
#ifndef ZYBIRSPKWIDX_H
#define ZYBIRSPKWIDX_H

#include <string_view>
#include <unordered_map>
#include <vector>

#include "zybirspfsect.h"

class RspKeywordIndex {
 public:
  // Adds position, greater than every position held, under name; answers
  // the first position that holds the name.
  int add(const char* name, int position);
  // The first position at or after start that holds name, or -1.
  int find(const char* name, int start) const;
  // Drops position (held under name); every later position moves down one.
  void remove(const char* name, int position);
  void clear();

 private:
  // Ascending: the first position, then the others (most names have one).
  struct Positions {
    int first;
    std::vector<int> more;
  };
  RspNameStore names;
  std::unordered_map<std::string_view, Positions, RspNameHash> byName;
};

#endif
