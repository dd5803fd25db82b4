// The files a root install opens under names in /tmp that any account can
// take first: the install log (its default name or the one "-l" gives), the
// history file, the trace ("-t") and the task profile ("-profile"). An
// unprivileged account plants a link to a file of root's, a FIFO or a file
// of its own at one of the names; the install still ends, leaves the trap
// and what a link points at as they were, and does without the file as it
// does without one that cannot be opened. Nothing rests on the kernel's
// fs.protected_symlinks, protected_fifos or protected_regular (0 here).
// Runs inside scripts/sandbox (accounts, /etc, /tmp's fixed names).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "zybimage.h"
#include "zybitrc.h"
#include "zybplanted.h"
#include "zybscratch.h"
#include "zybure.h"

namespace {

const bool inSandbox = zybRequireSandbox();

const char* const PLANTER = "zybplanter";
const char* const VICTIM = "/etc/zybplanted-victim.conf";
const char* const LOG = "/tmp/zybsetup.log";
const char* const OTHER_LOG = "/tmp/zybother.log";
const char* const HISTORY = "/tmp/zybsetup.his";
const char* const TRACE = "/tmp/zybsetup.trc";
const char* const PROFILE = "/tmp/zybsetup.prf";
// A run that waits for ever (on a FIFO) is ended by this alarm and counts
// as one that did not end.
const unsigned int DEADLINE_SECONDS = 60;

const ZybTrapKind TRAPS[] = {ZybTrapKind::LINK, ZybTrapKind::FIFO, ZybTrapKind::FOREIGN_FILE};

// What the guarded open says of each trap on the standard error stream.
std::string reasonOf(ZybTrapKind trap) {
  switch (trap) {
    case ZybTrapKind::LINK:
      return "it is a symbolic link";
    case ZybTrapKind::FIFO:
      return "it is not a regular file";
    case ZybTrapKind::FOREIGN_FILE:
      return "it belongs to another user";
  }
  return "";
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

struct LauncherRun {
  bool ended = false;  // exited by itself, before the deadline
  int status = -1;     // its exit status
  std::string err;
};

// Runs the check in a child that the deadline ends should it wait for ever;
// -1 when it did not end by itself, else what the check answered.
int inBoundedChild(const std::function<int()>& check) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(DEADLINE_SECONDS);
    _exit(check());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class TmpTrapTest : public ZybScratchTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(inSandbox);
    ASSERT_EQ(getuid(), 0u) << "the install runs as root";
    ZybScratchTest::SetUp();
    // The build's message catalogues, for the texts of the log.
    setenv("ZYB_INSTALL_PATH", ZYB_BINARY_DIR, 1);
    ASSERT_EQ(zybWriteFile(VICTIM, "root's configuration\n"), 0);
    ASSERT_EQ(chmod(VICTIM, 0644), 0);
    clearNames();
  }
  void TearDown() override {
    clearNames();
    ZybScratchTest::TearDown();
  }
  static void clearNames() {
    for (const char* name : {LOG, OTHER_LOG, HISTORY, TRACE, PROFILE}) unlink(name);
  }

