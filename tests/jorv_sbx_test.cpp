// The query governor's tasks inside the sandbox, against the recording
// stand-ins "zjorvcrt" and "zjorvsetup" (state under /var/zyb/jorv): the
// command lines word by word with values holding quotes, "$" and blanks, the
// user they run as, failures with their output in the log, and the set-up's
// password: in clear only on the line that runs (the stand-in checks it
// against the account), masked in every trace, log line, event and record.
// Their keywords have no row in the keyword table: the tests add them below
// a valid response file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "zybiinfo.h"
#include "zybilog.h"
#include "zybimage.h"
#include "zybinsttest.h"
#include "zybiquote.h"
#include "zybitasks.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"
#include "zybsteptest.h"
#include "zybure.h"

namespace {

const bool inSandbox = zybRequireSandbox();
const char USER[] = "zybjusr";
// Holds a single quote, a dollar name, double quotes, backquotes and blanks. A shell would change
// it if it were left bare or put between double quotes, so the account check passes just when the
// task quoted it exactly.
const char PASSWORD[] = "it's $HOME \"a\" `id` pw";
// Two sections with nothing but their names, so neither task has work until a test adds its own
// lines below.
const char BASE[] =
    "INSTANCE = inst1\ninst1.NAME = zybjo1\nINSTANCE = inst2\ninst2.NAME = zybjo2\n";

int shell(const std::string& command) { return system(command.c_str()); }

// The ready texts of one event type, in order.
std::vector<std::string> textsOf(const ZybRecorder& recorder, int type) {
  // Events with a message number are left out here; they carry tokens and are read through
  // tokensOf.
  std::vector<std::string> texts;
  for (const ZybRecordedEvent& event : recorder.events)
    if (event.objectType == 2 && event.msgNumber == 0 && event.type == type)
      texts.push_back(event.text);
  return texts;
}

std::vector<std::vector<std::string>> tokensOf(const ZybRecorder& recorder, int number) {
  // One token list per event with this message, in the recorder's order, so a case can tell which
  // sections failed and in what sequence. Each must also have the type that textsOf is asked for
  // when a failed command's output is expected.
  std::vector<std::vector<std::string>> tokens;
  for (const ZybRecordedEvent& event : recorder.withMessage(number)) {
    EXPECT_EQ(event.type, 0x4000001);
    tokens.push_back(event.tokens);
  }
  return tokens;
}

class JorvSandboxTest : public ZybStepTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(inSandbox);
    // The account is added just when `id` does not find it, so the suite can run again in the same
    // sandbox; -M makes no home directory.
    ASSERT_EQ(shell(std::string("id ") + USER + " >/dev/null 2>&1 || useradd -M " + USER), 0);
    ZybScratchDir holder;
    const std::string input = holder.path + "/pw";
    // chpasswd reads "name:password" lines from its input. Going through a file keeps the password
    // off the shell's command line, where its quotes and backquotes would be interpreted.
    ASSERT_EQ(zybWriteFile(input, std::string(USER) + ":" + PASSWORD + "\n"), 0);
    ASSERT_EQ(shell("chpasswd < " + iShellQuote(input.c_str())), 0);
  }
  void SetUp() override {
    ZybStepTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the steps below would run on a half-made fixture.
    if (HasFatalFailure()) return;
    // The tasks get their own copy of the install tree, so a test can replace a command in it.
    install = scratch + "/inst";
    ASSERT_EQ(zybCopyInstallTree(install), 0);
    ASSERT_EQ(shell("rm -rf /var/zyb/jorv"), 0);
    calls = scratch + "/calls.log";
    env.emplace_back(new ZybScopedEnv("ZYB_PRODUCT_LOG", calls.c_str()));
    env.emplace_back(new ZybScopedEnv("ZYB_PRODUCT_FAIL", nullptr));
    // The observer is reached through a static getInstance, so one left by earlier code is cleaned
    // up before this test asks for its own.
    URELogObserver::cleanup();
    log = URELogObserver::getInstance();
    ASSERT_EQ(engine->addObserver(*log), 0);
    log->setEnabled(1);
    ASSERT_EQ(log->setLogFileName((scratch + "/setup.log").c_str()), 0);
  }
  void TearDown() override {
    // The engine was given the observer by reference, so it is detached before cleanup. Both
    // pointers are checked because SetUp can stop before they are set.
    if (engine && log) engine->deleteObserver(*log);
    URELogObserver::cleanup();
    log = nullptr;
    env.clear();
    ZybStepTest::TearDown();
  }
  // The call record since the last look.
  std::vector<std::string> recorded() {
    // Reading also removes the file, so each call returns just the commands run since the previous
    // one, and an empty list when none ran. Some callers use it only to drop old lines.
    std::vector<std::string> lines = zybReadLines(calls);
    unlink(calls.c_str());
    return lines;
  }
  std::vector<std::string> state(const char* file) {
    return zybReadLines(std::string("/var/zyb/jorv/") + file);
  }

  std::string install, calls;
  URELogObserver* log = nullptr;
  // Owned guards for the variables set in SetUp; TearDown destroys them before the base class
  // tears down.
  std::vector<std::unique_ptr<ZybScopedEnv>> env;
};

