// The database checks against the machine: the password of an existing
// account checked by the security library (accounts made with useradd and
// chpasswd), and a local database against the database directory of an
// instance registered on the machine (the product's stand-ins, an owner made
// with useradd). Changes accounts and home directories: runs inside
// scripts/sandbox.
#include <gtest/gtest.h>
#include <pwd.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "zybdbprobes.h"
#include "zybidblist.h"
#include "zybiinst.h"
#include "zybiload.h"
#include "zybimage.h"
#include "zybinsttest.h"
#include "zybivaldbrole.h"
#include "zybrunnertest.h"
#include "zybsteptest.h"
#include "zybure.h"

namespace {

const bool inSandbox = zybRequireSandbox();

const char OWNER[] = "zybdbo7";
const std::string kLongPassword(32, 'A');

int run(const std::string& command) { return system((command + " >/dev/null 2>&1").c_str()); }

// zybdbu1 with a password, zybdbu2 with one of 32 characters, zybdblk
// locked (useradd alone), and the instance owner.
bool prepareAccounts() {
  if (getpwnam("zybdbu1") != nullptr) return true;
  return run("useradd -M zybdbu1") == 0 && run("echo 'zybdbu1:DbUser1Pw' | chpasswd") == 0 &&
         run("useradd -M zybdbu2") == 0 &&
         run("echo 'zybdbu2:" + kLongPassword + "' | chpasswd") == 0 &&
         run("useradd -M zybdblk") == 0 && run(std::string("useradd -m ") + OWNER) == 0;
}

const ZybStepOutcome kValid = {0, 0, {}};

// The database db1 of the instance section inst1, whose owner is OWNER.
const std::string kSections = std::string("INSTANCE = inst1\ninst1.NAME = ") + OWNER +
                              "\nDATABASE = db1\ndb1.INSTANCE = inst1\n";

class DbStepsSandboxTest : public ZybStepTest {
 protected:
  static void SetUpTestSuite() { ready = inSandbox && prepareAccounts(); }

  void SetUp() override {
    ASSERT_TRUE(ready) << "the accounts of the tables could not be made";
    ZybStepTest::SetUp();
    if (HasFatalFailure()) return;
    zybLinkInstallTree(scratch + "/inst", true);
    const std::string dir = std::string("/home/") + OWNER + "/sqllib";
    ASSERT_EQ(run("rm -rf '" + dir + "' && mkdir -p '" + dir + "' && chown -R " + OWNER + " '" +
                  dir + "'"),
              0);
    // Local, remote and directory-only entries.
    ASSERT_EQ(zybWriteFile(dir + "/zybdbdir", std::string("SAMP\tSAMPLE\t0\t\t/home/") + OWNER +
                                                  "\nFAR\tFARDB\t1\tNODE1\t\n"
                                                  "LOOSE\tLOOSE\t2\t\t/data/loose\n"),
              0);
    ASSERT_EQ(run(std::string("chown ") + OWNER + " '" + dir + "/zybdbdir'"), 0);
    env.emplace_back(new ZybScopedEnv("ZYBINSTANCE", nullptr));
    env.emplace_back(new ZybScopedEnv("ZYB_PRODUCT_FAIL", nullptr));
    InstanceManager* manager = engine->getInstanceManager();
    ASSERT_NE(manager, nullptr);
    Instance* instance = manager->addInstance(OWNER, 1);
    ASSERT_NE(instance, nullptr);
    instance->setExists(1);
  }
  void TearDown() override {
    ureCacheUnloadLibrary(URE_LIB_ISYS, 0);
    env.clear();
    ZybStepTest::TearDown();
  }

