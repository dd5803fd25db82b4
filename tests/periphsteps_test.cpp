// The federated data-source home steps and the file-link manager steps over
// fixture homes, directories and a services file of the test's own, in a
// silent install and in the wizard. Values come from a scripted source in the
// response file's place (the file-link manager's keywords have no row in the
// keyword table, and a wizard field can be empty or longer than a
// response-file line).
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybisrvf.h"
#include "zybivalfed.h"
#include "zybivalret.h"
#include "zybivaltirv.h"
#include "zybsteptest.h"
#include "zybure.h"

namespace {

// What a step answers: its result and its message (number 0 for none; an
// engine catalogue message when formatted).
struct Outcome {
  int rc;
  int number;
  std::vector<std::string> tokens;
  bool formatted;
  std::string shown = "";  // the text as the user reads it, when the case gives it
};

const Outcome kValid = {0, 0, {}, false};

std::string text(const Outcome& outcome) {
  MsgTokenHolder holder;
  for (const std::string& token : outcome.tokens) holder.addToken(token.c_str());
  // A message without tokens is made without a holder, as the steps do.
  MsgTokenHolder* tokens = outcome.tokens.empty() ? nullptr : &holder;
  char buffer[8192] = {0};
  const int rc = outcome.formatted ? ureGetXIQMsg(outcome.number, buffer, sizeof(buffer), tokens)
                                   : ureGetString(outcome.number, buffer, sizeof(buffer), tokens);
  EXPECT_EQ(rc, 0) << outcome.number;
  return buffer;
}

class PeriphStepsTest : public ZybStepTest {
 protected:
  void TearDown() override {
    IServiceFile::cleanup();
    IServiceFile::setLocation(nullptr);
    ZybStepTest::TearDown();
  }

  // A directory under scratch holding the given files (relative names).
  std::string home(const std::string& name, const std::vector<std::string>& files) {
    const std::string dir = scratch + "/" + name;
    EXPECT_EQ(system(("mkdir -p '" + dir + "'").c_str()), 0);
    for (const std::string& file : files) {
      const std::string path = dir + "/" + file;
      EXPECT_EQ(system(("mkdir -p \"$(dirname '" + path + "')\" && touch '" + path + "'").c_str()),
                0);
    }
    return dir;
  }

  // Runs the step in the mode over the values and compares what it answers;
  // answers the keywords it read.
  std::vector<std::string> run(IValidatorStep& step, bool silent, const ZybGivenValues& values,
                               const Outcome& expected) {
    ZybGivenRetriever retriever(values, false);
    expectFrom(step, silent, retriever, expected.rc, expected.number,
               expected.number == 0     ? ""
               : expected.shown.empty() ? text(expected)
                                        : expected.shown);
    return retriever.read;
  }

  struct Case {
    const char* name;
    ZybGivenValues values;
    Outcome silent;
    Outcome wizard;
  };
  template <class Step>
  void runCases(const std::vector<Case>& cases, unsigned long id, const char* section = "inst1") {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      for (bool silent : {true, false}) {
        Step step;
        EXPECT_EQ(step.getID(), id);
        step.setPrefix(section);
        run(step, silent, c.values, silent ? c.silent : c.wizard);
      }
    }
  }

  // A home of exactly length characters under scratch, holding the files.
  std::string longHome(size_t length, const std::vector<std::string>& files) {
    std::string relative = "long";
    while (scratch.size() + 1 + relative.size() < length) {
      const size_t left = length - scratch.size() - 1 - relative.size();
      relative += "/" + std::string(std::min<size_t>(left - 1, 200), 'd');
      if (left - 1 <= 200) break;
    }
    const std::string dir = home(relative, files);
    EXPECT_EQ(dir.size(), length);
    return dir;
  }
};

const Outcome missing5 = {5, 0, {}, false};

// ---------------------------------------------------------------------------
// The federated data-source homes
// ---------------------------------------------------------------------------

