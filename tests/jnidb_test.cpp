// The warehouse-control and administration-server natives from a real JVM
// under -Xcheck:jni: the names of a warehouse control database recorded in
// the global registry's records file (seeded, missing, unreadable, failing),
// and whether the administration server is configured, over an install path
// of scratch. Each case is a JVM of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <string>
#include "zybgenregbin.h"
#include "zybgenregtest.h"
#include "zybinsttest.h"
#include "zybjavarun.h"
#include "zybrunnertest.h"
#include "zybscratch.h"

namespace {

class WarehouseControlNatives : public ZybScratchTest {
 protected:
  void SetUp() override {
    ZybScratchTest::SetUp();
    registry.reset(new ZybGenRegStore(scratch));
  }
  void TearDown() override {
    registry.reset();
    ZybScratchTest::TearDown();
  }
  ZybJavaRun names(const std::string& instance, const std::string& database,
                   const std::string& schema) {
    return zybRunJavaDriver("warehouse",
                            {"instance=" + instance, "database=" + database, "schema=" + schema},
                            {}, "DatabaseDriver");
  }

  std::unique_ptr<ZybGenRegStore> registry;
};

TEST_F(WarehouseControlNatives, NamesOfTheSeededRecord) {
  zybSeedGlobalRegValue("QVX", "InstanceName", "whinst");
  zybSeedGlobalRegValue("QVX", "DatabaseName", "WHCTL");
  zybSeedGlobalRegValue("QVX", "Qualifier", "IWH");
  zybSeedGlobalRegValue("ABC", "DatabaseName", "OTHER");
  ZybJavaRun run = names("whinst", "WHCTL", "IWH");
  EXPECT_JAVA_GROUP_PASSES(run, "warehouse");
}

TEST_F(WarehouseControlNatives, KeysTheRecordDoesNotHoldAreEmpty) {
  zybSeedGlobalRegValue("QVX", "InstanceName", "whinst");
  zybSeedGlobalRegValue("ABC", "DatabaseName", "OTHER");
  zybSeedGlobalRegValue("QVX", "qualifier", "lower");
  ZybJavaRun run = names("whinst", "", "");
  EXPECT_JAVA_GROUP_PASSES(run, "warehouse");
}

TEST_F(WarehouseControlNatives, WithoutARecordOrARegistryEveryNameIsEmpty) {
  ZybJavaRun none = names("", "", "");
  EXPECT_JAVA_GROUP_PASSES(none, "warehouse");
  ASSERT_EQ(mkdir(registry->path.c_str(), 0755), 0);  // a directory where the records file belongs
  ZybJavaRun unreadable = names("", "", "");
  EXPECT_JAVA_GROUP_PASSES(unreadable, "warehouse");
}

TEST_F(WarehouseControlNatives, AnotherRegistryFailureRaisesTheNativeException) {
  zybSeedGlobalRegValue("QVX", "InstanceName", "whinst");
  ZybScopedEnv forced("ZYB_GENREGBIN_FAIL", "Get");
  ZybJavaRun run = zybRunJavaDriver(
      "warehousefail", {"code=" + std::to_string(GENREGBIN_RC_FORCED)}, {}, "DatabaseDriver");
  EXPECT_JAVA_GROUP_PASSES(run, "warehousefail");
}

// No instance is current (no product installed): the tablespace question
// answers false and raises nothing.
TEST(TablespaceNative, WithoutACurrentInstanceTheAnswerIsFalse) {
  ZybScopedEnv path("ZYB_INSTALL_PATH", "/nonexistent/zyb");
  ZybJavaRun run = zybRunPartsDriver("tablespace", {"asks=SAMP/USERSPACE1/false"});
  EXPECT_JAVA_GROUP_PASSES(run, "tablespace");
}

// The server counts as configured only with a product installed and an
// install record whose directory exists.
TEST_F(ZybScratchTest, KivConfiguredOnlyWithAProductAndTheServersDirectory) {
  const std::string record = scratch + "/zybkiv.rec";
  ASSERT_EQ(mkdir((scratch + "/server").c_str(), 0755), 0);
  ZybScopedEnv recordFile("ZYB_KIV_RECORD", record.c_str());
  ZybScopedEnv noDir("ZYB_KIV_DIR", nullptr);
  ZybScopedEnv noUser("ZYB_KIV_USER", nullptr);
  struct Case {
    const char* what;
    bool product;
    std::string directory;  // empty: no record
    bool configured;
  } cases[] = {
      {"a product and the server's directory", true, scratch + "/server", true},
      {"no record", true, "", false},
      {"the recorded directory is gone", true, scratch + "/gone", false},
      {"no product installed", false, scratch + "/server", false},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string install = scratch + "/inst" + std::to_string(index++);
    zybLinkInstallTree(install, c.product);
    ZybScopedEnv path("ZYB_INSTALL_PATH", install.c_str());
    unlink(record.c_str());
    if (!c.directory.empty()) {
      ASSERT_EQ(zybWriteFile(record, "directory\t" + c.directory + "\nuser\tzkadm0\n"), 0);
    }
    ZybJavaRun run =
        zybRunJavaDriver("kiv", {std::string("configured=") + (c.configured ? "true" : "false")},
                         {}, "DatabaseDriver");
    EXPECT_JAVA_GROUP_PASSES(run, "kiv");
  }
}

}  // namespace
