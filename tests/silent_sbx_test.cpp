// The silent install from the command line to its exit code: options, the
// checks before the install, the final report, "-j", the profile, the task
// switch-off and the trace. Runs inside scripts/sandbox (it writes /tmp's
// fixed names, installs packages and mounts a small file system).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include "zybcattest.h"
#include "zybiexp.h"
#include "zybilog.h"
#include "zybimage.h"
#include "zybiuremain.h"
#include "zybiutility.h"
#include "zybiquote.h"
#include "zybure.h"

namespace {

const bool inSandbox = zybRequireSandbox();

// An instance whose owner, a new account, has what its creation needs.
const char kInstance[] =
    "INSTANCE = inst1\ninst1.NAME = zybone\ninst1.GROUP_NAME = zybgrp\ninst1.PASSWORD = OnePw1\n";

// A local database of that instance, and the warehouse control database in
// it with the instance's owner as its user.
const char kDatabase[] =
    "DATABASE = db1\ndb1.LOCATION = LOCAL\ndb1.DATABASE_NAME = SAMPLE\ndb1.INSTANCE = inst1\n";
const char kWarehouse[] =
    "WAREHOUSE_CONTROL_DATABASE = db1\nWAREHOUSE_SCHEMA = WHS\n"
    "db1.USERNAME = zybone\ndb1.PASSWORD = OnePw1\n";

struct Outcome {
  int code = -1;        // what iSilentInstallMain returned
  std::string out;      // standard output
  std::string err;      // standard error
};

typedef std::vector<std::pair<std::string, std::string>> Environment;

// Runs the entry in a child process, as the launcher would, so that every
// case starts from a fresh engine; the full return value comes back through
// a pipe.
// With smallTmp the child sees a /tmp of 100 KB of its own.
Outcome runSilent(const std::vector<std::string>& args, const Environment& env = Environment(),
                  bool smallTmp = false) {
  ZybScratchDir outputs;
  const std::string dir = outputs.path;
  const std::string outPath = dir + "/out";
  const std::string errPath = dir + "/err";
  int channel[2];
  if (pipe(channel) != 0) return Outcome();
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(99);
    if (smallTmp && (unshare(CLONE_NEWNS) != 0 || mount("zybtiny", "/tmp", "tmpfs", 0, "size=100k") != 0)) {
      _exit(97);
    }
    for (const auto& e : env) setenv(e.first.c_str(), e.second.c_str(), 1);
    std::vector<char*> argv;
    std::string name = "zybsetup";
    argv.push_back(&name[0]);
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    const int code = iSilentInstallMain(static_cast<int>(argv.size() - 1), argv.data());
    fflush(stdout);
    fflush(stderr);
    if (write(channel[1], &code, sizeof(code)) != static_cast<ssize_t>(sizeof(code))) _exit(98);
    _exit(0);
  }
  close(channel[1]);
  Outcome outcome;
  if (read(channel[0], &outcome.code, sizeof(outcome.code)) != static_cast<ssize_t>(sizeof(outcome.code))) {
    outcome.code = -1;
  }
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  outcome.out = zybReadFile(outPath);
  outcome.err = zybReadFile(errPath);
  return outcome;
}

std::string text(int number, const std::vector<std::string>& tokens = {}) {
  MsgTokenHolder holder;
  for (const std::string& t : tokens) holder.addToken(t.c_str());
  char buffer[4096] = {0};
  EXPECT_EQ(ureGetString(number, buffer, sizeof(buffer), &holder), 0) << number;
  return buffer;
}

bool contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

size_t occurrences(const std::string& haystack, const std::string& needle) {
  size_t count = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

std::string writeFile(const std::string& path, const std::string& body) {
  std::ofstream(path) << body;
  return path;
}

// What the validator prints for a failing step's installer message: wrapped
// to 80 columns, then an empty line.
std::string validatorReport(const std::string& message) {
  std::vector<char> buffer(message.begin(), message.end());
  buffer.resize(message.size() + 4096, '\0');
  iFormatString(buffer.data(), static_cast<short>(buffer.size()), 80, static_cast<long>(message.size()));
  return std::string(buffer.data()) + "\n";
}

std::string shellOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char chunk[4096];
  for (size_t n; (n = fread(chunk, 1, sizeof(chunk), pipe)) > 0;) output.append(chunk, n);
  pclose(pipe);
  return output;
}


class SilentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The build's catalogue stands in for an image's when no image is given.
    // It is copied out of the build tree: a case that mounts a small /tmp
    // must not hide it when the project itself lives under /tmp.
    const std::string installPath = "/var/tmp/zybsilent-install";
    const std::string copy = "rm -rf " + iShellQuote(installPath.c_str()) + " && mkdir -p " +
                             iShellQuote(installPath.c_str()) + " && cp -r " +
                             iShellQuote(ZYB_BINARY_DIR "/msg") + " " + iShellQuote(installPath.c_str());
    ASSERT_EQ(system(copy.c_str()), 0);
    setenv("ZYB_INSTALL_PATH", installPath.c_str(), 1);
    URE::getInstance()->setLanguage("en_US");
  }
  void SetUp() override {
    scratch = zybScratchDir();
    ASSERT_FALSE(scratch.empty());
    unlink("/tmp/zybsetup.log");
  }
  void TearDown() override { zybRemoveScratch(scratch); }

  std::string noImage() const { return "5271:INSTALL_RUNTIME_DIR_NOT_SPECIFIED\n"; }
  // As printed: wrapped to 79 columns (the wrapper ends each text with a line
  // feed), an empty line, then where the log is.
  static std::string wrapped(const std::string& message) {
    std::vector<char> buffer(message.begin(), message.end());
    buffer.resize(message.size() + 4096, '\0');
    iFormatString(buffer.data(), static_cast<short>(buffer.size()), 79, static_cast<long>(message.size()));
    return buffer.data();
  }
  std::string finalReport(int number, const std::vector<std::string>& tokens,
                          const std::string& log = "/tmp/zybsetup.log") const {
    return wrapped(text(number, tokens)) + "\n" + wrapped(text(5518, {log}));
  }

  // What a silent install stopped by a validator step left to look at.
  struct StoppedRun {
    Outcome run;
    std::string logText;
    std::string traced;
  };
  // The silent install over <scratch>/<name>.rsp holding the body (log and
  // trace beside it) stops at the validator with the message: printed and
  // logged, then the response file refused; no task ran, no package and no
  // fileset was installed.
  StoppedRun runStoppedByValidator(const std::string& image, const std::string& name,
                                   const std::string& body, int number,
                                   const std::vector<std::string>& tokens,
                                   const std::string& packagesBefore) {
    const std::string rsp = writeFile(scratch + "/" + name + ".rsp", body);
    const std::string log = scratch + "/" + name + ".log";
    const std::string trace = scratch + "/" + name + ".trc";
    unlink(log.c_str());
    StoppedRun stopped;
    stopped.run = runSilent({"-idir", image + "/install", "-r", rsp, "-l", log, "-t", trace});
    EXPECT_EQ(stopped.run.code, 5273);
    const std::string message = text(number, tokens);
    EXPECT_EQ(stopped.run.out, validatorReport(message) + finalReport(5273, {rsp}, log));
    stopped.logText = zybReadFile(log);
    EXPECT_TRUE(contains(stopped.logText, validatorReport(message))) << stopped.logText;
    // The refusal stands once in the log, then the exit code.
    EXPECT_EQ(occurrences(stopped.logText, "The response file " + rsp + " is not valid"), 1u)
        << stopped.logText;
    EXPECT_EQ(occurrences(stopped.logText,
                          "The installation ends with the exit code 5273 (result 5273)."),
              1u)
        << stopped.logText;
    // No task ran: no result line, no package.
    EXPECT_FALSE(contains(stopped.logText, ":.......")) << stopped.logText;
    EXPECT_EQ(shellOutput("rpm -qa 2>/dev/null | sort"), packagesBefore);
    struct stat info;
    EXPECT_NE(stat("/opt/zyb/v81/.filesets/BASE_CLIENT", &info), 0);
    stopped.traced = zybReadFile(trace);
    return stopped;
  }

  std::string scratch;
};

TEST_F(SilentTest, NoArgumentsAsksForAResponseFile) {
  Outcome run = runSilent({});
  EXPECT_EQ(run.code, 5272);
  EXPECT_EQ(run.out, noImage() + finalReport(5272, {}));
  // The log is written even so, with its start and end blocks.
  EXPECT_TRUE(contains(zybReadFile("/tmp/zybsetup.log"), text(2001)));
}

TEST_F(SilentTest, WithoutACatalogueTheResultIsPrintedAsANumber) {
  Outcome run = runSilent({}, {{"ZYB_INSTALL_PATH", scratch + "/nothing"}});
  EXPECT_EQ(run.code, 5272);
  EXPECT_EQ(run.out, noImage() + "rc = 5272\n");
}

