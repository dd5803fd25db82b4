// User switching by account name with real accounts (useradd), inside the
// sandbox. Each switch runs in a child process, since a process that has
// given up its real root id cannot take it back.
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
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

// The ids and groups a switch changes, groups sorted.
struct Identity {
  uid_t uid, euid;
  gid_t gid, egid;
  std::vector<gid_t> groups;
  bool operator==(const Identity& other) const {
    return uid == other.uid && euid == other.euid && gid == other.gid && egid == other.egid &&
           groups == other.groups;
  }
};

Identity currentIdentity() {
  Identity now{getuid(), geteuid(), getgid(), getegid(), {}};
  now.groups.resize(256);
  const int count = getgroups(256, now.groups.data());
  now.groups.resize(count < 0 ? 0 : static_cast<size_t>(count));
  std::sort(now.groups.begin(), now.groups.end());
  return now;
}

// The group of a file the process makes now.
gid_t groupOfNewFile() {
  char name[] = "/tmp/zybswfile.XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return static_cast<gid_t>(-1);
  struct stat st;
  const bool known = fstat(fd, &st) == 0;
  close(fd);
  unlink(name);
  return known ? st.st_gid : static_cast<gid_t>(-1);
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
    // The third account belongs to a further group besides its own.
    ready = inSandbox && getuid() == 0 && addAccount("zybswone", one) &&
            addAccount("zybswtwo", two) &&
            system(
                "groupadd zybswextra >/dev/null 2>&1 && "
                "useradd -U -M -G zybswextra zybswthree >/dev/null 2>&1") == 0;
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

// A switch to an account and back to 0 gives root all it had: ids, group
// ids and supplementary groups, and so the group of the files it makes.
TEST_F(UserSwitchTest, ARoundTripToAnAccountRestoresRootsGroups) {
  struct RoundTrip {
    const char* what;
    std::function<int(URE*)> away;
    std::function<int(URE*)> back;
  };
  const RoundTrip trips[] = {
      {"effective, by name", [](URE* e) { return e->changeEffectiveUser("zybswthree"); },
       [](URE* e) { return e->changeEffectiveUser(0); }},
      {"real, by name", [](URE* e) { return e->changeRealUser("zybswthree"); },
       [](URE* e) { return e->changeRealUser(0); }},
      {"effective, twice",
       [](URE* e) {
         return e->changeEffectiveUser("zybswthree") || e->changeEffectiveUser(0) ||
                e->changeEffectiveUser("zybswone");
       },
       [](URE* e) { return e->changeEffectiveUser(0); }},
  };
  for (const RoundTrip& trip : trips) {
    SCOPED_TRACE(trip.what);
    EXPECT_EQ(inChild([&trip] {
                URE* engine = URE::getInstance();
                const Identity before = currentIdentity();
                if (trip.away(engine) != 0) return 1;
                if (currentIdentity() == before) return 2;  // the switch changed the groups
                if (trip.back(engine) != 0) return 3;
                const Identity after = currentIdentity();
                if (after.uid != before.uid || after.euid != before.euid) return 4;
                if (after.gid != before.gid || after.egid != before.egid) return 5;
                if (after.groups != before.groups) return 6;
                if (groupOfNewFile() != before.egid) return 7;
                return 0;
              }),
              0);
  }
}

}  // namespace