TEST_F(JorvSandboxTest, TheirKeywordsAreRefusedInASilentFile) {
  load(BASE);
  // Each file is BASE plus one of these lines, so a refusal comes from that line and not from
  // another.
  for (const char* line :
       {"inst1.ZJORV_SVCENAME = zjsvc", "inst1.ZJORV_PORT_NUMBER = 50500", "inst1.ZJORV_DB = JDB1",
        "inst1.ZJORV_USER = zybjusr", "inst1.ZJORV_PASSWORD = pw", "inst1.ZJORV_REPLACE = YES"}) {
    EXPECT_NE(
        engine->setResponseFile(writeFile("silent.rsp", std::string(BASE) + line + "\n").c_str()),
        0)
        << line;
    EXPECT_FALSE(engine->isResponseFileValid()) << line;
  }
}

TEST_F(JorvSandboxTest, TheirMessagesHaveTexts) { zybExpectMessageTexts({{5205, 1}, {5206, 1}}); }

TEST_F(JorvSandboxTest, InstanceCommandPerSectionThatGivesAServiceOrPort) {
  struct Case {
    const char* what;
    std::string below;
    const char* fail;  // ZYB_PRODUCT_FAIL
    // isNeeded looks at whether a service or port is given, not at whether it can be used: a
    // six-character port gives 1 although no command follows.
    int needed;
    // 0 when no command failed, also when none ran; 2 as soon as one section fails, even if
    // another succeeded.
    int status;
    std::vector<std::string> calls;
    std::vector<std::vector<std::string>> failed;  // 5205's tokens
    std::vector<std::string> kept;                 // the stand-in's instances afterwards
  };
  const std::string root = " uid=0 euid=0 ";
  // The expected line follows from three keywords. A section with ZJORV_DB gets -s, one without it
  // -a; after -p comes the service name, or the port when no service is given. So ZJORV_SVCENAME =
  // zjsvc with ZJORV_PORT_NUMBER = 1 and no database gives [-a] [-p] [zjsvc], and the port is not
  // passed.
  const Case cases[] = {
      {"no section asks", "", nullptr, 0, 0, {}, {}, {}},
      {"a service name with quote, blank and $, and a database",
       "inst1.ZJORV_SVCENAME = it's a $x\ninst1.ZJORV_DB = JDB1\n",
       nullptr,
       1,
       0,
       {"zjorvcrt" + root + "[-s] [-p] [it's a $x]"},
       {},
       {"it's a $x\t-s"}},
      {"a port only: the port after -p",
       "inst2.ZJORV_PORT_NUMBER = 50500\n",
       nullptr,
       1,
       0,
       {"zjorvcrt" + root + "[-a] [-p] [50500]"},
       {},
       {"50500\t-a"}},
      {"service and port: the service",
       "inst1.ZJORV_SVCENAME = zjsvc\ninst1.ZJORV_PORT_NUMBER = 1\n",
       nullptr,
       1,
       0,
       {"zjorvcrt" + root + "[-a] [-p] [zjsvc]"},
       {},
       {"zjsvc\t-a"}},
      {"a port of six characters: needed, then skipped",
       "inst1.ZJORV_PORT_NUMBER = 505000\n",
       nullptr,
       1,
       0,
       {},
       {},
       {}},
      {"a failing command: the next section still runs",
       "inst1.ZJORV_SVCENAME = zjsvc1\ninst2.ZJORV_SVCENAME = zjsvc2\n",
       "zjorvcrt=3",
       1,
       2,
       {"zjorvcrt" + root + "[-a] [-p] [zjsvc1]", "zjorvcrt" + root + "[-a] [-p] [zjsvc2]"},
       {{"inst1"}, {"inst2"}},
       {}},
      {"the same service twice: refused the second time",
       "inst1.ZJORV_SVCENAME = zjsvc\ninst2.ZJORV_SVCENAME = zjsvc\n",
       nullptr,
       1,
       2,
       {"zjorvcrt" + root + "[-a] [-p] [zjsvc]", "zjorvcrt" + root + "[-a] [-p] [zjsvc]"},
       {{"inst2"}},
       {"zjsvc\t-a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell("rm -rf /var/zyb/jorv");
    recorded();
    ZybScopedEnv fail("ZYB_PRODUCT_FAIL", c.fail);
    load(BASE, c.below);
    // Made after load, so the counts below hold the task's own events and none from reading the
    // file.
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskCreateJORVInstance task;
    EXPECT_EQ(task.getId(), 22);
    EXPECT_EQ(task.isNeeded(), c.needed);
    EXPECT_EQ(task.execute(), c.status);
    EXPECT_EQ(recorded(), c.calls);
    EXPECT_EQ(tokensOf(recorder, 5205), c.failed);
    EXPECT_EQ(state("instances"), c.kept);
    // Both outputs of every command, the failed ones as errors.
    const size_t failures = c.failed.size();
    EXPECT_EQ(textsOf(recorder, 0x4000001).size(), 2 * failures);
    // An empty output still counts as a text. With the same service twice there are two calls and
    // one failure, so two texts of each type.
    EXPECT_EQ(textsOf(recorder, 0x4000002).size(), 2 * (c.calls.size() - failures));
  }
}

TEST_F(JorvSandboxTest, FailedCommandsOutputGoesToTheLog) {
  ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "zjorvcrt=3");
  load(BASE, "inst1.ZJORV_SVCENAME = zjsvc1\n");
  ZybRecorder recorder(ZYB_ON_ENGINE);
  EXPECT_EQ(TaskCreateJORVInstance().execute(), 2);
  ASSERT_EQ(recorder.withMessage(5205).size(), 1u);
  // The event's info is the command's own exit status, 3, while execute reports its general
  // failure value, 2.
  EXPECT_EQ(recorder.withMessage(5205)[0].info, 3);
  EXPECT_EQ(recorder.withMessage(5205)[0].function, "TaskCreateJORVInstance::execute");
  EXPECT_EQ(textsOf(recorder, 0x4000001),
            (std::vector<std::string>{"zjorvcrt: the instance was not created\n",
                                      "zjorvcrt: failed as asked\n"}));
  // Closed before reading, so that the file holds all that was logged. The "inst1" looked for
  // below is the token of message 5205.
  log->closeLog();
  const std::string text = zybReadFile(scratch + "/setup.log");
  for (const char* shown :
       {"inst1", "zjorvcrt: the instance was not created", "zjorvcrt: failed as asked"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
}

TEST_F(JorvSandboxTest, WithoutAnInstallPathEverySectionIsSkipped) {
  load(BASE, "inst1.ZJORV_SVCENAME = zjsvc\ninst1.ZJORV_DB = JDB1\n");
  // A path that is not absolute counts as no install path. Both tasks then return 0, start nothing
  // and send neither failure message, although the section asks for an instance and a server.
  ZybScopedEnv path("ZYB_INSTALL_PATH", "relative/path");
  ZybRecorder recorder(ZYB_ON_ENGINE);
  EXPECT_EQ(TaskCreateJORVInstance().execute(), 0);
  EXPECT_EQ(TaskConfigureJORVServer().execute(), 0);
  EXPECT_EQ(recorded(), std::vector<std::string>{});
  EXPECT_TRUE(recorder.withMessage(5205).empty());
  EXPECT_TRUE(recorder.withMessage(5206).empty());
}

TEST_F(JorvSandboxTest, SetupCommandCarriesTheSectionsOptionsInOrder) {
  const std::string account =
      std::string("inst1.ZJORV_USER = ") + USER + "\ninst1.ZJORV_PASSWORD = " + PASSWORD + "\n";
  // The head of the expected line when a user and password are given: these two pairs come before
  // all other options. The call record shows asterisks where the command received the real
  // password.
  const std::string root = "zjorvsetup uid=0 euid=0 [USER] [zybjusr] [PASSWORD] [********] ";
  struct Case {
    const char* what;
    std::string below;
    // A database name is what makes the task needed; a user and password alone give 0.
    int needed;
    int status;
    std::vector<std::string> calls;
    std::vector<std::vector<std::string>> failed;  // 5206's tokens
  };
  // Fifty characters pass whole as RESULT_NODENUM, while 22 characters for CONTROL_NODENUM drop
  // that option, name and value. The two node numbers therefore have different length limits.
  const std::string fifty(50, '7');
  // JORVADMIN has no keyword of its own: its value is the section name. An option without a value
  // is left out with its name, as USER and PASSWORD are in the last case. REPLACE stands alone at
  // the end and needs YES in capitals.
  const Case cases[] = {
      {"no section names a database", account, 0, 0, {}, {}},
      {"every option, and REPLACE last",
       account +
           "inst1.ZJORV_DB = JDB1\ninst1.ZJORV_CONTROL_TABLESPACE = ts 'one'\n"
           "inst1.ZJORV_CONTROL_NODEGROUP = ng1\ninst1.ZJORV_CONTROL_NODENUM = 1\n"
           "inst1.ZJORV_CONTROL_PATH = /data/$x y\ninst1.ZJORV_CONTROL_DMS = YES\n"
           "inst1.ZJORV_CONTROL_DMS_CONTAINER = FILE\ninst1.ZJORV_CONTROL_DMS_NUMPAGES = 100\n"
           "inst1.ZJORV_RESULT_TABLESPACE = rts\ninst1.ZJORV_RESULT_NODEGROUP = rng\n"
           "inst1.ZJORV_RESULT_NODENUM = 2\ninst1.ZJORV_RESULT_PATH = /r\n"
           "inst1.ZJORV_RESULT_DMS = NO\ninst1.ZJORV_RESULT_DMS_CONTAINER = DEVICE\n"
           "inst1.ZJORV_RESULT_DMS_NUMPAGES = 200\ninst1.ZJORV_REPLACE = YES\n",
       1,
       0,
       {root + "[DB] [JDB1] [JORVADMIN] [inst1] [CONTROL_TABLESPACE] [ts 'one'] "
               "[CONTROL_NODEGROUP] [ng1] [CONTROL_NODENUM] [1] [CONTROL_PATH] [/data/$x y] "
               "[CONTROL_DMS] [YES] [CONTROL_DMS_CONTAINER] [FILE] [CONTROL_DMS_NUMPAGES] [100] "
               "[RESULT_TABLESPACE] [rts] [RESULT_NODEGROUP] [rng] [RESULT_NODENUM] [2] "
               "[RESULT_PATH] [/r] [RESULT_DMS] [NO] [RESULT_DMS_CONTAINER] [DEVICE] "
               "[RESULT_DMS_NUMPAGES] [200] [REPLACE]"},
       {}},
      {"yes in lower case adds no REPLACE",
       account + "inst1.ZJORV_DB = JDB1\ninst1.ZJORV_REPLACE = yes\n",
       1,
       0,
       {root + "[DB] [JDB1] [JORVADMIN] [inst1]"},
       {}},
      {"a long result node number whole, a control one too long left out",
       account + "inst1.ZJORV_DB = JDB1\ninst1.ZJORV_RESULT_NODENUM = " + fifty +
           "\ninst1.ZJORV_CONTROL_NODENUM = " + std::string(22, '1') + "\n",
       1,
       0,
       {root + "[DB] [JDB1] [JORVADMIN] [inst1] [RESULT_NODENUM] [" + fifty + "]"},
       {}},
      {"a second section: one server each, the same database refused",
       account +
           "inst1.ZJORV_DB = JDB1\ninst2.ZJORV_DB = JDB1\ninst2.ZJORV_USER = zybjusr\n"
           "inst2.ZJORV_PASSWORD = " +
           PASSWORD + "\n",
       1,
       2,
       {root + "[DB] [JDB1] [JORVADMIN] [inst1]", root + "[DB] [JDB1] [JORVADMIN] [inst2]"},
       {{"inst2"}}},
      {"a wrong password",
       std::string("inst1.ZJORV_USER = ") + USER +
           "\ninst1.ZJORV_PASSWORD = not it\ninst1.ZJORV_DB = JDB1\n",
       1,
       2,
       {root + "[DB] [JDB1] [JORVADMIN] [inst1]"},
       {{"inst1"}}},
      {"no user: the command refuses",
       "inst1.ZJORV_DB = JDB1\n",
       1,
       2,
       {"zjorvsetup uid=0 euid=0 [DB] [JDB1] [JORVADMIN] [inst1]"},
       {{"inst1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell("rm -rf /var/zyb/jorv");
    recorded();
    load(BASE, c.below);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskConfigureJORVServer task;
    EXPECT_EQ(task.getId(), 23);
    EXPECT_EQ(task.isNeeded(), c.needed);
    EXPECT_EQ(task.execute(), c.status);
    EXPECT_EQ(recorded(), c.calls);
    EXPECT_EQ(tokensOf(recorder, 5206), c.failed);
    for (const ZybRecordedEvent& event : recorder.events)
      EXPECT_EQ(event.text.find(PASSWORD), std::string::npos) << event.text;
  }
}

// The keyword table takes no section name longer than eight characters: the
// long one is added below it.
TEST_F(JorvSandboxTest, ALongSectionNameEndsTheSetupWalkButNotTheInstanceWalk) {
  // "longname9" has nine characters and stands between two short names, so inst3 shows whether a
  // walk went on after it.
  load("INSTANCE = inst1\ninst1.NAME = zybjo1\n",
       std::string("inst1.ZJORV_SVCENAME = zjsvc\ninst1.ZJORV_DB = JDB1\ninst1.ZJORV_USER = ") +
           USER + "\ninst1.ZJORV_PASSWORD = " + PASSWORD +
           "\nINSTANCE = longname9\nlongname9.ZJORV_SVCENAME = zjlong\n"
           "longname9.ZJORV_DB = JDB9\nINSTANCE = inst3\ninst3.ZJORV_SVCENAME = zj3\n"
           "inst3.ZJORV_DB = JDB3\n");
  // The set-up walk stops at the long name without calling it a failure: the result is 0, and
  // inst3 gets no server although its own lines are complete.
  EXPECT_EQ(TaskConfigureJORVServer().execute(), 0);
  EXPECT_EQ(recorded(), std::vector<std::string>{"zjorvsetup uid=0 euid=0 [USER] [zybjusr] "
                                                 "[PASSWORD] [********] [DB] [JDB1] [JORVADMIN] "
                                                 "[inst1]"});
  // Each of the three sections names a database, hence -s on every line. The earlier recorded()
  // call has already taken the set-up line out of the record.
  EXPECT_EQ(TaskCreateJORVInstance().execute(), 0);
  EXPECT_EQ(recorded(), (std::vector<std::string>{"zjorvcrt uid=0 euid=0 [-s] [-p] [zjsvc]",
                                                  "zjorvcrt uid=0 euid=0 [-s] [-p] [zjlong]",
                                                  "zjorvcrt uid=0 euid=0 [-s] [-p] [zj3]"}));
}

// The password reaches the command (it checks it against the account) and
// nothing else: not the trace, the log, an event or the call record, not
// any file left in the scratch directory, /tmp or /var/zyb; a command that
// prints its arguments shows it masked.
TEST_F(JorvSandboxTest, PasswordStandsOnlyOnTheLineThatRuns) {
  const std::string section = std::string("inst1.ZJORV_USER = ") + USER +
                              "\ninst1.ZJORV_PASSWORD = " + PASSWORD + "\ninst1.ZJORV_DB = JDB1\n";
  const std::string trace = scratch + "/trace.txt";
  {
    ZybTraceCapture capture(trace);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    load(BASE, section);
    EXPECT_EQ(TaskConfigureJORVServer().execute(), 0);
    // The server is kept only after the password matched the account, so this line shows that it
    // arrived unchanged.
    EXPECT_EQ(state("servers"), std::vector<std::string>{std::string("JDB1\tinst1\t") + USER});
    EXPECT_EQ(textsOf(recorder, 0x4000002),
              (std::vector<std::string>{"The query governor server of JDB1 is set up.\n", ""}));

    // A set-up command of the install path that prints its arguments.
    const std::string echo = install + "/instance/zjorvsetup";
    // Unlinking first makes the write create a new file instead of writing through an existing
    // link, should the copied tree hold one.
    ASSERT_EQ(unlink(echo.c_str()), 0);
    // "$*" joins the arguments with blanks, so the script prints the real password to both
    // outputs. The asterisks expected below must therefore come from the task, not from the
    // command. Exit status 1 makes both outputs error texts.
    ASSERT_EQ(
        zybWriteFile(echo, "#!/bin/sh\nprintf '%s\\n' \"$*\"\nprintf '%s\\n' \"$*\" >&2\nexit 1\n"),
        0);
    ASSERT_EQ(chmod(echo.c_str(), 0755), 0);
    // Drops the first run's events, so the texts compared next are those of the printing command
    // alone.
    recorder.events.clear();
    EXPECT_EQ(TaskConfigureJORVServer().execute(), 2);
    const std::string shown =
        std::string("USER ") + USER + " PASSWORD ******** DB JDB1 JORVADMIN inst1\n";
    EXPECT_EQ(textsOf(recorder, 0x4000001), (std::vector<std::string>{shown, shown}));
    for (const ZybRecordedEvent& event : recorder.events) {
      EXPECT_EQ(event.text.find(PASSWORD), std::string::npos) << event.text;
      for (const std::string& token : event.tokens)
        EXPECT_EQ(token.find(PASSWORD), std::string::npos) << token;
    }
  }
  log->closeLog();
  const std::string traced = zybReadFile(trace);
  // Finding the masked form shows that the command line was traced at all; otherwise the next
  // check would also pass on an empty trace.
  EXPECT_NE(traced.find("PASSWORD ********"), std::string::npos);
  EXPECT_EQ(traced.find(PASSWORD), std::string::npos);
  EXPECT_EQ(zybReadFile(scratch + "/setup.log").find(PASSWORD), std::string::npos);
  EXPECT_EQ(zybReadFile(calls).find(PASSWORD), std::string::npos);
  // Nothing written holds it; the response file the test wrote is taken out.
  unlink((scratch + "/test.rsp").c_str());
  ZybScratchDir holder;
  const std::string needle = holder.path + "/needle";
  // grep takes its pattern from this file, so the search itself does not put the password on a
  // command line. -F reads it as plain text, which matters for the "$" in it.
  ASSERT_EQ(zybWriteFile(needle, PASSWORD), 0);
  // Every file that holds it, but this test's own build and sources, which
  // may lie under /tmp and hold the test's constant.
  const std::string found = holder.path + "/found";
  // The status of grep is not looked at: it is nonzero when nothing matches, which is the
  // hoped-for result.
  shell("grep -rlF -f " + iShellQuote(needle.c_str()) + " " + iShellQuote(scratch.c_str()) +
        " /var/zyb /tmp > " + iShellQuote(found.c_str()) + " 2>/dev/null");
  std::string unexpected;
  std::istringstream lines(zybReadFile(found));
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 matches at the start of the path only. The added "/" keeps out
    // neighbours that merely begin alike: "/tmp/build/" does not cover "/tmp/build2/x".
    const bool ours = line.rfind(holder.path + "/", 0) == 0 ||
                      line.rfind(std::string(ZYB_BINARY_DIR) + "/", 0) == 0 ||
                      line.rfind(std::string(ZYB_SOURCE_DIR) + "/", 0) == 0;
    if (!ours) unexpected += line + "\n";
  }
  EXPECT_EQ(unexpected, "");
}

}  // namespace
