// A set of upper-case names, each numbered in the order it was added, in an
// open-addressed table: a lookup costs one hash and mostly one comparison,
// and a name costs no allocation of its own. The keyword table's rows, a
// response file's sections and its keyword positions are found through it.
#ifndef ZYBIRSPNAMETAB_H
#define ZYBIRSPNAMETAB_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Upper-cases byte by byte, as the case-insensitive comparisons do.
std::string rspUpperCase(const char* text);
// The same into upper, whose room is kept for the next call.
void rspUpperCaseInto(const char* text, std::string& upper);

// The upper-case form of a name for one lookup, kept on the stack unless the
// name is unusually long.
class RspUpperName {
 public:
  RspUpperName() : text(small), length(0) {}
  explicit RspUpperName(const char* text) : RspUpperName() { assign(text); }
  // Holds the upper-case form of text from now on.
  void assign(const char* text);
  // The same for the first length bytes of text.
  void assign(const char* text, size_t length);
  // Holds the empty name.
  void clear() {
    text = small;
    length = 0;
  }
  RspUpperName(const RspUpperName&) = delete;
  RspUpperName& operator=(const RspUpperName&) = delete;
  std::string_view view() const { return std::string_view(text, length); }

 private:
  char small[128];
  std::unique_ptr<char[]> large;
  const char* text;
  size_t length;
};

// Hash of the names in the indexes: eight bytes at a time, mixed at the end
// so that the low bits alone serve a table of a power-of-two size. The bytes
// after the last whole eight are read with loads of fixed size (the last
// eight of a longer name again), so that no copy of variable length is made.
struct RspNameHash {
  static uint64_t load8(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
  }
  static uint64_t load4(const char* p) {
    uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
  }
  // The bytes of a name shorter than eight.
  static uint64_t shortWord(const char* p, size_t n) {
    if (n >= 4) return load4(p) | (load4(p + n - 4) << 32);
    if (n == 0) return 0;
    return static_cast<uint64_t>(static_cast<unsigned char>(p[0])) |
           (static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) |
           (static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16);
  }
  size_t operator()(std::string_view name) const {
    const uint64_t k = 0x9e3779b97f4a7c15ull;
    const char* p = name.data();
    const size_t n = name.size();
    uint64_t hash = n * k;
    size_t at = 0;
    for (; at + 8 <= n; at += 8) {
      hash = (hash ^ load8(p + at)) * k;
      hash ^= hash >> 29;
    }
    const uint64_t tail = n >= 8 ? (at < n ? load8(p + n - 8) : 0) : shortWord(p, n);
    hash = (hash ^ tail) * k;
    hash ^= hash >> 32;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return static_cast<size_t>(hash);
  }
};

// Copies of names in large blocks: the copies never move, so the indexes can
// key on views of them, and keeping a name costs no allocation of its own.
class RspNameStore {
 public:
  std::string_view keep(std::string_view name);
  // A terminated copy of the first length bytes of text; null when there is
  // no memory for it.
  char* keepText(const char* text, size_t length);
  void clear();

 private:
  std::vector<std::unique_ptr<char[]>> blocks;
  size_t used = 0;
  size_t room = 0;
};


class RspNameTable {
 public:
  // The number of name, or -1 when it was never added.
  int find(std::string_view name) const;
  // The number of name; a new name gets the count of names before it.
  int add(std::string_view name);
  // Room for count names in all, so that adding them grows nothing.
  void reserve(size_t count);
  size_t size() const { return keys.size(); }
  void clear();

 private:
  struct Key {
    const char* text;
    uint32_t length;
    uint32_t hash;
  };
  // The slot that holds name, or the free slot where it would go; null
  // while the table has no slots.
  const int* slotOf(std::string_view name, uint32_t hash) const;
  void grow();
  void rehash(size_t slotCount);

  RspNameStore store;
  std::vector<Key> keys;
  std::vector<int> slots;  // name numbers; -1 marks a free slot
};

#endif
