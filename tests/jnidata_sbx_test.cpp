// The catalogue and account natives from a real JVM under -Xcheck:jni, in
// the sandbox: the catalogue over the sample image with one package in the
// package database, accounts and groups made with the real tools, and a
// password database that stops answering, and the machine's instances made
// by the instance-create command. Each group is a JVM of its own.
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include "zybgenregbin.h"
#include "zybifilesetinfo.h"
#include "zybifilesetun.h"
#include "zybilists.h"
#include "zybimage.h"
#include "zybjavarun.h"
#include "zybjavatest.h"
#include "zybscratch.h"
#include "zybure.h"

namespace {

const bool inSandbox = zybRequireSandbox();

const char* const IMAGE = "/tmp/zybjcat";
const char* const INSTALLED = "MSG_DE_ISO";
const char* const AVAILABLE = "UNICODE_CONVERSION";
// Not offered with the sample's edition: off the media, with a size of
// 2^31 KB or more in the size file.
const char* const HUGE_ABSENT = "REPLICATION_TOOLS";
const unsigned long HUGE_SIZE = 4000000000ul;

int shell(const std::string& command) { return system(command.c_str()); }

int indexOf(const char* token) {
  FilesetList* list = FilesetList::getInstance();
  for (uint32_t i = 0; i < list->cData; ++i) {
    if (std::string(list->filesetAt(i)->token) == token) return static_cast<int>(i);
  }
  return -1;
}

class CatalogueNatives : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string image = IMAGE;
    ASSERT_EQ(shell(std::string(ZYB_SOURCE_DIR) + "/tools/build_sample_image '" ZYB_BINARY_DIR
                    "' '" + image + "' VANTRIL > /tmp/zybjcat.log 2>&1"),
              0)
        << zybReadFile("/tmp/zybjcat.log");
    std::ofstream(image + "/install/.fsinfo", std::ios::app)
        << HUGE_ABSENT << ":" << HUGE_SIZE << "\n";
    ASSERT_EQ(shell("rpm -i --nodeps --ignorearch " + image + "/zyb-msg-de-iso-*.rpm"), 0);
    // What the wizard must see, from the same media and package database.
    URE::getInstance()->setRuntimeLocation((image + "/install").c_str());
    FilesetList* list = FilesetList::getInstance();
    Fileset* installed = list->getFilesetByToken(INSTALLED);
    ASSERT_NE(installed, nullptr);
    ASSERT_TRUE(installed->isInstalled());
    char version[16] = {0};
    ASSERT_EQ(iGetInstalledFilesetVersion(installed->packageName, version, sizeof(version)), 0);
    level = version;
    Fileset* available = list->getFilesetByToken(AVAILABLE);
    ASSERT_TRUE(available->isOnCD() && !available->isInstalled());
    availableSize = available->size;
    ASSERT_GT(availableSize, 0u);
    ASSERT_FALSE(list->getFilesetByToken(HUGE_ABSENT)->isOnCD());
    count = list->cData;
  }

  std::vector<std::string> args() const {
    return {std::string("installDir=") + IMAGE + "/install",
            "installed=" + std::to_string(indexOf(INSTALLED)),
            std::string("installedToken=") + INSTALLED,
            "available=" + std::to_string(indexOf(AVAILABLE)),
            std::string("availableToken=") + AVAILABLE,
            "absent=" + std::to_string(indexOf(HUGE_ABSENT)),
            "huge=" + std::to_string(indexOf(HUGE_ABSENT)),
            "hugeSize=" + std::to_string(HUGE_SIZE),
            "availableSize=" + std::to_string(availableSize),
            "count=" + std::to_string(count),
            "level=" + level};
  }

  static std::string level;
  static unsigned long availableSize;
  static uint32_t count;
};

std::string CatalogueNatives::level;
unsigned long CatalogueNatives::availableSize = 0;
uint32_t CatalogueNatives::count = 0;

