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
#include "zybtrap.h"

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

// The sample image, built into dir, and a response file of it with the
// server's lines in force; false when either could not be made.
bool serverSetup(const std::string& dir, std::string* image, std::string* rsp) {
  *image = dir + "/image";
  const std::string tool = std::string(ZYB_SOURCE_DIR) + "/tools/build_sample_image";
  if (shell("'" + tool + "' '" ZYB_BINARY_DIR "' '" + *image + "' > '" + dir +
            "/build.log' 2>&1") != 0) {
    ADD_FAILURE() << zybReadFile(dir + "/build.log");
    return false;
  }
  // A server edition installed earlier left its level file.
  if (shell("mkdir -p /opt/zyb/v81/cfg && touch /opt/zyb/v81/cfg/zybsol.lvl") != 0) return false;
  *rsp = dir + "/server.rsp";
  // The sample with its server lines in force.
  const std::string sample = zybReadFile(*image + "/sample.rsp");
  const size_t user = sample.find("* KIV_USERNAME = zybkiv1\n");
  if (user == std::string::npos) {
    ADD_FAILURE() << sample;
    return false;
  }
  return zybWriteFile(*rsp, sample.substr(0, user) +
                                "KIV_USERNAME = zybkiv1\n"
                                "KIV_PASSWORD = Kiv0Secret9\n"
                                "KIV_GROUP_NAME = zkgrpe\n"
                                "KIV_SMTP_SERVER = mail.example.com\n"
                                "CONTACT = OPS\n"
                                "OPS.CONTACT_NAME = Operations\n"
                                "OPS.EMAIL = ops@example.com\n"
                                "OPS.INSTANCE = ZYBINST\n") == 0;
}

TEST(AdministrationServerInstall, CreatedOnceThenLeftAlone) {
  ZybScratchDir scratch;
  std::string image, rsp;
  ASSERT_TRUE(serverSetup(scratch.path, &image, &rsp));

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

// The server's account made before the install, with its ~/sqllib a link to
// /etc (the sandbox's copy): the install refuses the server and hands
// nothing of /etc over to the account.
TEST(AdministrationServerInstall, ALinkTheAccountPlantedIsNotFollowed) {
  ZybScratchDir scratch;
  std::string image, rsp;
  ASSERT_TRUE(serverSetup(scratch.path, &image, &rsp));
  // No server from an earlier test.
  ASSERT_EQ(shell("rm -rf /var/zyb/kiv /home/zybkiv1/sqllib"), 0);
  ASSERT_TRUE(zybEnsureAccount("zybkiv1"));
  ASSERT_EQ(zybAsAccount("zybkiv1", "ln -s /etc ~/sqllib"), 0);
  struct stat before;
  ASSERT_EQ(stat("/etc", &before), 0);

  const SetupRun run = runSetup(scratch.path + "/run", image, rsp);
  EXPECT_EQ(run.exitCode, 1) << run.out << run.log;
  EXPECT_NE(run.log.find("DBI1281E  The administration server could not be created: the "
                         "directory /home/zybkiv1/sqllib could not be made: Not a directory."),
            std::string::npos)
      << run.log;
  struct stat after;
  ASSERT_EQ(stat("/etc", &after), 0);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_mode, before.st_mode);
  for (const char* name : {"/etc/bin", "/etc/zybkivcfg.dat", "/etc/zybcontacts"})
    EXPECT_NE(access(name, F_OK), 0) << name;
  EXPECT_NE(access("/var/zyb/kiv/zybkiv.rec", F_OK), 0) << "no server recorded";
  EXPECT_EQ(run.out.find(kPassword), std::string::npos);
  EXPECT_EQ(run.log.find(kPassword), std::string::npos);
}

}  // namespace