TEST_F(PeriphStepsTest, OracleAndSybaseHomes) {
  const std::string both = home("ora", {"lib/libclient.a"});
  const std::string eight = home("ora8", {"lib/libclient8.a"});
  const std::string none = home("empty", {});
  const std::string sybase = home("syb", {"lib/libsybdb.a"});
  // The libraries are there, but no path of 1024 bytes reaches them.
  const std::string tooLong = longHome(1009, {"lib/libclient.a", "lib/libsybdb.a"});
  const std::string unreadable(1024, 'o');
  runCases<IValidatorOracle>(
      {
          {"absent", {}, kValid, missing5},
          {"empty", {{"inst1.ORACLE_HOME", ""}}, {2, 5297, {}, false}, {2, 5297, {}, false}},
          {"too long to read",
           {{"inst1.ORACLE_HOME", unreadable}},
           {2, 5297, {}, false},
           {2, 5297, {}, false}},
          {"libclient.a", {{"inst1.ORACLE_HOME", both}}, kValid, kValid},
          {"only libclient8.a", {{"inst1.ORACLE_HOME", eight}}, kValid, kValid},
          {"no library",
           {{"inst1.ORACLE_HOME", none}},
           {2, 5298, {none}, false},
           {2, 5298, {none}, false}},
          {"another section's home", {{"inst2.ORACLE_HOME", none}}, kValid, missing5},
          {"a home whose library path does not fit",
           {{"inst1.ORACLE_HOME", tooLong}},
           {2, 5298, {tooLong}, false},
           {2, 5298, {tooLong}, false}},
      },
      11100);
  runCases<IValidatorSybase>(
      {
          {"absent", {}, kValid, missing5},
          {"empty", {{"inst1.SYBASE_HOME", ""}}, {1, 5299, {}, false}, {1, 5299, {}, false}},
          {"library", {{"inst1.SYBASE_HOME", sybase}}, kValid, kValid},
          {"no library",
           {{"inst1.SYBASE_HOME", both}},
           {2, 5300, {both}, false},
           {2, 5300, {both}, false}},
          {"a home whose library path does not fit",
           {{"inst1.SYBASE_HOME", tooLong}},
           {2, 5300, {tooLong}, false},
           {2, 5300, {tooLong}, false}},
      },
      11200);
}

TEST_F(PeriphStepsTest, MarbelClientAndServerHomes) {
  const std::string client = home("marbel", {"lib/libqzasf.so"});
  const std::string none = home("empty", {});
  const std::string tooLong = longHome(1009, {"lib/libqzasf.so"});
  const std::string serverTooLong(1024, 's');
  const char* C = "inst1.MARBEL_CLIENT_HOME";
  const char* S = "inst1.MARBEL_SERVER_HOME";
  const Outcome needClient1 = {1, 5521, {}, false};
  const Outcome needClient4 = {4, 5521, {}, false};
  runCases<IValidatorMarbel>(
      {
          {"neither", {}, kValid, kValid},
          {"both", {{C, client}, {S, "/remote/marbel"}}, kValid, kValid},
          {"only the server home", {{S, "/remote/marbel"}}, needClient1, needClient4},
          {"only the client home", {{C, client}}, {4, 5522, {}, false}, {4, 5522, {}, false}},
          {"a client home without its library comes first",
           {{C, none}, {S, ""}},
           {4, 5523, {none}, false},
           {4, 5523, {none}, false}},
          {"an empty client home", {{C, ""}, {S, "/remote"}}, needClient1, needClient4},
          {"an empty server home",
           {{C, client}, {S, ""}},
           {1, 5530, {"MARBEL_SERVER_HOME"}, false},
           {5019, 5522, {}, false}},
          {"a server home too long to read",
           {{C, client}, {S, serverTooLong}},
           {1, 5531, {"MARBEL_SERVER_HOME"}, false},
           {4, 5524, {serverTooLong}, false}},
          {"a client home whose library path does not fit",
           {{C, tooLong}, {S, "/r"}},
           {4, 5523, {tooLong}, false},
           {4, 5523, {tooLong}, false}},
      },
      11300);
}

