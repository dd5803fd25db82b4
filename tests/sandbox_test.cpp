// The sandbox keeps every change to the machine's directories private.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readFile(const char* path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int runInSandbox(const std::string& script) {
  std::string cmd = std::string(ZYB_SANDBOX) + " sh -c '" + script + "'";
  int status = system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Sandbox, GroupAddedInsideLeavesTheMachinesGroupFileUnchanged) {
  const std::string before = readFile("/etc/group");
  int rc = runInSandbox("groupadd zybsbxgrp && grep -q ^zybsbxgrp: /etc/group && "
                        "test -n \"$ZYB_IN_SANDBOX\"");
  if (rc == 77) GTEST_SKIP() << "the sandbox needs root";
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(readFile("/etc/group"), before);
  EXPECT_EQ(readFile("/etc/group").find("zybsbxgrp:"), std::string::npos);
}

TEST(Sandbox, TmpAndHomeArePrivate) {
  int rc = runInSandbox("touch /tmp/zybsbx-marker && test \"$HOME\" != /root && "
                        "mkdir -p /var/zyb /opt/zyb && touch /var/zyb/x /opt/zyb/x");
  if (rc == 77) GTEST_SKIP() << "the sandbox needs root";
  EXPECT_EQ(rc, 0);
  EXPECT_NE(access("/tmp/zybsbx-marker", F_OK), 0);
  EXPECT_NE(access("/var/zyb/x", F_OK), 0);
  EXPECT_NE(access("/opt/zyb/x", F_OK), 0);
}

// Directories under /tmp outside the project stay reachable when the
// command lies in one or ZYB_SANDBOX_KEEP names one (the tests name their
// build directory there, wherever it is).
TEST(Sandbox, DirectoriesUnderTmpThatTheCommandNeedsStayReachable) {
  char dir[] = "/tmp/zybsbx-keep.XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string base = dir;
  std::ofstream(base + "/data") << "kept\n";
  std::ofstream(base + "/tests.sh") << "#!/bin/sh\ntest -f " << base << "/data\n";
  chmod((base + "/tests.sh").c_str(), 0755);
  const std::string sandbox = ZYB_SANDBOX;
  const struct {
    const char* name;
    std::string command;
  } cases[] = {
      {"the command's directory", "cd / && " + sandbox + " " + base + "/tests.sh"},
      {"a relative command", "cd " + base + "/.. && " + sandbox + " ./" +
                                 base.substr(5) + "/tests.sh"},
      {"a named directory", "cd / && ZYB_SANDBOX_KEEP=/nowhere:" + base + " " + sandbox +
                                " sh -c 'test -f " + base + "/data'"},
  };
  for (const auto& c : cases) {
    int status = system(c.command.c_str());
    int rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (rc == 77) GTEST_SKIP() << "the sandbox needs root";
    EXPECT_EQ(rc, 0) << c.name;
  }
  std::string clean = "rm -rf '" + base + "'";
  EXPECT_EQ(system(clean.c_str()), 0);
}

}  // namespace