TEST_F(SilentTest, OptionsAreReadWithoutRegardToCase) {
  const std::string rsp = writeFile(scratch + "/bad.rsp", "NOT_A_KEYWORD = 1\n");
  struct Case {
    std::vector<std::string> args;
    int code;
    bool imageLine;
  };
  const Case cases[] = {
      {{"-R", rsp, "-IDIR", scratch}, 5273, false},
      {{"-u", rsp}, 5273, true},
      {{"-idir", scratch, "-r"}, 5272, false},        // "-r" last is ignored
      {{"-r", rsp, "-r"}, 5273, true},                 // the earlier value stays
      {{"-unknown", "-r", rsp, "extra"}, 5273, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + std::to_string(c.args.size()));
    Outcome run = runSilent(c.args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(contains(run.out, noImage()), c.imageLine);
  }
}

TEST_F(SilentTest, AnInvalidResponseFileStillWritesTheProfile) {
  const std::string rsp = writeFile(scratch + "/bad.rsp", "NOT_A_KEYWORD = 1\n");
  const std::string profile = scratch + "/profile.txt";
  Outcome run = runSilent({"-r", rsp, "-profile", profile, "-l", scratch + "/log"});
  EXPECT_EQ(run.code, 5273);
  EXPECT_EQ(run.out, noImage() + finalReport(5273, {rsp}, scratch + "/log"));
  const std::string listed = zybReadFile(profile);
  size_t notRun = 0;
  for (size_t at = listed.find(", NOT RUN\n"); at != std::string::npos; at = listed.find(", NOT RUN\n", at + 1)) ++notRun;
  EXPECT_EQ(notRun, 28u) << listed;
}

TEST_F(SilentTest, TraceLastSwitchesTracingOnWithoutAFile) {
  Outcome run = runSilent({"-t"});
  EXPECT_EQ(run.code, 5272);
  EXPECT_TRUE(contains(run.err, "URE::setSilentInstall")) << run.err.substr(0, 400);
  Outcome quiet = runSilent({});
  EXPECT_FALSE(contains(quiet.err, "URE::setSilentInstall"));
}

TEST_F(SilentTest, TraceGoesToItsFileOrAsHtmlToStandardError) {
  const std::string trace = scratch + "/trace.txt";
  runSilent({"-t", trace});
  EXPECT_TRUE(contains(zybReadFile(trace), "URE::setSilentInstall"));
  Outcome html = runSilent({"-t"}, {{"USEHTMLTRACE", "1"}});
  EXPECT_TRUE(contains(html.err, "<html>")) << html.err.substr(0, 200);
  EXPECT_TRUE(contains(html.err, "End of Trace."));
}

TEST_F(SilentTest, ResultFileIsAnnouncedAndRemoved) {
  Outcome run = runSilent({"-j"}, {{"TMPDIR", scratch}});
  EXPECT_EQ(run.code, 5272);
  const std::string marker = "Java GUI log file is: ";
  const size_t at = run.out.find(marker);
  ASSERT_NE(at, std::string::npos) << run.out;
  const std::string name = run.out.substr(at + marker.size(), run.out.find('\n', at) - at - marker.size());
  EXPECT_EQ(name.rfind(scratch + "/zybij", 0), 0u) << name;
  struct stat info;
  EXPECT_NE(lstat(name.c_str(), &info), 0);
}

// The result file joins the result text and the whole closed log, end block
// included; a log that cannot be read leaves the results alone in the file.
TEST_F(SilentTest, ResultFileHoldsTheResultsThenTheWholeLog) {
  setenv("TMPDIR", scratch.c_str(), 1);
  URE* engine = URE::getInstance();
  engine->addToResultString("Task:.......50% Success\n");
  URELogObserver* log = URELogObserver::getInstance();
  const std::string logName = scratch + "/result.log";
  ASSERT_EQ(log->setLogFileName(logName.c_str()), 0);
  log->closeLog();
  const std::string rule = "\n" + std::string(60, '=') + "\n";
  char name[1024] = {0};
  ASSERT_EQ(engine->writeJavaGUIFile(name, sizeof(name)), 0);
  const std::string logText = zybReadFile(logName);
  EXPECT_TRUE(contains(logText, text(2001))) << logText;
  EXPECT_EQ(zybReadFile(name), "Task:.......50% Success\n" + rule + logText);
  EXPECT_EQ(engine->removeJavaGUIFile(), 0);

  ASSERT_EQ(unlink(logName.c_str()), 0);
  EXPECT_EQ(engine->writeJavaGUIFile(name, sizeof(name)), 5077);
  EXPECT_EQ(zybReadFile(name), "Task:.......50% Success\n" + rule);
  EXPECT_EQ(engine->removeJavaGUIFile(), 0);
  URELogObserver::cleanup();
  unsetenv("TMPDIR");
  // The later cases fork from this process: they get a fresh engine again.
  URE::cleanup();
  URE::getInstance()->setLanguage("en_US");
}

TEST_F(SilentTest, TooLittleTemporarySpaceStopsBeforeTheResponseFileIsChecked) {
  const std::string small = scratch + "/small";
  ASSERT_EQ(mkdir(small.c_str(), 0700), 0);
  ASSERT_EQ(mount("zybsmall", small.c_str(), "tmpfs", 0, "size=1m"), 0);
  const std::string rsp = writeFile(scratch + "/bad.rsp", "NOT_A_KEYWORD = 1\n");
  const std::string profile = scratch + "/profile.txt";
  Outcome run = runSilent({"-r", rsp, "-profile", profile}, {{"TMPDIR", small}});
  umount(small.c_str());
  EXPECT_EQ(run.code, 5519);
  EXPECT_EQ(run.out, noImage() + finalReport(5519, {small}));
  EXPECT_EQ(zybReadFile(profile), "");
}

TEST_F(SilentTest, TooLittleSpaceInTmpStopsTheInstall) {
  // Outside /tmp, which the install sees small.
  ZybScratchDir scratchOutside("/var/tmp");
  const char* place = scratchOutside.path.c_str();
  ASSERT_NE(*place, '\0');
  const std::string rsp = writeFile(std::string(place) + "/ok.rsp", "* Nothing to install or configure.\n");
  Outcome run = runSilent({"-r", rsp}, {{"TMPDIR", place}}, true);
  EXPECT_EQ(run.code, 5519);
  EXPECT_EQ(run.out, noImage() + finalReport(5519, {"/tmp"}));
}

// The validator runs as a gate and again as the first task; switched off it
// runs as neither.
TEST_F(SilentTest, SwitchedOffValidatorRunsNeitherAsGateNorAsTask) {
  const std::string rsp = writeFile(scratch + "/ok.rsp", "* Nothing to install or configure.\n");
  const std::string line = text(3540) + ":......." + text(5270);
  const std::string log = scratch + "/on.log";
  // The global registry's tasks need the product's registry command, which
  // nothing installs here.
  Outcome on = runSilent({"-r", rsp, "-l", log}, {{"_ZYB_URE_DISABLE_TASK", "18, 52"}});
  EXPECT_EQ(on.code, 0) << on.out;
  EXPECT_EQ(on.out, noImage());
  EXPECT_TRUE(contains(zybReadFile(log), line));

  const std::string offLog = scratch + "/off.log";
  const std::string trace = scratch + "/off.trc";
  Outcome off = runSilent({"-r", rsp, "-l", offLog, "-t", trace}, {{"_ZYB_URE_DISABLE_TASK", "9, 40, 18, 52"}});
  EXPECT_EQ(off.code, 0);
  EXPECT_FALSE(contains(zybReadFile(offLog), line));
  EXPECT_FALSE(contains(zybReadFile(trace), "TaskRunValidatorSteps::execute"));
}

// An add-on whose base edition is missing: the check's own message, then the
// install ends as refused (never with 0) before anything is validated or run.
TEST_F(SilentTest, AMissingPrerequisiteRefusesTheInstall) {
  const std::string image = scratch + "/addon";
  const std::string build = std::string(ZYB_SOURCE_DIR) + "/tools/build_sample_image '" + ZYB_BINARY_DIR +
                            "' '" + image + "' MERIDIX > '" + scratch + "/build.log' 2>&1";
  ASSERT_EQ(system(build.c_str()), 0) << zybReadFile(scratch + "/build.log");
  const std::string rsp = writeFile(scratch + "/addon.rsp", "PROD = MERIDIX\n");
  const std::string profile = scratch + "/profile.txt";
  const std::string trace = scratch + "/addon.trc";
  Outcome run = runSilent({"-idir", image + "/install", "-r", rsp, "-profile", profile, "-t", trace});
  EXPECT_EQ(run.code, 5273);
  const size_t check = run.out.find(text(6) + " needs");
  const size_t refusal = run.out.find(wrapped(text(5273, {rsp})));
  ASSERT_NE(check, std::string::npos) << run.out;
  ASSERT_NE(refusal, std::string::npos) << run.out;
  EXPECT_LT(check, refusal);
  EXPECT_EQ(zybReadFile(profile), "");
  EXPECT_FALSE(contains(zybReadFile(trace), "TaskRunValidatorSteps::execute"));
}

// The launcher hands its arguments on and exits with the result, of which a
// shell sees the low eight bits.
TEST_F(SilentTest, LauncherExitStatusIsTheResultsLowByte) {
  const std::string launcher = std::string(ZYB_BINARY_DIR) + "/bin/zybsetup";
  ASSERT_EQ(access(launcher.c_str(), X_OK), 0) << "build the zybsetup target";
  const std::string rsp = writeFile(scratch + "/bad.rsp", "NOT_A_KEYWORD = 1\n");
  struct Case {
    std::string args;
    int status;
  };
  const Case cases[] = {{"", 5272 & 0xff}, {" -r '" + rsp + "'", 5273 & 0xff}};
  for (const Case& c : cases) {
    const int status = system((launcher + c.args + " > /dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args;
  }
}

// Starts the program with core dumps allowed, in its own directory, waits
// until it has opened the FIFO for reading (it then waits for the text), and
// kills it with SIGSEGV; answers the wait status. A program that never opens
// the FIFO ends by its alarm.
int statusKilledWhileReading(const std::vector<std::string>& args, const std::string& fifo,
                             const std::string& directory) {
  const pid_t child = fork();
  if (child == 0) {
    const struct rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
    if (setrlimit(RLIMIT_CORE, &unlimited) != 0 || chdir(directory.c_str()) != 0) _exit(97);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(98);
    alarm(60);
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(99);
  }
  int status = 0;
  int writer = -1;
  while (writer < 0 && waitpid(child, &status, WNOHANG) == 0) {
    writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer < 0) usleep(10000);
  }
  if (writer < 0) return status;  // it ended without reading
  kill(child, SIGSEGV);
  waitpid(child, &status, 0);
  close(writer);
  return status;
}

// The launcher reads passwords from the response file: killed by a signal
// that dumps core, with core dumps allowed, it leaves none. A plain program
// killed the same way shows that this machine writes them.
TEST_F(SilentTest, TheLauncherLeavesNoCoreDump) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer catches the signal and writes no core dumps itself";
#endif
  const std::string launcher = std::string(ZYB_BINARY_DIR) + "/bin/zybsetup";
  ASSERT_EQ(access(launcher.c_str(), X_OK), 0) << "build the zybsetup target";
  const std::string fifo = scratch + "/answers.rsp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string plain = scratch + "/plain", installer = scratch + "/installer";
  ASSERT_EQ(mkdir(plain.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(installer.c_str(), 0700), 0);

  const int control = statusKilledWhileReading({"/bin/cat", fifo}, fifo, plain);
  ASSERT_TRUE(WIFSIGNALED(control) && WTERMSIG(control) == SIGSEGV) << control;
  if (!WCOREDUMP(control)) GTEST_SKIP() << "this machine writes no core dumps";

  const int status = statusKilledWhileReading(
      {launcher, "-r", fifo, "-l", scratch + "/install.log"}, fifo, installer);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_FALSE(WCOREDUMP(status));
  EXPECT_EQ(shellOutput("ls -A '" + installer + "'"), "");
}

// A broken package makes the install fail fatally: message 5402 with the
// product's name, exit code 1603; the installed packages are taken back.
TEST_F(SilentTest, AFatalTaskFailureEndsWith1603) {
  const std::string image = scratch + "/image";
  const std::string build = std::string(ZYB_SOURCE_DIR) + "/tools/build_sample_image --broken CLIENT_APPLICATION_ENABLER '" +
                            ZYB_BINARY_DIR + "' '" + image + "' VANTRIL > '" + scratch + "/build.log' 2>&1";
  ASSERT_EQ(system(build.c_str()), 0) << zybReadFile(scratch + "/build.log");
  const std::string log = scratch + "/install.log";
  Outcome run = runSilent({"-idir", image + "/install", "-r", image + "/sample.rsp", "-l", log});
  EXPECT_EQ(run.code, 1603);
  // The product and the log are named, then where the details are.
  EXPECT_TRUE(contains(run.out, finalReport(5402, {"Runtime client", log}, log))) << run.out;
  const std::string logText = zybReadFile(log);
  EXPECT_TRUE(contains(logText, text(3509) + ":......." + text(5268)));
  // The log tells the failure once, then the exit code.
  EXPECT_EQ(occurrences(logText, "The installation of Runtime client failed."), 1u) << logText;
  EXPECT_EQ(occurrences(logText, "The installation ends with the exit code 1603 (result 5078)."),
            1u)
      << logText;
  struct stat info;
  EXPECT_NE(stat("/opt/zyb/v81/.filesets/BASE_CLIENT", &info), 0);
}

// A valid response file passes the validator twice, as the gate and as the
// first task, each run walking the whole silent list in its order; only the
// task's run gives a result line. The instance named is only validated: the
// instance tasks, the contacts task and the warehouse control database task
// are switched off.
TEST_F(SilentTest, ValidatorWalksTheSilentListAsGateAndAsTask) {
  const std::string rsp = writeFile(scratch + "/ok.rsp", std::string(kInstance) + kDatabase +
                                                         kWarehouse + "CONTACT = c1\n"
                                                         "c1.CONTACT_NAME = Ada\n"
                                                         "c1.EMAIL = ada@example.com\n"
                                                         "c1.INSTANCE = inst1\n");
  const std::string log = scratch + "/valid.log";
  const std::string trace = scratch + "/valid.trc";
  Outcome run =
      runSilent({"-r", rsp, "-l", log, "-t", trace}, {{"_ZYB_URE_DISABLE_TASK", "4, 18, 38, 48, 52"}});
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out, noImage());
  const std::vector<std::string> list = {
      "IValidatorSilentInstall", "IValidatorInstanceUserInformation",
      "IValidatorFencedUserInformation", "IValidatorProtocol", "IValidatorInstanceProperties",
      "IValidatorOracle", "IValidatorSybase", "IValidatorSQLServer", "IValidatorMarbel",
      "IValidatorKIVUserInformation", "IValidatorDatabase", "IValidatorContact",
      "IValidatorContactList", "IValidatorDBToolsCatalog", "IValidatorDBWHC", "IValidatorDBYERK",
      "IValidatorDBSatelite"};
  std::vector<std::string> expected = {"TaskRunValidatorSteps"};
  expected.insert(expected.end(), list.begin(), list.end());
  expected.push_back("TaskRunValidatorSteps");
  expected.insert(expected.end(), list.begin(), list.end());
  std::vector<std::string> entered;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    for (const char* operation : {"::isValid ENTRY", "::execute ENTRY"}) {
      const size_t at = line.find(operation);
      if (at == std::string::npos) continue;
      const size_t start = line.rfind(' ', at) + 1;
      const std::string name = line.substr(start, at - start);
      if (name.rfind("IValidator", 0) == 0 || name == "TaskRunValidatorSteps") entered.push_back(name);
    }
  }
  EXPECT_EQ(entered, expected);
  const std::string logText = zybReadFile(log);
  const std::string line = text(3540) + ":......." + text(5270);
  const size_t first = logText.find(line);
  ASSERT_NE(first, std::string::npos) << logText;
  EXPECT_EQ(logText.find(line, first + 1), std::string::npos);
}

}  // namespace

