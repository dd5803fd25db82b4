// Helpers of the tests that read the product's global registry: a records
// file of the test's own and the values seeded into it.
#ifndef ZYBGENREGTEST_H
#define ZYBGENREGTEST_H

#include <string>
#include "zybrunnertest.h"

// The registry library keeps its records in `directory`/genreg while the
// object lives (ZYB_GENREGBIN_FILE), with no failure asked for
// (ZYB_GENREGBIN_FAIL unset); both are put back afterwards.
class ZybGenRegStore {
 public:
  explicit ZybGenRegStore(const std::string& directory);

  const std::string path;  // the records file

 private:
  ZybScopedEnv file;
  ZybScopedEnv fail;
};

// Adds a component's named value (record type 4) to the registry; component,
// key and value must fit their fields.
void zybSeedGlobalRegValue(const std::string& component, const std::string& key,
                           const std::string& value);

#endif
