// The natives of Database from a real JVM under -Xcheck:jni, inside the
// sandbox: two instances created and registered by the product's instance
// command for accounts made with the real tools, one with catalogued
// databases, schemas and tablespaces in its stand-in store, the other
// without databases; unknown instances and aliases raise the native
// exception with their texts, except to the tablespace question, which
// answers false. Each group is a JVM of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <memory>
#include <string>
#include "zybimage.h"
#include "zybinsttest.h"
#include "zybiquote.h"
#include "zybjavarun.h"
#include "zybrunnertest.h"
#include "zybscratch.h"

namespace {

const bool inSandbox = zybRequireSandbox();

const char* const OWNER = "zybjdb1";
const char* const EMPTY = "zybjdb2";
const char* const FENCED = "zybjfen";

int shell(const std::string& command) { return system(command.c_str()); }

std::string word(const std::string& text) { return iShellQuote(text.c_str()); }

std::string sqllib(const char* owner) { return std::string("/home/") + owner + "/sqllib"; }

// The install path and both instances are made once for the program.
class DatabaseNatives : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(inSandbox);
    holder.reset(new ZybScratchDir());
    install = holder->path + "/inst";
    // The owners run the commands of the install path.
    ASSERT_EQ(chmod(holder->path.c_str(), 0755), 0);
    ASSERT_EQ(zybCopyInstallTree(install), 0);
    ASSERT_EQ(mkdir((install + "/cfg").c_str(), 0755), 0);
    ASSERT_EQ(zybWriteFile(install + "/cfg/zybiyo.lvl", "1\n"), 0);
    // The standalone node type's configuration template (node type at 40).
    std::string config(4096, '\0');
    config[40] = 3;
    ASSERT_EQ(zybWriteFile(install + "/cfg/zybsyssr", config), 0);
    for (const char* account : {OWNER, EMPTY, FENCED})
      ASSERT_EQ(shell(std::string("useradd -m ") + account), 0) << account;
    for (const char* owner : {OWNER, EMPTY})
      ASSERT_EQ(shell(word(install + "/instance/zybicrt") + " -a server -u " + FENCED + " " +
                      owner + " > /dev/null"),
                0)
          << owner;
    store("zybdbdir",
          "SAMP\tSAMPLE\t0\t\t/home/zybjdb1\nFAR\tFARDB\t1\tNODE1\t\n"
          "LOOSE\tLOOSE\t2\t\t/data/loose\n");
    store("zybschemas", "SAMPLE\tSYSCAT\nSAMPLE\tAPP\n");
    store("zybtbspaces", "SAMPLE\tUSERSPACE1\nSAMPLE\tTEMPSPACE1\n");
  }
  static void TearDownTestSuite() { holder.reset(); }
  void SetUp() override { path.reset(new ZybScopedEnv("ZYB_INSTALL_PATH", install.c_str())); }
  void TearDown() override { path.reset(); }

  // A file of the first owner's stand-in store, written as the owner's.
  static void store(const std::string& name, const std::string& text) {
    const std::string file = sqllib(OWNER) + "/" + name;
    ASSERT_EQ(zybWriteFile(file, text), 0);
    ASSERT_EQ(shell(std::string("chown ") + OWNER + " " + word(file)), 0);
  }
  ZybJavaRun drive(const char* group) {
    return zybRunJavaDriver(group, {std::string("owner=") + OWNER, std::string("empty=") + EMPTY},
                            {}, "DatabaseDriver");
  }

  static std::unique_ptr<ZybScratchDir> holder;
  static std::string install;
  std::unique_ptr<ZybScopedEnv> path;
};

std::unique_ptr<ZybScratchDir> DatabaseNatives::holder;
std::string DatabaseNatives::install;

TEST_F(DatabaseNatives, DatabasesSchemasAndTablespacesOfTheInstances) {
  const std::string directory = zybReadFile(sqllib(OWNER) + "/zybdbdir");
  {
    // Tablespaces are read through connections of the current instance.
    ZybScopedEnv current("ZYBINSTANCE", OWNER);
    ZybJavaRun run = drive("databases");
    EXPECT_JAVA_GROUP_PASSES(run, "databases");
  }
  // Reading changed nothing: the directory is as it was, and the instance
  // started for the reads was stopped again.
  EXPECT_EQ(zybReadFile(sqllib(OWNER) + "/zybdbdir"), directory);
  struct stat info;
  EXPECT_NE(stat((sqllib(OWNER) + "/zybrunning").c_str(), &info), 0);
}

// The tablespace question through a class that holds only the native: an
// alias the current instance does not hold is answered false, no exception.
TEST_F(DatabaseNatives, TablespaceQuestionAnswersFalseForAnAliasNotHeld) {
  {
    ZybScopedEnv current("ZYBINSTANCE", OWNER);
    ZybJavaRun run =
        zybRunPartsDriver("tablespace", {"asks=SAMP/USERSPACE1/true,NOPE/USERSPACE1/false"});
    EXPECT_JAVA_GROUP_PASSES(run, "tablespace");
  }
  ZybScopedEnv current("ZYBINSTANCE", EMPTY);
  ZybJavaRun run = zybRunPartsDriver("tablespace", {"asks=SAMP/USERSPACE1/false"});
  EXPECT_JAVA_GROUP_PASSES(run, "tablespace");
}

TEST_F(DatabaseNatives, TablespacesOfAnInstanceThatIsNotCurrent) {
  ZybScopedEnv current("ZYBINSTANCE", EMPTY);
  ZybJavaRun run = drive("othercurrent");
  EXPECT_JAVA_GROUP_PASSES(run, "othercurrent");
  struct stat info;
  EXPECT_NE(stat((sqllib(OWNER) + "/zybrunning").c_str(), &info), 0);
}

}  // namespace
