// The sandbox keeps every change to the machine's directories private.
#include <gtest/gtest.h>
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

}  // namespace
