// The main job end to end: the sample image (the single-user server) is built
// from the catalogue's data file and installed silently through the launcher,
// with the instance its response file describes. Runs inside scripts/sandbox
// (it installs packages under /opt/zyb, accounts and the instance).
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include "zybcattest.h"
#include "zybimage.h"

namespace {

const bool inSandbox = zybRequireSandbox();

bool contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

int shell(const std::string& command) {
  const int status = system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SampleInstall, TheSampleImageInstallsSilently) {
  ZybScratchDir holder;
  const std::string scratch = holder.path;
  ASSERT_FALSE(scratch.empty());
  const std::string image = scratch + "/image";
  ASSERT_EQ(shell(std::string(ZYB_SOURCE_DIR) + "/tools/build_sample_image '" + ZYB_BINARY_DIR + "' '" + image +
                  "' > '" + scratch + "/build.log' 2>&1"),
            0)
      << zybReadFile(scratch + "/build.log");

  const std::string log = scratch + "/install.log";
  const std::string launcher = std::string(ZYB_BINARY_DIR) + "/bin/zybsetup";
  const int rc = shell("'" + launcher + "' -idir '" + image + "/install' -r '" + image + "/sample.rsp' -l '" + log +
                       "' > '" + scratch + "/out' 2>&1");
  const std::string logText = zybReadFile(log);
  EXPECT_EQ(rc, 0) << zybReadFile(scratch + "/out") << logText;

  // The summary comes first, then one result line per task that ran.
  const size_t summary = logText.find("Single-user server edition");
  const size_t validated = logText.find(":.......Success");
  ASSERT_NE(summary, std::string::npos) << logText;
  ASSERT_NE(validated, std::string::npos) << logText;
  EXPECT_LT(summary, validated);
  EXPECT_FALSE(contains(logText, ":.......Failed"));

  // The installed image provides the product's commands and libraries.
  EXPECT_EQ(access("/opt/zyb/v81/bin/zyb", X_OK), 0);
  EXPECT_EQ(access("/opt/zyb/v81/lib/libzybisys.so", R_OK), 0);
  EXPECT_EQ(access("/opt/zyb/v81/.filesets/CLIENT_APPLICATION_ENABLER", F_OK), 0);
  EXPECT_EQ(shell("rpm -q zyb-base-client zyb-client-application-enabler > /dev/null 2>&1"), 0);

  // The sample's instance: its owner, its service and its registration.
  EXPECT_TRUE(contains(logText, "The instance zybinst1 was created."));
  struct passwd* owner = getpwnam("zybinst1");
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(access((std::string(owner->pw_dir) + "/sqllib/zybsystm").c_str(), R_OK), 0);
  EXPECT_TRUE(contains(zybReadFile("/etc/services"), "zybc_zybinst1\t50000/tcp"));
  EXPECT_TRUE(contains(zybReadFile("/var/zyb/v81/profiles.reg"), "zybinst1"));
}

}  // namespace
