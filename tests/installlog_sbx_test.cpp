// The install log and the machine's history file (/tmp/zybsetup.his): runs
// inside the sandbox, whose /tmp is private.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <string>
#include <vector>
#include "zybenginetest.h"
#include "zybiexp.h"
#include "zybilog.h"
#include "zybimage.h"
#include "zybure.h"

namespace {

// Drives the install log by naming a file, sending messages and closing it, then compares the
// written lines with what is expected and with the history file, which collects the same text
// across logs. Naming a log writes the start block, entries follow, and closing adds the end
// block; the line counts in the tests rest on that order. Other tests make opening fail, through a
// missing directory or planted links, and expect the text on standard error. The history has one
// fixed name shared by the tests, so the fixture removes it before each.
const bool inSandbox = zybRequireSandbox();
const char* const HISTORY = "/tmp/zybsetup.his";
const std::string RULE(60, '=');

// Yields only lines that end in a line break: "a\n\nb" gives "a" and "", and the unfinished "b" is
// dropped. Blank lines are kept because the counts below include them.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos;
       start = end + 1, end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Takes off just one trailing line break, and returns an empty string when the pipe cannot be
// opened.
std::string commandOutput(const char* command) {
  std::string out;
  if (FILE* pipe = popen(command, "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof(buffer), pipe)) out += buffer;
    pclose(pipe);
  }
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class InstallLogTest : public ZybLogTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(inSandbox);
    ZybLogTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so the failure has to be
    // looked up here before log is used.
    if (HasFatalFailure()) return;
    unlink(HISTORY);
    useImageCatalogue({{2000, "Install began: "},
                       {2001, "Install ended: "},
                       {2003, "ERR: "},
                       {2009, "no OS"},
                       {2010, "OS: %1"},
                       {5019, "value %1 missing"}});
    log->setEnabled(1);
  }
  // The token takes the place of %1 in message 5019: "A" becomes "value A missing".
  void sendError(const char* token) {
    MsgTokenHolder tokens(token);
    ureSendInfo(URE_TYPE_LOG_ERROR, "test", 1, 0, 5019, &tokens, 0, 1);
  }
  // The start block and operating-system line at the top of a log.
  void expectStartBlock(const std::vector<std::string>& lines) {
    // Protects the indexing below, but a failure leaves only this helper, so callers check the
    // size again before they index further.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "");
    // rfind with position 0 can match only at the start, so this tests for the prefix; the next
    // line asks that something follows it.
    EXPECT_EQ(lines[1].rfind("Install began: ", 0), 0u) << lines[1];
    EXPECT_GT(lines[1].size(), std::string("Install began: ").size());
    EXPECT_EQ(lines[2], RULE);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "OS: " + commandOutput("uname") + " " + commandOutput("uname -r") + "." +
                            commandOutput("uname -mv"));
  }
};

TEST_F(InstallLogTest, LogHasStartBlockEntriesAndEndBlockAndTheHistoryGetsTheSame) {
  std::ofstream(HISTORY) << "an earlier install\n";
  const std::string name = scratch + "/setup.log";
  ASSERT_EQ(log->setLogFileName(name.c_str()), 0);
  sendError("A");
  char text[] = "plain \"text\"";
  ureSendInfoString(URE_TYPE_LOG, "test", 2, 0, text, 0);
  log->closeLog();

  std::vector<std::string> lines = linesOf(zybReadFile(name));
  expectStartBlock(lines);
  // 5 lines of start block, 2 for the error, 1 for the plain text and 4 for the end block, which
  // opens with a blank line.
  ASSERT_EQ(lines.size(), 12u);
  // A formatted entry ends with the wrapper's line break and the line's own.
  EXPECT_EQ(lines[5], "ERR: value A missing");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "plain \"text");
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9].rfind("Install ended: ", 0), 0u);
  EXPECT_EQ(lines[10], RULE);
  EXPECT_EQ(lines[11], "");
  // The history is appended to, not replaced: the earlier line stays ahead of a full copy of this
  // log.
  EXPECT_EQ(zybReadFile(HISTORY), "an earlier install\n" + zybReadFile(name));
}

TEST_F(InstallLogTest, NothingIsWrittenAfterClosing) {
  const std::string name = scratch + "/setup.log";
  ASSERT_EQ(log->setLogFileName(name.c_str()), 0);
  log->closeLog();
  const std::string logged = zybReadFile(name), history = zybReadFile(HISTORY);
  sendError("late");
  EXPECT_EQ(zybReadFile(name), logged);
  EXPECT_EQ(zybReadFile(HISTORY), history);
}

TEST_F(InstallLogTest, ASecondLogLeavesTheFirstWithoutEndBlock) {
  const std::string first = scratch + "/first.log", second = scratch + "/second.log";
  ASSERT_EQ(log->setLogFileName(first.c_str()), 0);
  sendError("one");
  ASSERT_EQ(log->setLogFileName(second.c_str()), 0);
  sendError("two");
  log->closeLog();
  std::vector<std::string> lines = linesOf(zybReadFile(first));
  expectStartBlock(lines);
  // 5 lines of start block and 2 for the entry: switching logs writes no end block. The second log
  // is closed, so it has 4 lines more, 11 in all.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], "ERR: value one missing");
  lines = linesOf(zybReadFile(second));
  expectStartBlock(lines);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[5], "ERR: value two missing");
  EXPECT_EQ(zybReadFile(HISTORY), zybReadFile(first) + zybReadFile(second));
}