namespace {

// The sample image, built once for the cases that only need it to be there
// (the validator refuses their files before anything of it is installed);
// empty when it cannot be built.
const std::string& sharedSampleImage() {
  static ZybScratchDir dir;
  static std::string image;
  if (image.empty()) {
    const std::string candidate = dir.path + "/image";
    const std::string build = std::string(ZYB_SOURCE_DIR) + "/tools/build_sample_image '" +
                              ZYB_BINARY_DIR + "' '" + candidate + "' VANTRIL > '" + dir.path +
                              "/build.log' 2>&1";
    if (system(build.c_str()) == 0) {
      image = candidate;
    } else {
      ADD_FAILURE() << zybReadFile(dir.path + "/build.log");
    }
  }
  return image;
}

}  // namespace

// A contact or a contact list the administration server cannot use stops the
// install before anything is installed: the step's message is printed and
// logged, then the response file is refused. The contact list's password is
// shown nowhere.
TEST_F(SilentTest, AContactStepStopsTheInstallBeforeAnythingChanges) {
  const std::string& image = sharedSampleImage();
  ASSERT_FALSE(image.empty());
  const std::string sample = zybReadFile(image + "/sample.rsp");
  const std::string instance = std::string(kInstance) + "CONTACT = c1\n"
                               "c1.CONTACT_NAME = Ada\n";
  const std::string account = "KIV_CONTACT_LIST_USERNAME = kivuser\n"
                              "KIV_CONTACT_LIST_PASSWORD = QzListPw7\n";
  struct Case {
    const char* name;
    std::string contact;
    int number;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"no e-mail address", "c1.INSTANCE = inst1\n", 5277, {}},
      {"no instance", "c1.EMAIL = ada@example.com\n", 5279, {"c1"}},
      {"remote list without host",
       "c1.EMAIL = ada@example.com\nc1.INSTANCE = inst1\nKIV_CONTACT_LIST = REMOTE\n" + account, 5252,
       {""}},
  };
  const std::string packagesBefore = shellOutput("rpm -qa 2>/dev/null | sort");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StoppedRun stopped = runStoppedByValidator(image, "contact", sample + instance + c.contact,
                                                     c.number, c.tokens, packagesBefore);
    EXPECT_TRUE(contains(stopped.traced, "IValidatorContact")) << "the trace was written";
    for (const std::string& output :
         {stopped.run.out, stopped.run.err, stopped.logText, stopped.traced}) {
      EXPECT_FALSE(contains(output, "QzListPw7"));
    }
  }
}

