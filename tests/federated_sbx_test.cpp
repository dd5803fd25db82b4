// The federated data-source home tasks inside the sandbox, over instance
// owners made by useradd and fixture client homes: each instance's
// cfg/zybqel.ini written through the registry library (new, existing with
// its other lines kept byte for byte, the same value left untouched), the
// warnings for missing client libraries and unpaired settings, the link
// command run once per task as the installing user, and the failures: an
// instance the engine does not know, a file that cannot be opened, an
// instance without directory, a value the file cannot hold, a link command
// that fails with its output in the log, no install path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "zybenginetest.h"
#include "zybilists.h"
#include "zybgenreg.h"
#include "zybiinst.h"
#include "zybimage.h"
#include "zybinsttest.h"
#include "zybiquote.h"
#include "zybisyscodes.h"
#include "zybiuser.h"
#include "zybitaskfed.h"
#include "zybitaskqel.h"
#include "zybosse.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"
#include "zybsqloenv.h"
#include "zybure.h"

namespace {

// Evaluated during static initialisation, before any suite runs. SetUpTestSuite asserts it before
// it makes accounts, because the tests delete and create directories under /home.
const bool inSandbox = zybRequireSandbox();
const char* const OWNERS[] = {"zqfed1", "zqfed2"};
const char* const FEATURES[] = {"PONTIVA_FOR_ORACLE", "MARBEL_DATA_SOURCE_SUPPORT",
                                "PONTIVA_FOR_SYBASE", "PONTIVA_FOR_SQL_SERVER"};

// Returns the raw status of system(), so 0 is the one value to compare with; an exit code of 1
// doesn't come back as 1.
int shell(const std::string& command) { return system(command.c_str()); }
// Paths put into a command go through this, since one fixture home holds quotes, blanks and a
// dollar sign.
std::string q(const std::string& text) { return iShellQuote(text.c_str()); }

std::string iniOf(const char* owner) {
  return std::string("/home/") + owner + "/sqllib/cfg/zybqel.ini";
}

// Writes to the engine-wide fileset list, so the flag stays set after the test; whoever changes it
// has to put it back. The ASSERT leaves just this helper, not the calling test.
void setFeature(const char* token, bool installed) {
  Fileset* fileset = FilesetList::getInstance()->getFilesetByToken(token);
  ASSERT_NE(fileset, nullptr) << token;
  fileset->installed = installed;
}

// The four tasks behind one face.
struct AnyTask {
  std::unique_ptr<TaskUpdateOracleHome> oracle;
  std::unique_ptr<TaskUpdateMarbelHome> marbel;
  std::unique_ptr<TaskUpdateSybaseHome> sybase;
  std::unique_ptr<TaskUpdateSQLServerHome> sqlserver;
  InstallTask* task = nullptr;
  // Each branch creates the task and then takes the plain pointer, in that order thanks to the
  // comma operator. The unique_ptr member keeps ownership, so task is valid as long as this object
  // lives. An unknown name leaves it null.
  explicit AnyTask(const std::string& which) {
    if (which == "Oracle") task = (oracle.reset(new TaskUpdateOracleHome()), oracle.get());
    if (which == "Marbel") task = (marbel.reset(new TaskUpdateMarbelHome()), marbel.get());
    if (which == "Sybase") task = (sybase.reset(new TaskUpdateSybaseHome()), sybase.get());
    if (which == "Mssql") task = (sqlserver.reset(new TaskUpdateSQLServerHome()), sqlserver.get());
  }
};

class FederatedTest : public ZybEngineTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(inSandbox);
    for (const char* owner : OWNERS) ASSERT_TRUE(zybEnsureAccount(owner)) << owner;
  }
  void SetUp() override {
    ZybEngineTest::SetUp();
    if (HasFatalFailure()) return;
    install = scratch + "/inst";
    // Lets accounts other than the creating one enter the scratch directory.
    ASSERT_EQ(chmod(scratch.c_str(), 0755), 0);
    // Each test works on its own copy of the install tree, because a link command leaves a file in
    // its lib directory.
    ASSERT_EQ(zybCopyInstallTree(install), 0);
    ASSERT_EQ(shell("mkdir -p " + q(scratch + "/img/locale/en_US") + " && cp " +
                    ZYB_BINARY_DIR "/msg/en_US/zybistring.cat " +
                    q(scratch + "/img/locale/en_US/")),
              0);
    engine->setRuntimeLocation((scratch + "/img").c_str());
    for (const char* owner : OWNERS) {
      const std::string dir = std::string("/home/") + owner + "/sqllib";
      // An instance of the machine: registered, with its configuration.
      ASSERT_EQ(shell("rm -rf " + q(dir) + " && mkdir -p " + q(dir + "/cfg") +
                      " && head -c 4096 /dev/zero > " + q(dir + "/zybsystm") + " && chown -R " +
                      owner + " " + q(dir)),
                0);
      std::string name(owner);
      // The instance is entered twice: here in the profile registry, and below in the engine's own
      // list. A task looks the name up in the engine's list, and a name absent there ends its run.
      // The local string provides a writable buffer for the call.
      sqloPRegProfilePE(SQLO_PROF_ADD_INSTANCE, &name[0], SQLO_NODE_INSTANCE);
      Instance* instance = engine->getInstanceManager()->addInstance(owner, 1);
      ASSERT_NE(instance, nullptr);
    }
    calls = scratch + "/calls.log";
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
    // From here on the link commands write a line per run to calls.log, which linkRuns and the
    // tests count.
    env.emplace_back(new ZybScopedEnv("ZYB_PRODUCT_LOG", calls.c_str()));
    env.emplace_back(new ZybScopedEnv("ZYB_PRODUCT_FAIL", nullptr));
    homes = scratch + "/homes";
    // Each home covers one case: ora and ora8 hold two library names that both satisfy the Oracle
    // task, odbca has just the archive form that the SQL Server task doesn't accept, and the last
    // has a name a shell would take apart. The empty directory made below has no library at all.
    for (const char* file : {"ora/lib/libclient.a", "ora8/lib/libclient8.a", "syb/lib/libsybdb.a",
                             "mar/lib/libqzasf.so", "odbc/libodbc.so", "odbc/odbc.ini",
                             "odbca/libodbc.a", "it's a $HOME \"dir\"/lib/libclient.a"}) {
      const std::string path = homes + "/" + file;
      ASSERT_EQ(shell("mkdir -p " + q(path.substr(0, path.rfind('/')))), 0);
      // The content is plain text: the tasks are satisfied when a file of the right name exists.
      ASSERT_EQ(zybWriteFile(path, "lib\n"), 0);
    }
    ASSERT_EQ(shell("mkdir -p " + q(homes + "/empty")), 0);
    for (const char* feature : FEATURES) setFeature(feature, true);
  }
  void TearDown() override {
    // Undoes the flags in the shared fileset list, so that later tests in this program don't find
    // the data sources installed.
    for (const char* feature : FEATURES) setFeature(feature, false);
    env.clear();
    ZybEngineTest::TearDown();
  }

  // Checks the file twice, as read and as valid, so that a typing error in a test's keywords fails
  // here and not later as a task result.
  void load(const std::string& text) {
    ASSERT_EQ(engine->setResponseFile(writeFile("fed.rsp", text).c_str()), 0);
    ASSERT_TRUE(engine->isResponseFileValid()) << text;
  }
  // A response file of sections A (zqfed1) and B (zqfed2) with their lines.
  void sections(const std::string& a, const std::string& b = std::string()) {
    std::string text = "PROD = PONTIVA\nINSTANCE = A\nA.NAME = zqfed1\n" + a;
    // Section B is left out just when A has lines and B has none. With both empty the file has two
    // sections without any home, and with lines for B alone section A still exists and comes
    // first.
    if (!b.empty() || a.empty()) text += "INSTANCE = B\nB.NAME = zqfed2\n" + b;
    load(text);
  }
  int linkRuns(const std::string& command) const {
    // Compares whole lines, so a run with another user id or with extra arguments doesn't count.
    // Tests that want no other run at all check the number of lines too.
    int runs = 0;
    for (const std::string& line : zybReadLines(calls)) runs += line == command ? 1 : 0;
    return runs;
  }
  std::string home(const char* name) const { return homes + "/" + name; }

  std::string install, calls, homes;
  std::vector<std::unique_ptr<ZybScopedEnv>> env;
};

