// The command runner running commands as another user through the product's
// wrapper, with a real account and an install path full of characters that
// a shell would interpret. Changes accounts: runs inside scripts/sandbox.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "zybcattest.h"
#include "zybimage.h"
#include "zybiproc.h"
#include "zybiquote.h"
#include "zybiuser.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"

namespace {

// This is evaluated during static initialization, ahead of the tests, and the suite setup checks
// it before it touches any account.
const bool inSandbox = zybRequireSandbox();
const char* const ACCOUNT = "zybrun1";

// The start value 9999 lies outside the 0 to 255 of a real exit status, so a code that was never
// filled in cannot pass for a result.
unsigned long exitOf(InstallProcess& process) {
  unsigned long code = 9999;
  EXPECT_EQ(process.exitCode(code), 0);
  return code;
}

// Writes text the way the call log shows it: a newline becomes a backslash and an "n", and a
// backslash is doubled. One call thus stays one line, and a real newline differs from a typed
// backslash and "n".
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) out += (c == '\n') ? std::string("\\n") : (c == '\\') ? std::string("\\\\") : std::string(1, c);
  return out;
}

// A real account and a copy of the product under a hostile install path.
class RunAsUserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(inSandbox);
    // useradd fails when the account is left over from an earlier run; the id command then
    // succeeds and the setup goes on. Only if neither works does the suite stop.
    ASSERT_EQ(system((std::string("useradd -m ") + ACCOUNT + " 2>/dev/null || id " + ACCOUNT + " >/dev/null").c_str()), 0);
    base = zybScratchDir();
    ASSERT_FALSE(base.empty());
    // The account has to pass through this directory to reach the wrapper and the log.
    chmod(base.c_str(), 0755);
    // The path holds a space, a single quote, two command substitutions and a semicolon. If a
    // shell ever interprets it, a file named pwned or pwned2 appears in the base directory, which
    // TearDown looks for.
    install = base + "/zyb in'st$(touch " + base + "/pwned)`touch " + base + "/pwned2`;x";
    // The hostile name holds slashes: its parts are directories of their own.
    const std::string copy = "mkdir -p -m 0755 \"$ZYB_COPY_TO\" && cp -a '" + zybProductInstallDir() +
                             "/.' \"$ZYB_COPY_TO\" && chmod -R a+rX \"$ZYB_COPY_BASE\"";
    // The hostile path reaches the shell through variables, not as part of the command text. A
    // value expanded inside double quotes is not interpreted again, so the copy itself does not
    // trigger the substitutions.
    ZybScopedEnv target("ZYB_COPY_TO", install.c_str());
    ZybScopedEnv top("ZYB_COPY_BASE", base.c_str());
    ASSERT_EQ(system(copy.c_str()), 0);
    calls = base + "/calls.log";
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
    // Programs running as the account add their lines to this log too, so it must be writable by
    // more than its owner.
    chmod(calls.c_str(), 0666);
  }
  static void TearDownTestSuite() {
    system((std::string("userdel -r ") + ACCOUNT + " 2>/dev/null").c_str());
    zybRemoveScratch(base);
  }
  void SetUp() override {
    installEnv = new ZybScopedEnv("ZYB_INSTALL_PATH", install.c_str());
    logEnv = new ZybScopedEnv("ZYB_PRODUCT_LOG", calls.c_str());
    // The log is shared by the suite; emptying it lets a test count exactly the lines of its own
    // calls.
    truncate(calls.c_str(), 0);
  }
  void TearDown() override {
    delete logEnv;
    delete installEnv;
    // These checks run after each test, so a hostile string that was interpreted anywhere along
    // the way fails that test, even if its own assertions hold.
    EXPECT_NE(access((base + "/pwned").c_str(), F_OK), 0);
    EXPECT_NE(access((base + "/pwned2").c_str(), F_OK), 0);
  }
  std::vector<std::string> recorded() { return zybReadLines(calls); }

  static std::string base, install, calls;
  ZybScopedEnv* installEnv = nullptr;
  ZybScopedEnv* logEnv = nullptr;
};
std::string RunAsUserTest::base, RunAsUserTest::install, RunAsUserTest::calls;

TEST_F(RunAsUserTest, CommandRunsWithTheUsersIdentityOnly) {
  IUser account(ACCOUNT, nullptr, nullptr, nullptr, -1, -1);
  ASSERT_TRUE(account.exists());
  // The single quotes keep $HOME from being expanded before the inner shell runs, so it shows the
  // home directory the user's process really sees.
  InstallProcess process("sh -c 'id -un; id -u; id -G; printf %s \"$HOME\"'");
  process.setUser(&account);
  ASSERT_EQ(process.execute(1, 0), 0);
  EXPECT_EQ(exitOf(process), 0u) << stderrOf(process);
  // id -G lists all groups of the process. A single number, the account's own group, shows that no
  // group of the calling superuser was carried over.
  const std::string expected = std::string(ACCOUNT) + "\n" + std::to_string(account.getUID()) + "\n" +
                               std::to_string(account.getGID()) + "\n" + account.getHomeDir(nullptr);
  EXPECT_EQ(stdoutOf(process), expected);
}