TEST_F(CatalogueNatives, InstalledAvailableLevelsSizesAndTheSelection) {
  ZybJavaRun run = zybRunJavaDriver("catalogue", args(), {}, "DataDriver");
  EXPECT_JAVA_GROUP_PASSES(run, "catalogue");
}

TEST_F(CatalogueNatives, WithoutTheCurrentProductEverySizeIsZero) {
  ZybJavaRun run = zybRunJavaDriver("nosizes", args(), {}, "DataDriver");
  EXPECT_JAVA_GROUP_PASSES(run, "nosizes");
}

// Accounts and groups of the machine, made with the real tools: a login
// name of 25 characters whose primary group is the test group, and a listed
// member of it.
TEST(AccountNatives, UsersAndGroupsOfTheMachine) {
  const std::string longName = "zybjaccount" + std::string(14, 'n');
  ASSERT_EQ(longName.size(), 25u);
  ASSERT_EQ(shell("groupadd zybjgrp && useradd -m -g zybjgrp " + longName +
                  " && useradd -G zybjgrp zybjmember"),
            0);
  struct passwd* user = getpwnam(longName.c_str());
  ASSERT_NE(user, nullptr);
  const std::string uid = std::to_string(user->pw_uid);
  const std::string home = user->pw_dir;
  struct group* group = getgrnam("zybjgrp");
  ASSERT_NE(group, nullptr);
  ZybJavaRun run = zybRunJavaDriver(
      "accounts",
      {"longName=" + longName, "uid=" + uid, "home=" + home, "group=zybjgrp",
       "gid=" + std::to_string(group->gr_gid), "member=zybjmember"},
      {}, "DataDriver");
  EXPECT_JAVA_GROUP_PASSES(run, "accounts");
}

// The lookups run out of time for real (the database is a pipe nobody
// writes to, bound over /etc/passwd by the driver once its JVM runs) under a
// limit shortened through the setting, so no test waits a minute.
class AccountTimeOut : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(shell("rm -f /tmp/zybjfifo && mkfifo -m 600 /tmp/zybjfifo"), 0);
    setenv("ZYB_ACCOUNT_LOOKUP_LIMIT_MS", "200", 1);
  }
  void TearDown() override {
    unsetenv("ZYB_ACCOUNT_LOOKUP_LIMIT_MS");
    shell("umount /etc/passwd 2>/dev/null");
  }
};

TEST_F(AccountTimeOut, ConstructionAndTheListThrowTheTimeOutException) {
  ZybJavaRun run =
      zybRunJavaDriver("timeout", {"fifo=/tmp/zybjfifo", "ownClass=true"}, {}, "DataDriver");
  EXPECT_JAVA_GROUP_PASSES(run, "timeout");
}

TEST_F(AccountTimeOut, WithoutItsClassAPlainErrorCarriesTheText) {
  const std::string dir = zybScratchDir();
  const std::string classes = dir + "/classes";
  ASSERT_EQ(shell("cp -r '" ZYB_JAVA_CLASSES "' '" + classes + "' && rm '" + classes +
                  "/com/vorlix/zyb/install/core/UserQueryTimedOutException.class'"),
            0);
  ZybJavaRun run = zybRunJavaDriver("timeout", {"fifo=/tmp/zybjfifo", "ownClass=false"},
                                    {"-cp", classes + ":" ZYB_JAVA_TEST_CLASSES}, "DataDriver");
  EXPECT_JAVA_GROUP_PASSES(run, "timeout");
  zybRemoveScratch(dir);
}

// Two threads whose lookups time out together, and one 150 ms after the
// other: each gets its own exception, and no alarm outlives its handler.
TEST_F(AccountTimeOut, LookupsOfTwoThreadsEachTimeOut) {
  ZybJavaRun run = zybRunPartsDriver("lookups", {"fifo=/tmp/zybjfifo", "rounds=12"});
  EXPECT_JAVA_GROUP_PASSES(run, "lookups");
}

