// The user information steps (instance owner, fenced user, administration
// server's user) over small response files, against accounts and groups the
// test makes with the real account tools inside the sandbox; in a silent
// install and in the wizard, with the project's own message texts. Also the
// engine's message on a machine whose accounts come from a directory
// service, the passwords that no trace or message shows, and the silent walk
// that stops at the first instance whose accounts fail.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybimage.h"
#include "zybitasks.h"
#include "zybitrc.h"
#include "zybivalmgr.h"
#include "zybivalret.h"
#include "zybivaluser.h"
#include "zybrecorder.h"
#include "zybsteptest.h"
#include "zybure.h"

namespace {

const bool inSandbox = zybRequireSandbox();

// A message number above 1000 and below 2000 is the engine catalogue's.
const ZybStepOutcome kValid = {0, 0, {}};

// The engine's message with the user name in its place for a text.
std::string engineText(int number, const std::string& name) {
  char buffer[8192] = {0};
  EXPECT_EQ(ureGetXIQMsg(number, buffer, sizeof(buffer), nullptr), 0) << number;
  std::string shown = buffer;
  const size_t at = shown.find("%s");
  EXPECT_NE(at, std::string::npos) << shown;
  if (at != std::string::npos) shown.replace(at, 2, name);
  return shown;
}

// Values (or read codes) a source gives beside the response file, by
// qualified keyword: what the wizard's pages can hold and a response file
// cannot, and the reader's conversion failure (5015).
std::string value(const std::string& text) { return text; }
std::string code(int rc) { return "!" + std::to_string(rc); }

int run(const std::string& command) {
  return system((command + " >/dev/null 2>&1").c_str());
}

// Accounts and groups of the tables: zybown1 (uid 2401) in zybgrp1 (2301),
// zybfen1 (2402) in zybgrp2 (2302); zybgrpn, zybnew1 and uid 2399, gid 2399
// are free.
bool prepareAccounts() {
  // A child of this program finds them made.
  if (getpwnam("zybown1") != nullptr) return true;
  return run("groupadd -g 2301 zybgrp1") == 0 && run("groupadd -g 2302 zybgrp2") == 0 &&
         run("useradd -u 2401 -g zybgrp1 -M zybown1") == 0 &&
         run("useradd -u 2402 -g zybgrp2 -M zybfen1") == 0 &&
         run("echo 'zybown1:Own1Secret' | chpasswd") == 0;
}

class UserStepsTest : public ZybStepTest {
 protected:
  static void SetUpTestSuite() { ready = prepareAccounts(); }

  void SetUp() override {
    ASSERT_TRUE(ready) << "the accounts of the tables could not be made";
    ZybStepTest::SetUp();
  }

