// A silent install of the sample image with database sections, end to end:
// the server instance is started, a local database is created by its owner
// and a remote one catalogued (node, then database); the owner's listing
// shows both, the global registry names the host, and a second run creates
// nothing. Changes accounts, /etc/services, /var/zyb and the rpm database:
// runs inside scripts/sandbox.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <string>
#include "zybimage.h"
#include "zybiutility.h"
#include "zybrunnertest.h"
#include "zybscratch.h"

namespace {

const bool inSandbox = zybRequireSandbox();
const std::string kLauncher = std::string(ZYB_BINARY_DIR) + "/bin/zybsetup";

int shell(const std::string& command) { return system(command.c_str()); }

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

const char kDatabases[] =
    "DATABASE = LOCALDB\n"
    "LOCALDB.DATABASE_NAME = SALES\n"
    "LOCALDB.INSTANCE = ZYBINST\n"
    "LOCALDB.LOCATION = LOCAL\n"
    "DATABASE = FARDB\n"
    "FARDB.DATABASE_NAME = HQ\n"
    "FARDB.ALIAS = HQFAR\n"
    "FARDB.INSTANCE = ZYBINST\n"
    "FARDB.LOCATION = REMOTE\n"
    "FARDB.SYSTEM_NAME = hq.example\n"
    "FARDB.SVCENAME = zybhq\n";

class DatabaseInstallTest : public ZybScratchTest {
 protected:
  struct Run {
    int code = -1;
    std::string log;
    std::string calls;
  };
  Run install(const std::string& image, const std::string& rsp) {
    Run run;
    const std::string log = scratch + "/install" + std::to_string(++runs) + ".log";
    const std::string calls = scratch + "/calls" + std::to_string(runs);
    // The owners' calls are recorded too.
    chmod(scratch.c_str(), 0755);
    zybWriteFile(calls, "");
    chmod(calls.c_str(), 0666);
    run.code = shell("ZYB_PRODUCT_LOG='" + calls + "' '" + kLauncher + "' -idir '" + image +
                     "/install' -r '" + rsp + "' -l '" + log + "' > '" + log + ".out' 2>&1");
    run.log = zybReadFile(log);
    run.calls = zybReadFile(calls);
    return run;
  }
  int runs = 0;
};

TEST_F(DatabaseInstallTest, SampleWithDatabasesCreatesAndCataloguesThenFindsThem) {
  ASSERT_TRUE(inSandbox);
  const std::string image = scratch + "/image";
  ASSERT_EQ(shell(std::string(ZYB_SOURCE_DIR) + "/tools/build_sample_image '" + ZYB_BINARY_DIR +
                  "' '" + image + "' > '" + scratch + "/build.log' 2>&1"),
            0)
      << zybReadFile(scratch + "/build.log");
  const std::string rsp =
      writeFile("db.rsp", zybReadFile(image + "/sample.rsp") + kDatabases);
  const Run first = install(image, rsp);
  ASSERT_EQ(first.code, 0) << first.log;
  EXPECT_TRUE(contains(first.calls, "zyb CREATE DATABASE SALES")) << first.calls;
  EXPECT_TRUE(contains(first.calls, "isysCatalogTCPIPNode NODE001 hq.example zybhq"));
  EXPECT_LT(first.calls.find("isysCatalogTCPIPNode"), first.calls.find("isysCatalogDataBase HQ"))
      << "the node first";

  const std::string list = scratch + "/list.out";
  // As the owner, with the owner's instance commands on the path.
  ASSERT_EQ(shell("/opt/zyb/v81/instance/zybiexec zybinst1 zyb LIST DB DIRECTORY > '" + list +
                  "' 2>&1"),
            0);
  const std::string listed = zybReadFile(list);
  for (const char* name : {"SALES", "HQFAR", "HQ", "NODE001", "Remote"})
    EXPECT_TRUE(contains(listed, name)) << name << "\n" << listed;

  char host[256] = "";
  ASSERT_EQ(iGetHostName(host, sizeof(host)), 0);
  EXPECT_TRUE(contains(zybReadFile("/var/zyb/v81/default.env"),
                       std::string("ZYBSYSTEM='") + host + "'"));

  const Run second = install(image, rsp);
  EXPECT_EQ(second.code, 0) << second.log;
  EXPECT_FALSE(contains(second.calls, "CREATE DATABASE")) << second.calls;
  EXPECT_FALSE(contains(second.calls, "isysCatalogDataBase")) << second.calls;
}

}  // namespace