TEST_F(PeriphStepsTest, SqlServerOdbcSettings) {
  const std::string library = home("odbc", {"libodbc.so", "odbc.ini", "inidir/x", "tracedir/x"});
  const std::string ini = library + "/odbc.ini";
  const std::string iniDir = library + "/inidir";
  const std::string noLibrary = home("odbca", {"libodbc.a"});
  // "/libodbc.so" is short enough: this path fits.
  const std::string longLibrary = longHome(1009, {"libodbc.so"});
  const char* L = "inst1.SQLSERVER_ODBC_LIB_PATH";
  const char* I = "inst1.SQLSERVER_ODBC_INI_PATH";
  const char* T = "inst1.SQLSERVER_ODBC_TRACE_PATH";
  const std::string missingTrace = library + "/no/trace";
  runCases<IValidatorSQLServer>(
      {
          {"none of the three", {}, kValid, kValid},
          {"only the trace path", {{T, library}}, {1, 5328, {}, false}, {5, 5328, {}, false}},
          {"an empty library path",
           {{L, ""}, {I, ini}},
           {1, 5328, {}, false},
           {4, 5328, {}, false}},
          {"a library path without libodbc.so",
           {{L, noLibrary}, {I, ini}},
           {2, 5329, {noLibrary}, false},
           {2, 5329, {noLibrary}, false}},
          {"no initialisation file", {{L, library}}, {1, 5330, {}, false}, {4, 5330, {}, false}},
          {"a directory as initialisation file",
           {{L, library}, {I, iniDir}},
           {2, 5331, {iniDir}, false},
           {2, 5331, {iniDir}, false}},
          {"library and initialisation file", {{L, library}, {I, ini}}, kValid, kValid},
          {"a directory as trace path",
           {{L, library}, {I, ini}, {T, library + "/tracedir"}},
           kValid,
           kValid},
          {"a trace file", {{L, library}, {I, ini}, {T, ini}}, kValid, kValid},
          {"nothing at the trace path",
           {{L, library}, {I, ini}, {T, missingTrace}},
           {2, 5420, {missingTrace}, false},
           {2, 5420, {missingTrace}, false}},
          {"an empty trace path",
           {{L, library}, {I, ini}, {T, ""}},
           {1, 5420, {""}, false},
           {4, 5420, {""}, false}},
          {"a long library path that fits", {{L, longLibrary}, {I, ini}}, kValid, kValid},
      },
      11400);
}

// Without a section nothing is read; in the wizard the file-link manager's
// steps need theirs as well.
TEST_F(PeriphStepsTest, EveryStepNeedsItsSection) {
  IValidatorOracle oracle;
  IValidatorSybase sybase;
  IValidatorMarbel marbel;
  IValidatorSQLServer sqlServer;
  IValidatorBackup backup;
  IValidatorTirvTCPIP tcpip;
  for (IValidatorStep* step : std::vector<IValidatorStep*>{&oracle, &sybase, &marbel, &sqlServer}) {
    SCOPED_TRACE(step->getID());
    EXPECT_TRUE(run(*step, true, {{"ORACLE_HOME", "/x"}}, {1, 5360, {}, false}).empty());
    EXPECT_TRUE(run(*step, false, {}, {5, 5360, {}, false}).empty());
  }
  for (IValidatorStep* step : std::vector<IValidatorStep*>{&backup, &tcpip}) {
    SCOPED_TRACE(step->getID());
    EXPECT_TRUE(run(*step, false, {{"PROD", "TIRVEX_SUITE"}}, {5, 5360, {}, false}).empty());
  }
}

// ---------------------------------------------------------------------------
// The file-link manager's services
// ---------------------------------------------------------------------------

class TirvStepsTest : public PeriphStepsTest {
 protected:
  void SetUp() override {
    PeriphStepsTest::SetUp();
    if (HasFatalFailure()) return;
    IServiceFile::cleanup();
    IServiceFile::setLocation(
        writeFile("services", "clash\t60000/tcp\nzybtirv\t60010/tcp\nsame\t60020/tcp\n").c_str());
  }
};

