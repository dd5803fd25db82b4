// The program's doubly linked list of object pointers with a built-in
// cursor. The list owns neither its nodes nor its elements: owners that want
// them freed walk the list themselves.
#ifndef ZYBILIST_H
#define ZYBILIST_H

#include <cstdint>
#include "zybitrc.h"

template <class T>
struct INODE {
  explicit INODE(T* item) : element(item), next(nullptr), prev(nullptr) {}

  T* element;
  INODE<T>* next;
  INODE<T>* prev;
};

template <class T>
class ILIST {
 public:
  ILIST() : head(nullptr), cursor(nullptr), tail(nullptr), savedCursor(nullptr), count(0) {}
  // Frees nothing: nodes and elements belong to the owner.
  ~ILIST() {}

  void reset() {
    URETraceScope t("ILIST::reset");
    cursor = nullptr;
  }

  // Moves the cursor on (to the head when it stands before the first node)
  // and returns that element; null once the end is passed, after which the
  // next call starts again at the head.
  T* getNext() {
    URETraceScope t("ILIST::getNext");
    cursor = cursor ? cursor->next : head;
    return cursor ? cursor->element : nullptr;
  }

  // Links a new node for the element behind the tail. In an empty list the
  // node becomes head, tail and cursor at once, so a getNext without a reset
  // then gives the second element.
  INODE<T>* append(T* element) {
    URETraceScope t("ILIST::append");
    INODE<T>* node = new INODE<T>(element);
    if (head == nullptr) {
      head = tail = cursor = node;
    } else {
      tail->next = node;
      node->prev = tail;
      tail = node;
    }
    ++count;
    return node;
  }

  // For lookups that must not disturb an iteration in progress.
  void saveCursor() { savedCursor = cursor; }
  void restoreCursor() { cursor = savedCursor; }

  int32_t getCount() const { return count; }

  INODE<T>* head;
  INODE<T>* cursor;
  INODE<T>* tail;
  INODE<T>* savedCursor;
  int32_t count;

 private:
  ILIST(const ILIST&) = delete;
  ILIST& operator=(const ILIST&) = delete;
};

#endif
