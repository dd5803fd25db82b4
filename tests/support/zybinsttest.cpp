/*
 * Prepares install paths for tests, either as links into a shared tree or as a full copy, and
 * builds instance records with chosen fields. Links are cheap but lead to the shared files, so a
 * test that changes the tree needs the copy.
 */
#include "zybinsttest.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include "zybibounded.h"
#include "zybiquote.h"
#include "zybrunnertest.h"
#include "zybscratch.h"

void zybLinkInstallTree(const std::string& inst, bool withEdition) {
  mkdir(inst.c_str(), 0755);
  const std::string tree = zybProductInstallDir();
  for (const char* folder : {"bin", "lib", "instance", "adm", "kiv"})
    EXPECT_EQ(symlink((tree + "/" + folder).c_str(), (inst + "/" + folder).c_str()), 0) << folder;
  // cfg is a real directory, not a link, so the level file stays out of the shared tree.
  if (withEdition) {
    mkdir((inst + "/cfg").c_str(), 0755);
    EXPECT_EQ(zybWriteFile(inst + "/cfg/zybiyo.lvl", "1\n"), 0);
  }
  // The scratch directory above the install path is made for its owner only.
  const std::string parent = inst.substr(0, inst.rfind('/'));
  chmod(parent.c_str(), 0755);
}

int zybCopyInstallTree(const std::string& inst) {
  const std::string to = iShellQuote(inst.c_str());
  // The trailing "/." copies the tree's contents, hidden files included, rather than nesting the
  // tree's directory inside the target.
  const std::string command =
      "mkdir -p " + to + " && cp -a " + iShellQuote(zybProductInstallDir().c_str()) + "/. " + to;
  return system(command.c_str());
}

ZybTestInstance::ZybTestInstance(const std::string& instanceName, const std::string& directory,
                                 bool exists, const std::string& section, bool withOwner)
    : Instance(instanceName.c_str()) {
  (void)withOwner;
  if (getUser() && !getUser()->exists()) {
    const std::string suffix = "/sqllib";
    // "/home/u/sqllib" gives the home "/home/u"; a bare "/sqllib" or any other ending gives "".
    // The size test also keeps the subtraction from wrapping around.
    const bool below = directory.size() > suffix.size() &&
                       directory.compare(directory.size() - suffix.size(), suffix.size(), suffix) == 0;
    getUser()->setHomeDir(below ? directory.substr(0, directory.size() - suffix.size()).c_str() : "");
  }
  setRspSetID(section.c_str());
  setExists(exists ? 1 : 0);
}
