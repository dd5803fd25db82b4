// Helpers of the tests of instances, the configuration handler and the
// protocols: an install path over the stand-ins' tree and instance records
// with the fields a test gives them.
#ifndef ZYBINSTTEST_H
#define ZYBINSTTEST_H

#include <memory>
#include <string>
#include "zybiinst.h"
#include "zybiuser.h"

// Makes `inst` an install path whose folders link to the stand-ins' tree;
// with `withEdition` an edition's level file makes a product count as
// installed. The folders on the way are opened to every user, so that an
// instance owner can run the commands.
void zybLinkInstallTree(const std::string& inst, bool withEdition);

// Makes `inst` (and the folders on the way) an install path of its own: a
// copy of the stand-ins' tree with modes and links kept, which a test may
// change. 0, or the status of the failed copy.
int zybCopyInstallTree(const std::string& inst);

// An instance record: its name, directory and response-file section, and
// whether it exists on the machine. Its owner is the account of its name
// when there is one (the directory is then that account's); otherwise an
// owner record of that name whose home holds the directory ("" for none).
// withOwner is kept for the callers: every instance has its owner.
class ZybTestInstance : public Instance {
 public:
  ZybTestInstance(const std::string& name, const std::string& path, bool exists,
                  const std::string& section = std::string(), bool withOwner = false);
};

#endif
