// Whether an existing instance can be taken over: its owner account (made
// with the real useradd, in the sandbox) and the release in its use file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include "zybimage.h"
#include "zybiprodq.h"
#include "zybscratch.h"
#include "zybtrap.h"

namespace {

const bool inSandbox = zybRequireSandbox();

// Makes the account with a home directory; its use file holds the text
// given, or is missing for a null text.
void makeInstanceOwner(const std::string& name, const char* useFile) {
  std::string command = "useradd -m -d /home/" + name + " " + name;
  ASSERT_EQ(system(command.c_str()), 0) << command;
  if (!useFile) return;
  std::string dir = "/home/" + name + "/sqllib/ctrl";
  ASSERT_EQ(system(("mkdir -p " + dir).c_str()), 0);
  std::ofstream(dir + "/.instuse") << useFile;
}

TEST(InstanceTakeOver, OnlyInstancesOfThisReleaseAreValid) {
  struct Case {
    const char* owner;
    const char* useFile;
    int valid;
  } cases[] = {
      {"zybinsta", "INSTVER=81\n", 1},
      {"zybinstb", "# created by the installer\nDB2SYSTEM=x\nINSTVER=81\n", 1},
      {"zybinstc", "INSTVER=72\n", 0},
      {"zybinstd", "INSTVER=\n", 0},
      {"zybinste", "OTHER=81\n", 0},
      {"zybinstf", nullptr, 0},
  };
  for (const Case& c : cases) {
    makeInstanceOwner(c.owner, c.useFile);
    EXPECT_EQ(iIsInstanceValid(c.owner), c.valid) << c.owner;
  }
  EXPECT_EQ(iIsInstanceValid("zybnouser"), 0);
}

// A use file the owner replaced with a trap is not taken: the instance is
// not valid, the answer comes in bounded time and within a small address
// space, and the file the trap points at is left alone.
TEST(InstanceTakeOver, UseFilesOwnersPlantedAreNotTaken) {
  ZybScratchDir scratch;
  const std::string target = scratch.path + "/target";
  ASSERT_EQ(zybWriteFile(target, "INSTVER=81\n"), 0);
  const ZybFileState before = zybFileState(target);
  // Each run as the owner in its ctrl directory.
  const ZybTrap traps[] = {
      {"zybinstl", "ln -s '" + target + "' .instuse"},
      {"zybinstp", "mkfifo .instuse"},
      {"zybinsts", "printf 'INSTVER=81\\n' > .instuse && truncate -s 3G .instuse"},
      {"zybinsth", "printf 'INSTVER=81\\n' > own && ln own .instuse"},
  };
  for (const ZybTrap& trap : traps) {
    SCOPED_TRACE(trap.account);
    makeInstanceOwner(trap.account, nullptr);
    const std::string dir = "/home/" + std::string(trap.account) + "/sqllib/ctrl";
    ASSERT_EQ(system(("mkdir -p " + dir + " && chown -R " + trap.account + " /home/" + trap.account +
                      "/sqllib")
                         .c_str()),
              0);
    ASSERT_EQ(zybAsAccount(trap.account, "cd " + dir + " && " + trap.plant), 0);
    EXPECT_EQ(zybRunBounded([&] { return iIsInstanceValid(trap.account); }, 60, 1UL << 30), 0);
  }
  // One of a third owner, put there by the superuser.
  makeInstanceOwner("zybinsto", "INSTVER=81\n");
  ASSERT_EQ(system("chown 4722 /home/zybinsto/sqllib/ctrl/.instuse"), 0);
  EXPECT_EQ(zybRunBounded([&] { return iIsInstanceValid("zybinsto"); }, 60), 0);
  EXPECT_TRUE(zybFileState(target) == before)
      << before.text() << " became " << zybFileState(target).text();
}

}  // namespace
