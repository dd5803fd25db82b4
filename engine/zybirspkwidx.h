// The positions of a response file's keywords by upper-case name, so that
// lookups and the duplicate check find a name without walking the keywords.
#ifndef ZYBIRSPKWIDX_H
#define ZYBIRSPKWIDX_H

#include <cstddef>
#include <cstdint>
#include <string_view>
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
  // One name and its positions, ascending: the first (-1 when the name has
  // none left), then the others (most names have one). An open-addressed
  // table: a name costs no allocation of its own.
  struct Slot {
    const char* key = nullptr;  // null: a free slot
    uint32_t length = 0;
    uint32_t hash = 0;
    int first = -1;
    std::vector<int> more;
  };
  Slot* slotOf(std::string_view upper, uint32_t hash) const;
  void grow();

  RspNameStore names;
  mutable std::vector<Slot> slots;
  size_t used = 0;
};

#endif
