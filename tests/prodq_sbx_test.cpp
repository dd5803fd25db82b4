// Whether an existing instance can be taken over: its owner account (made
// with the real useradd, in the sandbox) and the release in its use file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include "zybimage.h"
#include "zybiprodq.h"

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

}  // namespace