TEST_F(TirvStepsTest, TheServicesOfTheFileLinkManager) {
  const char* N = "tirv.TIRV_SVCENAME";
  const char* P = "tirv.TIRV_PORT";
  const char* R = "TIRV_OQACOPYD_PORT";
  const std::string longName(15, 'n');
  const Outcome refused = {
      1, 1702, {}, true, "The service name and port  could not be added to the services file."};
  // Silent cases run for the file-link manager's product, the section taken
  // from the first INSTANCE value.
  auto silent = [](ZybGivenValues values) {
    values["PROD"] = "tirvex_suite";
    values["INSTANCE"] = "tirv";
    return values;
  };
  const std::vector<Case> cases = {
      {"neither name nor port", silent({}), kValid, kValid},
      {"name and port", silent({{N, "tirvsvc"}, {P, "60001"}}), kValid, kValid},
      {"a name of 15 characters",
       silent({{N, longName}}),
       {4, 5239, {longName}, false},
       {4, 5239, {longName}, false}},
      {"a name without value",
       silent({{N, ""}, {P, ""}}),
       {1, 5238, {}, false},
       {4, 5238, {}, false}},
      {"a port without value",
       silent({{N, "tirvsvc"}, {P, ""}}),
       {1, 5236, {}, false},
       {4, 5236, {}, false}},
      {"a name the file has on another port", silent({{N, "clash"}, {P, "60005"}}), refused,
       refused},
      {"a port the file has under another name", silent({{N, "tirvsvc"}, {P, "60000"}}), refused,
       refused},
      {"a port out of range", silent({{N, "tirvsvc"}, {P, "70000"}}), refused, refused},
      {"the name alone gets a port", silent({{N, "tirvsvc"}}), kValid, kValid},
      {"the port alone gets a name", silent({{P, "60001"}}), kValid, kValid},
      {"the name as the file has it", silent({{N, "same"}, {P, "60020"}}), kValid, kValid},
      {"replication on the manager's port",
       silent({{N, "tirvsvc"}, {P, "60001"}, {R, "60001"}}),
       {1, 5267, {"60001"}, false},
       {4, 5267, {"60001"}, false}},
      {"replication port without value",
       silent({{N, "tirvsvc"}, {P, "60001"}, {R, ""}}),
       {1, 5265, {}, false},
       {4, 5265, {}, false}},
      {"replication on a port of another service",
       silent({{N, "tirvsvc"}, {P, "60001"}, {R, "60000"}}),
       {1, 5267, {"60000"}, false},
       {1, 5267, {"60000"}, false}},
      {"replication on a free port", silent({{N, "tirvsvc"}, {P, "60001"}, {R, "60002"}}), kValid,
       kValid},
      {"a replication name alone is checked with port 0",
       silent({{N, "tirvsvc"}, {P, "60001"}, {"TIRV_OQACOPYD_SVCENAME", "repl"}}),
       {1, 5267, {"0"}, false},
       kValid},
      {"a replication name the file has on another port",
       silent(
           {{N, "tirvsvc"}, {P, "60001"}, {R, "60002"}, {"tirv.TIRV_OQACOPYD_SVCENAME", "clash"}}),
       {1, 5531, {"TIRV_OQACOPYD_SVCENAME or TIRV_OQACOPYD_PORT"}, false},
       kValid},
      {"a replication name of its own",
       silent(
           {{N, "tirvsvc"}, {P, "60001"}, {R, "60002"}, {"tirv.TIRV_OQACOPYD_SVCENAME", "repl"}}),
       kValid, kValid},
  };
  runCases<IValidatorTirvTCPIP>(cases, 5000, "tirv");
  // Nothing is written to the services file.
  EXPECT_EQ(zybReadFile(scratch + "/services"),
            "clash\t60000/tcp\nzybtirv\t60010/tcp\nsame\t60020/tcp\n");
}

// A silent install of another product reads nothing else; one of the
// file-link manager's checks the section of the first INSTANCE value,
// whatever section the list gave the step.
TEST_F(TirvStepsTest, ASilentInstallChecksOnlyTheFileLinkManagersProduct) {
  for (bool backup : {false, true}) {
    SCOPED_TRACE(backup ? "backup" : "services");
    IValidatorBackup backupStep;
    IValidatorTirvTCPIP tcpipStep;
    IValidatorStep& step = backup ? static_cast<IValidatorStep&>(backupStep) : tcpipStep;
    step.setPrefix("second");
    const ZybGivenValues broken = {
        {"PROD", "VANTRIL"}, {"second.TIRV_SVCENAME", ""}, {"second.TIRV_BACKUP_DIR_NAME", ""}};
    EXPECT_EQ(run(step, true, broken, kValid), std::vector<std::string>{"PROD"});
    run(step, true, {}, {1, 5364, {}, false});
    run(step, true, {{"PROD", "TIRVEX_SUITE"}}, {1, 5360, {}, false});
    const ZybGivenValues first = {{"PROD", "TIRVEX_SUITE"},
                          {"INSTANCE", "first"},
                          {"first.TIRV_SVCENAME", ""},
                          {"first.TIRV_BACKUP_DIR_NAME", ""}};
    run(step, true, first, backup ? Outcome{1, 5250, {}, false} : Outcome{1, 5238, {}, false});
    EXPECT_STREQ(step.getPrefix(), "first");
  }
}

// ---------------------------------------------------------------------------
// The backup directory
// ---------------------------------------------------------------------------

std::vector<std::string> entriesOf(const std::string& dir) {
  std::vector<std::string> names;
  DIR* handle = opendir(dir.c_str());
  if (handle == nullptr) return names;
  for (dirent* entry = readdir(handle); entry != nullptr; entry = readdir(handle)) {
    if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) {
      names.push_back(entry->d_name);
    }
  }
  closedir(handle);
  std::sort(names.begin(), names.end());
  return names;
}

bool exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

