// A silent install of the sample image with the warehouse agent among its
// packages and the warehouse and catalogue keywords, end to end as a fresh
// machine runs it: the warehouse services and environment file, the control
// database's three commands (taking the owner with its own password), the
// tools catalog and the information catalogue, each as the instance owner,
// and the owner's password in no file the install writes.
// Changes accounts, /etc/services, /var/zyb, /opt/zyb and the rpm database:
// runs inside scripts/sandbox.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include "zybimage.h"
#include "zybrunnertest.h"
#include "zybscratch.h"

namespace {

const bool inSandbox = zybRequireSandbox();
const std::string kLauncher = std::string(ZYB_BINARY_DIR) + "/bin/zybsetup";
const char kOwner[] = "zybinst1";
const char kPassword[] = "Zyb1nst!";

int shell(const std::string& command) { return system(command.c_str()); }

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The control database is created by the database tasks; its user is the
// instance owner, with the owner's password. The warehouse agent comes with
// the warehouse product's section, whose components are listed one by one.
const char kWarehouse[] =
    "DATABASE = WHCDB\n"
    "WHCDB.LOCATION = LOCAL\n"
    "WHCDB.DATABASE_NAME = WHCDB\n"
    "WHCDB.INSTANCE = ZYBINST\n"
    "WHCDB.USERNAME = zybinst1\n"
    "WHCDB.PASSWORD = Zyb1nst!\n"
    "WAREHOUSE_INSTANCE = ZYBINST\n"
    "WAREHOUSE_CONTROL_DATABASE = WHCDB\n"
    "WAREHOUSE_SCHEMA = IWH\n"
    "TOOLS_CATALOG_DATABASE = WHCDB\n"
    "TOOLS_CATALOG_SCHEMA = TOOLS\n"
    "YERK_DATABASE = WHCDB\n"
    "YERK_SCHEMA = YERK\n"
    "PROD = QUAV_HUB\n"
    "COMP = QUAV_AGENT\n";

TEST(WarehouseInstall, TheWarehouseTasksRunInTheSilentInstall) {
  ASSERT_TRUE(inSandbox);
  ZybScratchDir dir;
  const std::string scratch = dir.path;
  ASSERT_FALSE(scratch.empty());
  const std::string image = scratch + "/image";
  ASSERT_EQ(shell(std::string(ZYB_SOURCE_DIR) + "/tools/build_sample_image --with QUAV_AGENT '" +
                  ZYB_BINARY_DIR + "' '" + image + "' > '" + scratch + "/build.log' 2>&1"),
            0)
      << zybReadFile(scratch + "/build.log");
  const std::string rsp = scratch + "/wh.rsp";
  ASSERT_EQ(zybWriteFile(rsp, zybReadFile(image + "/sample.rsp") + kWarehouse), 0);

  // As on a fresh machine: the install makes the owner with the response
  // file's password (an owner already there gets it from chpasswd), and the
  // databases of its instance take the owner with that password.
  const std::string sqllib = std::string("/home/") + kOwner + "/sqllib";
  if (getpwnam(kOwner) != nullptr) {
    ASSERT_EQ(shell(std::string("echo '") + kOwner + ":" + kPassword + "' | chpasswd"), 0);
  }
  ASSERT_NE(access((sqllib + "/zybdbusers").c_str(), F_OK), 0);
  const std::string calls = scratch + "/calls";
  const std::string log = scratch + "/install.log";
  ASSERT_EQ(chmod(scratch.c_str(), 0755), 0);
  ASSERT_EQ(zybWriteFile(calls, ""), 0);
  ASSERT_EQ(chmod(calls.c_str(), 0666), 0);
  const int code = shell("ZYB_PRODUCT_LOG='" + calls + "' '" + kLauncher + "' -idir '" + image +
                         "/install' -r '" + rsp + "' -l '" + log + "' > '" + log + ".out' 2>&1");
  const std::string installed = zybReadFile(log);
  ASSERT_EQ(WEXITSTATUS(code), 0) << installed;

  for (const char* line : {"Prepare the tools catalogue:.......Success",
                           "Update the warehouse environment:.......Success",
                           "Add the warehouse service entries:.......Success",
                           "Prepare the warehouse control database:.......Success",
                           "Prepare the information catalogue:.......Success"})
    EXPECT_TRUE(contains(installed, line)) << line << "\n" << installed;
  EXPECT_EQ(zybReadFile("/opt/zyb/v81/bin/QUAV.environment"), "ZYBINSTANCE=zybinst1\n");
  const std::string services = zybReadFile("/etc/services");
  for (const char* entry : {"wqkernel\t11000/tcp", "wqd\t11001/tcp", "wqlogger\t11002/tcp"})
    EXPECT_TRUE(contains(services, entry)) << entry;
  EXPECT_EQ(zybReadLines(sqllib + "/zybwarehouse"),
            (std::vector<std::string>{"WHCDB\tIWH\t12", "WHCDB\tIWH\t9", "\t\t17"}));
  EXPECT_EQ(zybReadLines(sqllib + "/zybtoolscat"), std::vector<std::string>{"WHCDB\tTOOLS"});
  EXPECT_EQ(zybReadLines(sqllib + "/zybyerk"), std::vector<std::string>{"WHCDB\tYERK"});

  const struct passwd* owner = getpwnam(kOwner);
  ASSERT_NE(owner, nullptr);
  const std::string ids =
      "uid=" + std::to_string(owner->pw_uid) + " euid=" + std::to_string(owner->pw_uid);
  const std::string recorded = zybReadFile(calls);
  for (const char* command : {"quav2regi ", "zybyerkinit ", "zyb "})
    EXPECT_TRUE(contains(recorded, command + ids)) << command << "\n" << recorded;
  EXPECT_TRUE(contains(recorded, "zybfupdt uid=0 euid=0"));
  for (const std::string& file : {log, calls, std::string("/tmp/zybsetup.his"), log + ".out"})
    EXPECT_FALSE(contains(zybReadFile(file), kPassword)) << file;

  // The control database takes the owner only with the account's own
  // password: run as the owner, the initialisation refuses any other.
  const std::string out = scratch + "/quav2regi.out";
  struct Case {
    std::string password;
    int exitCode;
    const char* shown;
  } cases[] = {
      {"Zyb1nst?", 4, "SQL30082N"},
      {"", 4, "SQL30082N"},
      {std::string(kPassword) + "x", 4, "SQL30082N"},
      {kPassword, 0, "mode 12 completed"},
  };
  for (const Case& c : cases) {
    const int status = shell("/opt/zyb/v81/instance/zybiexec " + std::string(kOwner) + " " +
                             sqllib + "/bin/quav2regi 12 WHCDB IWH " + kOwner + " '" + c.password +
                             "' " + sqllib + "/logging " + sqllib + " > '" + out + "' 2>&1");
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.password << "\n" << zybReadFile(out);
    EXPECT_TRUE(contains(zybReadFile(out), c.shown)) << c.password << "\n" << zybReadFile(out);
  }
}

}  // namespace
