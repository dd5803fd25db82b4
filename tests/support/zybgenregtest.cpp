/*
 * Points the registry library at a records file of the test's own through environment variables,
 * and adds values to whatever store is then in force, so the store object has to exist before
 * values are seeded.
 */
#include "zybgenregtest.h"

#include <gtest/gtest.h>
#include <cstring>
#include "zybgenregbin.h"

// The file member borrows path's characters, which works because path is declared, and so
// initialised, first.
ZybGenRegStore::ZybGenRegStore(const std::string& directory)
    : path(directory + "/genreg"), file("ZYB_GENREGBIN_FILE", path.c_str()),
      fail("ZYB_GENREGBIN_FAIL", nullptr) {}

void zybSeedGlobalRegValue(const std::string& component, const std::string& key,
                           const std::string& value) {
  GenRegValueRec record = {};
  record.type = GENREG_RECORD_VALUE;
  record.mask = GENREG_VALUE_FIELD_COMPONENT | GENREG_VALUE_FIELD_KEY | GENREG_VALUE_FIELD_VALUE;
  // Strictly less, because the copies below take size() + 1 bytes to include the terminating zero.
  ASSERT_LT(component.size(), sizeof record.component);
  ASSERT_LT(key.size(), sizeof record.key);
  ASSERT_LT(value.size(), sizeof record.value);
  memcpy(record.component, component.c_str(), component.size() + 1);
  memcpy(record.key, key.c_str(), key.size() + 1);
  memcpy(record.value, value.c_str(), value.size() + 1);
  ASSERT_EQ(GlobalReg().Add(GENREG_VALUE_FIELD_COMPONENT | GENREG_VALUE_FIELD_KEY, &record), 0);
}