  static bool ready;
};

bool UserStepsTest::ready = false;

const char kSection[] = "INSTANCE = inst1\n";
const char kExisting[] = "INSTANCE = inst1\ninst1.NAME = zybown1\n";
// A new owner with all a new account needs.
const char kNewOwner[] =
    "INSTANCE = inst1\ninst1.NAME = zybnew1\ninst1.GROUP_NAME = zybgrpn\n"
    "inst1.PASSWORD = NewPw1\n";

// ---------------------------------------------------------------------------
// The owner of an instance
// ---------------------------------------------------------------------------

TEST_F(UserStepsTest, OwnerStepChecksTheInstanceOwner) {
  const std::string existing = kExisting;
  const std::string fresh = kNewOwner;
  const std::string freshWithoutPassword =
      "INSTANCE = inst1\ninst1.NAME = zybnew1\ninst1.GROUP_NAME = zybgrpn\n";
  const std::vector<Case> cases = {
      // The account as it stands.
      {"an existing account by name alone", existing, "", {}, kValid, kValid},
      {"an existing account with its own user id", existing + "inst1.UID = 2401\n", "", {}, kValid,
       kValid},
      {"an existing account with another password line", existing + "inst1.PASSWORD = x\n", "",
       {}, kValid, kValid},
      {"a new account with what it needs", fresh, "", {}, kValid, kValid},
      // The instance's name: the wizard asks for a name it was not given and
      // shows the message for one it cannot use.
      {"no NAME", std::string(kSection) + "inst1.GROUP_NAME = zybgrpn\n", "", {},
       {1, 5258, {""}}, {5, 5258, {""}}},
      {"a NAME of nine characters", kSection, "inst1.NAME = zybinst12", {}, {1, 5258, {""}},
       {4, 5258, {""}}},
      {"an empty NAME", kSection, "", {{"inst1.NAME", value("")}}, {1, 5258, {""}},
       {4, 5258, {""}}},
      // The user id.
      {"a user id of another account", fresh + "inst1.UID = 2402\n", "", {},
       {4, 5234, {"2402", "zybnew1", "zybfen1"}}, {4, 5234, {"2402", "zybnew1", "zybfen1"}}},
      {"a free user id", fresh + "inst1.UID = 2399\n", "", {}, kValid, kValid},
      {"an empty user id", fresh, "", {{"inst1.UID", value("")}}, {5019, 5234, {"zybnew1"}},
       kValid},
      {"a user id that cannot be converted", fresh, "", {{"inst1.UID", code(5015)}},
       {5015, 5234, {"zybnew1"}}, {4, 5234, {"zybnew1"}}},
      // The group.
      {"a new account without a group", "INSTANCE = inst1\ninst1.NAME = zybnew1\n", "", {},
       {4, 5337, {"zybnew1"}}, {4, 5337, {"zybnew1"}}},
      {"a new account with a group name too long to read",
       "INSTANCE = inst1\ninst1.NAME = zybnew1\ninst1.PASSWORD = NewPw1\n",
       "inst1.GROUP_NAME = zybgroup9", {}, {4, 5337, {"zybnew1"}}, {4, 5337, {"zybnew1"}}},
      // An existing account given a group id but no group name: the names differ.
      {"an existing account given only a group id", existing + "inst1.GID = 2301\n", "", {},
       {4, 5231, {"2301", "", "zybgrp1"}}, {4, 5231, {"2301", "", "zybgrp1"}}},
      {"a group id of another group", fresh + "inst1.GID = 2301\n", "", {},
       {4, 5231, {"2301", "zybgrpn", "zybgrp1"}}, {4, 5231, {"2301", "zybgrpn", "zybgrp1"}}},
      {"a group name with another id",
       "INSTANCE = inst1\ninst1.NAME = zybnew1\ninst1.GROUP_NAME = zybgrp1\n"
       "inst1.GID = 2399\ninst1.PASSWORD = NewPw1\n",
       "", {}, {4, 5232, {"zybgrp1"}}, {4, 5232, {"zybgrp1"}}},
      {"an existing group with its id",
       "INSTANCE = inst1\ninst1.NAME = zybnew1\ninst1.GROUP_NAME = zybgrp1\n"
       "inst1.GID = 2301\ninst1.PASSWORD = NewPw1\n",
       "", {}, kValid, kValid},
      {"a new group with a free id", fresh + "inst1.GID = 2399\n", "", {}, kValid, kValid},
      {"a group id that cannot be converted", fresh, "", {{"inst1.GID", code(5015)}},
       {4, 5232, {"zybgrpn"}}, {4, 5232, {"zybgrpn"}}},
      // The password.
      {"a new account without a password", freshWithoutPassword, "", {},
       {1, 5530, {"inst1.PASSWORD"}}, {5, 0, {}}},
      {"an empty password of a new account", fresh, "", {{"inst1.PASSWORD", value("")}},
       {1, 5530, {"inst1.PASSWORD"}}, {4, 5536, {}}},
      {"an empty password of an existing account", existing, "",
       {{"inst1.PASSWORD", value("")}}, {1, 5530, {"inst1.PASSWORD"}}, {4, 5536, {}}},
      // The reader answers a line without value as an absent keyword.
      {"a password line without value", existing + "inst1.PASSWORD =\n", "", {}, kValid,
       kValid},
      {"a password that cannot be converted", existing, "", {{"inst1.PASSWORD", code(5015)}},
       {1, 5259, {}}, {4, 5259, {}}},
      {"a password too long to read for a new account", freshWithoutPassword,
       "inst1.PASSWORD = " + std::string(43, 'p'), {}, {4, 5228, {"zybnew1"}},
       {4, 5228, {"zybnew1"}}},
      {"a password too long to read for an existing account", existing,
       "inst1.PASSWORD = " + std::string(43, 'p'), {}, kValid, kValid},
      // The home directory.
      {"a relative home directory", fresh + "inst1.HOME_DIRECTORY = home/zybnew1\n", "", {},
       {4, 5235, {"home/zybnew1", "zybnew1"}}, {4, 5235, {"home/zybnew1", "zybnew1"}}},
      {"a full home directory", fresh + "inst1.HOME_DIRECTORY = /home/zybnew1\n", "", {}, kValid,
       kValid},
      {"an empty home directory", fresh, "", {{"inst1.HOME_DIRECTORY", value("")}}, kValid,
       kValid},
      {"a home directory that cannot be converted", fresh, "",
       {{"inst1.HOME_DIRECTORY", code(5015)}}, {4, 5235, {"", "zybnew1"}},
       {4, 5235, {"", "zybnew1"}}},
      // The superuser's rights.
      {"the superuser as owner", "INSTANCE = inst1\ninst1.NAME = root\n", "", {},
       {1, 5233, {"root"}}, {4, 5233, {"root"}}},
      {"a new owner in the superuser's group",
       "INSTANCE = inst1\ninst1.NAME = zybnew1\ninst1.GROUP_NAME = root\n"
       "inst1.PASSWORD = NewPw1\n",
       "", {}, {1, 5237, {"root", "zybnew1"}}, {4, 5237, {"root", "zybnew1"}}},
      {"a new owner in group id 0 by name and id",
       "INSTANCE = inst1\ninst1.NAME = zybnew1\ninst1.GROUP_NAME = root\ninst1.GID = 0\n"
       "inst1.PASSWORD = NewPw1\n",
       "", {}, {1, 5237, {"root", "zybnew1"}}, {4, 5237, {"root", "zybnew1"}}},
      {"a new group given group id 0", fresh + "inst1.GID = 0\n", "", {},
       {4, 5231, {"0", "zybgrpn", "root"}}, {4, 5231, {"0", "zybgrpn", "root"}}},
      {"a new owner given user id 0", fresh, "inst1.UID = 0", {},
       {4, 5234, {"0", "zybnew1", "root"}}, {4, 5234, {"0", "zybnew1", "root"}}},
  };
  runCases<IValidatorInstanceUserInformation>(cases, "inst1", 2400);
}

TEST_F(UserStepsTest, InstanceStepsWithoutASection) {
  load(kExisting);
  IValidatorInstanceUserInformation owner;
  expect(owner, true, {1, 5360, {}});
  expect(owner, false, {5, 5360, {}});
  IValidatorFencedUserInformation fenced;
  expect(fenced, true, {1, 5360, {}});
  expect(fenced, false, {5, 5360, {}});
}

// ---------------------------------------------------------------------------
// The fenced user
// ---------------------------------------------------------------------------

TEST_F(UserStepsTest, FencedStepChecksTheFencedUser) {
  const std::string owner = kExisting;
  const std::vector<Case> cases = {
      {"no fenced user, whatever its other values",
       owner + "inst1.FENCED_HOME_DIRECTORY = relative\ninst1.FENCED_GID = 2301\n", "", {},
       kValid, kValid},
      {"an empty fenced user name", owner + "inst1.FENCED_HOME_DIRECTORY = relative\n", "",
       {{"inst1.FENCED_USERNAME", value("")}}, kValid, kValid},
      {"a fenced user name too long to read", owner,
       "inst1.FENCED_USERNAME = " + std::string(31, 'f'), {}, kValid, kValid},
      {"an existing fenced user", owner + "inst1.FENCED_USERNAME = zybfen1\n", "", {}, kValid,
       kValid},
      {"a new fenced user without a password",
       owner + "inst1.FENCED_USERNAME = zybnewf\ninst1.FENCED_GROUP_NAME = zybgrpn\n", "", {},
       {1, 5530, {"inst1.FENCED_PASSWORD"}}, {5, 0, {}}},
      {"a new fenced user with what it needs",
       owner + "inst1.FENCED_USERNAME = zybnewf\ninst1.FENCED_GROUP_NAME = zybgrpn\n"
               "inst1.FENCED_PASSWORD = Fen1Pw\n",
       "", {}, kValid, kValid},
      {"a fenced user id of the owner",
       owner + "inst1.FENCED_USERNAME = zybnewf\ninst1.FENCED_GROUP_NAME = zybgrpn\n"
               "inst1.FENCED_PASSWORD = Fen1Pw\ninst1.FENCED_UID = 2401\n",
       "", {}, {4, 5234, {"2401", "zybnewf", "zybown1"}},
       {4, 5234, {"2401", "zybnewf", "zybown1"}}},
      {"a relative fenced home directory",
       owner + "inst1.FENCED_USERNAME = zybfen1\ninst1.FENCED_HOME_DIRECTORY = fenced\n", "", {},
       {4, 5235, {"fenced", "zybfen1"}}, {4, 5235, {"fenced", "zybfen1"}}},
      {"the superuser as fenced user", owner + "inst1.FENCED_USERNAME = root\n", "", {},
       {1, 5233, {"root"}}, {4, 5233, {"root"}}},
      {"a new fenced user in the superuser's group",
       owner + "inst1.FENCED_USERNAME = zybnewf\ninst1.FENCED_GROUP_NAME = root\n"
               "inst1.FENCED_PASSWORD = Fen1Pw\n",
       "", {}, {1, 5237, {"root", "zybnewf"}}, {4, 5237, {"root", "zybnewf"}}},
  };
  runCases<IValidatorFencedUserInformation>(cases, "inst1", 22);
}

// ---------------------------------------------------------------------------
// The administration server's user
// ---------------------------------------------------------------------------

TEST_F(UserStepsTest, AdministrationServerStepChecksItsUser) {
  const std::vector<Case> cases = {
      {"no user", kExisting, "", {}, kValid, {5, 5534, {}}},
      {"an empty user", kExisting, "", {{"KIV_USERNAME", value("")}}, {1, 5534, {}},
       {4, 5534, {}}},
      {"a user line without value", "KIV_USERNAME =\n", "", {}, kValid, {5, 5534, {}}},
      {"a user that cannot be converted", kExisting, "", {{"KIV_USERNAME", code(5015)}},
       {1, 5535, {}}, {4, 5535, {}}},
      {"a user name too long to read", kExisting, "",
       {{"KIV_USERNAME", value(std::string(31, 'k'))}}, kValid, kValid},
      {"an existing user", "KIV_USERNAME = zybown1\n", "", {}, kValid, kValid},
      {"a new user without a password", "KIV_USERNAME = zybkiv\nKIV_GROUP_NAME = zybgrpn\n", "",
       {}, {1, 5530, {"KIV_PASSWORD"}}, {5, 0, {}}},
      {"a new user with what it needs",
       "KIV_USERNAME = zybkiv\nKIV_GROUP_NAME = zybgrpn\nKIV_PASSWORD = Kiv1Pw\n", "", {}, kValid,
       kValid},
      {"a new user with another account's id",
       "KIV_USERNAME = zybkiv\nKIV_GROUP_NAME = zybgrpn\nKIV_PASSWORD = Kiv1Pw\n"
       "KIV_UID = 2402\n",
       "", {}, {4, 5234, {"2402", "zybkiv", "zybfen1"}}, {4, 5234, {"2402", "zybkiv", "zybfen1"}}},
      // Only an instance's accounts are refused the superuser's rights.
      {"the superuser", "KIV_USERNAME = root\n", "", {}, kValid, kValid},
  };
  // The prefix the wizard gives the step is not read.
  runCases<IValidatorKIVUserInformation>(cases, "inst1", 23);
}

// ---------------------------------------------------------------------------
// Passwords
// ---------------------------------------------------------------------------

// No password reaches a trace record or a message: read and valid, read and
// failing a later check, or unreadable.
TEST_F(UserStepsTest, NoPasswordReachesTraceOrMessage) {
  const std::string secret = "QzSecr3t";
  struct PasswordCase {
    const char* name;
    std::string below;
    int rc;
  };
  const std::string owner = "inst1.NAME = zybnew1\ninst1.GROUP_NAME = zybgrpn\n";
  const PasswordCase cases[] = {
      {"valid", "inst1.PASSWORD = " + secret, 0},
      {"a later check fails",
       "inst1.PASSWORD = " + secret + "\ninst1.HOME_DIRECTORY = relative/home", 4},
      {"too long to read", "inst1.PASSWORD = " + secret + std::string(40, 'x'), 4},
  };
  for (const PasswordCase& c : cases) {
    SCOPED_TRACE(c.name);
    load(kSection + owner, c.below);
    IValidatorInstanceUserInformation step;
    step.setPrefix("inst1");
    const TracedRun run = runWithSecret(step, secret);
    EXPECT_EQ(run.rc, c.rc);
    const char* message = run.message;
    ASSERT_EQ(message != nullptr, c.rc != 0);
    if (message != nullptr) {
      const std::string shown = message;
      EXPECT_EQ(shown.find(secret), std::string::npos) << shown;
    }
  }
}

// ---------------------------------------------------------------------------
// A machine whose accounts come from a directory service
// ---------------------------------------------------------------------------

// The child's part: the owner step with a user id of another account and
// the text of its message, on a machine whose ypcat answers.
TEST_F(UserStepsTest, DirectoryServiceChild) {
  if (getenv("ZYB_TEST_NIS_CHILD") == nullptr) GTEST_SKIP() << "run by DirectoryServiceMachine";
  for (bool silent : {true, false}) {
    load(std::string(kNewOwner) + "inst1.UID = 2402\n");
    IValidatorInstanceUserInformation step;
    step.setPrefix("inst1");
    engine->setSilentInstall(silent ? 1 : 0);
    ZybGivenRetriever retriever({});
    step.setValueRetriever(&retriever);
    char* message = nullptr;
    EXPECT_EQ(step.isValid(&message), 4);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::string(message), engineText(1131, "zybnew1"));
    EXPECT_EQ(step.isFormatedErrMsg(), 1);
    // An empty user id in a silent install: the same message, the read's code.
    ZybGivenRetriever empty({{"inst1.UID", value("")}});
    step.setValueRetriever(&empty);
    message = nullptr;
    EXPECT_EQ(step.isValid(&message), silent ? 5019 : 0);
    if (silent) {
      ASSERT_NE(message, nullptr);
      EXPECT_EQ(std::string(message), engineText(1131, "zybnew1"));
    }
    step.setValueRetriever(nullptr);
  }
}