TEST_F(RunAsUserTest, HostileStatementArrivesUnchangedAsTheUser) {
  const std::string statement = "CATALOG DB \"x\" AS 'a''b' $(touch " + base + "/pwned) `touch " + base +
                                "/pwned2`; \\ AT NODE n\nWITH \"c\"";
  IUser account(ACCOUNT, nullptr, nullptr, nullptr, -1, -1);
  InstallProcess process(statement.c_str(), nullptr, 1, 0, 0);
  process.setUser(&account);
  ASSERT_EQ(process.execute(1, 0), 0);
  // The processor knows no such statement: it arrived whole and was refused.
  EXPECT_EQ(exitOf(process), 4u) << stderrOf(process);
  // The start value differs from the expected -104, so a call that leaves it untouched is noticed.
  int sqlcode = 1;
  EXPECT_EQ(process.getSQLCode(&sqlcode), 0);
  EXPECT_EQ(sqlcode, -104);
  std::vector<std::string> lines = recorded();
  // The wrapper logs first, with the account and the program it starts, then the command processor
  // logs the statement. The newline in the statement is escaped, so it does not add a third line.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string("zybiexec ") + ACCOUNT + " " + install + "/bin/zyb");
  EXPECT_EQ(lines[1], "zyb -ec " + escaped(statement));
}

TEST_F(RunAsUserTest, HostileUserNameRunsNothing) {
  const std::string name = "no'body\";touch " + base + "/pwned;$(touch " + base + "/pwned2)";
  IUser account(name.c_str(), nullptr, nullptr, nullptr, -1, -1);
  InstallProcess process(("touch " + base + "/pwned").c_str());
  process.setUser(&account);
  // Running the wrapper succeeds, so execute returns 0; the refusal shows only in the exit code
  // 125 and the error text.
  ASSERT_EQ(process.execute(1, 0), 0);
  EXPECT_EQ(exitOf(process), 125u);
  EXPECT_NE(stderrOf(process).find("no such user"), std::string::npos);
  std::vector<std::string> lines = recorded();
  ASSERT_EQ(lines.size(), 1u);
  // The expected line uses the name as the object holds it, not the text passed to the
  // constructor. The single log line names the command but shows that the wrapper was the only
  // program to log a call.
  char stored[64];
  account.getName(stored);
  EXPECT_EQ(lines[0], std::string("zybiexec ") + stored + " touch");
}

TEST_F(RunAsUserTest, WrapperRefusesWhoIsNotTheSuperuser) {
  IUser account(ACCOUNT, nullptr, nullptr, nullptr, -1, -1);
  // The wrapper itself, run as the user, asked to become the superuser.
  const std::string command = iShellQuote((install + "/instance/zybiexec").c_str()) + " root id";
  InstallProcess process(command.c_str());
  process.setUser(&account);
  ASSERT_EQ(process.execute(1, 0), 0);
  EXPECT_EQ(exitOf(process), 125u);
  EXPECT_NE(stderrOf(process).find("only the superuser"), std::string::npos) << stderrOf(process);
}

TEST_F(RunAsUserTest, CommandExitCodeAndMissingCommand) {
  IUser account(ACCOUNT, nullptr, nullptr, nullptr, -1, -1);
  InstallProcess process("sh -c 'exit 7'");
  process.setUser(&account);
  ASSERT_EQ(process.execute(1, 0), 0);
  EXPECT_EQ(exitOf(process), 7u);
  // The process object is used again: the new command replaces the old one, and the exit code of
  // the first run, 7, must give way to 127, the shell's usual code for a command not found.
  process.setCommand("/nonexistent/zyb-tool");
  ASSERT_EQ(process.execute(1, 0), 0);
  EXPECT_EQ(exitOf(process), 127u);
}

TEST_F(RunAsUserTest, AnnouncementShowsTheRunLine) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  IUser account(ACCOUNT, nullptr, nullptr, nullptr, -1, -1);
  InstallProcess process("true");
  process.setUser(&account);
  // The second argument is 1 here and 0 in the other tests; with it the run is announced as
  // message 1038, whose only token is the command line.
  ASSERT_EQ(process.execute(1, 1), 0);
  std::vector<ZybRecordedEvent> found = recorder.withMessage(1038);
  ASSERT_EQ(found.size(), 1u);
  ASSERT_EQ(found[0].tokens.size(), 1u);
  // The single quote in the install path changes how its start is quoted, so only the end of the
  // wrapper's path is searched for, followed by the quoted account and the command.
  EXPECT_NE(found[0].tokens[0].find(std::string("/instance/zybiexec' '") + ACCOUNT + "' true"),
            std::string::npos)
      << found[0].tokens[0];
}

}  // namespace
