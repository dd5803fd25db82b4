// The response-file keyword dictionary: one read-only row per keyword the
// installer knows, with its prefixes, enciphering permission and value rules.
#ifndef ZYBIKWTABLE_H
#define ZYBIKWTABLE_H

#include <cstdint>

struct KeywordTableRow {
  const char* name;           // keyword name without prefix, upper case
  int32_t several;            // 1: may occur several times in one file
  const char* valueRules;     // the value must satisfy them; null for none
  const char* excludedRules;  // the value must not satisfy them; null for none
  uint32_t masks[6];          // only [0] plain, [3] file-link section, [5] instance section matter
  const char* prefixKinds;    // blank-separated section kinds: NEW_NODE CONTACT DATABASE
  uint32_t attributes;        // KW_ATTR_ENCIPHERABLE
  uint16_t platforms;         // KW_PLATFORM_THIS marks this build's rows
};

enum : uint32_t {
  KW_MASK_PLAIN = 0,
  KW_MASK_FILELINK = 3,
  KW_MASK_INSTANCE = 5,
  KW_ATTR_ENCIPHERABLE = 0x2,
};

enum : uint16_t {
  KW_PLATFORM_THIS = 0x80,
};

extern const KeywordTableRow kwTable[];
extern const int32_t kwTableSize;

#endif