// Keeps message records with a number, in the order sent. Progress records have object type 1 and
// drop out, as do records with literal text, whose number is 0.
std::vector<int> numbers(const ZybRecorder& recorder) {
  std::vector<int> seen;
  for (const ZybRecordedEvent& e : recorder.events)
    if (e.objectType == 2 && e.msgNumber != 0) seen.push_back(e.msgNumber);
  return seen;
}

TEST_F(FederatedTest, NeededWhenASectionGivesTheHomeAndTheFeatureIsInstalled) {
  struct Case {
    const char* what;
    const char* task;
    std::string a, b;
    const char* feature;  // set to not installed; null: all installed
    // The Marbel server home and the ODBC initialisation file don't make a task needed by
    // themselves: the client home or the library path decides. execute() still writes them when it
    // is called directly, as later tests show.
    int needed;
  } cases[] = {
      {"home in the second section", "Oracle", "", "B.ORACLE_HOME = /x\n", nullptr, 1},
      {"feature not installed", "Oracle", "A.ORACLE_HOME = /x\n", "", "PONTIVA_FOR_ORACLE", 0},
      {"another source's home", "Sybase", "A.ORACLE_HOME = /x\n", "", nullptr, 0},
      {"sybase home", "Sybase", "A.SYBASE_HOME = /x\n", "", nullptr, 1},
      {"marbel server home alone", "Marbel", "A.MARBEL_SERVER_HOME = /x\n", "", nullptr, 0},
      {"marbel client home", "Marbel", "A.MARBEL_CLIENT_HOME = /x\n", "", nullptr, 1},
      {"odbc initialisation file alone", "Mssql", "A.SQLSERVER_ODBC_INI_PATH = /x\n", "",
       nullptr, 0},
      {"odbc library path", "Mssql", "", "B.SQLSERVER_ODBC_LIB_PATH = /x\n", nullptr, 1},
  };
  for (const Case& c : cases) {
    sections(c.a, c.b);
    if (c.feature) setFeature(c.feature, false);
    AnyTask any(c.task);
    EXPECT_EQ(any.task->isNeeded(), c.needed) << c.what;
    // EXPECT doesn't leave the loop, so this is reached after a mismatch too and the next case
    // starts with all features installed.
    if (c.feature) setFeature(c.feature, true);
  }
  load("PROD = PONTIVA\n");
  // The temporary lives to the end of the full expression, so the task it owns is still there
  // while isNeeded runs.
  EXPECT_EQ(AnyTask("Oracle").task->isNeeded(), 0) << "no instance section";
}