// An instance account that cannot be used stops the install before anything
// is installed: the user step's message is printed and logged, then the
// response file is refused. No password shows in any output.
TEST_F(SilentTest, AUserStepStopsTheInstallBeforeAnythingChanges) {
  const std::string& image = sharedSampleImage();
  ASSERT_FALSE(image.empty());
  const std::string sample = zybReadFile(image + "/sample.rsp");
  const char history[] = "/tmp/zybsetup.his";
  struct Case {
    const char* name;
    std::string instance;
    int number;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"a new owner without a password",
       "INSTANCE = inst1\ninst1.NAME = zybone\ninst1.GROUP_NAME = zybgrp\n", 5530,
       {"inst1.PASSWORD"}},
      {"the superuser as owner", "INSTANCE = inst1\ninst1.NAME = root\ninst1.PASSWORD = QzOwnPw8\n",
       5233, {"root"}},
      {"no instance name", "INSTANCE = inst1\ninst1.GROUP_NAME = zybgrp\n", 5258, {""}},
      {"a fenced user with a relative home",
       std::string(kInstance) +
           "inst1.FENCED_USERNAME = zybfenc\ninst1.FENCED_GROUP_NAME = zybgrp\n"
           "inst1.FENCED_PASSWORD = QzFenPw9\ninst1.FENCED_HOME_DIRECTORY = fenced/home\n",
       5235, {"fenced/home", "zybfenc"}},
  };
  const std::string packagesBefore = shellOutput("rpm -qa 2>/dev/null | sort");
  const std::string passwdBefore = zybReadFile("/etc/passwd");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlink(history);
    const StoppedRun stopped = runStoppedByValidator(image, "user", sample + c.instance, c.number,
                                                     c.tokens, packagesBefore);
    // No account either.
    EXPECT_EQ(zybReadFile("/etc/passwd"), passwdBefore);
    EXPECT_TRUE(contains(stopped.traced, "IValidatorInstanceUserInformation"))
        << "the trace was written";
    for (const std::string& output : {stopped.run.out, stopped.run.err, stopped.logText,
                                      stopped.traced, zybReadFile(history)}) {
      for (const char* secret : {"OnePw1", "QzOwnPw8", "QzFenPw9"}) {
        EXPECT_FALSE(contains(output, secret)) << secret;
      }
    }
  }
}

