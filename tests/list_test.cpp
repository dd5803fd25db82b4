// The linked list with its cursor, and settings that remember their
// committed value.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "zybilist.h"
#include "zybismart.h"

namespace {

// Exercises the ILIST template through a small subclass, then the text and number properties that
// hold a current value next to a committed one. The list links separate nodes to elements it does
// not own, and a single cursor inside the list carries the walk, so lookups and walks share that
// state. ItemList supplies the node cleanup and a lookup that puts the cursor back; walk collects
// what is left from the cursor onward.
struct Item {
  explicit Item(int n) : number(n) {}
  int number;
};

// An owner in the manner of the instance list: frees its nodes, not the items,
// and keeps a caller's iteration while it looks something up.
class ItemList : public ILIST<Item> {
 public:
  ~ItemList() {
    for (INODE<Item>* node = head; node != nullptr;) {
      // The next pointer is read before the delete, as the node's memory is gone afterwards. The
      // element is not freed, which lets the tests append Items that live on the stack.
      INODE<Item>* next = node->next;
      delete node;
      node = next;
    }
  }
  // Walks to the end without stopping at a match, so of two items with the same number the later
  // one is returned, and null when none matches.
  Item* find(int number) {
    saveCursor();
    Item* found = nullptr;
    reset();
    while (Item* item = getNext())
      if (item->number == number) found = item;
    restoreCursor();
    return found;
  }
};

// Starts wherever the cursor stands, so callers reset first to see the whole list. The null at the
// end stops it.
std::vector<int> walk(ItemList& list) {
  std::vector<int> seen;
  while (Item* item = list.getNext()) seen.push_back(item->number);
  return seen;
}

TEST(List, EmptyListGivesNothing) {
  ItemList list;
  list.reset();
  EXPECT_EQ(list.getNext(), nullptr);
  EXPECT_EQ(list.getCount(), 0);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
}

TEST(List, IteratesInAppendOrderAndStartsAgainAfterTheEnd) {
  Item a(1), b(2), c(3);
  ItemList list;
  list.append(&a);
  // The first append leaves the cursor on the first node already.
  EXPECT_EQ(list.cursor, list.head);
  list.append(&b);
  list.append(&c);
  EXPECT_EQ(list.getCount(), 3);
  // The cursor already stands on a after the first append, so getNext steps to b and a is passed
  // over.
  EXPECT_EQ(list.getNext(), &b) << "without a reset the walk goes on behind the first node";

  list.reset();
  EXPECT_EQ(walk(list), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.getNext(), &a) << "after the end the next call starts at the head";

  EXPECT_EQ(list.head->prev, nullptr);
  EXPECT_EQ(list.tail->next, nullptr);
  EXPECT_EQ(list.tail->prev->element, &b);
  EXPECT_EQ(list.head->next->element, &b);
}

TEST(List, LookupKeepsAnIterationInProgress) {
  Item a(1), b(2), c(3);
  ItemList list;
  list.append(&a);
  list.append(&b);
  list.append(&c);
  list.reset();
  EXPECT_EQ(list.getNext(), &a);
  // The lookup runs past the last node. Without the restored cursor the next call would start
  // again at a instead of giving b.
  EXPECT_EQ(list.find(3), &c);
  EXPECT_EQ(list.getNext(), &b);
}

TEST(List, DestroyingTheListLeavesItsElements) {
  auto item = std::make_unique<Item>(7);
  {
    ItemList list;
    list.append(item.get());
  }
  EXPECT_EQ(item->number, 7);
}

TEST(CharSmartProperty, StartsUnchangedFromNullOrText) {
  CharSmartProperty empty(nullptr);
  EXPECT_STREQ(empty.getValue(), "");
  EXPECT_STREQ(empty.getCommittedValue(), "");
  EXPECT_EQ(empty.hasChanged(), 0u);

  CharSmartProperty initial("zybinst1");
  EXPECT_STREQ(initial.getValue(), "zybinst1");
  EXPECT_STREQ(initial.getCommittedValue(), "zybinst1");
  EXPECT_EQ(initial.hasChanged(), 0u);
}

TEST(CharSmartProperty, CommittedValueMovesTheValueOnlyUntilOneIsSet) {
  CharSmartProperty p(nullptr);
  p.setCommittedValue("first");
  EXPECT_STREQ(p.getValue(), "first");
  EXPECT_STREQ(p.getCommittedValue(), "first");
  EXPECT_EQ(p.hasChanged(), 0u);

  p.setValue("second");
  p.setCommittedValue("third");
  EXPECT_STREQ(p.getValue(), "second");
  EXPECT_STREQ(p.getCommittedValue(), "third");
  EXPECT_EQ(p.hasChanged(), 1u);

  p.setValue("third");
  // The change is found by comparing the two values, so setting the committed text by hand clears
  // it again.
  EXPECT_EQ(p.hasChanged(), 0u);
  p.setValue("THIRD");
  EXPECT_EQ(p.hasChanged(), 1u) << "texts differing in case count as changed";
}

TEST(CharSmartProperty, KeepsItsOwnCopies) {
  char text[8] = "value";
  CharSmartProperty p(text);
  // Overwrites the caller's buffer, which would show through if the property had kept the pointer.
  text[0] = 'X';
  EXPECT_STREQ(p.getValue(), "value");
  p.setValue(nullptr);
  EXPECT_STREQ(p.getValue(), "");
}

TEST(IntSmartProperty, SameRulesForNumbers) {
  IntSmartProperty p(5);
  EXPECT_EQ(p.getValue(), 5);
  EXPECT_EQ(p.hasChanged(), 0u);
  p.setCommittedValue(6);
  EXPECT_EQ(p.getValue(), 6);
  EXPECT_EQ(p.hasChanged(), 0u);
  // From here a value is set, so committing 8 leaves 7 in place until 8 is set as well.
  p.setValue(7);
  p.setCommittedValue(8);
  EXPECT_EQ(p.getValue(), 7);
  EXPECT_EQ(p.getCommittedValue(), 8);
  EXPECT_EQ(p.hasChanged(), 1u);
  p.setValue(8);
  EXPECT_EQ(p.hasChanged(), 0u);
}

}  // namespace
