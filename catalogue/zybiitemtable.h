// A table of catalogue items built in place once and destroyed, last item
// first, when the process exits (as a function-local static).
#ifndef ZYBIITEMTABLE_H
#define ZYBIITEMTABLE_H

#include <cstdint>
#include <new>

template <class T>
class ItemTable {
 public:
  // make(T* slot, index) constructs the item of each index in its slot.
  template <class Make>
  ItemTable(uint32_t n, Make make)
      : items(static_cast<T*>(::operator new(sizeof(T) * (n > 0 ? n : 1), std::nothrow))), count(0) {
    if (items == nullptr) return;
    for (; count < n; ++count) make(items + count, count);
  }
  ~ItemTable() {
    while (count > 0) items[--count].~T();
    ::operator delete(items);
  }
  ItemTable(const ItemTable&) = delete;
  ItemTable& operator=(const ItemTable&) = delete;

  T* items;
  uint32_t count;
};

#endif
