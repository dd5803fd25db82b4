// Upper-casing byte by byte exactly as toupper does in the running locale,
// for the loops that fold every byte of a text: the locale's table is fetched
// once per text instead of a library call per byte.
#ifndef ZYBIUPPER_H
#define ZYBIUPPER_H

#include <cctype>
#include <cstdint>

class UpperCaseTable {
 public:
  UpperCaseTable() : table(*__ctype_toupper_loc()) {}
  int operator()(unsigned char byte) const { return table[byte]; }

 private:
  const int32_t* table;
};

#endif
