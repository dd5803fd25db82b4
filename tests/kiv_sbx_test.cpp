// The administration server inside the sandbox: its functions against the
// stand-ins (install record, start as its user through the wrapper, running
// mark, stop, values, contacts), the install task with the real account
// tools, and the configuration task.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "zybenginetest.h"
#include "zybiexp.h"
#include "zybiinst.h"
#include "zybiinstops.h"
#include "zybikivcfg.h"
#include "zybiload.h"
#include "zybimage.h"
#include "zybiquote.h"
#include "zybitaskcontacts.h"
#include "zybitaskkiv.h"
#include "zybiuser.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"
#include "zybsqloenv.h"
#include "zybtrap.h"
#include "zybure.h"

namespace {

// The initialiser runs as the program starts up, outside any test. What counts is the call, since
// the tests below create accounts, write under /var and /home and run commands as other users.
const bool inSandbox = zybRequireSandbox();

// The record lies at a fixed path outside the scratch directory, so it would carry over from one
// test to the next. SetUp and TearDown both remove it, and tests that need another starting state
// unlink it themselves.
const char* const RECORD = "/var/zyb/kiv/zybkiv.rec";
// The response file texts below spell out the same password. Change both together, because the
// searches for it in traces, events and files would find nothing, and so pass, if the two
// differed.
const char* const PASSWORD = "Kiv0Secret9";

// The server's code for a state file it cannot read or write.
const int STATE_UNREADABLE = -4402;
// Expected from the value and contact calls once the recorded server's directory has been swapped
// for a link. That counts as no server, unlike a state file that is there but refused.
const int NOT_CONFIGURED = -4400;
// Limits both the child processes and the commands run under timeout. That tool exits with 124
// when it cuts a command off, so a hang can't pass for the 0, 1 or 4 the tests expect.
const unsigned BOUND_SECONDS = 60;

// Matches a part of a line, so "kivcrt" alone finds "kivcrt -u zkadm5 -d". Short parts suit the
// checks that a command did not run, longer ones the checks of its arguments.
bool contains(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Gives the raw wait status of system(), not the exit code: a command that exits with 1 yields 256
// on Linux. Comparing with 0 works directly, but any other code must go through WEXITSTATUS.
int run(const std::string& command) { return system(command.c_str()); }

// A fresh engine over a copy of the stand-in tree as its install path, with
// a server edition installed, no administration server recorded, and the
// project's message texts.
class KivTest : public ZybEngineTest {
 protected:
  // The steps build on each other: the tree is copied before files are added to it, and the call
  // log exists before the environment names it.
  void SetUp() override {
    ZybEngineTest::SetUp();
    // A fatal assertion leaves only the function it stands in, so a failed base SetUp returns here
    // normally. Without this check the set-up would go on with a scratch path that may not exist.
    if (HasFatalFailure()) return;
    install = scratch + "/inst";
    // Commands under the install path run as other users too.
    ASSERT_EQ(chmod(scratch.c_str(), 0755), 0);
    // The "/." makes cp take the contents of the tree, hidden files included, instead of nesting
    // the tree one level deeper. The -a keeps modes, so the copied commands stay executable.
    ASSERT_EQ(run("mkdir -p " + iShellQuote(install.c_str()) + " && cp -a " +
                  iShellQuote(zybProductInstallDir().c_str()) + "/. " +
                  iShellQuote(install.c_str())),
              0);
    // Makes the two directories the next writes need, one for the level file and one for the
    // message catalogue.
    ASSERT_EQ(run("mkdir -p " + iShellQuote((install + "/cfg").c_str()) + " " +
                  iShellQuote((scratch + "/img/locale/en_US").c_str())),
              0);
    // This level file is what makes a product count as installed. Tests that want none unlink it,
    // after which iIsKIVConfigured and the install task's isNeeded both answer 0.
    ASSERT_EQ(zybWriteFile(install + "/cfg/zybiyo.lvl", "8.1\n"), 0);
    ASSERT_EQ(run("cp " ZYB_BINARY_DIR "/msg/en_US/zybistring.cat " +
                  iShellQuote((scratch + "/img/locale/en_US/").c_str())),
              0);
    // Must be the directory above locale/en_US, where the catalogue was just copied. Tests also
    // pass this same path when they fetch a library function.
    engine->setRuntimeLocation((scratch + "/img").c_str());
    unlink(RECORD);
    calls = scratch + "/calls.log";
    // The server's own command records itself as the server's user.
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
    ASSERT_EQ(chmod(calls.c_str(), 0666), 0);
    // Child processes inherit the variable, so commands started through a shell write to the same
    // log as library functions called in this process. recorded() reads it back.
    setenv("ZYB_PRODUCT_LOG", calls.c_str(), 1);
    // A failure asked for by an earlier test or by the caller's environment must not reach this
    // one.
    unsetenv("ZYB_PRODUCT_FAIL");
    // A library loaded for an earlier test would otherwise be reused from the cache, although this
    // test has its own install path and settings.
    for (int library = 0; library < URE_LIB_COUNT; ++library) ureCacheUnloadLibrary(library, 0);
  }
  // Undoes what outlives the fixture object: cached libraries, environment variables and the
  // record. Accounts and their home directories stay, which is why tests check for an account
  // before adding it and mostly use names of their own.
  void TearDown() override {
    for (int library = 0; library < URE_LIB_COUNT; ++library) ureCacheUnloadLibrary(library, 0);
    unsetenv("ZYB_PRODUCT_LOG");
    unsetenv("ZYB_PRODUCT_FAIL");
    unlink(RECORD);
    ZybEngineTest::TearDown();
  }

  // The assertions in this and the other void helpers end the helper only. The test that called it
  // is marked failed but runs on, so later failures in the same test may just follow from the
  // first.
  void loadRsp(const std::string& text) {
    ASSERT_EQ(engine->setResponseFile(writeFile("kiv.rsp", text).c_str()), 0);
    ASSERT_TRUE(engine->isResponseFileValid()) << text;
  }
  std::vector<std::string> recorded() const { return zybReadLines(calls); }

  // An account made with the real tools, and a server of it made with the
  // stand-in creation command.
  void makeServer(const std::string& user) {
    // Accounts survive from earlier tests and runs, and useradd fails for a name that exists.
    if (getpwnam(user.c_str()) == nullptr) {
      ASSERT_EQ(run("useradd -m " + user), 0);
    }
    // The creation command writes RECORD itself and refuses while a server is configured. A test
    // holding a record whose directory exists must therefore unlink it before calling makeServer.
    ASSERT_EQ(run(iShellQuote((install + "/instance/kivcrt").c_str()) + " -u " + user +
                  " -d >/dev/null"),
              0);
  }
  // Writes the two tab-separated lines without checking or creating what they name. That lets a
  // test record a directory that is gone, or an empty user, which leaves "user" and a tab with
  // nothing behind it.
  void writeRecord(const std::string& directory, const std::string& user) {
    ASSERT_EQ(run("mkdir -p /var/zyb/kiv"), 0);
    ASSERT_EQ(zybWriteFile(RECORD, "directory\t" + directory + "\nuser\t" + user + "\n"), 0);
  }

  std::string install, calls;
};

// ---------------------------------------------------------------------------
// The functions
// ---------------------------------------------------------------------------

TEST_F(KivTest, ConfiguredOnlyWithAProductAndARecordWhoseDirectoryExists) {
  // The directory has to exist for real, because the cases differ in whether the recorded one is
  // there, not in the form of the record.
  ASSERT_EQ(run("mkdir -p " + iShellQuote((scratch + "/server").c_str())), 0);
  struct Case {
    const char* what;
    bool product;
    std::string directory;  // empty: no record
    unsigned int configured;
  } cases[] = {
      {"no information", true, "", 0},
      {"directory gone", true, scratch + "/gone", 0},
      {"directory there", true, scratch + "/server", 1},
      {"no product installed", false, scratch + "/server", 0},
  };
  // The case without a product must stay last: it deletes the level file and nothing puts it back,
  // so every case after it would answer 0 too.
  for (const Case& c : cases) {
    unlink(RECORD);
    if (!c.directory.empty()) writeRecord(c.directory, "zkadm0");
    if (!c.product) unlink((install + "/cfg/zybiyo.lvl").c_str());
    EXPECT_EQ(iIsKIVConfigured(), c.configured) << c.what;
  }
}

// Covers a missing record, a good one and one with an oversized field. The call must fail for the
// first and the last.
TEST_F(KivTest, InstallInformationFieldsAreReadWithinTheirSizes) {
  kivInstallInfo info = {};
  EXPECT_NE(iGetKIVinstallInfo(&info), 0) << "no record";
  writeRecord("/srv/kiv", "zkadm0");
  ASSERT_EQ(iGetKIVinstallInfo(&info), 0);
  EXPECT_STREQ(info.directory, "/srv/kiv");
  EXPECT_STREQ(info.user, "zkadm0");
  // A user name that fills its whole field has no room for its end.
  writeRecord("/srv/kiv", std::string(256, 'u'));
  // The earlier call left "zkadm0" in the structure. Clearing it makes the empty user below show
  // that the refused call copied nothing, not even a cut-off name.
  memset(&info, 0, sizeof(info));
  EXPECT_NE(iGetKIVinstallInfo(&info), 0);
  EXPECT_EQ(info.user[0], '\0');
}

// An install record that is no plain file of its own is refused with the
// server's I/O code, never taken for no record, in bounded time.
TEST_F(KivTest, AnInstallRecordThatIsNoPlainFileIsRefused) {
  // Holds a well-formed record, so a reader that followed either kind of link would succeed and
  // return 0 instead of the expected code.
  const std::string other = "/var/zyb/kiv/other.rec";
  ASSERT_EQ(run("mkdir -p /var/zyb/kiv"), 0);
  ASSERT_EQ(zybWriteFile(other, "directory\t/srv/kiv\nuser\tzkadm0\n"), 0);
  // Each entry is the start of a shell command to which RECORD is appended as the last word; "%s"
  // takes the other file's name. The last entry makes a hard link: an ordinary file, but one with
  // a second name.
  const char* const records[] = {"ln -s '%s' ", "mkfifo ", "truncate -s 3G ", "ln '%s' "};
  for (const char* making : records) {
    std::string command = making;
    const size_t at = command.find("%s");
    // The FIFO and sparse file entries have no "%s" and stay as they are. The first entry becomes
    // ln -s '/var/zyb/kiv/other.rec' followed by the record's path.
    if (at != std::string::npos) command.replace(at, 2, other);
    SCOPED_TRACE(command);
    // The previous round's record goes first, since ln and mkfifo fail on an existing name and
    // truncate would act on whatever was there.
    ASSERT_EQ(run("rm -f " + std::string(RECORD) + " && " + command + RECORD), 0);
    // A plain open of a FIFO for reading blocks until a writer comes, so the call runs under a
    // time bound. The last argument is 1073741824, a third of the sparse file's 3 GB.
    EXPECT_EQ(zybRunBounded(
                  [] {
                    kivInstallInfo info = {};
                    return iGetKIVinstallInfo(&info) == STATE_UNREADABLE ? 0 : 1;
                  },
                  BOUND_SECONDS, 1UL << 30),
              0);
  }
  unlink(RECORD);
  // This file lies outside the scratch directory, so the test has to remove it itself.
  unlink(other.c_str());
}

// Goes through the server's states in order: no record, a record without a user, a server that is
// started, started again, stopped and stopped again, and last the forced failures.
TEST_F(KivTest, StartRunsTheServersCommandAsItsUser) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  // No information: 5582 with the library's code.
  const int unreadable = iStartKIV();
  EXPECT_NE(unreadable, 0);
  ASSERT_EQ(recorder.withMessage(5582).size(), 1u);
  // The event must carry the very code that iStartKIV returned, not just some non-zero value.
  EXPECT_EQ(recorder.withMessage(5582)[0].info, unreadable);

  // No user recorded: nothing runs.
  writeRecord(scratch, "");
  // An empty user is no error. The call returns 0, and the log shows that no start command was
  // run.
  EXPECT_EQ(iStartKIV(), 0);
  EXPECT_FALSE(contains(recorded(), "zybadmin"));

  // The record just written names the scratch directory, which exists, so it counts as a
  // configured server and the creation command would refuse.
  unlink(RECORD);
  makeServer("zkadm1");
  EXPECT_EQ(iIsKIVRunning(), 0u);
  EXPECT_EQ(iStartKIV(), 0);
  EXPECT_TRUE(contains(recorded(), "zybadmin start"));
  struct stat mark;
  ASSERT_EQ(stat("/home/zkadm1/sqllib/zybadmin.running", &mark), 0);
  // The test itself runs as the superuser, so the owner of the mark file shows whether the start
  // command really changed user.
  EXPECT_EQ(mark.st_uid, getpwnam("zkadm1")->pw_uid) << "made by the server's user";
  EXPECT_EQ(iIsKIVRunning(), 1u);
  EXPECT_EQ(iStartKIV(), 0) << "already running";

  EXPECT_EQ(iStopKIV(1), 0);
  EXPECT_EQ(iIsKIVRunning(), 0u);
  EXPECT_EQ(iStopKIV(1), 0) << "4410: it did not run";
  // The variable names a function or command and the result it is to give, here -1234, which
  // iStopKIV must pass on unchanged. Each setenv replaces the one before, so only one failure is
  // in force at a time.
  setenv("ZYB_PRODUCT_FAIL", "stopKIV=-1234", 1);
  EXPECT_EQ(iStopKIV(1), -1234);
  setenv("ZYB_PRODUCT_FAIL", "isKivRunning", 1);
  EXPECT_EQ(iIsKIVRunning(), 0u) << "no server exists, whatever the flag";

  // A failing start: its exit code, its output in the log, no message.
  setenv("ZYB_PRODUCT_FAIL", "zybadmin=3", 1);
  // Drops the 5582 event of the first call, which would break the loop below: it demands message
  // number 0 of each event.
  recorder.events.clear();
  // The exit code 3 comes back as it is. The command's own output has to turn up in the text of an
  // event, because the caller gets no numbered message.
  EXPECT_EQ(iStartKIV(), 3);
  bool logged = false;
  for (const ZybRecordedEvent& e : recorder.events) {
    EXPECT_EQ(e.msgNumber, 0) << e.msgNumber;
    logged = logged || e.text.find("SQL4401C") != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

// The server's directory reaches the start command as one word, whatever
// it holds.
TEST_F(KivTest, StartCommandQuotesTheServersDirectory) {
  makeServer("zkadm2");
  // Holds an apostrophe, blanks and a command substitution, so it comes through neither unquoted,
  // nor in double quotes, nor in plain single quotes.
  const std::string odd = "/home/zkadm2/it's a $(dir)";
  // The start command is looked up below the recorded directory, so bin is copied there. The chown
  // lets the server's user create its running mark in the new directory.
  ASSERT_EQ(run("mkdir -p " + iShellQuote(odd.c_str()) + " && cp -a /home/zkadm2/sqllib/bin " +
                iShellQuote(odd.c_str()) + "/ && chown -R zkadm2 " + iShellQuote(odd.c_str())),
            0);
  // Replaces the record makeServer wrote: the same user, but the odd directory.
  writeRecord(odd, "zkadm2");
  EXPECT_EQ(iStartKIV(), 0);
  // The mark appears at the full path only if the directory arrived whole. A split or expanded
  // word would have put it elsewhere or failed the start.
  EXPECT_EQ(access((odd + "/zybadmin.running").c_str(), F_OK), 0);
}

// The same calls are made first without a server, where each must fail, and then with one.
TEST_F(KivTest, ValuesAndContactsNeedAServer) {
  char value[1024] = "x";
  EXPECT_NE(iZybKivCfgSet(nullptr, nullptr, nullptr, nullptr, 1013, "mail", 8010000), 0);
  EXPECT_NE(iZybKivCfgGet(nullptr, nullptr, nullptr, nullptr, 1013, value, 8010000), 0);
  char names[64];
  EXPECT_NE(iZybGetContacts(nullptr, names, sizeof(names)), 0);

  makeServer("zkadm3");
  ASSERT_EQ(iZybKivCfgSet(nullptr, nullptr, nullptr, nullptr, 1013, "mail", 8010000), 0);
  // Setting the same value twice must replace it: the read below sees "mail2", not "mail".
  ASSERT_EQ(iZybKivCfgSet(nullptr, nullptr, nullptr, nullptr, 1013, "mail2", 8010000), 0);
  ASSERT_EQ(iZybKivCfgGet(nullptr, nullptr, nullptr, nullptr, 1013, value, 8010000), 0);
  EXPECT_STREQ(value, "mail2");

  UREFunction add = nullptr;
  // No engine wrapper is used to add contacts here, so the function comes straight from the
  // library cache and is cast to its type before the call.
  ASSERT_EQ(ureCacheGetFunction((scratch + "/img").c_str(), URE_FN_isysAddContact, &add, 1), 0);
  IsysAddContactFn addContact = ureFunctionAs<IsysAddContactFn>(add);
  EXPECT_EQ(addContact("", "", "", nullptr, "c1", "a@b", 1, "d", 80), 0);
  EXPECT_EQ(addContact("", "", "", nullptr, "c2", "c@d", 0, "d", 80), 0);
  // Adding c1 again replaces its entry and moves it behind c2, hence the order expected below. The
  // password given here must not reach the contacts file, which the last line checks.
  EXPECT_EQ(addContact("", "", PASSWORD, nullptr, "c1", "new@b", 0, "d", 80), 0);
  // The function gets the size first, then host and buffer.
  unlink(calls.c_str());
  // The log was removed just before, so it can hold only what this one call causes.
  ASSERT_EQ(iZybGetContacts(nullptr, names, sizeof(names)), 0);
  EXPECT_STREQ(names, "c2\nc1\n");
  EXPECT_EQ(recorded(), std::vector<std::string>{"isysZYBGetContacts 64"});
  // The list "c2", "c1" with its line ends takes 6 characters and a terminator, so a buffer of 4
  // can't hold it. The call must fail instead of cutting the list short.
  EXPECT_NE(iZybGetContacts(nullptr, names, 4), 0) << "a list longer than the buffer";
  EXPECT_EQ(zybReadFile("/home/zkadm3/sqllib/zybcontacts").find(PASSWORD), std::string::npos);
}

// The server's commands refuse what the product's would, changing nothing.
TEST_F(KivTest, ServerCommandsRefuseWhatTheProductWould) {
  // Runs the commands directly, without the engine, because the other tests rely on them to refuse
  // the same things.
  const std::string kivcrt = iShellQuote((install + "/instance/kivcrt").c_str());
  const std::string zybkivcfg = iShellQuote((install + "/kiv/bin/zybkivcfg").c_str());
  // The account zknobody must not exist in the sandbox, since the refusal depends on that.
  EXPECT_EQ(WEXITSTATUS(run(kivcrt + " -u zknobody -d >/dev/null 2>&1")), 1);
  EXPECT_EQ(access(RECORD, F_OK), -1);
  makeServer("zkadm14");
  const std::string record = zybReadFile(RECORD);
  EXPECT_EQ(WEXITSTATUS(run(kivcrt + " -u zkadm14 -d >/dev/null 2>&1")), 1) << "configured";
  EXPECT_EQ(WEXITSTATUS(run(zybkivcfg + " -d drop zkadm1 >/dev/null")), 1) << "another user";
  // Compares the whole text, so neither the second creation nor the drop for another user may have
  // touched the record.
  EXPECT_EQ(zybReadFile(RECORD), record);
  // Run by the test as the superuser, who is not the server's user and is refused just the same.
  EXPECT_EQ(WEXITSTATUS(run("/home/zkadm14/sqllib/bin/zybadmin start >/dev/null")), 1)
      << "only the server's user starts it";
  EXPECT_EQ(run(zybkivcfg + " -d drop zkadm14 >/dev/null"), 0);
  EXPECT_EQ(access(RECORD, F_OK), -1);
}

// ---------------------------------------------------------------------------
// Traps the server's account plants in its home before a root run
// ---------------------------------------------------------------------------

// A directory and a file of the superuser's that the traps point at, as
// /etc and a file in it would be.
class KivTrapTest : public KivTest {
 protected:
  // Adds the target directory and its file once the base fixture is ready. Their state is taken
  // last, when both exist, and serves as the reference for the whole test.
  void SetUp() override {
    KivTest::SetUp();
    if (HasFatalFailure()) return;
    target = scratch + "/etc";
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    targetFile = target + "/passwd";
    ASSERT_EQ(zybWriteFile(targetFile, "root:x:0:0::/root:/bin/sh\n"), 0);
    before = targets();
  }
  // The order is fixed: the directory first, then the file. One test uses before[1] to mean the
  // file alone.
  std::vector<ZybFileState> targets() const {
    return {zybFileState(target), zybFileState(targetFile)};
  }
  // Also compares the directory itself. A test that adds something to the target on purpose after
  // SetUp has to compare single states instead.
  void expectTargetsUnchanged() const {
    const std::vector<ZybFileState> now = targets();
    for (size_t i = 0; i < now.size(); ++i)
      EXPECT_TRUE(now[i] == before[i]) << before[i].text() << " became " << now[i].text();
  }
  // The shell words with T standing for the target directory.
  std::string withTarget(const std::string& command) const {
    // T is set in the same shell that runs the command, so a trap can write "$T" in double quotes
    // and keep a target path with unusual characters in one piece.
    return "T=" + iShellQuote(target.c_str()) + "; " + command;
  }

  std::string target, targetFile;
  std::vector<ZybFileState> before;
};

// The traps go one level deeper each time: the server's directory, its bin directory, then the
// command file as a link and as a FIFO. Every one must be refused before anything is handed to the
// account.
TEST_F(KivTrapTest, CreationHandsOverNothingThroughWhatTheAccountPlanted) {
  // Each run as the account in its home.
  const ZybTrap traps[] = {
      {"zktrap1", "ln -s \"$T\" sqllib"},
      {"zktrap2", "mkdir sqllib && ln -s \"$T\" sqllib/bin"},
      {"zktrap3", "mkdir -p sqllib/bin && ln -s \"$T/passwd\" sqllib/bin/zybadmin"},
      {"zktrap4", "mkdir -p sqllib/bin && mkfifo sqllib/bin/zybadmin"},
  };
  const std::string kivcrt = iShellQuote((install + "/instance/kivcrt").c_str());
  for (const ZybTrap& trap : traps) {
    SCOPED_TRACE(trap.plant);
    // With a record left over, the creation could be refused for being configured already, and the
    // trap would not be tested.
    unlink(RECORD);
    ASSERT_TRUE(zybEnsureAccount(trap.account));
    // The bare cd goes to the account's home, where the creation command will work. Planting as
    // the account itself gives the files the owner they would really have.
    ASSERT_EQ(zybAsAccount(trap.account, withTarget("cd && " + trap.plant)), 0);
    const int status = run("timeout " + std::to_string(BOUND_SECONDS) + " " + kivcrt + " -u " +
                           trap.account + " -d >/dev/null 2>&1");
    EXPECT_EQ(WEXITSTATUS(status), 1) << "refused, in bounded time";
    expectTargetsUnchanged();
    // Following the linked sqllib would have created the bin directory inside the target.
    EXPECT_NE(access((target + "/bin").c_str(), F_OK), 0);
    EXPECT_NE(access(RECORD, F_OK), 0) << "no server recorded";
  }
}

// The drop of a server whose account swapped its directory for a link
// removes the record but nothing in the link's target, not even a file named
// as the running mark.
TEST_F(KivTrapTest, DropRemovesNothingThroughADirectoryTheAccountLinked) {
  const char* const user = "zktrap6";
  makeServer(user);
  const std::string mark = target + "/zybadmin.running";
  ASSERT_EQ(zybWriteFile(mark, "running\n"), 0);
  // Taken after the mark is written and before the account acts, so it is the state the drop must
  // leave.
  const ZybFileState planted = zybFileState(mark);
  // The real directory is only moved aside, to "old", so the record now leads through a link to
  // the target.
  ASSERT_EQ(zybAsAccount(user, withTarget("cd && mv sqllib old && ln -s \"$T\" sqllib")), 0);
  const std::string zybkivcfg = iShellQuote((install + "/kiv/bin/zybkivcfg").c_str());
  const int status = run("timeout " + std::to_string(BOUND_SECONDS) + " " + zybkivcfg +
                         " -d drop " + user + " >/dev/null");
  // The drop still succeeds: the record must go even though the directory it names can't be
  // cleaned up.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(access(RECORD, F_OK), 0) << "the record is dropped";
  EXPECT_TRUE(zybFileState(mark) == planted) << planted.text();
  // Only the file is compared with its first state. The mark was added to the target directory
  // after that state was taken.
  EXPECT_EQ(zybFileState(targetFile), before[1]);
}

// The engine's server functions, each in a child process cut off after a
// bound; the child's answer is 0 when every call gave its expected code.
struct StateCall {
  // Names the call in the error output, as the code alone would not tell which of several calls
  // gave it.
  const char* what;
  std::function<int()> call;
};

// Goes on after a wrong answer, so one run lists every mismatch. It prints to stderr and returns 0
// or 1 because a failed expectation inside a child process would not be counted in the parent.
int expectCodes(const std::vector<StateCall>& calls, int expected) {
  int failed = 0;
  for (const StateCall& c : calls) {
    const int rc = c.call();
    if (rc != expected) {
      fprintf(stderr, "%s answered %d, not %d\n", c.what, rc, expected);
      failed = 1;
    }
  }
  return failed;
}

// Starts from a working server and replaces its two state files with one trap after another, then
// with files of another owner, and finally swaps the whole directory.
TEST_F(KivTrapTest, StateFilesTheAccountPlantedAreRefusedNeverReadOrReplaced) {
  const char* const user = "zktrap5";
  makeServer(user);
  // With this value and the contact below, both state files come into being in the regular way.
  // The refusals that follow are thus due to the traps, not to a server that was never used.
  ASSERT_EQ(iZybKivCfgSet(nullptr, nullptr, nullptr, nullptr, 1013, "mail", 8010000), 0);
  UREFunction add = nullptr;
  ASSERT_EQ(ureCacheGetFunction((scratch + "/img").c_str(), URE_FN_isysAddContact, &add, 1), 0);
  IsysAddContactFn addContact = ureFunctionAs<IsysAddContactFn>(add);
  ASSERT_EQ(addContact("", "", "", nullptr, "c1", "a@b", 1, "d", 80), 0);
  // Within this test the name hides the fixture's member, the path of the call log. Two calls
  // read, two write, and each state file gets one of both.
  const std::vector<StateCall> calls = {
      {"get",
       [] {
         char value[1024];
         return iZybKivCfgGet(nullptr, nullptr, nullptr, nullptr, 1013, value, 8010000);
       }},
      {"set", [] { return iZybKivCfgSet(nullptr, nullptr, nullptr, nullptr, 1002, "g", 8010000); }},
      {"contacts",
       [] {
         char names[64];
         return iZybGetContacts(nullptr, names, sizeof(names));
       }},
      {"add", [&] { return addContact("", "", "", nullptr, "c2", "c@d", 0, "d", 80); }},
  };
  const std::string home = "/home/" + std::string(user) + "/sqllib";
  // Each entry plants both files, because the same four calls are made for every trap and all must
  // give the same code.
  struct Trap {
    const char* what;
    const char* plant;  // run as the account in the server's directory
  } traps[] = {
      {"links", "ln -s \"$T/passwd\" zybkivcfg.dat && ln -s \"$T/passwd\" zybcontacts"},
      {"FIFOs", "mkfifo zybkivcfg.dat zybcontacts"},
      {"3 GB sparse files", "truncate -s 3G zybkivcfg.dat && truncate -s 3G zybcontacts"},
      {"second names", "ln ../.bashrc zybkivcfg.dat && ln ../.bashrc zybcontacts"},
  };
  for (const Trap& trap : traps) {
    SCOPED_TRACE(trap.what);
    // The removal clears the previous round's trap. It is done as the account, like the planting,
    // so it works only as long as the account may write to the directory.
    ASSERT_EQ(
        zybAsAccount(user, withTarget("cd " + home + " && rm -f zybkivcfg.dat zybcontacts && " +
                                      trap.plant)),
        0);
    // Taken after planting and compared at the end of the round, which shows that the writing
    // calls neither changed the trap nor put a new file in its place.
    const ZybFileState values = zybFileState(home + "/zybkivcfg.dat");
    const ZybFileState contacts = zybFileState(home + "/zybcontacts");
    EXPECT_EQ(zybRunBounded([&] { return expectCodes(calls, STATE_UNREADABLE); }, BOUND_SECONDS,
                            1UL << 30),
              0);
    // The processor shows the refusal, never an empty list.
    for (const char* statement : {"GET ADMIN CONFIGURATION", "GET CONTACTS"}) {
      const std::string out = scratch + "/shown";
      // Goes through the command processor as a user would. The exit code is checked as well as
      // the text, and a timeout would give 124 instead of 4.
      const int status = run("timeout " + std::to_string(BOUND_SECONDS) + " " +
                             iShellQuote((install + "/bin/zyb").c_str()) + " -ec -v '" +
                             statement + "' > " + iShellQuote(out.c_str()));
      EXPECT_EQ(WEXITSTATUS(status), 4) << statement;
      EXPECT_NE(zybReadFile(out).find("SQL0902N"), std::string::npos)
          << statement << ": " << zybReadFile(out);
    }
    EXPECT_TRUE(zybFileState(home + "/zybkivcfg.dat") == values) << values.text();
    EXPECT_TRUE(zybFileState(home + "/zybcontacts") == contacts) << contacts.text();
    expectTargetsUnchanged();
  }

  // Files of a third owner, made by the superuser for the test.
  ASSERT_EQ(run("cd " + home + " && rm -f zybkivcfg.dat zybcontacts && echo '1013\tx' > " +
                "zybkivcfg.dat && echo 'c1\ta@b\t1\t\td' > zybcontacts && chown 4722 " +
                "zybkivcfg.dat zybcontacts"),
            0);
  EXPECT_EQ(zybRunBounded([&] { return expectCodes(calls, STATE_UNREADABLE); }, BOUND_SECONDS), 0);

  // The server's directory swapped for a link after the server was made:
  // no server there, and nothing written into the link's target.
  ASSERT_EQ(zybAsAccount(user, withTarget("cd && mv sqllib old && ln -s \"$T\" sqllib")), 0);
  // The expected code changes here. The record still names the path, but a link in place of the
  // directory counts as no server at all.
  EXPECT_EQ(zybRunBounded([&] { return expectCodes(calls, NOT_CONFIGURED); }, BOUND_SECONDS), 0);
  expectTargetsUnchanged();
  // Checks the two writing calls: had either followed the link, its file would now lie in the
  // target.
  EXPECT_NE(access((target + "/zybkivcfg.dat").c_str(), F_OK), 0);
  EXPECT_NE(access((target + "/zybcontacts").c_str(), F_OK), 0);
}

// ---------------------------------------------------------------------------
// The install task
// ---------------------------------------------------------------------------

const char* const KIV_RSP =
    "KIV_USERNAME = zkadm5\n"
    "KIV_GROUP_NAME = zkgrp5\n"
    "KIV_PASSWORD = Kiv0Secret9\n";

// Runs the same task twice. The first run must create group, account and server, the second must
// leave all of them alone.
TEST_F(KivTest, TaskCreatesTheAccountAndTheServerOnce) {
  loadRsp(KIV_RSP);
  ZybTraceCapture trace(scratch + "/trace");
  ZybRecorder recorder(ZYB_ON_ENGINE);
  TaskKIVConfig task;
  EXPECT_EQ(task.getId(), 39);
  EXPECT_EQ(task.isNeeded(), 1);
  ASSERT_EQ(task.execute(), 0);
  struct passwd* account = getpwnam("zkadm5");
  ASSERT_NE(account, nullptr);
  // getpwnam returns a pointer to static storage that later calls overwrite, so the id is copied
  // for the comparison after the second run.
  const uid_t uid = account->pw_uid;
  ASSERT_NE(getgrnam("zkgrp5"), nullptr);
  // The requested group must be the account's primary group, not just exist.
  EXPECT_EQ(account->pw_gid, getgrnam("zkgrp5")->gr_gid);
  EXPECT_EQ(iIsKIVConfigured(), 1u);
  EXPECT_EQ(zybReadFile(RECORD), "directory\t/home/zkadm5/sqllib\nuser\tzkadm5\n");
  EXPECT_EQ(access("/home/zkadm5/sqllib/bin/zybadmin", X_OK), 0);
  EXPECT_TRUE(contains(recorded(), "kivcrt -u zkadm5 -d"));
  // Two blanks before "-u", the name one quoted word, "-d" at the end.
  EXPECT_NE(trace.text().find(iShellQuote((install + "/instance/kivcrt").c_str()) +
                              "  -u 'zkadm5' -d"),
            std::string::npos);

  // A second run leaves the server and the account alone.
  unlink(calls.c_str());
  // The log was emptied just before, so any creation or drop found in it would come from this
  // second run.
  ASSERT_EQ(task.execute(), 0);
  EXPECT_FALSE(contains(recorded(), "kivcrt"));
  EXPECT_FALSE(contains(recorded(), "zybkivcfg"));
  EXPECT_EQ(getpwnam("zkadm5")->pw_uid, uid);

  // The password is in no trace, event or record.
  EXPECT_EQ(trace.text().find(PASSWORD), std::string::npos);
  EXPECT_EQ(zybReadFile(calls).find(PASSWORD), std::string::npos);
  for (const ZybRecordedEvent& e : recorder.events) {
    EXPECT_EQ(e.text.find(PASSWORD), std::string::npos) << e.text;
    // Tokens are searched separately from the text, because a message could carry the password as
    // a parameter only.
    for (const std::string& token : e.tokens) EXPECT_EQ(token.find(PASSWORD), std::string::npos);
  }
}

TEST_F(KivTest, StaleInformationIsDroppedBeforeTheServerIsCreated) {
  // The part both response files share. The user name is put in front, so each half of the test
  // creates a server for another account.
  const std::string account = "KIV_GROUP_NAME = zkgrp6\nKIV_PASSWORD = Kiv0Secret9\n";
  loadRsp("KIV_USERNAME = zkadm6\n" + account);
  // The recorded directory does not exist, so the record counts as stale. The apostrophe in the
  // user name checks that the name reaches the drop command as one word.
  writeRecord(scratch + "/gone", "old'user");
  TaskKIVConfig task;
  EXPECT_EQ(task.execute(), 0);
  const std::vector<std::string> lines = recorded();
  EXPECT_TRUE(contains(lines, "zybkivcfg -d drop old'user"));
  EXPECT_TRUE(contains(lines, "kivcrt -u zkadm6 -d"));
  EXPECT_EQ(iIsKIVConfigured(), 1u);

  // A stale record without a user has nothing to drop.
  writeRecord(scratch + "/gone", "");
  loadRsp("KIV_USERNAME = zkadm7\n" + account);
  unlink(calls.c_str());
  EXPECT_EQ(task.execute(), 0);
  EXPECT_FALSE(contains(recorded(), "zybkivcfg"));
  EXPECT_TRUE(contains(recorded(), "kivcrt -u zkadm7 -d"));
}

// An existing account is taken as it is; the server is still created.
TEST_F(KivTest, AnExistingAccountIsNotCreatedAgain) {
  if (getpwnam("zkadm15") == nullptr) {
    ASSERT_EQ(run("useradd -m zkadm15"), 0);
  }
  // Comparing the whole file afterwards shows that no account was added and that no field of an
  // existing one was changed.
  const std::string passwd = zybReadFile("/etc/passwd");
  // Group and password are left out: an account that exists already needs neither.
  loadRsp("KIV_USERNAME = zkadm15\n");
  TaskKIVConfig task;
  EXPECT_EQ(task.execute(), 0);
  EXPECT_EQ(zybReadFile("/etc/passwd"), passwd);
  EXPECT_TRUE(contains(recorded(), "kivcrt -u zkadm15 -d"));
  EXPECT_EQ(iIsKIVConfigured(), 1u);
}

// Without a user name nothing may be created, not even the group that is given. The task still
// succeeds and leaves only a note in the trace.
TEST_F(KivTest, TaskWithoutAUserCreatesNothing) {
  loadRsp("KIV_GROUP_NAME = zkgrp8\n");
  ZybTraceCapture trace(scratch + "/trace");
  TaskKIVConfig task;
  EXPECT_EQ(task.execute(), 0);
  EXPECT_FALSE(contains(recorded(), "kivcrt"));
  EXPECT_EQ(getgrnam("zkgrp8"), nullptr);
  EXPECT_NE(trace.text().find("NO_KIV_USERNAME"), std::string::npos);

  // Shows the other condition: with no level file the task is not needed at all.
  unlink((install + "/cfg/zybiyo.lvl").c_str());
  EXPECT_EQ(task.isNeeded(), 0) << "no server edition installed";
}

// Each row makes another step fail. A home below /proc can't be created, so the account step fails
// in the first. In the second the account is made, and the creation command is told to exit with
// 7, which becomes the last token of its message.
TEST_F(KivTest, EachFailureSendsItsMessageThen5324) {
  struct Case {
    const char* what;
    std::string rsp;
    const char* fail;
    int message;
    std::vector<std::string> tokens;
  } cases[] = {
      {"account not created",
       "KIV_USERNAME = zkadm9\nKIV_GROUP_NAME = zkgrp9\nKIV_PASSWORD = Kiv0Secret9\n"
       "KIV_HOME_DIRECTORY = /proc/zyb/home\n",
       "", 5325,
       {"zkadm9", "5122"}},
      {"creation command exits non-zero",
       "KIV_USERNAME = zkadm10\nKIV_GROUP_NAME = zkgrp9\nKIV_PASSWORD = Kiv0Secret9\n",
       "kivcrt=7", 5327,
       {iShellQuote((install + "/instance/kivcrt").c_str()) + "  -u 'zkadm10' -d", "7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadRsp(c.rsp);
    setenv("ZYB_PRODUCT_FAIL", c.fail, 1);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskKIVConfig task;
    EXPECT_EQ(task.execute(), 2);
    const std::vector<int32_t> numbers = recorder.numbers();
    // Asserted, not just expected: the order check below compares the positions of the two
    // messages and says nothing if one is absent.
    ASSERT_EQ(std::count(numbers.begin(), numbers.end(), c.message), 1);
    ASSERT_EQ(std::count(numbers.begin(), numbers.end(), 5324), 1);
    // The particular message must come before the general 5324 that closes the task.
    EXPECT_LT(std::find(numbers.begin(), numbers.end(), c.message) - numbers.begin(),
              std::find(numbers.begin(), numbers.end(), 5324) - numbers.begin());
    EXPECT_EQ(recorder.withMessage(c.message)[0].tokens, c.tokens);
    EXPECT_EQ(recorder.withMessage(5324)[0].type, 0x24000001);
    EXPECT_EQ(iIsKIVConfigured(), 0u);
  }
}

// Guards a setter that owns its user: freeing the old object before copying from the new one would
// read freed memory when both are the same. No engine is needed, so this is a plain test.
TEST(KivTaskUser, SettingTheHeldUserItselfKeepsIt) {
  TaskKIVConfig task("zkheld", nullptr, nullptr, nullptr, -1, 4321);
  ASSERT_NE(task.getKIVUserInfo(), nullptr);
  task.setKIVUserInfo(task.getKIVUserInfo());
  ASSERT_NE(task.getKIVUserInfo(), nullptr);
  char name[IUser::NAME_SIZE];
  EXPECT_STREQ(task.getKIVUserInfo()->getName(name), "zkheld");
  EXPECT_EQ(task.getKIVUserInfo()->getUID(), 4321);
}

// ---------------------------------------------------------------------------
// The configuration task
// ---------------------------------------------------------------------------

std::string adminConfiguration(const std::string& install) {
  // Stands outside the fixture and so asks for the scratch directory by function. The command's
  // status is ignored: if the processor fails, the expected text is missing and the caller's check
  // reports it.
  const std::string out = zybScratchDir() + "/out";
  system((iShellQuote((install + "/bin/zyb").c_str()) +
          " -ec -v 'GET ADMIN CONFIGURATION' > " + iShellQuote(out.c_str())).c_str());
  return zybReadFile(out);
}

TEST_F(KivTest, ConfigurationTaskWritesEachGivenSetting) {
  makeServer("zkadm11");
  TaskUpdateKIVCfg task;
  EXPECT_EQ(task.isNeeded(), 1);
  EXPECT_EQ(task.getEstTime(), 3u);
  EXPECT_EQ(task.getId(), 50);

  // Names none of the three settings, so the task must succeed without a single call to set a
  // value.
  loadRsp("PROD = VANTRIL\n");
  EXPECT_EQ(task.execute(), 0);
  EXPECT_FALSE(contains(recorded(), "isysZybKivCfgSet"));
  // A group name too long for its buffer is not read, and nothing is said.
  ZybRecorder recorder(ZYB_ON_ENGINE);
  // Nine characters and a terminator do not fit, while the seven of "zkgrp11" further down do. The
  // row is passed over and the task still returns 0.
  ASSERT_EQ(engine->addKeywordToResponseFile("KIV_GROUP_NAME = zkgroup12"), 0);
  EXPECT_EQ(task.execute(), 0);
  EXPECT_FALSE(contains(recorded(), "isysZybKivCfgSet"));
  for (const ZybRecordedEvent& e : recorder.events) EXPECT_EQ(e.msgNumber, 0);

  loadRsp("KIV_GROUP_NAME = zkgrp11\nKIV_SMTP_SERVER = mail.example.com\n"
          "KIV_CONTACT_LIST_HOSTNAME = lists\n");
  EXPECT_EQ(task.execute(), 0);
  const std::string shown = adminConfiguration(install);
  // The three lines must stand together and in this order. The leading line end makes sure that
  // the first name starts a line.
  EXPECT_NE(shown.find("\nKIVADM_GRP = zkgrp11\nSMTP_SERVER = mail.example.com\n"
                       "CONTACT_LIST_HOSTNAME = lists\n"),
            std::string::npos)
      << shown;
}

// Three different causes must give the same messages and the same status 2. Only the code within
// them differs from case to case.
TEST_F(KivTest, ConfigurationFailuresSendTheirMessagesPerRow) {
  const std::string rsp = "KIV_GROUP_NAME = zkgrp12\nKIV_SMTP_SERVER = mail.example.com\n"
                          "KIV_CONTACT_LIST_HOSTNAME = lists\n";
  struct Case {
    const char* what;
    bool server;
    const char* fail;
    bool noLibrary;
  } cases[] = {
      {"every row refused", true, "isysZybKivCfgSet=-9", false},
      {"no server", false, "", false},
      {"no library", true, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the server of the previous case: the case without a server relies on it, and the
    // others could not create theirs again otherwise.
    unlink(RECORD);
    if (c.server) makeServer("zkadm12");
    setenv("ZYB_PRODUCT_FAIL", c.fail, 1);
    // Points to a directory that doesn't exist. It works only together with the unloading below,
    // since a library cached from an earlier case would still be used.
    if (c.noLibrary) setenv("ZYB_INSTALL_PATH", (scratch + "/nothing").c_str(), 1);
    for (int library = 0; library < URE_LIB_COUNT; ++library) ureCacheUnloadLibrary(library, 0);
    loadRsp(rsp);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskUpdateKIVCfg task;
    EXPECT_EQ(task.execute(), 2);
    // Events with number 0 are plain log entries and are left out, so what remains is the sequence
    // of messages.
    std::vector<int32_t> numbers;
    for (int32_t n : recorder.numbers())
      if (n != 0) numbers.push_back(n);
    // The three 5317 belong to the group, mail server and contact list rows in turn. That all
    // three appear shows that a failing row does not stop the next one.
    EXPECT_EQ(numbers, (std::vector<int32_t>{5317, 5318, 5317, 5320, 5317}));
    const std::vector<ZybRecordedEvent> failed = recorder.withMessage(5317);
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[0].tokens[0], "KIVADM_GRP");
    EXPECT_EQ(failed[1].tokens[0], "SMTP_SERVER");
    EXPECT_EQ(failed[1].tokens[1], "mail.example.com");
    EXPECT_EQ(failed[2].tokens[0], "CONTACT_LIST_HOSTNAME");
    // The last token is the code as text and must agree with the code the event carries.
    EXPECT_EQ(failed[2].tokens[2], std::to_string(failed[2].info));
    EXPECT_EQ(recorder.withMessage(5320)[0].tokens, std::vector<std::string>{"mail.example.com"});
    // The path has to be right again before the next case creates its server and loads its
    // libraries.
    setenv("ZYB_INSTALL_PATH", install.c_str(), 1);
  }
}

// ---------------------------------------------------------------------------
// One contact: the server's list and the instance's notification list
// ---------------------------------------------------------------------------

class ContactTest : public KivTest {
 protected:
  // Needs two accounts: zkadm13 has the server with its contact list, and zkinst1 has the instance
  // directory with the notification list.
  void SetUp() override {
    KivTest::SetUp();
    if (HasFatalFailure()) return;
    makeServer("zkadm13");
    if (getpwnam("zkinst1") == nullptr) {
      ASSERT_EQ(run("useradd -m zkinst1"), 0);
    }
    // Homes outlive the tests, so lists from an earlier one are removed. The directory belongs to
    // the instance's account, which must be able to write its list there.
    ASSERT_EQ(run("install -d -o zkinst1 /home/zkinst1/sqllib && rm -f "
                  "/home/zkinst1/sqllib/zybnotify /home/zkadm13/sqllib/zybcontacts"),
              0);
    // With the variable unset, an instance named in the caller's environment can't take the place
    // of the one passed to addContact.
    unsetenv("ZYBINSTANCE");
  }
  // Fills in everything the tests don't vary, so a call states only the name, the pager flag and,
  // where it matters, the password.
  int add(const std::string& name, int pager = 1, const char* password = "") {
    return task.addContact("", "", password, name.c_str(), "ops@example.com", pager, "about",
                           80, "zkinst1");
  }
  std::vector<std::string> notificationList() {
    return zybReadLines("/home/zkinst1/sqllib/zybnotify");
  }
  std::vector<std::string> contactList() {
    return zybReadLines("/home/zkadm13/sqllib/zybcontacts");
  }

  TaskAddContacts task;
};

// The names hold characters that mean something to a shell or to a quoted SQL string: both quotes,
// dollar, backquotes, backslash and repeated blanks. Each has to arrive on both lists unchanged.
TEST_F(ContactTest, NamesReachTheProcessorLiterally) {
  const std::vector<std::string> names = {"o'brien", "$HOME", "`id`", "back\\slash",
                                          "two  blanks", "it's \"$(id)\" ''"};
  for (const std::string& name : names) EXPECT_EQ(add(name), 0) << name;
  EXPECT_EQ(notificationList(), names);
  const std::vector<std::string> contacts = contactList();
  // Asserted because the loop below uses the indexes of names on contacts.
  ASSERT_EQ(contacts.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(contacts[i].substr(0, contacts[i].find('\t')), names[i]);
  EXPECT_TRUE(contains(recorded(), "zybadmin start")) << "the server is started first";
}

TEST_F(ContactTest, AContactOnTheListAlreadyStillCountsAsAdded) {
  ASSERT_EQ(add("ops", 1), 0);
  // Created after the first add, so only the events of the second one are looked at.
  ZybRecorder recorder(ZYB_ON_ENGINE);
  ZybTraceCapture trace(scratch + "/trace");
  // Differs from the first add in the pager flag, which makes the replaced entry recognisable, and
  // carries a password for the searches at the end.
  EXPECT_EQ(add("ops", 0, PASSWORD), 0);
  EXPECT_EQ(notificationList(), std::vector<std::string>{"ops"});
  // The server's entry is replaced: now without the pager flag.
  EXPECT_EQ(contactList(), std::vector<std::string>{"ops\tops@example.com\t0\t\tabout"});
  // The call returns 0, but the statement's refusal must not vanish: an event has to name the
  // error 22013 in its text.
  bool reported = false;
  for (const ZybRecordedEvent& e : recorder.events)
    if (e.function == "TaskAddContacts:addContact" && e.tpoint == 130)
      reported = e.type == 0x4000001 && e.text.find("22013") != std::string::npos;
  EXPECT_TRUE(reported);
  EXPECT_NE(trace.text().find("CONTACT_ALREADY_EXISTS"), std::string::npos);
  EXPECT_EQ(trace.text().find(PASSWORD), std::string::npos);
  EXPECT_EQ(zybReadFile(calls).find(PASSWORD), std::string::npos);
}

TEST_F(ContactTest, AContactTheServerRefusesOrAStatementThatNeverRanFails) {
  setenv("ZYB_PRODUCT_FAIL", "isysAddContact=-77", 1);
  // The server's code comes back unchanged, and the instance's list is not touched, as the
  // server's list is written first.
  EXPECT_EQ(add("ops"), -77);
  EXPECT_FALSE(contains(recorded(), "NOTIFICATION")) << "no statement after a refusal";
  unsetenv("ZYB_PRODUCT_FAIL");
  // A statement too long to run is not run: the contact is not counted.
  EXPECT_NE(add(std::string(4000, 'n')), 0);
  EXPECT_TRUE(notificationList().empty());
}

// ---------------------------------------------------------------------------
// The walk over the response file's contacts
// ---------------------------------------------------------------------------

// The contact's instance zkinst1 is registered with a start command, so the
// task can make it current and start it.
class ContactWalkTest : public ContactTest {
 protected:
  // Turns zkinst1 from a bare account into an instance that the engine can find, make current and
  // start.
  void SetUp() override {
    ContactTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string sqllib = "/home/zkinst1/sqllib";
    std::string config(4096, '\0');
    config[40] = 4;
    ASSERT_EQ(run("mkdir -p " + sqllib + "/ctrl " + sqllib + "/adm && cp " +
                  iShellQuote((zybProductInstallDir() + "/adm/zybstart").c_str()) + " " + sqllib +
                  "/adm/"),
              0);
    ASSERT_EQ(zybWriteFile(sqllib + "/ctrl/.instuse", "INSTVER=81\n"), 0);
    ASSERT_EQ(zybWriteFile(sqllib + "/zybsystm", config), 0);
    // Comes after all the writes, since those were made by the superuser and the instance's
    // account must own its files.
    ASSERT_EQ(run("chown -R zkinst1 " + sqllib), 0);
    char name[] = "zkinst1";
    // The function takes a pointer to non-const characters, hence the array instead of a literal.
    // Without the registration the instance would not be on the engine's list.
    ASSERT_EQ(sqloPRegProfilePE(SQLO_PROF_ADD_INSTANCE, name, SQLO_NODE_INSTANCE), 0);
  }
  // The server's pager flag of each contact on its list, by name.
  std::vector<std::string> pagerFlags() {
    // Picks the one character after the second tab: a line with the name "ops", an address and the
    // flag 0 gives "ops=0".
    std::vector<std::string> flags;
    for (const std::string& line : contactList()) {
      const size_t name = line.find('\t');
      const size_t address = line.find('\t', name + 1);
      flags.push_back(line.substr(0, name) + "=" + line.substr(address + 1, 1));
    }
    return flags;
  }
};

const char* const WALK_INSTANCES =
    "INSTANCE = inst1\ninst1.NAME = zkinst1\nINSTANCE = inst9\ninst9.NAME = zknone9\n";

// The section name stands twice: as the value of CONTACT, which announces it, and as the prefix of
// each line that the caller supplies.
std::string contactSection(const std::string& section, const std::string& lines) {
  return "CONTACT = " + section + "\n" + lines;
}

// A contact's INSTANCE names a section, which in turn gives the real name. So "nosuch", with no
// section, is skipped with status 0, while inst9, whose zknone9 is not registered, gets 5221 and
// status 2. A missing pager setting counts as yes. A remote list user without a password stops the
// task before the first contact.
TEST_F(ContactWalkTest, WalksTheContactsInFileOrder) {
  struct Case {
    const char* what;
    std::string rsp;
    int status;
    std::vector<int32_t> messages;        // of the walk, in order
    std::vector<std::string> notified;    // the instance's notification list
    std::vector<std::string> flags;       // the server's list: name=pager flag
  } cases[] = {
      {"pager absent, no and yes",
       contactSection("c1", "c1.CONTACT_NAME = Ada\nc1.EMAIL = a@x\nc1.INSTANCE = inst1\n") +
           contactSection("c2", "c2.CONTACT_NAME = Bob\nc2.EMAIL = b@x\nc2.INSTANCE = inst1\n"
                                "c2.PAGER = no\n") +
           contactSection("c3", "c3.CONTACT_NAME = Cy\nc3.EMAIL = c@x\nc3.INSTANCE = inst1\n"
                                "c3.PAGER = yes\n"),
       0, {5222, 5222, 5222}, {"Ada", "Bob", "Cy"}, {"Ada=1", "Bob=0", "Cy=1"}},
      {"skipped contacts leave the status",
       contactSection("c1", "c1.CONTACT_NAME = Ada\nc1.EMAIL = a@x\nc1.INSTANCE = nosuch\n") +
           contactSection("c2", "c2.EMAIL = b@x\nc2.INSTANCE = inst1\n") +
           contactSection("c3", "c3.CONTACT_NAME = Cy\nc3.INSTANCE = inst1\n") +
           contactSection("c4", "c4.CONTACT_NAME = Di\nc4.EMAIL = d@x\nc4.INSTANCE = inst1\n"),
       0, {5579, 5220, 5219, 5222}, {"Di"}, {"Di=1"}},
      {"an unlisted instance fails the task, the walk goes on",
       contactSection("c1", "c1.CONTACT_NAME = Ada\nc1.EMAIL = a@x\nc1.INSTANCE = inst9\n") +
           contactSection("c2", "c2.CONTACT_NAME = Bob\nc2.EMAIL = b@x\nc2.INSTANCE = inst1\n"),
       2, {5221, 5222}, {"Bob"}, {"Bob=1"}},
      {"a remote list without user",
       "KIV_CONTACT_LIST_HOSTNAME = remote1\n" +
           contactSection("c1", "c1.CONTACT_NAME = Ada\nc1.EMAIL = a@x\nc1.INSTANCE = inst1\n"),
       0, {5222}, {"Ada"}, {"Ada=1"}},
      {"a remote list with its account",
       "KIV_CONTACT_LIST_HOSTNAME = remote1\nKIV_CONTACT_LIST_USERNAME = lister\n"
       "KIV_CONTACT_LIST_PASSWORD = " + std::string(PASSWORD) + "\n" +
           contactSection("c1", "c1.CONTACT_NAME = Ada\nc1.EMAIL = a@x\nc1.INSTANCE = inst1\n"),
       0, {5222}, {"Ada"}, {"Ada=1"}},
      {"a remote list with user but no password",
       "KIV_CONTACT_LIST_HOSTNAME = remote1\nKIV_CONTACT_LIST_USERNAME = lister\n" +
           contactSection("c1", "c1.CONTACT_NAME = Ada\nc1.EMAIL = a@x\nc1.INSTANCE = inst1\n"),
       2, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share the two accounts, and a contact left by the one before would show up in the
    // expected lists.
    ASSERT_EQ(run("rm -f /home/zkinst1/sqllib/zybnotify /home/zkadm13/sqllib/zybcontacts"), 0);
    loadRsp(WALK_INSTANCES + c.rsp);
    EXPECT_EQ(task.isNeeded(), 1);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    ZybTraceCapture trace(scratch + "/walk.trc");
    EXPECT_EQ(task.execute(), c.status);
    EXPECT_EQ(trace.text().find(PASSWORD), std::string::npos);
    std::vector<int32_t> messages;
    // Keeps the walk's own messages and leaves out those of the functions it calls. The name is
    // compared as spelled, with two colons here but only one in the events of addContact.
    for (const ZybRecordedEvent& e : recorder.events)
      if (e.function == "TaskAddContacts::execute" && e.msgNumber != 0)
        messages.push_back(e.msgNumber);
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(notificationList(), c.notified);
    EXPECT_EQ(pagerFlags(), c.flags);
    for (const ZybRecordedEvent& e : recorder.events) {
      if (e.msgNumber == 5221) {
        EXPECT_EQ(e.type, 0x24000001);
        ASSERT_EQ(e.tokens.size(), 2u);
        // The token is the section name from the response file, not the contact's name "Ada".
        EXPECT_EQ(e.tokens[0], "c1");
        EXPECT_EQ(e.tokens[1], std::to_string(e.info));
      }
      if (e.msgNumber == 5222) {
        EXPECT_EQ(e.type, 0x5000000);
      }
    }
  }
  // The last contact's instance stays current, and running.
  char current[ZYB_CURRENT_INSTANCE_SIZE];
  // The last case walks no contact, so what is checked here was left by an earlier one: a failing
  // task must not change the current instance back.
  ASSERT_EQ(engine->getInstanceManager()->GetCurrentZYBInstance(current), 0);
  EXPECT_STREQ(current, "zkinst1");
  Instance* instance = nullptr;
  ASSERT_EQ(engine->getInstanceManager()->getInstance("zkinst1", &instance), 0);
  EXPECT_TRUE(instance->isActive());
  EXPECT_EQ(zybReadFile(calls).find(PASSWORD), std::string::npos);
}

// Instance sections alone are no reason to run the task.
TEST_F(ContactWalkTest, WithoutContactsTheTaskIsNotNeeded) {
  loadRsp(WALK_INSTANCES);
  EXPECT_EQ(task.isNeeded(), 0);
}

}  // namespace
