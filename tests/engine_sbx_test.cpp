// User switching by account name with real accounts (useradd), inside the
// sandbox. Each switch runs in a child process, since a process that has
// given up its real root id cannot take it back.
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <functional>
#include <string>
#include "zybimage.h"
#include "zybure.h"

namespace {

const bool inSandbox = zybRequireSandbox();

struct Account {
  uid_t uid;
  gid_t gid;
};

bool addAccount(const char* name, Account& account) {
  std::string command = std::string("useradd -U -M ") + name + " >/dev/null 2>&1";
  if (system(command.c_str()) != 0) return false;
  struct passwd* entry = getpwnam(name);
  if (!entry) return false;
  account = {entry->pw_uid, entry->pw_gid};
  return true;
}

// True when the process holds group 0 (root's) among its supplementary groups.
bool holdsRootGroup() {
  gid_t groups[256];
  int n = getgroups(256, groups);
  for (int i = 0; i < n; ++i)
    if (groups[i] == 0) return true;
  return false;
}

// Runs the check in a child; its exit status is what the check answered.
int inChild(const std::function<int()>& check) {
  pid_t child = fork();
  if (child == 0) _exit(check());
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class UserSwitchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ready = inSandbox && getuid() == 0 && addAccount("zybswone", one) &&
            addAccount("zybswtwo", two);
  }
  void SetUp() override {
    if (!ready) GTEST_SKIP() << "needs root in the sandbox and useradd";
  }
  static bool ready;
  static Account one, two;
};
bool UserSwitchTest::ready = false;
Account UserSwitchTest::one, UserSwitchTest::two;

TEST_F(UserSwitchTest, EffectiveSwitchTakesTheAccountsGroup) {
  EXPECT_EQ(inChild([] {
              if (URE::getInstance()->changeEffectiveUser("zybswone") != 0) return 1;
              if (geteuid() != one.uid || getuid() != 0) return 2;
              if (getgid() != one.gid || getegid() != one.gid) return 3;
              // None of root's groups stays behind with the account.
              if (holdsRootGroup()) return 4;
              return 0;
            }),
            0);
}

TEST_F(UserSwitchTest, RealSwitchTakesTheAccountsGroup) {
  EXPECT_EQ(inChild([] {
              if (URE::getInstance()->changeRealUser("zybswone") != 0) return 1;
              if (getuid() != one.uid || geteuid() != 0) return 2;
              if (getgid() != one.gid) return 3;
              return 0;
            }),
            0);
}

TEST_F(UserSwitchTest, BackToRootByName) {
  EXPECT_EQ(inChild([] {
              URE* engine = URE::getInstance();
              if (engine->changeEffectiveUser("zybswone") != 0) return 1;
              if (engine->changeEffectiveUser("root") != 0) return 2;
              if (geteuid() != 0 || getgid() != 0) return 3;
              if (!holdsRootGroup()) return 4;
              return 0;
            }),
            0);
}

TEST_F(UserSwitchTest, AFailedSwitchIsReportedAndChangesNothing) {
  EXPECT_EQ(inChild([] {
              URE* engine = URE::getInstance();
              if (engine->changeEffectiveUser(static_cast<int>(one.uid)) != 0) return 1;
              // Without root rights neither the user nor the group can change.
              if (engine->changeEffectiveUser("zybswtwo") != -1) return 2;
              if (geteuid() != one.uid || getgid() != 0) return 3;
              return 0;
            }),
            0);
}

TEST_F(UserSwitchTest, NumericSwitches) {
  EXPECT_EQ(inChild([] {
              URE* engine = URE::getInstance();
              if (engine->changeEffectiveUser(static_cast<int>(two.uid)) != 0) return 1;
              if (geteuid() != two.uid) return 2;
              if (engine->changeEffectiveUser(0) != 0) return 3;
              if (engine->changeRealUser(static_cast<int>(two.uid)) != 0) return 4;
              if (getuid() != two.uid || geteuid() != 0) return 5;
              return 0;
            }),
            0);
}

}  // namespace