  // The launcher over a response file with a keyword error (it stops at
  // once with 5273), tracing and writing the profile into /tmp.
  LauncherRun launch(const std::vector<std::string>& extra) {
    const std::string rsp = writeFile("bad.rsp", "NOT_A_KEYWORD = 1\n");
    const std::string errPath = scratch + "/err";
    std::vector<std::string> args = {
        std::string(ZYB_BINARY_DIR) + "/bin/zybsetup", "-r", rsp, "-t", TRACE, "-profile", PROFILE};
    args.insert(args.end(), extra.begin(), extra.end());
    LauncherRun run;
    const int status = inBoundedChild([&] {
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(&a[0]);
      argv.push_back(nullptr);
      if (!freopen("/dev/null", "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) return 99;
      execv(argv[0], argv.data());
      return 98;
    });
    run.ended = status >= 0;
    run.status = status;
    run.err = zybReadFile(errPath);
    return run;
  }

  void plant(ZybTrapKind trap, const std::string& path) {
    ASSERT_TRUE(zybPlantAs(PLANTER, trap, path, VICTIM)) << zybTrapName(trap) << " at " << path;
  }
};

// Where a trap lies and what the install does without the file.
struct Name {
  const char* path;
  std::vector<std::string> options;  // beyond the response file, trace and profile
  std::function<void(const LauncherRun&, ZybTrapKind)> expect;
};

TEST_F(TmpTrapTest, TrapsAtEveryNameAreLeftAloneAndTheInstallDoesWithoutTheFile) {
  const auto logRefused = [](const char* log) {
    return [log](const LauncherRun& run, ZybTrapKind trap) {
      // One line names the log and why; then the log's lines go to the
      // standard error stream, as the history file shows them.
      const std::string line =
          std::string("The install log ") + log + " is not used: " + reasonOf(trap) + ".\n";
      EXPECT_EQ(run.err.find(line), 0u) << run.err.substr(0, 400);
      const std::string history = zybReadFile(HISTORY);
      EXPECT_TRUE(contains(history, "NOT_A_KEYWORD")) << history;
      EXPECT_TRUE(contains(run.err, history));
    };
  };
  const Name names[] = {
      {LOG, {}, logRefused(LOG)},
      {OTHER_LOG, {"-l", OTHER_LOG}, logRefused(OTHER_LOG)},
      {HISTORY,
       {},
       [](const LauncherRun& run, ZybTrapKind trap) {
         const std::string line =
             std::string("The history file ") + HISTORY + " is not used: " + reasonOf(trap) + ".\n";
         EXPECT_EQ(run.err, line);
         EXPECT_TRUE(contains(zybReadFile(LOG), "NOT_A_KEYWORD"));
       }},
      {TRACE,
       {},
       [](const LauncherRun& run, ZybTrapKind) {
         // A trace file that cannot be opened leaves the trace on the
         // standard error stream.
         EXPECT_TRUE(contains(run.err, "URE::setSilentInstall")) << run.err.substr(0, 400);
       }},
      {PROFILE,
       {},
       [](const LauncherRun& run, ZybTrapKind) {
         EXPECT_EQ(run.err, "");
         EXPECT_TRUE(contains(zybReadFile(LOG), "NOT_A_KEYWORD"));
       }},
  };
  for (const Name& name : names) {
    for (ZybTrapKind trap : TRAPS) {
      SCOPED_TRACE(std::string(zybTrapName(trap)) + " at " + name.path);
      clearNames();
      plant(trap, name.path);
      const ZybFileState planted = zybFileState(name.path);
      const ZybFileState victim = zybFileState(VICTIM);
      const LauncherRun run = launch(name.options);
      EXPECT_TRUE(run.ended) << "the install waited on the trap";
      if (!run.ended) continue;
      EXPECT_EQ(run.status, 5273 & 0xff);
      EXPECT_EQ(zybFileState(name.path), planted);
      EXPECT_EQ(zybFileState(VICTIM), victim);
      name.expect(run, trap);
    }
  }
}

// The engine's own answers for a refused trace or profile: the code of a file
// that cannot be opened, and nothing written.
TEST_F(TmpTrapTest, ARefusedTraceOrProfileIsAFileThatCannotBeOpened) {
  const char* const paths[] = {TRACE, PROFILE};
  for (const char* path : paths) {
    for (ZybTrapKind trap : TRAPS) {
      SCOPED_TRACE(std::string(zybTrapName(trap)) + " at " + path);
      clearNames();
      plant(trap, path);
      const ZybFileState planted = zybFileState(path);
      const ZybFileState victim = zybFileState(VICTIM);
      const bool trace = path == TRACE;
      EXPECT_EQ(inBoundedChild([&] {
                  int rc = 0;
                  if (trace) {
                    rc = URETrace::getInstance()->setTraceFile(path);
                    if (URETrace::getInstance()->getTraceFile() != stderr) return 2;
                  } else {
                    rc = URE::getInstance()->profile(path);
                  }
                  return rc == 5054 ? 0 : 1;
                }),
                0);
      EXPECT_EQ(zybFileState(path), planted);
      EXPECT_EQ(zybFileState(VICTIM), victim);
    }
  }
}

// The same names, free or holding root's own file, are written as always.
TEST_F(TmpTrapTest, RootsOwnFilesAtTheNamesAreWritten) {
  ASSERT_EQ(zybWriteFile(HISTORY, "an earlier install\n"), 0);
  ASSERT_EQ(zybWriteFile(TRACE, "an earlier trace\n"), 0);
  const LauncherRun run = launch({});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.status, 5273 & 0xff);
  EXPECT_EQ(run.err, "");
  const std::string log = zybReadFile(LOG);
  EXPECT_TRUE(contains(log, "NOT_A_KEYWORD")) << log;
  EXPECT_EQ(zybReadFile(HISTORY), "an earlier install\n" + log);
  const std::string trace = zybReadFile(TRACE);
  EXPECT_EQ(trace.find("an earlier trace"), std::string::npos);
  EXPECT_TRUE(contains(trace, "URE::setSilentInstall"));
  EXPECT_TRUE(contains(zybReadFile(PROFILE), "Profile Beginning"));
}

}  // namespace