// A client home the federation support cannot use stops the install before
// anything is installed: the step's message is printed and logged, then the
// response file is refused.
TEST_F(SilentTest, AFederatedHomeStepStopsTheInstallBeforeAnythingChanges) {
  const std::string& image = sharedSampleImage();
  ASSERT_FALSE(image.empty());
  const std::string sample = zybReadFile(image + "/sample.rsp");
  const std::string client = scratch + "/marbel client";
  const std::string withLibrary = scratch + "/marbel";
  ASSERT_EQ(system(("mkdir -p '" + client + "' '" + withLibrary + "/lib' && touch '" + withLibrary +
                    "/lib/libqzasf.so'")
                       .c_str()),
            0);
  struct Case {
    const char* name;
    std::string homes;
    int number;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"client home without its library", "inst1.MARBEL_CLIENT_HOME = " + client + "\n", 5523,
       {client}},
      {"client home without the server home", "inst1.MARBEL_CLIENT_HOME = " + withLibrary + "\n",
       5522, {}},
      {"server home without the client home", "inst1.MARBEL_SERVER_HOME = /remote/marbel\n", 5521,
       {}},
  };
  const std::string packagesBefore = shellOutput("rpm -qa 2>/dev/null | sort");
  const std::string servicesBefore = zybReadFile("/etc/services");
  const std::string passwdBefore = zybReadFile("/etc/passwd");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StoppedRun stopped = runStoppedByValidator(image, "fed", sample + kInstance + c.homes,
                                                     c.number, c.tokens, packagesBefore);
    EXPECT_TRUE(contains(stopped.traced, "IValidatorMarbel::isValid"));
    // No account and no service either.
    EXPECT_EQ(zybReadFile("/etc/passwd"), passwdBefore);
    EXPECT_EQ(zybReadFile("/etc/services"), servicesBefore);
  }
  EXPECT_EQ(shellOutput("ls -A '" + client + "'"), "");
}

