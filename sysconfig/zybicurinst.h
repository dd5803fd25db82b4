// Makes an instance the process's current one for the length of a scope and
// puts the earlier current instance back when it was switched away from.
#ifndef ZYBICURINST_H
#define ZYBICURINST_H

#include <cstring>
#include "zybiinst.h"
#include "zybiutility.h"

class CurrentInstanceGuard {
 public:
  explicit CurrentInstanceGuard(InstanceManager& manager) : owner(manager), switched(false) {
    saved[0] = '\0';
    if (owner.GetCurrentZYBInstance(saved) != 0) saved[0] = '\0';
    // The engine hands the name out blank-padded to 8 characters.
    for (size_t end = strlen(saved); end > 0 && saved[end - 1] == ' '; --end) saved[end - 1] = '\0';
  }
  ~CurrentInstanceGuard() {
    if (switched && saved[0] != '\0') owner.SwitchCurrentZYBInstance(saved);
  }
  CurrentInstanceGuard(const CurrentInstanceGuard&) = delete;
  CurrentInstanceGuard& operator=(const CurrentInstanceGuard&) = delete;

  // 0 when the instance is current (switching when another one is).
  int makeCurrent(const char* name) {
    if (iStricmp(name, saved) == 0) return 0;
    int rc = owner.SwitchCurrentZYBInstance(name);
    if (rc == 0) switched = true;
    return rc;
  }

 private:
  InstanceManager& owner;
  char saved[InstanceData::NAME_SIZE];
  bool switched;
};

#endif
