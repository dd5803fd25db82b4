// The administration server through a whole silent install, in the sandbox:
// on a machine with a server edition, the launcher creates the server's
// account, its group and the server, writes its settings and exits 0; a
// second run leaves the server and the accounts alone. The password stays
// out of every output.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "zybimage.h"
#include "zybrunnertest.h"
#include "zybscratch.h"

namespace {

const bool inSandbox = zybRequireSandbox();

const std::string kLauncher = std::string(ZYB_BINARY_DIR) + "/bin/zybsetup";
const char* const kPassword = "Kiv0Secret9";

int shell(const std::string& command) {
  const int status = system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string shellOutput(const std::string& command) {
  const std::string out = zybScratchDir() + "/out";
  shell(command + " > '" + out + "' 2>&1");
  return zybReadFile(out);
}

struct SetupRun {
  int exitCode = -1;
  std::string out;
  std::string log;
};

SetupRun runSetup(const std::string& dir, const std::string& image, const std::string& rsp) {
  mkdir(dir.c_str(), 0755);
  const std::string log = dir + "/install.log";
  SetupRun run;
  run.exitCode = shell("TMPDIR='" + dir + "' '" + kLauncher + "' -idir '" + image +
                       "/install' -r '" + rsp + "' -l '" + log + "' -t '" + dir +
                       "/trace' > '" + dir + "/stdout' 2>&1");
  run.out = zybReadFile(dir + "/stdout") + zybReadFile(dir + "/trace");
  run.log = zybReadFile(log);
  return run;
}

TEST(AdministrationServerInstall, CreatedOnceThenLeftAlone) {
  ZybScratchDir scratch;
  const std::string image = scratch.path + "/image";
  const std::string tool = std::string(ZYB_SOURCE_DIR) + "/tools/build_sample_image";
  ASSERT_EQ(shell("'" + tool + "' '" ZYB_BINARY_DIR "' '" + image + "' > '" + scratch.path +
                  "/build.log' 2>&1"),
            0)
      << zybReadFile(scratch.path + "/build.log");
  // A server edition installed earlier left its level file.
  ASSERT_EQ(shell("mkdir -p /opt/zyb/v81/cfg && touch /opt/zyb/v81/cfg/zybsol.lvl"), 0);
  const std::string rsp = scratch.path + "/server.rsp";
  // The sample with its server lines in force.
  const std::string sample = zybReadFile(image + "/sample.rsp");
  const size_t user = sample.find("* KIV_USERNAME = zybkiv1\n");
  ASSERT_NE(user, std::string::npos) << sample;
  ASSERT_EQ(zybWriteFile(rsp, sample.substr(0, user) +
                                  "KIV_USERNAME = zybkiv1\n"
                                  "KIV_PASSWORD = Kiv0Secret9\n"
                                  "KIV_GROUP_NAME = zkgrpe\n"
                                  "KIV_SMTP_SERVER = mail.example.com\n"
                                  "CONTACT = OPS\n"
                                  "OPS.CONTACT_NAME = Operations\n"
                                  "OPS.EMAIL = ops@example.com\n"
                                  "OPS.INSTANCE = ZYBINST\n"),
            0);

  const SetupRun first = runSetup(scratch.path + "/first", image, rsp);
  ASSERT_EQ(first.exitCode, 0) << first.out << first.log;
  struct passwd* account = getpwnam("zybkiv1");
  ASSERT_NE(account, nullptr);
  const uid_t uid = account->pw_uid;
  ASSERT_NE(getgrnam("zkgrpe"), nullptr);
  EXPECT_EQ(account->pw_gid, getgrnam("zkgrpe")->gr_gid);
  const std::string record = zybReadFile("/var/zyb/kiv/zybkiv.rec");
  EXPECT_EQ(record, "directory\t/home/zybkiv1/sqllib\nuser\tzybkiv1\n");
  const std::string shown = shellOutput("/opt/zyb/v81/bin/zyb -ec -v 'GET ADMIN CONFIGURATION'");
  EXPECT_NE(shown.find("KIVADM_GRP = zkgrpe\nSMTP_SERVER = mail.example.com\n"),
            std::string::npos)
      << shown;
  // The contact is on the server's list and on the instance's notification list.
  EXPECT_NE(shellOutput("/opt/zyb/v81/bin/zyb -ec -v 'GET CONTACTS'").find("Operations"),
            std::string::npos);
  EXPECT_EQ(zybReadFile("/home/zybinst1/sqllib/zybnotify"), "Operations\n");

  const SetupRun second = runSetup(scratch.path + "/second", image, rsp);
  ASSERT_EQ(second.exitCode, 0) << second.out << second.log;
  EXPECT_EQ(getpwnam("zybkiv1")->pw_uid, uid);
  EXPECT_EQ(zybReadFile("/var/zyb/kiv/zybkiv.rec"), record);
  EXPECT_EQ(second.out.find("kivcrt"), std::string::npos) << "nothing created again";
  // Added again: already on the notification list, which still counts.
  EXPECT_EQ(zybReadFile("/home/zybinst1/sqllib/zybnotify"), "Operations\n");

  for (const SetupRun* run : {&first, &second}) {
    EXPECT_EQ(run->out.find(kPassword), std::string::npos);
    EXPECT_EQ(run->log.find(kPassword), std::string::npos);
  }
}

}  // namespace