// Instances of the machine, made by the instance-create command of a copy of
// the product's install path: none at first (without configuration
// templates), then, with the single-user server edition's level file, a
// standalone instance with a service name and autostart on,
// and a client whose authentication is CLIENT.
class InstanceNatives : public ::testing::Test {
 protected:
  static constexpr const char* INSTALL = "/tmp/zybjinst";
  static constexpr const char* FIRST = "zybjin1";
  static constexpr const char* FENCED = "zybjfen1";
  static constexpr const char* SECOND = "zybjin2";
  static constexpr const char* SERVICE = "zybj_svc1";
  static constexpr size_t TEMPLATE_SIZE = 4096;
  static constexpr size_t NODE_TYPE_AT = 40;

  void SetUp() override {
    ASSERT_EQ(shell(std::string("rm -rf ") + INSTALL +
                    " && cp -r '" ZYB_BINARY_DIR "/product/install' " + INSTALL),
              0);
    setenv("ZYB_INSTALL_PATH", INSTALL, 1);
    for (const char* account : {FIRST, FENCED, SECOND}) ASSERT_TRUE(zybEnsureAccount(account));
  }
  void TearDown() override { unsetenv("ZYB_INSTALL_PATH"); }

  // A configuration template of the install path with its node type.
  static void writeTemplate(const char* file, uint16_t nodeType) {
    std::string config(TEMPLATE_SIZE, '\0');
    config[NODE_TYPE_AT] = static_cast<char>(nodeType & 0xff);
    config[NODE_TYPE_AT + 1] = static_cast<char>(nodeType >> 8);
    std::ofstream(std::string(INSTALL) + "/cfg/" + file, std::ios::binary) << config;
  }

  static std::string command(const char* program) {
    return std::string("'") + INSTALL + "/" + program + "' ";
  }
};

TEST_F(InstanceNatives, NoneRegisteredThenTwoMadeByTheCreateCommand) {
  ZybJavaRun none = zybRunJavaDriver("noinstances", {}, {}, "DataDriver");
  EXPECT_JAVA_GROUP_PASSES(none, "noinstances");

  ASSERT_EQ(shell(std::string("mkdir -p ") + INSTALL + "/cfg"), 0);
  writeTemplate("zybsyssr", 3);
  writeTemplate("zybsysrq", 2);
  // The single-user server edition is installed: instances' settings can be read.
  std::ofstream(std::string(INSTALL) + "/cfg/zybsol.lvl") << "1\n";
  const std::string home = getpwnam(FIRST)->pw_dir;
  ASSERT_EQ(shell(command("instance/zybicrt") + "-a server -u " + FENCED + " -p " + SERVICE + " " +
                  FIRST),
            0);
  ASSERT_EQ(shell(command("instance/zybicrt") + "-a server -s client " + SECOND), 0);
  ASSERT_EQ(shell(command("instance/zybiset") + "-i " + FIRST + " ZYBAUTOSTART=YES"), 0);
  ASSERT_EQ(shell(std::string("ZYBINSTANCE=") + SECOND + " " + command("bin/zyb") +
                  "update dbm config using AUTHENTICATION CLIENT"),
            0);
  ZybJavaRun two =
      zybRunJavaDriver("instances",
                       {std::string("first=") + FIRST, std::string("second=") + SECOND,
                        "firstPath=" + home + "/sqllib", std::string("service=") + SERVICE},
                       {}, "DataDriver");
  EXPECT_JAVA_GROUP_PASSES(two, "instances");

  setenv("ZYB_GENREGBIN_FAIL", "Get", 1);
  ZybJavaRun failing = zybRunJavaDriver(
      "registryfails",
      {std::string("first=") + FIRST, "code=" + std::to_string(GENREGBIN_RC_FORCED)}, {},
      "DataDriver");
  unsetenv("ZYB_GENREGBIN_FAIL");
  EXPECT_JAVA_GROUP_PASSES(failing, "registryfails");
}

}  // namespace
