// Instances on a machine, inside scripts/sandbox: the server edition's sample
// image installed silently with a standalone and a client instance (their
// accounts, groups, services entry, registration, instance directory and
// autostart), a second run that creates nothing, creates that fail, a
// services entry that cannot be written, and the machine's instances as the
// instance list reads them.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "zybenginetest.h"
#include "zybiinst.h"
#include "zybiinstops.h"
#include "zybimage.h"
#include "zybinsttest.h"
#include "zybisrvf.h"
#include "zybrunnertest.h"
#include "zybscratch.h"
#include "zybsqloenv.h"
#include "zybtoolcover.h"
#include "zybtrap.h"
#include "zybure.h"

namespace {

const bool inSandbox = zybRequireSandbox();
const std::string kLauncher = std::string(ZYB_BINARY_DIR) + "/bin/zybsetup";

bool contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

int shell(const std::string& command) {
  const int status = system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool registered(const char* instance) {
  char name[16];
  snprintf(name, sizeof(name), "%s", instance);
  return sqloPRegProfilePE(SQLO_PROF_IS_REGISTERED, name, SQLO_NODE_INSTANCE) == 0;
}

std::string homeOf(const char* account) {
  struct passwd* entry = getpwnam(account);
  return entry ? entry->pw_dir : "";
}

// The sample image, built once per program.
const std::string& sampleImage() {
  static ZybScratchDir holder;
  static std::string image;
  if (!image.empty()) return image;
  const std::string out = holder.path + "/image";
  if (shell(std::string(ZYB_SOURCE_DIR) + "/tools/build_sample_image '" + ZYB_BINARY_DIR + "' '" +
            out + "' > '" + holder.path + "/build.log' 2>&1") == 0) {
    image = out;
  }
  return image;
}

const char kClientSection[] =
    "INSTANCE = ZYBCLI\n"
    "ZYBCLI.NAME = zybcli1\n"
    "ZYBCLI.TYPE = CLIENT\n"
    "ZYBCLI.PASSWORD = Zybc1i!x\n"
    "ZYBCLI.GROUP_NAME = zybcgrp1\n";

struct SetupRun {
  int code = -1;
  std::string log;
  std::string calls;  // the product's call record
};

class InstanceInstallTest : public ZybScratchTest {
 protected:
  // With a wrapper, the launcher runs through it (a command that ends by
  // running its arguments).
  SetupRun install(const std::string& rsp, const std::string& fail = "",
                   const std::string& wrapper = "") {
    SetupRun run;
    const std::string log = scratch + "/install" + std::to_string(++runs) + ".log";
    const std::string calls = scratch + "/calls" + std::to_string(runs);
    std::string env = "ZYB_PRODUCT_LOG='" + calls + "' ";
    if (!fail.empty()) env += "ZYB_PRODUCT_FAIL='" + fail + "' ";
    run.code = shell(env + wrapper + "'" + kLauncher + "' -idir '" + sampleImage() +
                     "/install' -r '" + rsp + "' -l '" + log + "' > '" + log + ".out' 2>&1");
    run.log = zybReadFile(log);
    run.calls = zybReadFile(calls);
    return run;
  }
  int runs = 0;
};

TEST_F(InstanceInstallTest, SampleImageCreatesItsInstancesThenFindsThem) {
  ASSERT_FALSE(sampleImage().empty()) << "the sample image could not be built";
  const std::string profile = writeFile("client.prf", "[zybinst1]\nDBALIAS=SAMPLE\n");
  const std::string rsp = writeFile("two.rsp", zybReadFile(sampleImage() + "/sample.rsp") +
                                                   "ZYBINST.CLIENT_IMPORT_PROFILE = " + profile +
                                                   "\n" + kClientSection);
  const SetupRun first = install(rsp);
  ASSERT_EQ(first.code, 0) << first.log;

  // Accounts: owners and fenced user with their groups; the client has no fenced user.
  for (const char* account : {"zybinst1", "zybfenc1", "zybcli1"})
    EXPECT_NE(getpwnam(account), nullptr) << account;
  struct Member {
    const char* account;
    const char* group;
  };
  for (const Member& m : {Member{"zybinst1", "zybiadm1"}, Member{"zybfenc1", "zybfgrp1"},
                          Member{"zybcli1", "zybcgrp1"}}) {
    struct group* group = getgrnam(m.group);
    struct passwd* user = getpwnam(m.account);
    ASSERT_TRUE(group && user) << m.group;
    EXPECT_EQ(user->pw_gid, group->gr_gid) << m.account;
  }
  // The services entry, the registrations and the commands as run.
  EXPECT_TRUE(contains(zybReadFile("/etc/services"), "zybc_zybinst1\t50000/tcp"));
  EXPECT_TRUE(registered("zybinst1"));
  EXPECT_TRUE(registered("zybcli1"));
  EXPECT_TRUE(contains(first.calls, "zybicrt -a server -u zybfenc1 -p zybc_zybinst1 zybinst1\n"))
      << first.calls;
  EXPECT_TRUE(contains(first.calls, "zybicrt -a server -s client zybcli1\n")) << first.calls;
  // Announced, then reported as created, for each.
  for (const char* name : {"zybinst1", "zybcli1"}) {
    const size_t ran =
        first.log.find(std::string("Running the command: '/opt/zyb/v81/instance/zybicrt'"));
    const size_t created = first.log.find(std::string("The instance ") + name + " was created.");
    ASSERT_NE(ran, std::string::npos) << first.log;
    ASSERT_NE(created, std::string::npos) << first.log;
    EXPECT_LT(ran, created);
  }

  // What the create command left: the instance directory owned by the owner.
  const std::string sqllib = homeOf("zybinst1") + "/sqllib";
  struct stat info;
  ASSERT_EQ(stat(sqllib.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, getpwnam("zybinst1")->pw_uid);
  EXPECT_EQ(zybReadFile(sqllib + "/ctrl/.instuse"), "INSTVER=81\n");
  const std::string config = zybReadFile(sqllib + "/zybsystm");
  ASSERT_EQ(config.size(), 4096u);
  EXPECT_EQ(static_cast<unsigned char>(config[40]), 3);
  EXPECT_STREQ(config.c_str() + 100, "zybc_zybinst1");
  ASSERT_EQ(lstat((sqllib + "/lib").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(static_cast<unsigned char>(zybReadFile(homeOf("zybcli1") + "/sqllib/zybsystm")[40]), 2);
  // The client profile was imported into its instance, as the current one.
  EXPECT_EQ(zybReadFile(sqllib + "/cfg/zybcfimp.prf"), "[zybinst1]\nDBALIAS=SAMPLE\n");
  EXPECT_TRUE(contains(first.log, "The client profile " + profile + " was imported into the"))
      << first.log;
  // Autostart is a variable of the server's profile only.
  EXPECT_TRUE(contains(zybReadFile(sqllib + "/profile.env"), "ZYBAUTOSTART='YES'"));
  EXPECT_FALSE(contains(zybReadFile(homeOf("zybcli1") + "/sqllib/profile.env"), "ZYBAUTOSTART"));

  // A second run finds both instances and creates nothing.
  const SetupRun second = install(rsp);
  EXPECT_EQ(second.code, 0) << second.log;
  EXPECT_FALSE(contains(second.calls, "zybicrt")) << second.calls;
  EXPECT_FALSE(contains(second.log, "was created")) << second.log;
  // A configuration commit that fails fails the instance, whatever its
  // service step does (the autostart variable goes through the registry command).
  const SetupRun failing = install(rsp, "zybiset=3");
  EXPECT_EQ(failing.code, 1) << failing.log;
  EXPECT_TRUE(contains(failing.log, "The configuration of the instance zybinst1 could not be"))
      << failing.log;
  EXPECT_TRUE(contains(failing.log, "The instance zybinst1 could not be committed")) << failing.log;
  const size_t heading = second.log.find("Instances already on this machine");
  ASSERT_NE(heading, std::string::npos) << second.log;
  EXPECT_NE(second.log.find("zybinst1", heading), std::string::npos);
  EXPECT_NE(second.log.find("zybcli1", heading), std::string::npos);
}

// Two instances whose create fails: each is reported (5043 with its exit
// code, then 5088), neither is registered, and the install ends with 1.
TEST_F(InstanceInstallTest, FailingCreatesAreReportedAndRegisterNothing) {
  ASSERT_FALSE(sampleImage().empty()) << "the sample image could not be built";
  const std::string rsp = writeFile(
      "fail.rsp",
      "PROD = ZYB_SOLO\nINSTALL_TYPE = TYPICAL\nLANG = EN\n"
      "INSTANCE = F1\nF1.NAME = zybfail1\nF1.PASSWORD = Zybf4il!\nF1.GROUP_NAME = zybfgrp\n"
      "INSTANCE = F2\nF2.NAME = zybfail2\nF2.PASSWORD = Zybf4il!\nF2.GROUP_NAME = zybfgrp\n"
      "F2.TYPE = CLIENT\n");
  const SetupRun run = install(rsp, "zybicrt=3");
  EXPECT_EQ(run.code, 1) << run.log;
  for (const char* name : {"zybfail1", "zybfail2"}) {
    EXPECT_TRUE(
        contains(run.log, std::string("The instance ") + name + " could not be created (3)."))
        << run.log;
    EXPECT_TRUE(contains(run.log, std::string("The instance ") + name + " could not be committed"))
        << run.log;
    EXPECT_FALSE(registered(name)) << name;
  }
  EXPECT_FALSE(contains(run.log, "was created"));
}

// The instance's services entry cannot be written: /etc/services is a link
// (never written through) or a file on a read-only mount. The instance is
// created all the same, but its commit fails as a configuration that was not
// written does: the entry's failure and the instance's are logged, the
// instances task fails and the install ends with 1; the file is as it was.
TEST_F(InstanceInstallTest, AServicesEntryThatCannotBeWrittenFailsTheInstance) {
  ASSERT_FALSE(sampleImage().empty()) << "the sample image could not be built";
  struct Case {
    const char* name;
    const char* owner;  // a new account in each case
    const char* port;
    std::string prepare;  // shell commands before the install
    std::string wrapper;  // what the launcher runs through
    std::string restore;  // shell commands after it
  };
  const Case cases[] = {
      {"a link", "zyblnk1", "50610",
       "mv /etc/services /etc/services.real && ln -s services.real /etc/services", "",
       "rm /etc/services && mv /etc/services.real /etc/services"},
      {"read-only", "zybro1", "50611", "true",
       "unshare --mount sh -c 'mount --bind /etc/services /etc/services && "
       "mount -o remount,bind,ro /etc/services && exec \"$0\" \"$@\"' ",
       "true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string owner = c.owner;
    const std::string service = "zybc_" + owner;
    std::string text = "PROD = ZYB_SOLO\nINSTALL_TYPE = TYPICAL\nLANG = EN\nINSTANCE = W1\n";
    text += "W1.NAME = " + owner + "\nW1.PASSWORD = Zybw1re!\nW1.GROUP_NAME = zybwgrp\n";
    text += "W1.SVCENAME = " + service + "\nW1.PORT_NUMBER = " + c.port + "\n";
    const std::string rsp = writeFile(owner + ".rsp", text);
    const std::string before = zybReadFile("/etc/services");
    ASSERT_EQ(shell(c.prepare), 0);
    const SetupRun run = install(rsp, "", c.wrapper);
    const std::string after = zybReadFile("/etc/services");
    ASSERT_EQ(shell(c.restore), 0);
    EXPECT_EQ(run.code, 1) << run.log;
    EXPECT_TRUE(contains(run.log, "The instance " + owner + " was created.")) << run.log;
    const std::string entry = "The services file entry " + service + " for port " + c.port;
    EXPECT_TRUE(contains(run.log, entry + " could not be")) << run.log;
    EXPECT_TRUE(contains(run.log, "The instance " + owner + " could not be committed")) << run.log;
    EXPECT_TRUE(contains(run.log, "Create and configure the instances:.......Failed")) << run.log;
    EXPECT_EQ(after, before);
    EXPECT_TRUE(registered(c.owner));
  }
}

// Passwords the tool cannot set: the owner and the fenced user this run made
// are taken back and each is reported as not created (5122, 5043), the
// create command finds no owner, and the install ends with 1 with nothing
// registered.
TEST_F(InstanceInstallTest, AccountsWhosePasswordsCannotBeSetFailTheInstance) {
  ASSERT_FALSE(sampleImage().empty()) << "the sample image could not be built";
  ZybToolCover chpasswd("/usr/sbin/chpasswd",
                        "echo 'chpasswd: PAM: Authentication failure' >&2\nexit 1");
  ASSERT_TRUE(chpasswd.active());
  const std::string rsp = writeFile(
      "password.rsp",
      "PROD = ZYB_SOLO\nINSTALL_TYPE = TYPICAL\nLANG = EN\n"
      "INSTANCE = P1\nP1.NAME = zybpwd1\nP1.PASSWORD = Zybp4ss!\nP1.GROUP_NAME = zybpgrp\n"
      "P1.FENCED_USERNAME = zybpfen1\nP1.FENCED_PASSWORD = Zybf4ss!\n"
      "P1.FENCED_GROUP_NAME = zybpgrp\n");
  const SetupRun run = install(rsp);
  EXPECT_EQ(run.code, 1) << run.log;
  for (const char* account : {"zybpwd1", "zybpfen1"})
    EXPECT_EQ(getpwnam(account), nullptr) << account;
  struct stat info;
  EXPECT_NE(lstat("/home/zybpfen1", &info), 0);
  for (const char* text :
       {"The user account could not be created by the account tool.",
        "The instance zybpwd1 could not be created (FENCED_USER_DOES_NOT_EXIST).",
        "The instance zybpwd1 could not be created (1).",
        "The instance zybpwd1 could not be committed", "chpasswd: PAM: Authentication failure"})
    EXPECT_TRUE(contains(run.log, text)) << text << "\n" << run.log;
  EXPECT_FALSE(contains(run.log, "was created")) << run.log;
  EXPECT_FALSE(registered("zybpwd1"));
}

// Two owners of one new group: both were given a fresh group id before the
// group existed; the second joins the group the first one's commit made.
TEST_F(InstanceInstallTest, OwnersOfOneNewGroupShareIt) {
  ASSERT_FALSE(sampleImage().empty()) << "the sample image could not be built";
  const std::string rsp = writeFile("shared.rsp",
                                    "PROD = ZYB_SOLO\nINSTALL_TYPE = TYPICAL\nLANG = EN\n"
                                    "INSTANCE = S1\nS1.NAME = zybsha1\nS1.PASSWORD = Zybsh4r!\n"
                                    "S1.TYPE = CLIENT\nS1.GROUP_NAME = zybshr1\n"
                                    "INSTANCE = S2\nS2.NAME = zybsha2\nS2.PASSWORD = Zybsh4r!\n"
                                    "S2.TYPE = CLIENT\nS2.GROUP_NAME = zybshr1\n");
  const SetupRun run = install(rsp);
  EXPECT_EQ(run.code, 0) << run.log;
  struct group* group = getgrnam("zybshr1");
  ASSERT_NE(group, nullptr);
  for (const char* account : {"zybsha1", "zybsha2"}) {
    struct passwd* user = getpwnam(account);
    ASSERT_NE(user, nullptr) << account;
    EXPECT_EQ(user->pw_gid, group->gr_gid) << account;
  }
}

// The machine's instances as the instance list reads them: the old node type
// and service from the configuration file, as far as it is long enough.
class MachineInstancesTest : public ZybEngineTest {
 protected:
  void SetUp() override {
    ZybEngineTest::SetUp();
    if (HasFatalFailure()) return;
    IServiceFile::cleanup();
  }
  void TearDown() override {
    IServiceFile::cleanup();
    ZybEngineTest::TearDown();
  }
  // A registered instance of this release whose configuration file has the
  // first `size` bytes of a file of node type 4 and service "zybc_<name>".
  void makeInstance(const std::string& name, long size) {
    ASSERT_EQ(shell("useradd -m '" + name + "' > /dev/null 2>&1"), 0) << name;
    const std::string sqllib = homeOf(name.c_str()) + "/sqllib";
    ASSERT_EQ(shell("mkdir -p '" + sqllib + "/ctrl' '" + sqllib + "/adm'"), 0);
    ASSERT_EQ(zybWriteFile(sqllib + "/ctrl/.instuse", "INSTVER=81\n"), 0);
    if (size >= 0) {
      std::string config(4096, '\0');
      config[40] = 4;
      const std::string service = "zybc_" + name;
      config.replace(100, service.size(), service);
      ASSERT_EQ(zybWriteFile(sqllib + "/zybsystm", config.substr(0, static_cast<size_t>(size))), 0);
    }
    char copy[16];
    snprintf(copy, sizeof(copy), "%s", name.c_str());
    ASSERT_EQ(sqloPRegProfilePE(SQLO_PROF_ADD_INSTANCE, copy, SQLO_NODE_INSTANCE), 0);
  }
};

TEST_F(MachineInstancesTest, OldNodeTypeAndServiceFromTheConfigurationFile) {
  struct Case {
    const char* name;
    long size;  // -1: no file
    int oldType;
    bool service;
  };
  const Case cases[] = {{"zybsz0", -1, 2, false},   {"zybsz41", 41, 2, false},
                        {"zybsz42", 42, 4, false},  {"zybsz114", 114, 4, false},
                        {"zybsz115", 115, 4, true}, {"zybsz4k", 4096, 4, true}};
  std::string services;
  for (const Case& c : cases) {
    makeInstance(c.name, c.size);
    services +=
        std::string("zybc_") + c.name + "\t" + std::to_string(50100 + (&c - cases)) + "/tcp\n";
  }
  // A registered name longer than an instance name is not listed.
  char longName[16] = "zybnamelong";
  ASSERT_EQ(sqloPRegProfilePE(SQLO_PROF_ADD_INSTANCE, longName, SQLO_NODE_INSTANCE), 0);
  ASSERT_EQ(zybWriteFile("/etc/services", zybReadFile("/etc/services") + services), 0);
  const std::string before = zybReadFile("/var/zyb/v81/profiles.reg");

  OldInstances machine("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Instance* instance = nullptr;
    ASSERT_EQ(machine.getInstance(c.name, &instance), 0);
    EXPECT_TRUE(instance->exists());
    EXPECT_EQ(instance->getOldNodeType(), c.oldType);
    char service[80] = {0};
    instance->getServiceName(service);
    EXPECT_EQ(std::string(service), c.service ? std::string("zybc_") + c.name : "");
  }
  Instance* none = nullptr;
  EXPECT_EQ(machine.getInstance("zybnamel", &none), 5021);
  // Listing wrote nothing: no registration, no profile.
  EXPECT_EQ(zybReadFile("/var/zyb/v81/profiles.reg"), before);
  struct stat info;
  EXPECT_NE(stat((homeOf("zybsz0") + "/sqllib/profile.env").c_str(), &info), 0);
}

// Configuration files an owner replaced with a trap count as missing: the
// list is made in bounded time, with node type 2 and no old service, and the
// file the trap points at is left alone.
TEST_F(MachineInstancesTest, ConfigurationFilesOwnersPlantedCountAsMissing) {
  std::string config(4096, '\0');
  config[40] = 4;
  config.replace(100, 9, "zybsecret");
  const std::string target = writeFile("target", config);
  const ZybFileState before = zybFileState(target);
  // Each run as the owner in its instance directory.
  const ZybTrap traps[] = {
      {"zybtrl", "ln -s '" + target + "' zybsystm"},
      {"zybtrf", "mkfifo zybsystm"},
      {"zybtrh", "head -c 4096 /dev/zero > own && ln own zybsystm"},
      {"zybtrd", "mkdir zybsystm"},
  };
  for (const ZybTrap& trap : traps) {
    makeInstance(trap.account, -1);
    const std::string sqllib = homeOf(trap.account) + "/sqllib";
    ASSERT_EQ(shell("chown " + std::string(trap.account) + " '" + sqllib + "'"), 0);
    ASSERT_EQ(zybAsAccount(trap.account, "cd '" + sqllib + "' && " + trap.plant), 0) << trap.plant;
  }
  // A file of a third owner, put there by the superuser.
  makeInstance("zybtro", 4096);
  ASSERT_EQ(shell("chown 4722 '" + homeOf("zybtro") + "/sqllib/zybsystm'"), 0);

  const int answer = zybRunBounded(
      [&] {
        OldInstances machine("");
        int wrong = 0;
        for (const char* owner : {"zybtrl", "zybtrf", "zybtrh", "zybtrd", "zybtro"}) {
          Instance* instance = nullptr;
          char service[80] = {0};
          if (machine.getInstance(owner, &instance) == 0) instance->getServiceName(service);
          if (instance == nullptr || instance->getOldNodeType() != 2 || service[0] != '\0') {
            fprintf(stderr, "%s: node type %d, service \"%s\"\n", owner,
                    instance ? instance->getOldNodeType() : -1, service);
            wrong = 1;
          }
        }
        return wrong;
      },
      60);
  EXPECT_EQ(answer, 0) << "each a missing file, in bounded time";
  EXPECT_TRUE(zybFileState(target) == before)
      << before.text() << " became " << zybFileState(target).text();
}

TEST_F(MachineInstancesTest, UpdatableOnlyWithItsDirectoriesAndTemplate) {
  const std::string install = scratch + "/inst";
  ASSERT_EQ(shell("mkdir -p '" + install + "/cfg' '" + install + "/lib'"), 0);
  makeInstance("zybupd1", 4096);
  const std::string sqllib = homeOf("zybupd1") + "/sqllib";
  UREInstance instance("zybupd1", 1);
  instance.setOldNodeType(4);
  struct Step {
    const char* what;
    std::string command;
    unsigned int updatable;
  };
  const Step steps[] = {
      {"lib missing", "true", 0},
      {"lib a directory", "mkdir '" + sqllib + "/lib'", 0},
      {"lib a link, template missing",
       "rmdir '" + sqllib + "/lib' && ln -s '" + install + "/lib' '" + sqllib + "/lib'", 0},
      {"all in place", "head -c 4096 /dev/zero > '" + install + "/cfg/zybsysmp'", 1},
      {"adm missing", "rmdir '" + sqllib + "/adm'", 0},
  };
  for (const Step& step : steps) {
    ASSERT_EQ(shell(step.command), 0) << step.what;
    EXPECT_EQ(instance.isUpdatable(), step.updatable) << step.what;
  }
}

TEST_F(MachineInstancesTest, StartAndStopSwitchOnlyWhenNeededAndSwitchBack) {
  zybLinkInstallTree(scratch + "/inst", true);
  const std::string start = zybProductInstallDir() + "/adm/zybstart";
  for (const char* name : {"zybss1", "zybss2"}) {
    makeInstance(name, 4096);
    const std::string sqllib = homeOf(name) + "/sqllib";
    ASSERT_EQ(
        shell("cp '" + start + "' '" + sqllib + "/adm/' && chown -R " + name + " '" + sqllib + "'"),
        0);
  }
  const std::string calls = scratch + "/calls.log";
  ASSERT_EQ(zybWriteFile(calls, ""), 0);
  chmod(calls.c_str(), 0666);
  setenv("ZYB_PRODUCT_LOG", calls.c_str(), 1);
  InstanceManager* manager = engine->getInstanceManager();
  Instance* first = nullptr;
  Instance* second = nullptr;
  ASSERT_EQ(manager->getInstance("zybss1", &first), 0);
  ASSERT_EQ(manager->getInstance("zybss2", &second), 0);
  ASSERT_EQ(manager->SwitchCurrentZYBInstance("zybss2"), 0);
  auto switches = [&]() {
    std::vector<std::string> seen;
    for (const std::string& line : zybReadLines(calls))
      if (line.rfind("isysSwitchCurrentZYBInstance ", 0) == 0) seen.push_back(line.substr(29));
    zybWriteFile(calls, "");
    return seen;
  };
  switches();
  char current[ZYB_CURRENT_INSTANCE_SIZE];

  // Another instance is current: switch to it, start, switch back.
  EXPECT_EQ(manager->StartZYBInstance("zybss1"), 0);
  EXPECT_EQ(switches(), std::vector<std::string>({"zybss1", "zybss2"}));
  EXPECT_EQ(first->installStarted(), 1u);
  EXPECT_TRUE(first->isActive());
  ASSERT_EQ(manager->GetCurrentZYBInstance(current), 0);
  EXPECT_STREQ(current, "zybss2");
  // Already active: nothing is switched or run.
  EXPECT_EQ(manager->StartZYBInstance("zybss1"), 0);
  EXPECT_TRUE(switches().empty());
  // Already current: no switch at all.
  ASSERT_EQ(manager->SwitchCurrentZYBInstance("zybss2"), 0);
  switches();
  EXPECT_EQ(manager->StartZYBInstance("zybss2"), 0);
  EXPECT_TRUE(switches().empty());
  EXPECT_EQ(second->installStarted(), 1u);
  // Stopping: the current one without a switch, and the mark is gone.
  ASSERT_EQ(manager->SwitchCurrentZYBInstance("zybss2"), 0);
  switches();
  EXPECT_EQ(manager->StopZYBInstance("zybss2"), 0);
  EXPECT_TRUE(switches().empty());
  EXPECT_EQ(second->installStarted(), 0u);
  EXPECT_FALSE(second->isActive());
  // A stopped one: 0 at once; an unlisted one: -1.
  EXPECT_EQ(manager->StopZYBInstance("zybss2"), 0);
  EXPECT_EQ(manager->StartZYBInstance("zybnone"), -1);
  EXPECT_EQ(manager->StopZYBInstance(nullptr), -1);
  unsetenv("ZYB_PRODUCT_LOG");
}

}  // namespace