TEST_F(InstallLogTest, ALogThatCannotBeCreatedWritesToStandardError) {
  const std::string name = scratch + "/no/such/dir/setup.log";
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(log->setLogFileName(name.c_str()), 0);
  std::string longToken(100, 'w');
  sendError(longToken.c_str());
  std::string errors = ::testing::internal::GetCapturedStderr();
  // Naming the log returned 0 all the same; this flag is what tells that the open failed.
  EXPECT_EQ(log->hasOpenFailed(), 1u);
  // No start block, and the error bare: no prefix and no wrapping.
  EXPECT_EQ(errors, "value " + longToken + " missing\n");
  EXPECT_EQ(zybReadFile(HISTORY), errors);
  char buffer[1024];
  EXPECT_EQ(std::string(log->getLogFileName(buffer)), name);

  // Errors stay bare even once a log could be opened.
  const std::string good = scratch + "/setup.log";
  ASSERT_EQ(log->setLogFileName(good.c_str()), 0);
  sendError("B");
  log->closeLog();
  std::vector<std::string> lines = linesOf(zybReadFile(good));
  ASSERT_GE(lines.size(), 6u);
  // The earlier failure sticks to the log object: this file gets its start block, but the entry
  // still lacks the "ERR: " prefix.
  EXPECT_EQ(lines[5], "value B missing");
}

TEST_F(InstallLogTest, LongLogNamesAreHandedOutWhole) {
  std::string dir = scratch + "/" + std::string(100, 'd');
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  // Each component stays below the usual limit of 255 bytes while the whole path passes 200, so a
  // short fixed buffer would cut it.
  const std::string name = dir + "/" + std::string(100, 'n') + ".log";
  ASSERT_EQ(log->setLogFileName(name.c_str()), 0);
  EXPECT_EQ(log->hasOpenFailed(), 0u);
  EXPECT_EQ(std::string(log->getLogFileName(nullptr)), name);
  log->closeLog();
}

TEST_F(InstallLogTest, AFailingSystemQueryLeavesItsPartOfTheSystemLineEmpty) {
  // The fake needs a full path to hand over to: a plain uname would be looked up in the changed
  // PATH and start the fake again without end.
  const char* real = access("/usr/bin/uname", X_OK) == 0 ? "/usr/bin/uname" : "/bin/uname";
  const std::string bin = scratch + "/bin";
  ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
  const std::string fake = bin + "/uname";
  // Fails for -r alone and passes other calls on. The temporary stream closes at the end of the
  // statement, so the script is complete before it is run.
  std::ofstream(fake) << "#!/bin/sh\n[ \"$1\" = -r ] && exit 1\nexec " << real << " \"$@\"\n";
  ASSERT_EQ(chmod(fake.c_str(), 0755), 0);
  // Copied into a string, since setenv may invalidate the pointer that getenv returned.
  const std::string path = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
  setenv("PATH", (bin + ":" + path).c_str(), 1);
  const std::string name = scratch + "/setup.log";
  const int rc = log->setLogFileName(name.c_str());
  // Restored before rc is checked: a failed ASSERT would leave the test with the fake still in
  // place, and commandOutput below needs the real uname.
  setenv("PATH", path.c_str(), 1);
  ASSERT_EQ(rc, 0);
  log->closeLog();
  std::vector<std::string> lines = linesOf(zybReadFile(name));
  ASSERT_GE(lines.size(), 5u);
  // The separators stay when the release is empty, so on Linux the line begins "OS: Linux .".
  EXPECT_EQ(lines[4], "OS: " + commandOutput("uname") + " ." + commandOutput("uname -mv"));
}

TEST_F(InstallLogTest, LinksAtTheFixedNamesInTmpAreNotFollowed) {
  const std::string victim = scratch + "/victim";
  std::ofstream(victim) << "keep\n";
  // Relies on SetUp having removed the history file, since symlink fails on a name that exists.
  ASSERT_EQ(symlink(victim.c_str(), HISTORY), 0);
  ASSERT_EQ(symlink(victim.c_str(), "/tmp/zybsetup.log"), 0);
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(log->setLogFileName("/tmp/zybsetup.log"), 0);
  sendError("C");
  std::string errors = ::testing::internal::GetCapturedStderr();
  // Each refused file is named once; the log's lines follow.
  EXPECT_EQ(errors,
            "The history file /tmp/zybsetup.his is not used: it is a symbolic link.\n"
            "The install log /tmp/zybsetup.log is not used: it is a symbolic link.\n"
            "value C missing\n");
  EXPECT_EQ(zybReadFile(victim), "keep\n");
  ::testing::internal::CaptureStderr();
  log->closeLog();  // its end block goes to the standard error stream too
  ::testing::internal::GetCapturedStderr();
  // unlink removes the links themselves, not the victim, and frees both fixed names for other
  // tests.
  unlink("/tmp/zybsetup.log");
  unlink(HISTORY);
}

}  // namespace