TEST_F(FederatedTest, EveryInstanceGetsItsHomeAndTheLinkRunsOnceAsTheInstallingUser) {
  // ora8 is accepted through libclient8.a; the empty directory has neither library name.
  sections("A.ORACLE_HOME = " + home("ora8") + "\n", "B.ORACLE_HOME = " + home("empty") + "\n");
  ZybRecorder recorder(ZYB_ON_ENGINE);
  TaskUpdateOracleHome task;
  // 2 stands for finished with a warning: the home is written for the second instance all the
  // same, and the link command still runs.
  EXPECT_EQ(task.execute(), 2) << "a home without its library";
  EXPECT_EQ(zybReadFile(iniOf("zqfed1")), "ORACLE_HOME=" + home("ora8") + "\n");
  EXPECT_EQ(zybReadFile(iniOf("zqfed2")), "ORACLE_HOME=" + home("empty") + "\n");
  EXPECT_EQ(numbers(recorder), std::vector<int>{5298});
  ASSERT_EQ(recorder.withMessage(5298).size(), 1u);
  EXPECT_EQ(recorder.withMessage(5298)[0].tokens, std::vector<std::string>{home("empty")});
  // The warning's type differs from the 0x4000001 of a failed link command by the added
  // 0x20000000.
  EXPECT_EQ(recorder.withMessage(5298)[0].type, 0x24000001);
  EXPECT_EQ(recorder.withMessage(5298)[0].function, "TaskUpdateOracleHome::execute");
  // Run by the shell as the engine's own user: no wrapper, no other user.
  EXPECT_EQ(linkRuns("qelxlinkOracle uid=0 euid=0"), 1) << zybReadFile(calls);
  // Two instances were updated but the log has a single line: linking belongs to the task and not
  // to each instance.
  EXPECT_EQ(zybReadLines(calls).size(), 1u) << zybReadFile(calls);
  EXPECT_EQ(zybReadFile(install + "/lib/qelxOracle.link"), "linked by uid 0\n");
}