  static bool ready;
  std::vector<std::unique_ptr<ZybScopedEnv>> env;
};

bool DbStepsSandboxTest::ready = false;

std::string user(const std::string& name, const std::string& password) {
  return "db1.USERNAME = " + name + "\ndb1.PASSWORD = " + password;
}

TEST_F(DbStepsSandboxTest, PasswordOfAnExistingAccountIsCheckedByTheSecurityLibrary) {
  const std::string local = kSections + "db1.DATABASE_NAME = SAMPLE\ndb1.LOCATION = LOCAL\n";
  const std::string remote = kSections + "db1.DATABASE_NAME = SAMPLE\ndb1.LOCATION = REMOTE\n";
  // Passwords longer than the keyword table allows come as unchecked lines.
  const std::vector<Case> cases = {
      {"the right password", local, user("zybdbu1", "DbUser1Pw"), {}, kValid, kValid},
      {"a wrong password", local, user("zybdbu1", "DbUser1Px"), {}, {1, 5356, {"zybdbu1"}},
       {4, 5356, {"zybdbu1"}}},
      {"the password in another case", local, user("zybdbu1", "dbuser1pw"), {},
       {1, 5356, {"zybdbu1"}}, {4, 5356, {"zybdbu1"}}},
      {"a password of 32 characters", local, user("zybdbu2", kLongPassword), {}, kValid, kValid},
      {"one of 33 characters is never cut to the account's", local,
       user("zybdbu2", kLongPassword + "B"), {}, {1, 5356, {"zybdbu2"}}, {4, 5356, {"zybdbu2"}}},
      {"a locked account", local, user("zybdblk", "Anything1"), {}, {1, 5356, {"zybdblk"}},
       {4, 5356, {"zybdblk"}}},
      {"an existing account is not looked for in the response file",
       local + "KIV_USERNAME = zybdbu1\nKIV_PASSWORD = KivPw3\n", user("zybdbu1", "KivPw3"), {},
       {1, 5356, {"zybdbu1"}}, {4, 5356, {"zybdbu1"}}},
      {"a remote database's user is not checked", remote, user("zybdbu1", "DbUser1Px"), {},
       kValid, kValid},
  };
  runCases<UserProbe>(cases, "db1", 903);
}

TEST_F(DbStepsSandboxTest, LocalDatabaseAgainstTheInstancesDirectory) {
  const std::string local = kSections + "db1.LOCATION = LOCAL\n";
  const std::vector<Case> cases = {
      {"catalogued as local", local + "db1.DATABASE_NAME = SAMPLE\n", "", {}, kValid, kValid},
      {"in another case", local + "db1.DATABASE_NAME = sample\n", "", {}, kValid, kValid},
      {"in the local directory only", local + "db1.DATABASE_NAME = LOOSE\n", "", {}, kValid,
       kValid},
      {"a new database", local + "db1.DATABASE_NAME = NEWDB\n", "", {}, kValid, kValid},
      {"known only as a remote entry", local + "db1.DATABASE_NAME = FARDB\n", "", {},
       {1, 5332, {"FARDB", OWNER}}, {4, 5332, {"FARDB", OWNER}}},
      {"a remote database is not looked up", kSections + "db1.LOCATION = REMOTE\n"
                                                         "db1.DATABASE_NAME = FARDB\n",
       "", {}, kValid, kValid},
      {"an instance the machine does not have",
       "INSTANCE = inst1\ninst1.NAME = zybnoin\nDATABASE = db1\ndb1.INSTANCE = inst1\n"
       "db1.LOCATION = LOCAL\ndb1.DATABASE_NAME = FARDB\n",
       "", {}, kValid, kValid},
  };
  runCases<NameInstanceProbe>(cases, "db1", 902);
}

// The warehouse control database with the owner of the instance as its user.
TEST_F(DbStepsSandboxTest, WarehouseStepWithAnExistingUser) {
  const std::string file = kSections + "db1.LOCATION = LOCAL\ndb1.DATABASE_NAME = SAMPLE\n"
                                       "WAREHOUSE_CONTROL_DATABASE = db1\nWAREHOUSE_SCHEMA = WHS\n";
  load(file, user("zybdbu1", "DbUser1Pw"));
  IValidatorDBWHC step;
  expect(step, true, kValid);
  load(file, user("zybdbu1", "DbUser1Px"));
  IValidatorDBWHC wrong;
  const TracedRun refused = runWithSecret(wrong, "DbUser1Px");
  EXPECT_EQ(refused.rc, 1);
  ASSERT_NE(refused.message, nullptr);
  EXPECT_EQ(std::string(refused.message), zybStepText(5356, {"zybdbu1"}));
}

}  // namespace
