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

// An instance record: its name, directory and response-file section, whether
// it exists on the machine, and its owner (the account of its name, when one
// is asked for).
class ZybTestInstance : public Instance {
 public:
  ZybTestInstance(const std::string& name, const std::string& path, bool exists,
                  const std::string& section = std::string(), bool withOwner = false);
  ~ZybTestInstance() override;

 private:
  std::unique_ptr<IUser> owner;
};

#endif
