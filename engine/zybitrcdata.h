// Reading the typed data blocks of trace records. A block may be shorter
// than its type: only the bytes it holds are read, the rest count as zero.
#ifndef ZYBITRCDATA_H
#define ZYBITRCDATA_H

#include <cstdint>
#include <cstring>

// A 64-bit block as a signed number, any other block as its first four bytes.
inline int64_t ureTraceBlockInteger(const void* block, uint32_t size) {
  if (block == nullptr) return 0;
  if (size == sizeof(int64_t)) {
    int64_t value;
    memcpy(&value, block, sizeof value);
    return value;
  }
  if (size >= sizeof(int32_t)) {
    int32_t value;
    memcpy(&value, block, sizeof value);
    return value;
  }
  uint32_t value = 0;
  memcpy(&value, block, size);
  return value;
}

// The full-width pointer held in a block.
inline uintptr_t ureTraceBlockPointer(const void* block, uint32_t size) {
  uintptr_t value = 0;
  if (block != nullptr) memcpy(&value, block, size < sizeof value ? size : sizeof value);
  return value;
}

#endif