TEST_F(FederatedTest, TheFileKeepsItsOtherLinesAndAnEqualValueIsNotWritten) {
  const std::string ora = home("ora");
  // The expected texts show the editing rules. A last line without an end gets one before the new
  // line is appended. A changed line is written without blanks around the equals sign but keeps
  // its own line end, here CR LF. When a variable stands twice, just the first line changes.
  struct Case {
    const char* what;
    const char* existing;  // null: no file yet
    std::string expected;
  } cases[] = {
      {"new file", nullptr, "ORACLE_HOME=" + ora + "\n"},
      {"other lines, no variable yet", "# federation\r\nSYBASE = /s\n\nODBCINI=/o",
       "# federation\r\nSYBASE = /s\n\nODBCINI=/o\nORACLE_HOME=" + ora + "\n"},
      {"another value, formatted line", "# top\nORACLE_HOME = /old\r\nMARBELDIR=/m\n",
       "# top\nORACLE_HOME=" + ora + "\r\nMARBELDIR=/m\n"},
      {"the first of two lines changes", "ORACLE_HOME=/a\nORACLE_HOME=/b\n",
       "ORACLE_HOME=" + ora + "\nORACLE_HOME=/b\n"},
  };
  // Section B has a home, but for Sybase. The Oracle task must pass over it without creating an
  // empty file.
  sections("A.ORACLE_HOME = " + ora + "\n", "B.SYBASE_HOME = /unused\n");
  for (const Case& c : cases) {
    unlink(iniOf("zqfed1").c_str());
    if (c.existing) {
      ASSERT_EQ(zybWriteFile(iniOf("zqfed1"), c.existing), 0);
    }
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskUpdateOracleHome task;
    EXPECT_EQ(task.execute(), 0) << c.what;
    EXPECT_EQ(zybReadFile(iniOf("zqfed1")), c.expected) << c.what;
    EXPECT_TRUE(numbers(recorder).empty()) << c.what;
    EXPECT_NE(access(iniOf("zqfed2").c_str(), F_OK), 0) << "nothing for the other section";
  }
  // The same value again: the file is not rewritten.
  struct stat before, after;
  // The last case left the wanted value in the first of its two lines, so this run finds nothing
  // to change. The inode reveals a file replaced by a new one, and the time stamps one rewritten
  // in place.
  ASSERT_EQ(stat(iniOf("zqfed1").c_str(), &before), 0);
  TaskUpdateOracleHome again;
  EXPECT_EQ(again.execute(), 0);
  ASSERT_EQ(stat(iniOf("zqfed1").c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
  EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
}

TEST_F(FederatedTest, ValuesStandAsTheyAreWrittenAndNoShellSeesThem) {
  // The name holds a single quote, double quotes, a blank and $HOME. Expansion or unquoting
  // anywhere on the way would miss the library and give status 2.
  const std::string odd = home("it's a $HOME \"dir\"");
  sections("A.ORACLE_HOME = " + odd + "\n");
  TaskUpdateOracleHome task;
  EXPECT_EQ(task.execute(), 0) << "its library is found under the value as it stands";
  EXPECT_EQ(zybReadFile(iniOf("zqfed1")), "ORACLE_HOME=" + odd + "\n");

  // An install path that the shell would split or expand.
  const std::string other = scratch + "/in's $(touch x) dir";
  ASSERT_EQ(shell("cp -a " + q(install) + " " + q(other)), 0);
  // Points the next task to the copy. Its link result below lies under this path, which shows that
  // the whole name reached the command as one word.
  ZybScopedEnv path("ZYB_INSTALL_PATH", other.c_str());
  TaskUpdateOracleHome moved;
  EXPECT_EQ(moved.execute(), 0);
  EXPECT_EQ(zybReadFile(other + "/lib/qelxOracle.link"), "linked by uid 0\n");
  EXPECT_NE(access((scratch + "/x").c_str(), F_OK), 0);
}

TEST_F(FederatedTest, SybaseAndMarbelWriteTheirVariablesAndWarnForWhatIsMissing) {
  struct Case {
    // The server home /srv/m isn't made by the fixture and draws no warning; just the client home
    // is searched for a library. The two Marbel homes belong together, so giving one alone leads
    // to 5203. With both faults the missing library comes first, then the unpaired home.
    const char* what;
    const char* task;
    std::string a;
    std::string ini;
    std::vector<int> messages;
    int status;
    std::vector<std::string> firstTokens;
  } cases[] = {
      {"sybase writes SYBASE", "Sybase", "A.SYBASE_HOME = " + home("syb") + "\n",
       "SYBASE=" + home("syb") + "\n", {}, 0, {}},
      {"sybase library missing", "Sybase", "A.SYBASE_HOME = " + home("ora") + "\n",
       "SYBASE=" + home("ora") + "\n", {5300}, 2, {home("ora")}},
      {"marbel both homes", "Marbel",
       "A.MARBEL_CLIENT_HOME = " + home("mar") + "\nA.MARBEL_SERVER_HOME = /srv/m\n",
       "MARBELDIR=" + home("mar") + "\nMARBELSERVER=/srv/m\n", {}, 0, {}},
      {"marbel server home alone", "Marbel", "A.MARBEL_SERVER_HOME = /srv/m\n",
       "MARBELSERVER=/srv/m\n", {5203}, 2, {"MARBELDIR", "MARBELDIR", iniOf("zqfed1")}},
      {"marbel client home alone, library missing", "Marbel",
       "A.MARBEL_CLIENT_HOME = " + home("empty") + "\n", "MARBELDIR=" + home("empty") + "\n",
       {5523, 5203}, 2, {home("empty")}},
  };
  for (const Case& c : cases) {
    // Without this the lines written for the case before would stay in the file and spoil the
    // comparison of the whole text.
    unlink(iniOf("zqfed1").c_str());
    sections(c.a);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    AnyTask any(c.task);
    EXPECT_EQ(any.task->execute(), c.status) << c.what;
    EXPECT_EQ(zybReadFile(iniOf("zqfed1")), c.ini) << c.what;
    EXPECT_EQ(numbers(recorder), c.messages) << c.what;
    if (!c.messages.empty()) {
      // Checks the tokens of the first message alone; a second one is covered by its number and
      // place in the list.
      EXPECT_EQ(recorder.withMessage(c.messages[0])[0].tokens, c.firstTokens) << c.what;
    }
  }
}

TEST_F(FederatedTest, SqlServerPairsItsPathsAndPutsTheLibraryOnTheInstancesPath) {
  const std::string ini = home("odbc") + "/odbc.ini";
  struct Case {
    // The library path and the initialisation file form the pair: one without the other gives
    // 5379. The trace path stands outside it and isn't checked for existence, so /nowhere/trace
    // passes in silence.
    const char* what;
    std::string a;
    std::string file;
    std::vector<int> messages;
    std::vector<std::string> firstTokens;
    bool profile;
  } cases[] = {
      {"all three", "A.SQLSERVER_ODBC_LIB_PATH = " + home("odbc") +
                        "\nA.SQLSERVER_ODBC_INI_PATH = " + ini +
                        "\nA.SQLSERVER_ODBC_TRACE_PATH = /nowhere/trace\n",
       "QELX_ODBC_LIBRARY_PATH=" + home("odbc") + "\nODBCINI=" + ini +
           "\nQELXODBCTRACE=/nowhere/trace\n",
       {}, {}, true},
      {"initialisation file alone", "A.SQLSERVER_ODBC_INI_PATH = " + ini + "\n",
       "ODBCINI=" + ini + "\n", {5379},
       {"QELX_ODBC_LIBRARY_PATH", "QELX_ODBC_LIBRARY_PATH", iniOf("zqfed1")}, false},
      // The library is looked for as validation looks for it: libodbc.so.
      {"library path without libodbc.so", "A.SQLSERVER_ODBC_LIB_PATH = " + home("odbca") + "\n",
       "QELX_ODBC_LIBRARY_PATH=" + home("odbca") + "\n", {5329, 5379}, {home("odbca")}, true},
      {"initialisation file missing", "A.SQLSERVER_ODBC_LIB_PATH = " + home("odbc") +
                                          "\nA.SQLSERVER_ODBC_INI_PATH = /nowhere.ini\n",
       "QELX_ODBC_LIBRARY_PATH=" + home("odbc") + "\nODBCINI=/nowhere.ini\n", {5331},
       {"/nowhere.ini"}, true},
  };
  for (const Case& c : cases) {
    unlink(iniOf("zqfed1").c_str());
    sections(c.a);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskUpdateSQLServerHome task;
    task.execute();
    EXPECT_EQ(zybReadFile(iniOf("zqfed1")), c.file) << c.what;
    std::vector<int> seen;
    // Setting a profile variable is reported too. Those records are left out here and compared by
    // their tokens below, so that the list holds just the warnings.
    for (int number : numbers(recorder))
      if (number != SYS_CFG_VAR_SET) seen.push_back(number);
    EXPECT_EQ(seen, c.messages) << c.what;
    if (!c.messages.empty()) {
      EXPECT_EQ(recorder.withMessage(c.messages[0])[0].tokens, c.firstTokens) << c.what;
    }
    std::vector<std::vector<std::string>> set;
    for (const ZybRecordedEvent& e : recorder.withMessage(SYS_CFG_VAR_SET))
      set.push_back({e.tokens.at(0), e.tokens.at(1)});
    // The library path alone decides about the profile: the two settings follow even when
    // libodbc.so is missing, but not for an initialisation file alone. ZYBENVLIST comes first. The
    // second value keeps its dollar names as text, so the path itself isn't copied into the
    // profile.
    const std::vector<std::vector<std::string>> expected =
        c.profile ? std::vector<std::vector<std::string>>{{"ZYBENVLIST", "LIBPATH"},
                                                          {"ZYBLIBPATH",
                                                           "$QELX_ODBC_LIBRARY_PATH:$LIBPATH"}}
                  : std::vector<std::vector<std::string>>{};
    EXPECT_EQ(set, expected) << c.what;
  }
}

TEST_F(FederatedTest, WhatCannotBeDoneIsReportedAndEndsWhereItMust) {
  struct Case {
    // The cases separate two kinds of trouble. An unknown instance or a file that can't be opened
    // ends the task: the second instance gets nothing and no link runs. A refused value affects
    // its own instance alone, and the second file and the link still follow. With no instance
    // section the link runs too, but the status is 2.
    const char* what;
    std::string rsp;
    std::string prepare;  // shell command run first
    int status;
    std::vector<int> messages;
    bool linked;
    bool secondWritten;
  } cases[] = {
      {"instance not in the engine's list",
       "INSTANCE = A\nA.NAME = zqnone\nA.ORACLE_HOME = /a\nINSTANCE = B\nB.NAME = zqfed2\n"
       "B.ORACLE_HOME = /b\n",
       "", 2, {}, false, false},
      {"file cannot be opened (a directory in its place)",
       "INSTANCE = A\nA.NAME = zqfed1\nA.ORACLE_HOME = /a\nINSTANCE = B\nB.NAME = zqfed2\n"
       "B.ORACLE_HOME = /b\n",
       "mkdir -p " + q(iniOf("zqfed1")), 3, {}, false, false},
      {"no instance section", "PROD = PONTIVA\n", "", 2, {}, true, false},
      {"a value with a control character is not written",
       "INSTANCE = A\nA.NAME = zqfed1\nA.ORACLE_HOME = /a\x01b\nINSTANCE = B\nB.NAME = zqfed2\n"
       "B.ORACLE_HOME = " + home("ora") + "\n",
       "", 2, {5380}, true, true},
  };
  for (const Case& c : cases) {
    // rm -rf and not unlink, because one case puts a directory in the file's place.
    for (const char* owner : OWNERS) shell("rm -rf " + q(iniOf(owner)));
    // Emptied for each case, so that a run counted below belongs to this case.
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
    if (!c.prepare.empty()) {
      ASSERT_EQ(shell(c.prepare), 0) << c.what;
    }
    load(c.rsp);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskUpdateOracleHome task;
    EXPECT_EQ(task.execute(), c.status) << c.what;
    EXPECT_EQ(numbers(recorder), c.messages) << c.what;
    EXPECT_EQ(linkRuns("qelxlinkOracle uid=0 euid=0"), c.linked ? 1 : 0) << c.what;
    EXPECT_EQ(access(iniOf("zqfed2").c_str(), F_OK) == 0, c.secondWritten) << c.what;
    // The open failure is sent as literal text without a number, so the list of numbers above
    // stays empty. It has to be looked for by the sending function, and must appear once.
    if (c.status == 3) {
      std::vector<std::string> texts;
      for (const ZybRecordedEvent& e : recorder.events)
        if (e.objectType == 2 && e.function == "TaskUpdateOracleHome::execute")
          texts.push_back(e.text);
      ASSERT_EQ(texts.size(), 1u) << c.what;
      EXPECT_EQ(texts[0], ecfErrorGetDescription(GENREG_RC_FILE_MISSING)) << c.what;
    }
  }
  // Looks at the state after the last case, whose first value was refused: the file is checked for
  // absence, since an empty one would also be a change.
  EXPECT_NE(access(iniOf("zqfed1").c_str(), F_OK), 0) << "the refused value made no file";
}

TEST_F(FederatedTest, AnInstanceWithoutDirectoryFailsAloneAndNeverWritesBelowTheRoot) {
  // This variable hides the fixture's method of the same name, hence this->home(...) further down.
  for (const char* home : {"", "relative/home"}) {
    Instance* stray = nullptr;
    engine->getInstanceManager()->getInstance("zqfed1", &stray);
    ASSERT_NE(stray, nullptr);
    ASSERT_NE(stray->getUser(), nullptr);
    // Changes the user record of the instance in the engine's list, which is where the task gets
    // the directory from. The directory under /home stays as it is.
    stray->getUser()->setHomeDir(home);
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
    unlink(iniOf("zqfed2").c_str());
    load("INSTANCE = A\nA.NAME = zqfed1\nA.ORACLE_HOME = /a\nINSTANCE = B\nB.NAME = zqfed2\n"
         "B.ORACLE_HOME = " + this->home("ora") + "\n");
    TaskUpdateOracleHome task;
    // Unlike an unknown instance, one without a usable directory doesn't end the task: the status
    // is 2, but the second instance is written and the link runs.
    EXPECT_EQ(task.execute(), 2) << home;
    // The two places where the file would land if the rest of the path were simply appended to
    // nothing.
    EXPECT_NE(access("/cfg/zybqel.ini", F_OK), 0) << home;
    EXPECT_NE(access("/sqllib/cfg/zybqel.ini", F_OK), 0) << home;
    EXPECT_EQ(zybReadFile(iniOf("zqfed2")), "ORACLE_HOME=" + this->home("ora") + "\n") << home;
    EXPECT_EQ(linkRuns("qelxlinkOracle uid=0 euid=0"), 1) << home;
  }
}

TEST_F(FederatedTest, AFailingLinkCommandIsReportedWithItsOutputInTheLog) {
  struct Case {
    const char* what;
    const char* task;
    std::string a;
    const char* fail;
    int message;
  } cases[] = {
      {"oracle", "Oracle", "A.ORACLE_HOME = " + home("ora") + "\n", "qelxlinkOracle=1", 5546},
      {"marbel", "Marbel",
       "A.MARBEL_CLIENT_HOME = " + home("mar") + "\nA.MARBEL_SERVER_HOME = /srv\n",
       "qelxlinkMarbel=1", 5545},
      {"sybase", "Sybase", "A.SYBASE_HOME = " + home("syb") + "\n", "qelxlinkSybase=1", 5546},
      {"sql server", "Mssql",
       "A.SQLSERVER_ODBC_LIB_PATH = " + home("odbc") + "\nA.SQLSERVER_ODBC_INI_PATH = " +
           home("odbc") + "/odbc.ini\n",
       "qelxlinkMssql=1", 5546},
  };
  for (const Case& c : cases) {
    sections(c.a);
    // The value has the form command=exit code. The 1 comes back as the second token of the
    // message below, and the setting ends with this pass of the loop.
    ZybScopedEnv fail("ZYB_PRODUCT_FAIL", c.fail);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    AnyTask any(c.task);
    // A failed link gives 2 like a warning, so callers can tell the two apart just by the message.
    EXPECT_EQ(any.task->execute(), 2) << c.what;
    const std::vector<ZybRecordedEvent> failed = recorder.withMessage(c.message);
    ASSERT_EQ(failed.size(), 1u) << c.what;
    // The message names the command as it was given to the shell, with the single quotes around
    // the path.
    const std::string command = "'" + install + "/bin/qelxlink" + c.task + "'";
    EXPECT_EQ(failed[0].tokens, (std::vector<std::string>{command, "1"})) << c.what;
    EXPECT_EQ(failed[0].type, 0x4000001) << c.what;
    EXPECT_EQ(failed[0].tpoint, 70) << c.what;
    bool output = false;
    // The command's own output arrives as literal text in some record, not in the numbered
    // message, so all events are searched.
    for (const ZybRecordedEvent& e : recorder.events)
      output = output || e.text.find("wrapper failed") != std::string::npos;
    EXPECT_TRUE(output) << c.what;
  }
}

TEST_F(FederatedTest, WithoutInstallPathNothingIsDone) {
  sections("A.ORACLE_HOME = " + home("ora") + "\n");
  // A relative path doesn't count as an install path. The object restores nothing until the test
  // ends, so the task and the checks both see it.
  ZybScopedEnv path("ZYB_INSTALL_PATH", "relative/path");
  ZybRecorder recorder(ZYB_ON_ENGINE);
  TaskUpdateOracleHome task;
  EXPECT_EQ(task.execute(), 2);
  EXPECT_EQ(numbers(recorder), std::vector<int>{5037});
  EXPECT_EQ(recorder.withMessage(5037)[0].type, 0x24000001);
  EXPECT_NE(access(iniOf("zqfed1").c_str(), F_OK), 0);
  // The path is checked before any instance is handled: neither the first file nor a link run may
  // exist.
  EXPECT_EQ(zybReadLines(calls).size(), 0u);
}

// The editor alone: a look-up that fails is a failed write, and a value
// with a line end never reaches the file.
TEST_F(FederatedTest, TheEditorRefusesWhatTheFileCannotHold) {
  const std::string path = iniOf("zqfed1");
  ASSERT_EQ(zybWriteFile(path, "KEEP=1\n"), 0);
  FederationConfigFile file(path.c_str());
  ASSERT_EQ(file.code(), 0);
  // Written as it is, this value would become two lines, and the second would set a variable of
  // its own. The next check shows that a tab is refused as well.
  EXPECT_NE(file.set("ORACLE_HOME", "/a\nEVIL=1"), 0);
  EXPECT_NE(file.set("ORACLE_HOME", "/a\tb"), 0);
  EXPECT_EQ(zybReadFile(path), "KEEP=1\n");
  // Blanks, quotes and dollar signs are ordinary text in this file and are stored without quoting.
  EXPECT_EQ(file.set("ORACLE_HOME", "/a b 'c' $d"), 0);
  EXPECT_EQ(zybReadFile(path), "KEEP=1\nORACLE_HOME=/a b 'c' $d\n");
  // Swaps the file for a directory behind the editor's back. set() looks at the path again on each
  // call and doesn't rely on what it found when it was constructed, so the failed look-up comes
  // back as its result.
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  EXPECT_EQ(file.set("ORACLE_HOME", "/b"), GENREG_RC_FILE_MISSING) << "the look-up failed";
  rmdir(path.c_str());
}

// The silent install reaches the tasks once a data source's feature is
// installed: the sample image with the Marbel data source selected and the
// sample instance given its Marbel homes.
TEST(FederatedSilentInstall, TheSampleInstanceGetsItsMarbelHomesAndTheLinkRuns) {
  ZybScratchDir holder;
  const std::string scratch = holder.path;
  ASSERT_FALSE(scratch.empty());
  ASSERT_EQ(chmod(scratch.c_str(), 0755), 0);
  const std::string image = scratch + "/image";
  // The build's output goes to a file that is printed when the step fails; otherwise a failure
  // would show nothing but a status.
  ASSERT_EQ(shell(std::string(ZYB_SOURCE_DIR) + "/tools/build_sample_image " + q(ZYB_BINARY_DIR) +
                  " " + q(image) + " > " + q(scratch + "/build.log") + " 2>&1"),
            0)
      << zybReadFile(scratch + "/build.log");
  // The blank in the name has to survive the response file, the installer and the written ini
  // file.
  const std::string client = scratch + "/marbel client";
  ASSERT_EQ(shell("mkdir -p " + q(client + "/lib") + " && touch " + q(client + "/lib/libqzasf.so")),
            0);
  std::string rsp = zybReadFile(image + "/sample.rsp");
  const std::string typical = "INSTALL_TYPE = TYPICAL\n";
  // Needed before the replacement: with npos as position, replace would throw instead of failing
  // with a clear message.
  ASSERT_NE(rsp.find(typical), std::string::npos);
  // A typical installation is turned into a custom one, so that the components can be named one by
  // one and the data source is among them.
  rsp.replace(rsp.find(typical), typical.size(),
              "INSTALL_TYPE = CUSTOM\nCOMP = CLIENT_APPLICATION_ENABLER\n"
              "COMP = MARBEL_DATA_SOURCE_SUPPORT\n");
  rsp += "ZYBINST.MARBEL_CLIENT_HOME = " + client + "\nZYBINST.MARBEL_SERVER_HOME = /srv/marbel\n";
  ASSERT_EQ(zybWriteFile(scratch + "/marbel.rsp", rsp), 0);
  const std::string calls = scratch + "/calls.log";
  // Set in this process and inherited by the installer started below, whose link commands then
  // write to the log.
  ZybScopedEnv record("ZYB_PRODUCT_LOG", calls.c_str());
  const std::string log = scratch + "/install.log";
  const int rc = shell(q(std::string(ZYB_BINARY_DIR) + "/bin/zybsetup") + " -idir " +
                       q(image + "/install") + " -r " + q(scratch + "/marbel.rsp") + " -l " +
                       q(log) + " > " + q(scratch + "/out") + " 2>&1");
  EXPECT_EQ(rc, 0) << zybReadFile(scratch + "/out") << zybReadFile(log);
  EXPECT_EQ(zybReadFile("/home/zybinst1/sqllib/cfg/zybqel.ini"),
            "MARBELDIR=" + client + "\nMARBELSERVER=/srv/marbel\n")
      << zybReadFile(log);
  EXPECT_EQ(zybReadFile("/opt/zyb/v81/lib/qelxMarbel.link"), "linked by uid 0\n");
  int runs = 0;
  for (const std::string& line : zybReadLines(calls))
    runs += line.rfind("qelxlink", 0) == 0 ? 1 : 0;
  EXPECT_EQ(runs, 1) << "only the installed data source is linked";
}

}  // namespace