// A database section that breaks a rule, or a role database that cannot be
// used, stops the install before anything is installed: the step's message
// is printed and logged, then the response file is refused. No password
// shows in any output.
TEST_F(SilentTest, ADatabaseStepStopsTheInstallBeforeAnythingChanges) {
  const std::string& image = sharedSampleImage();
  ASSERT_FALSE(image.empty());
  const std::string sample = zybReadFile(image + "/sample.rsp");
  const std::string db = std::string(kInstance) + "DATABASE = db1\ndb1.DATABASE_NAME = SAMPLE\n";
  const std::string local = std::string(kInstance) + kDatabase;
  const std::string remote = db + "db1.INSTANCE = inst1\ndb1.LOCATION = REMOTE\n"
                                  "db1.SYSTEM_NAME = dbhost\ndb1.SVCENAME = zybsvc\n";
  const std::string schema = "WAREHOUSE_SCHEMA = WHS\ndb1.USERNAME = zybone\n";
  struct Case {
    const char* name;
    std::string sections;
    int number;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"no location", db + "db1.INSTANCE = inst1\n", 5294, {"db1"}},
      {"an instance that is not listed", db + "db1.INSTANCE = inst9\ndb1.LOCATION = LOCAL\n", 5290,
       {"db1"}},
      {"a remote database with a path", remote + "db1.PATH = /data/zyb\n", 5291, {}},
      {"a local database with a service", local + "db1.SVCENAME = zybsvc\n", 5287,
       {"zybsvc", ""}},
      {"a warehouse pointer to no section",
       local + "WAREHOUSE_CONTROL_DATABASE = dbx\n" + schema + "db1.PASSWORD = OnePw1\n", 5525,
       {"dbx", "WAREHOUSE_CONTROL_DATABASE"}},
      {"a remote warehouse control database",
       remote + "WAREHOUSE_CONTROL_DATABASE = db1\n" + schema + "db1.PASSWORD = OnePw1\n", 5352,
       {"db1"}},
      {"a warehouse user whose password the install does not give it",
       local + "WAREHOUSE_CONTROL_DATABASE = db1\n" + schema + "db1.PASSWORD = QzDbPw5\n", 5356,
       {"zybone"}},
      {"a remote tools catalogue",
       remote + "TOOLS_CATALOG_DATABASE = db1\nTOOLS_CATALOG_SCHEMA = TLS\n", 5376,
       {"db1.LOCATION", "REMOTE"}},
  };
  const std::string packagesBefore = shellOutput("rpm -qa 2>/dev/null | sort");
  const std::string passwdBefore = zybReadFile("/etc/passwd");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StoppedRun stopped = runStoppedByValidator(image, "db", sample + c.sections, c.number,
                                                     c.tokens, packagesBefore);
    EXPECT_TRUE(contains(stopped.traced, "IValidatorDatabase::isValid")) << "the trace was written";
    EXPECT_EQ(zybReadFile("/etc/passwd"), passwdBefore);
    for (const std::string& output :
         {stopped.run.out, stopped.run.err, stopped.logText, stopped.traced}) {
      for (const char* secret : {"OnePw1", "QzDbPw5"}) EXPECT_FALSE(contains(output, secret)) << secret;
    }
  }
}