// The directory-service answer is kept per process: the child is a new
// process of this program, with a ypcat that answers in an overlay over
// /usr/bin of its own mount namespace.
TEST_F(UserStepsTest, DirectoryServiceMachine) {
  const pid_t child = fork();
  if (child == 0) {
    const std::string dir = scratch + "/nis";
    const std::string upper = dir + "/upper";
    if (mkdir(dir.c_str(), 0700) != 0 || mkdir(upper.c_str(), 0755) != 0 ||
        mkdir((dir + "/work").c_str(), 0755) != 0 || unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      _exit(90);
    }
    const std::string options =
        "lowerdir=/usr/bin,upperdir=" + upper + ",workdir=" + dir + "/work";
    if (zybWriteFile(upper + "/ypcat", "#!/bin/sh\nexit 0\n") != 0 ||
        chmod((upper + "/ypcat").c_str(), 0755) != 0 ||
        mount("zybnis-bin", "/usr/bin", "overlay", 0, options.c_str()) != 0) {
      _exit(91);
    }
    setenv("ZYB_TEST_NIS_CHILD", "1", 1);
    execl("/proc/self/exe", "usersteps_sbx_test",
          "--gtest_filter=UserStepsTest.DirectoryServiceChild", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // This process's machine has no directory service: the installer's message.
  load(std::string(kNewOwner) + "inst1.UID = 2402\n");
  IValidatorInstanceUserInformation step;
  step.setPrefix("inst1");
  expect(step, true, {4, 5234, {"2402", "zybnew1", "zybfen1"}});
  EXPECT_EQ(step.isFormatedErrMsg(), 0);
}

// ---------------------------------------------------------------------------
// The silent walk
// ---------------------------------------------------------------------------

// The walk stops at the first account that fails, instance by instance in
// file order; a valid file passes twice in one process with the same outcome.
TEST_F(UserStepsTest, SilentWalkStopsAtTheFirstFailingAccount) {
  const std::string first = "INSTANCE = inst1\ninst1.NAME = zybown1\n";
  const std::string second = "INSTANCE = inst2\ninst2.NAME = zybnew2\ninst2.GROUP_NAME = zybgrpn\n";
  struct WalkCase {
    const char* name;
    std::string file;
    int code;
    int number;
    std::vector<std::string> tokens;
  };
  const WalkCase cases[] = {
      {"the second owner has no password", first + second + "KIV_USERNAME = zybkiv\n", 1, 5530,
       {"inst2.PASSWORD"}},
      {"the first fenced user before the second owner",
       first + "inst1.FENCED_USERNAME = root\n" + second, 1, 5233, {"root"}},
      {"the administration server's user after the instances",
       first + second + "inst2.PASSWORD = Own2Pw\nKIV_USERNAME = zybkiv\n", 4, 5337, {"zybkiv"}},
      {"all valid", first + second + "inst2.PASSWORD = Own2Pw\n", 0, 0, {}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.file);
    engine->setSilentInstall(1);
    for (int round = 0; round < 2; ++round) {
      IValidatorValueRetrieverSilent retriever;
      IValidatorManager manager;
      manager.setValueRetriever(&retriever);
      ASSERT_EQ(manager.addSteps(), 0);
      int code = -1;
      testing::internal::CaptureStdout();
      const int status = TaskRunValidatorSteps::runSteps(manager, &code);
      const std::string printed = testing::internal::GetCapturedStdout();
      EXPECT_EQ(status, c.code == 0 ? 0 : 3);
      EXPECT_EQ(code, c.code);
      if (c.number != 0) {
        const std::string message = zybStepText(c.number, c.tokens);
        EXPECT_NE(printed.find(message.substr(0, 30)), std::string::npos) << printed;
      } else {
        EXPECT_EQ(printed, "");
      }
      manager.deleteSteps();
    }
  }
}

// The messages of the steps have texts of their own, each with a place for
// every token it takes.
TEST_F(UserStepsTest, EveryMessageHasItsText) {
  const std::map<int, int> tokensOf = {{5228, 1}, {5231, 3}, {5232, 1}, {5233, 1}, {5234, 3},
                                       {5235, 2}, {5237, 2}, {5258, 1}, {5337, 1}, {5360, 0},
                                       {5530, 1}, {5534, 0}, {5535, 0}, {5536, 0}, {5259, 0}};
  const std::vector<std::string> seen = zybExpectMessageTexts(tokensOf);
  for (size_t i = 0; i < seen.size(); ++i) {
    for (size_t j = i + 1; j < seen.size(); ++j) EXPECT_NE(seen[i], seen[j]);
  }
  const std::string engine = engineText(1131, "TOKEN1");
  EXPECT_NE(engine.find("TOKEN1"), std::string::npos) << engine;
  EXPECT_EQ(engine.find('%'), std::string::npos) << engine;
}

}  // namespace
