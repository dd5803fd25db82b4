// The index of a response file's section names.
#include "zybirspfsect.h"

#include <algorithm>

void RspSectionIndex::add(RspSectionKind kind, const char* name) {
  if (name == nullptr || *name == '\0') return;
  RspUpperName upper(name);
  if (names[kind].find(upper.view()) >= 0) return;
  std::vector<size_t>& known = lengths[kind];
  const size_t length = upper.view().size();
  auto at = std::lower_bound(known.begin(), known.end(), length);
  if (at == known.end() || *at != length) known.insert(at, length);
  names[kind].add(upper.view());
}
