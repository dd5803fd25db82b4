// The index of a response file's section names.
#include "zybirspfsect.h"

void RspSectionIndex::add(RspSectionKind kind, const char* name) {
  if (name == nullptr || *name == '\0') return;
  RspUpperName upper(name);
  if (names[kind].find(upper.view()) >= 0) return;
  lengths[kind].insert(upper.view().size());
  names[kind].add(upper.view());
}