// An image directory whose message catalogue cannot be opened (the image's
// folder without its install/ subfolder, or a directory that is not there)
// leaves every message without its text: one line of the engine's own names
// the directory, on the console and in the log, or on standard error when
// the log was refused; the result stays.
TEST_F(SilentTest, AnImageDirectoryWithoutCatalogueIsNamed) {
  const std::string& image = sharedSampleImage();
  ASSERT_FALSE(image.empty());
  const std::string rsp = writeFile(scratch + "/bad.rsp", "NOT_A_KEYWORD = 1\n");
  for (const std::string& dir : {image, scratch + "/nothing"}) {
    SCOPED_TRACE(dir);
    const std::string line = "The message catalogue of the install image directory " + dir +
                             " could not be opened (" + dir + "/locale/en_US/zybistring.cat).\n";
    const std::string log = scratch + "/image.log";
    unlink(log.c_str());
    Outcome run = runSilent({"-idir", dir, "-r", rsp, "-l", log});
    EXPECT_EQ(run.code, 5273);
    EXPECT_EQ(run.out, line + "rc = 5273\n");
    EXPECT_TRUE(contains(zybReadFile(log), line)) << zybReadFile(log);

    Outcome refusedLog = runSilent({"-idir", dir, "-r", rsp, "-l", scratch + "/no/such/log"});
    EXPECT_EQ(refusedLog.code, 5273);
    EXPECT_EQ(refusedLog.out, line + "rc = 5273\n");
    EXPECT_TRUE(contains(refusedLog.err, line)) << refusedLog.err;
  }
  // The image's install/ folder has the catalogue: no such line.
  Outcome good = runSilent({"-idir", image + "/install", "-r", rsp});
  EXPECT_EQ(good.code, 5273);
  EXPECT_FALSE(contains(good.out, "could not be opened")) << good.out;
}

// A response file or image directory of 1024 bytes or more is refused, with
// a line that names the option, and counts as not given; 1023 bytes are taken.
TEST_F(SilentTest, OverlongPathsAreRefusedNotCut) {
  const std::string rsp = writeFile(scratch + "/bad.rsp", "NOT_A_KEYWORD = 1\n");
  const std::string base = scratch + "/";
  const std::string overlong = base + std::string(1024 - base.size(), 'a');
  const std::string longest = base + std::string(1023 - base.size(), 'a');
  const std::string refusedR =
      "The value of the option -r is 1024 bytes or longer and is not used.\n";
  const std::string refusedIdir =
      "The value of the option -IDIR is 1024 bytes or longer and is not used.\n";
  Outcome longResponse = runSilent({"-r", overlong});
  EXPECT_EQ(longResponse.code, 5272);
  EXPECT_EQ(longResponse.out, refusedR + noImage() + finalReport(5272, {}));

  Outcome longImage = runSilent({"-IDIR", overlong, "-r", rsp});
  EXPECT_EQ(longImage.code, 5273);
  EXPECT_EQ(longImage.out, refusedIdir + noImage() + finalReport(5273, {rsp}));

  Outcome longestResponse = runSilent({"-r", longest});
  EXPECT_EQ(longestResponse.code, 5273);
  EXPECT_EQ(longestResponse.out, noImage() + finalReport(5273, {longest}));
}
