// The positions of a response file's keywords by upper-case name, so that
// lookups and the duplicate check find a name without walking the keywords.
#ifndef ZYBIRSPKWIDX_H
#define ZYBIRSPKWIDX_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "zybirspnametab.h"

class RspKeywordIndex {
 public:
  // Adds position, greater than every position held, under name; answers
  // the first position that holds the name.
  int add(const char* name, int position);
  // The same for a name already in upper case.
  int addUpper(std::string_view upperName, int position);
  // The first position at or after start that holds name, or -1.
  int find(const char* name, int start) const;
  // Drops position (held under name); every later position moves down one.
  void remove(const char* name, int position);
  void clear();
  // Room for count names, so that adding that many grows nothing.
  void reserve(size_t count);

 private:
  // The positions of one name, ascending: the first (-1 when the name has
  // none left), then the others, kept apart (most names have one).
  struct Entry {
    int first;
    int more;  // index into repeats, or -1
  };
  Entry* entryOf(const char* name) const;

  RspNameTable names;  // entry numbers by upper-case name
  std::vector<Entry> entries;
  std::vector<std::vector<int>> repeats;
};

#endif