TEST_F(TirvStepsTest, TheBackupDirectoryCanBeMadeOrWritten) {
  const char* D = "tirv.TIRV_BACKUP_DIR_NAME";
  const std::string writable = home("backup", {});
  // Links planted under the probe's first names: the one to a file of value
  // and a dangling one.
  const std::string planted = home("planted", {});
  const std::string victim = writeFile("victim", "keep me");
  ASSERT_EQ(symlink(victim.c_str(), (planted + "/dtmp").c_str()), 0);
  ASSERT_EQ(symlink((scratch + "/made-through-link").c_str(), (planted + "/dtmpp").c_str()), 0);
  const std::string plain = writeFile("plain", "x");
  ASSERT_EQ(symlink((scratch + "/nowhere").c_str(), (scratch + "/dangling").c_str()), 0);
  const std::vector<Case> cases = {
      {"another target", {{"tirv.TIRV_BACKUP_TARGET", "TSM"}, {D, ""}}, kValid, kValid},
      {"local in small letters is another target",
       {{"tirv.TIRV_BACKUP_TARGET", "local"}, {D, ""}},
       kValid,
       kValid},
      {"no directory", {}, {1, 5250, {}, false}, {1, 5250, {}, false}},
      {"a target too long to read counts as local",
       {{"tirv.TIRV_BACKUP_TARGET", "LOCALDISK"}},
       {1, 5250, {}, false},
       {1, 5250, {}, false}},
      {"a writable directory",
       {{"tirv.TIRV_BACKUP_TARGET", "LOCAL"}, {D, writable}},
       kValid,
       kValid},
      {"planted links", {{D, planted}}, kValid, kValid},
      {"a new directory", {{D, scratch + "/new"}}, kValid, kValid},
      {"a new tree", {{D, scratch + "/tree/a/b"}}, kValid, kValid},
      {"under a file",
       {{D, plain + "/sub"}},
       {2, 5200, {plain + "/sub"}, false},
       {2, 5200, {plain + "/sub"}, false}},
      {"under a dangling link",
       {{D, scratch + "/dangling/sub"}},
       {2, 5200, {scratch + "/dangling/sub"}, false},
       {2, 5200, {scratch + "/dangling/sub"}, false}},
      {"a directory no file can be made in",
       {{D, "/proc"}},
       {2, 5249, {"/proc"}, false},
       {2, 5249, {"/proc"}, false}},
  };
  std::vector<Case> silentCases;
  for (Case c : cases) {
    c.values["PROD"] = "TIRVEX_SUITE";
    c.values["INSTANCE"] = "tirv";
    silentCases.push_back(c);
  }
  runCases<IValidatorBackup>(silentCases, 5100, "tirv");
  // Nothing of the checks is left, and no link was followed.
  EXPECT_TRUE(entriesOf(writable).empty());
  EXPECT_EQ(entriesOf(planted), (std::vector<std::string>{"dtmp", "dtmpp"}));
  EXPECT_EQ(zybReadFile(victim), "keep me");
  for (const char* gone : {"/made-through-link", "/new", "/tree", "/nowhere"}) {
    EXPECT_FALSE(exists(scratch + gone)) << gone;
  }
  // The step ends as the superuser, whoever the process was before it.
  if (getuid() == 0) {
    ASSERT_EQ(seteuid(65534), 0);
    IValidatorBackup step;
    step.setPrefix("tirv");
    run(step, false, {{"tirv.TIRV_BACKUP_TARGET", "TSM"}}, kValid);
    EXPECT_EQ(geteuid(), 0u);
    if (geteuid() != 0) {
      EXPECT_EQ(seteuid(0), 0);
    }
  }
}

// Every message has a text of its own, with a place for the token of those
// that take one.
TEST_F(PeriphStepsTest, EveryMessageHasItsText) {
  const int withToken[] = {5200, 5239, 5249, 5267, 5298, 5300, 5329,
                           5331, 5420, 5523, 5524, 5530, 5531};
  const int withoutToken[] = {5236, 5238, 5240, 5250, 5265, 5297, 5299,
                              5328, 5330, 5360, 5364, 5521, 5522};
  std::vector<std::string> seen;
  for (int number : withToken) {
    const std::string shown = text({0, number, {"TOKEN_SHOWN"}, false});
    EXPECT_NE(shown.find("TOKEN_SHOWN"), std::string::npos) << number << ": " << shown;
    seen.push_back(shown);
  }
  for (int number : withoutToken) {
    const std::string shown = text({0, number, {}, false});
    EXPECT_EQ(shown.find('%'), std::string::npos) << number << ": " << shown;
    seen.push_back(shown);
  }
  for (size_t i = 0; i < seen.size(); ++i) {
    for (size_t j = i + 1; j < seen.size(); ++j) EXPECT_NE(seen[i], seen[j]);
  }
}

}  // namespace
