// The command runner against real commands: exit codes, signals, captured
// output, temporary files, the processor's printouts and the remote path
// through the administration server's stand-in library.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "zybcattest.h"
#include "zybiexec.h"
#include "zybikivcmd.h"
#include "zybiload.h"
#include "zybiproc.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"

namespace {

std::vector<std::string> filesIn(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(dir);
  }
  return names;
}

// A private temporary directory, so that the runner's files can be counted.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp = zybScratchDir();
    ASSERT_FALSE(tmp.empty());
    tmpEnv = new ZybScopedEnv("TMPDIR", tmp.c_str());
  }
  void TearDown() override {
    delete tmpEnv;
    zybRemoveScratch(tmp);
  }
  std::string tmp;
  ZybScopedEnv* tmpEnv = nullptr;
};

// ---------------------------------------------------------------- local runs

TEST_F(ProcessTest, ExitStatusOfFinishedAndKilledCommands) {
  struct Case {
    const char* command;
    unsigned long exit;
  } cases[] = {
      {"true", 0},
      {"exit 3", 3},
      {"sh -c 'exit 255'", 255},
      // Killed by a signal: never success.
      {"sh -c 'kill -9 $$'", 128 + 9},
      {"sh -c 'kill -TERM $$'", 128 + 15},
  };
  for (const Case& c : cases) {
    InstallProcess process(c.command);
    ASSERT_EQ(process.execute(1, 0), 0) << c.command;
    unsigned long code = 99;
    ASSERT_EQ(process.exitCode(code), 0) << c.command;
    EXPECT_EQ(code, c.exit) << c.command;
  }
}

TEST_F(ProcessTest, FailingCommandIsNotARunnerError) {
  InstallProcess process("/nonexistent/zyb-command --flag");
  EXPECT_EQ(process.execute(1, 0), 0);
  unsigned long code = 0;
  ASSERT_EQ(process.exitCode(code), 0);
  EXPECT_EQ(code, 127u);
  EXPECT_NE(stderrOf(process).find("/nonexistent/zyb-command"), std::string::npos);
  EXPECT_EQ(process.getStdOutputLength(), 0u);
}

TEST_F(ProcessTest, NothingRunYet) {
  InstallProcess process("true");
  unsigned long code = 7;
  EXPECT_EQ(process.exitCode(code), 5030);
  EXPECT_EQ(code, 7u);
  char buffer[8];
  EXPECT_EQ(process.getStdOutput(buffer, sizeof(buffer)), 0);
  EXPECT_STREQ(buffer, "");
  // A statement not run yet has neither a code nor an area to parse.
  InstallProcess statement("LIST DB DIRECTORY", nullptr, 1, 0, 0);
  int sqlcode = 5;
  EXPECT_EQ(statement.getSQLCode(&sqlcode), 0);
  EXPECT_EQ(sqlcode, 0);
  EXPECT_EQ(statement.getSQLMessage(), nullptr);
  InstallProcess area("LIST DB DIRECTORY", nullptr, 1, 1, 0);
  sqlca record;
  memset(&record, 0x55, sizeof(record));
  EXPECT_EQ(area.getSQLCA(&record), 0);
  EXPECT_EQ(record.sqlcode, 0);
  EXPECT_EQ(record.sqlerrml, 0);
}

TEST_F(ProcessTest, LargeOutputOnBothStreams) {
  InstallProcess process(
      "sh -c 'head -c 300000 /dev/zero | tr \"\\000\" a; head -c 200000 /dev/zero | tr \"\\000\" b >&2'");
  ASSERT_EQ(process.execute(1, 0), 0);
  std::string out = stdoutOf(process);
  std::string err = stderrOf(process);
  EXPECT_EQ(out, std::string(300000, 'a'));
  EXPECT_EQ(err, std::string(200000, 'b'));
}

TEST_F(ProcessTest, OutputCutToTheCallersBuffer) {
  InstallProcess process("printf 0123456789");
  ASSERT_EQ(process.execute(1, 0), 0);
  char buffer[5];
  EXPECT_EQ(process.getStdOutput(buffer, sizeof(buffer)), 5006);
  EXPECT_STREQ(buffer, "0123");
  char whole[11];
  EXPECT_EQ(process.getStdOutput(whole, sizeof(whole)), 0);
  EXPECT_STREQ(whole, "0123456789");
}

TEST_F(ProcessTest, TemporaryFilesArePrefixedAndRemoved) {
  {
    InstallProcess process("sh -c 'echo out; echo err >&2'");
    ASSERT_EQ(process.execute(1, 0), 0);
    std::vector<std::string> names = filesIn(tmp);
    ASSERT_EQ(names.size(), 2u);
    int out = 0, err = 0;
    for (const std::string& name : names) {
      out += name.rfind("zybie", 0) == 0;
      err += name.rfind("zybio", 0) == 0;
    }
    EXPECT_EQ(out, 1);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(stderrOf(process), "err\n");

    // A second run writes fresh files and forgets the first run's output.
    process.setCommand("echo second");
    EXPECT_TRUE(filesIn(tmp).empty());
    unsigned long code = 0;
    EXPECT_EQ(process.exitCode(code), 5030);
    EXPECT_EQ(process.getStdOutputLength(), 0u);
    ASSERT_EQ(process.execute(1, 0), 0);
    EXPECT_EQ(stdoutOf(process), "second\n");
    EXPECT_EQ(stderrOf(process), "");
    EXPECT_EQ(filesIn(tmp).size(), 2u);
  }
  EXPECT_TRUE(filesIn(tmp).empty());
}

TEST_F(ProcessTest, NoTemporaryFileMeansNoRun) {
  // A directory in which no file can be made, even by the superuser.
  ZybScopedEnv unusable("TMPDIR", "/proc");
  ZybRecorder recorder(ZYB_ON_ENGINE);
  InstallProcess process("touch should-not-exist");
  EXPECT_EQ(process.execute(1, 1), 5046);
  unsigned long code = 0;
  EXPECT_EQ(process.exitCode(code), 5030);
  // What does not run is not announced either.
  EXPECT_TRUE(recorder.withMessage(1038).empty());
}

TEST_F(ProcessTest, TooLongCommandIsRefused) {
  std::string command = "echo " + std::string(URE_COMMAND_SIZE, 'x');
  InstallProcess process(command.c_str());
  EXPECT_EQ(process.execute(1, 0), 5006);
  unsigned long code = 0;
  EXPECT_EQ(process.exitCode(code), 5030);
}

TEST_F(ProcessTest, EnglishLocaleForTheCommandOnly) {
  ZybScopedEnv lang("LANG", "de_DE.UTF-8");
  InstallProcess process("printf %s \"$LANG\"");
  process.runAsEnglish(1);
  ASSERT_EQ(process.execute(1, 0), 0);
  EXPECT_EQ(stdoutOf(process).rfind("en", 0), 0u) << stdoutOf(process);
  EXPECT_STREQ(getenv("LANG"), "de_DE.UTF-8");
}

TEST_F(ProcessTest, CapturedOutputGoesToTheObserversAsReadyTexts) {
  InstallProcess process("sh -c 'echo out; echo err >&2'");
  ASSERT_EQ(process.execute(1, 0), 0);
  struct Case {
    void (InstallProcess::*print)(const char*, int);
    int type;
    std::vector<int> tpoints;
    std::vector<std::string> texts;
  } cases[] = {
      {&InstallProcess::printStdoutToLog, 0x2, {997}, {"out\n"}},
      {&InstallProcess::printStderrToLog, 0x1, {999}, {"err\n"}},
      {&InstallProcess::printOutputToLog, 0x1, {997, 999}, {"out\n", "err\n"}},
  };
  for (const Case& c : cases) {
    ZybRecorder recorder(ZYB_ON_ENGINE);
    (process.*c.print)("caller", c.type);
    ASSERT_EQ(recorder.events.size(), c.tpoints.size());
    for (size_t i = 0; i < c.tpoints.size(); ++i) {
      const ZybRecordedEvent& event = recorder.events[i];
      EXPECT_EQ(event.type, 0x4000000 | c.type);
      EXPECT_EQ(event.function, "caller");
      EXPECT_EQ(event.tpoint, c.tpoints[i]);
      EXPECT_EQ(event.info, 0);
      EXPECT_EQ(event.text, c.texts[i]);
    }
  }
  // Nothing captured, nothing sent.
  InstallProcess quiet("true");
  ASSERT_EQ(quiet.execute(1, 0), 0);
  ZybRecorder recorder(ZYB_ON_ENGINE);
  quiet.printOutputToLog("caller", 1);
  EXPECT_TRUE(recorder.events.empty());
}

TEST_F(ProcessTest, HostAndInstanceNamesAreBounded) {
  struct Case {
    std::string host, instance, keptHost, keptInstance;
  } cases[] = {
      {"remotehost", "zybinst1", "remotehost", "zybinst1"},
      {std::string(300, 'h'), "zybinst1x", std::string(255, 'h'), "zybinst1"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    InstallProcess process("true");
    process.setHostname(c.host.c_str());
    process.setRemoteInstance(c.instance.c_str());
    char host[256], instance[9];
    EXPECT_EQ(process.getHostname(host), host);
    EXPECT_EQ(host, c.keptHost);
    EXPECT_EQ(process.getRemoteInstance(instance), instance);
    EXPECT_EQ(instance, c.keptInstance);
    // Without a buffer, each getter has one of its own.
    EXPECT_EQ(std::string(process.getHostname(nullptr)), c.keptHost);
    EXPECT_EQ(std::string(process.getRemoteInstance(nullptr)), c.keptInstance);
  }
}

// ---------------------------------------------------------------- announcements and secrets

TEST_F(ProcessTest, AnnouncementCarriesTheCommand) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  InstallProcess process("echo announced");
  ASSERT_EQ(process.execute(1, 1), 0);
  std::vector<ZybRecordedEvent> found = recorder.withMessage(1038);
  ASSERT_EQ(found.size(), 1u);
  ASSERT_EQ(found[0].tokens.size(), 1u);
  EXPECT_EQ(found[0].tokens[0], "echo announced");
  EXPECT_EQ(found[0].type, 0x4000000);
}

TEST_F(ProcessTest, NoTraceCommandIsNeitherAnnouncedNorTraced) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  std::string traced;
  {
    ZybTraceCapture trace(tmp + "/trace.txt");
    {
      InstallProcess process("echo s3cretPass >/dev/null", nullptr, 0, 0, 1);
      ASSERT_EQ(process.execute(1, 1), 0);
    }
    {
      InstallProcess statement("CONNECT TO db USER u USING s3cretPass", nullptr, 1, 0, 1);
      statement.execute(1, 1);
    }
    traced = trace.text();
  }
  EXPECT_TRUE(recorder.withMessage(1038).empty());
  EXPECT_NE(traced.find("trace turned off"), std::string::npos);
  EXPECT_EQ(traced.find("s3cretPass"), std::string::npos);
}

TEST_F(ProcessTest, UserRunNeedsTheSuperuser) {
  // In a child that has given up the superuser's rights.
  EXPECT_EXIT(
      {
        if (getuid() == 0 && setuid(65534) != 0) _exit(2);
        IUser account("root", nullptr, nullptr, nullptr, -1, -1);
        InstallProcess process("touch /tmp/zyb-must-not-exist");
        process.setUser(&account);
        unsigned long code = 0;
        int rc = process.execute(1, 0);
        _exit(rc == -1 && process.exitCode(code) == 5030 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------- processor statements

// An install path whose "zyb" prints a recorded printout.
class RecordedProcessorTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    install = tmp + "/install";
    ASSERT_EQ(system(("mkdir -p '" + install + "/bin'").c_str()), 0);
    ASSERT_EQ(zybWriteFile(install + "/bin/zyb", "#!/bin/sh\ncat \"$ZYB_RECORDED\"\n"), 0);
    chmod((install + "/bin/zyb").c_str(), 0755);
    installEnv = new ZybScopedEnv("ZYB_INSTALL_PATH", install.c_str());
    recorded = install + "/printout";
    recordedEnv = new ZybScopedEnv("ZYB_RECORDED", recorded.c_str());
  }
  void TearDown() override {
    delete recordedEnv;
    delete installEnv;
    ProcessTest::TearDown();
  }
  std::string install;
  std::string recorded;
  ZybScopedEnv* installEnv = nullptr;
  ZybScopedEnv* recordedEnv = nullptr;
};

TEST_F(RecordedProcessorTest, StatementIsWrappedAsOneWord) {
  InstallProcess code("LIST DB DIRECTORY", nullptr, 1, 0, 0);
  EXPECT_EQ(std::string(code.getCommand()), "'" + install + "/bin/zyb' -ec -v 'LIST DB DIRECTORY'");
  InstallProcess area("LIST DB DIRECTORY", nullptr, 1, 1, 0);
  EXPECT_EQ(std::string(area.getCommand()), "'" + install + "/bin/zyb' -a -v 'LIST DB DIRECTORY'");
  InstallProcess hostile("X 'it''s' $(id)", nullptr, 1, 0, 0);
  EXPECT_EQ(std::string(hostile.getCommand()),
            "'" + install + "/bin/zyb' -ec -v 'X '\\''it'\\'''\\''s'\\'' $(id)'");
}

TEST_F(RecordedProcessorTest, UnknownInstallPathRunsProcessorFromThePath) {
  std::string tooLong(2000, 'p');
  ZybScopedEnv unknown("ZYB_INSTALL_PATH", ("/" + tooLong).c_str());
  InstallProcess process("LIST DB DIRECTORY", nullptr, 1, 0, 0);
  EXPECT_STREQ(process.getCommand(), "zyb -ec -v 'LIST DB DIRECTORY'");
}

TEST_F(RecordedProcessorTest, SQLReturnCodeFromPrintout) {
  struct Case {
    const char* printout;
    int rc;
    int sqlcode;
    const char* message;
  } cases[] = {
      {"SQL0204N done\n-204", 0, -204, "SQL0204N done"},
      // A trailing line feed is no empty last line of its own.
      {"SQL0204N done\n-204\n", 0, -204, "SQL0204N done"},
      {"LIST DB DIRECTORY\nDB20000I  ok.\n0\n", 0, 0, "LIST DB DIRECTORY\nDB20000I  ok."},
      {"SQL1057W  empty.\n1057\n", 0, 1057, "SQL1057W  empty."},
      {"no line feed at all", 5580, 0, nullptr},
      {"message\nnot a number\n", 5580, 0, nullptr},
      {"only a line\n", 5580, 0, nullptr},
      {"", 5580, 0, nullptr},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(zybWriteFile(recorded, c.printout), 0);
    InstallProcess process("CONNECT TO X", nullptr, 1, 0, 0);
    ASSERT_EQ(process.execute(1, 0), 0);
    int sqlcode = 12345;
    EXPECT_EQ(process.getSQLCode(&sqlcode), c.rc) << c.printout;
    EXPECT_EQ(sqlcode, c.sqlcode) << c.printout;
    if (c.message != nullptr) {
      ASSERT_NE(process.getSQLMessage(), nullptr);
      EXPECT_STREQ(process.getSQLMessage(), c.message);
    }
    sqlca area;
    EXPECT_EQ(process.getSQLCA(&area), 5144);
  }
}

std::string printout(const char* code, const char* errml, const char* errmc, const char* state) {
  std::string text = "STATEMENT\nSQL0204N  x.\n\nSQLCA Information\n\n";
  text += std::string(" sqlcaid : SQLCA     sqlcabc: 136   sqlcode: ") + code + "   sqlerrml: " + errml + "\n";
  if (errmc) text += std::string(" sqlerrmc: ") + errmc + "\n";
  text += " sqlerrp : SQLNQ011\n sqlerrd : (1) 0 (2) 0\n";
  if (state) text += std::string(" sqlstate:") + state + "\n";
  return text;
}

TEST_F(RecordedProcessorTest, CommunicationAreaFromPrintout) {
  struct Case {
    std::string text;
    int rc;
    int sqlcode;
    const char* tokens;
    const char* sqlstate;
  } cases[] = {
      {printout("-204", "7", "ZYB.FOO", " 42704"), 0, -204, "ZYB.FOO", "42704"},
      {printout("0", "0", nullptr, " 00000"), 0, 0, "", "00000"},
      {printout("100", "0", nullptr, nullptr), 0, 100, "", ""},
      {printout("-1", "70", std::string(70, 't').c_str(), " 42000"), 5006, 0, nullptr, nullptr},
      {printout("-1", "3", nullptr, " 42000"), 5580, 0, nullptr, nullptr},
      {printout("-1", "0", nullptr, " "), 5580, 0, nullptr, nullptr},
      {"SQL0204N  no area printed\n", 5580, 0, nullptr, nullptr},
      {"", 5580, 0, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(zybWriteFile(recorded, c.text), 0);
    InstallProcess process("CONNECT TO X", nullptr, 1, 1, 0);
    ASSERT_EQ(process.execute(1, 0), 0);
    sqlca area;
    memset(&area, 0x55, sizeof(area));
    EXPECT_EQ(process.getSQLCA(&area), c.rc) << c.text;
    int sqlcode = 0;
    EXPECT_EQ(process.getSQLCode(&sqlcode), 5144);
    if (c.rc != 0) continue;
    EXPECT_EQ(area.sqlcode, c.sqlcode) << c.text;
    EXPECT_EQ(area.sqlerrml, static_cast<int16_t>(strlen(c.tokens)));
    EXPECT_EQ(std::string(area.sqlerrmc, area.sqlerrml), c.tokens);
    EXPECT_EQ(std::string(area.sqlerrp, 8), "SQLNQ011");
    EXPECT_EQ(std::string(area.sqlstate, strnlen(area.sqlstate, 5)), c.sqlstate);
  }
}

// ---------------------------------------------------------------- the product's processor

class ProductTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    installEnv = new ZybScopedEnv("ZYB_INSTALL_PATH", zybProductInstallDir().c_str());
    calls = tmp + "/calls.log";
    logEnv = new ZybScopedEnv("ZYB_PRODUCT_LOG", calls.c_str());
    answers = tmp + "/answers";
    answersEnv = new ZybScopedEnv("ZYB_CLP_ANSWERS", answers.c_str());
  }
  void TearDown() override {
    for (int library = 0; library < URE_LIB_COUNT; ++library) ureCacheUnloadLibrary(library, 0);
    delete answersEnv;
    delete logEnv;
    delete installEnv;
    ProcessTest::TearDown();
  }
  std::string calls, answers;
  ZybScopedEnv* installEnv = nullptr;
  ZybScopedEnv* logEnv = nullptr;
  ZybScopedEnv* answersEnv = nullptr;
};

TEST_F(ProductTest, HostileStatementReachesTheProcessorUnchanged) {
  const std::string statement =
      "SELECT \"a\\b\" FROM t WHERE x = 'it''s' AND y = $(touch " + tmp +
      "/pwned) OR `touch " + tmp + "/pwned2`; DROP\nTABLE z $HOME";
  InstallProcess process(statement.c_str(), nullptr, 1, 0, 0);
  ASSERT_EQ(process.execute(1, 0), 0);
  // The processor knows no such statement: it arrived whole and was refused.
  int sqlcode = 1;
  EXPECT_EQ(process.getSQLCode(&sqlcode), 0);
  EXPECT_EQ(sqlcode, -104);
  std::vector<std::string> lines = zybReadLines(calls);
  ASSERT_EQ(lines.size(), 1u);
  std::string escaped;
  for (char c : statement) escaped += (c == '\n') ? std::string("\\n") : (c == '\\') ? std::string("\\\\") : std::string(1, c);
  EXPECT_EQ(lines[0], "zyb -ec " + escaped);
  EXPECT_NE(access((tmp + "/pwned").c_str(), F_OK), 0);
  EXPECT_NE(access((tmp + "/pwned2").c_str(), F_OK), 0);
}

// A statement the processor does not know fails in every form, as the
// product's does: SQL0104N, SQL state 42601, exit code 4.
TEST_F(ProductTest, UnknownStatementFailsInEveryForm) {
  for (const char* statement :
       {"FROB THE DATABASE", "LIST DB", "LIST DB DIRECTORIES", "GET CONTACTS NOW", ""}) {
    InstallProcess code(statement, nullptr, 1, 0, 0);
    ASSERT_EQ(code.execute(1, 0), 0);
    unsigned long exit = 0;
    ASSERT_EQ(code.exitCode(exit), 0);
    EXPECT_EQ(exit, 4u) << statement;
    int sqlcode = 0;
    EXPECT_EQ(code.getSQLCode(&sqlcode), 0);
    EXPECT_EQ(sqlcode, -104) << statement;
    ASSERT_NE(code.getSQLMessage(), nullptr);
    EXPECT_EQ(std::string(code.getSQLMessage()).find(std::string(statement) + "\nSQL0104N  "), 0u)
        << code.getSQLMessage();

    InstallProcess area(statement, nullptr, 1, 1, 0);
    ASSERT_EQ(area.execute(1, 0), 0);
    ASSERT_EQ(area.exitCode(exit), 0);
    EXPECT_EQ(exit, 4u) << statement;
    sqlca record;
    ASSERT_EQ(area.getSQLCA(&record), 0);
    EXPECT_EQ(record.sqlcode, -104) << statement;
    EXPECT_EQ(std::string(record.sqlstate, 5), "42601");

    const std::string words = std::string(zybProductInstallDir()) + "/bin/zyb " + statement;
    const std::string out = tmp + "/words.out";
    const int status = system((words + " > '" + out + "'").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 4) << words;
    EXPECT_EQ(zybReadFile(out).rfind("SQL0104N  ", 0), 0u) << zybReadFile(out);
  }
}

TEST_F(ProductTest, ProcessorAnswersWithTheAskedCode) {
  ASSERT_EQ(zybWriteFile(answers, "CREATE DATABASE\t-1005\t4\t42710\tZYBDB\n"), 0);
  InstallProcess code("CREATE DATABASE ZYBDB", nullptr, 1, 0, 0);
  ASSERT_EQ(code.execute(1, 0), 0);
  int sqlcode = 0;
  EXPECT_EQ(code.getSQLCode(&sqlcode), 0);
  EXPECT_EQ(sqlcode, -1005);
  unsigned long exit = 0;
  code.exitCode(exit);
  EXPECT_EQ(exit, 4u);

  InstallProcess area("create database ZYBDB", nullptr, 1, 1, 0);
  ASSERT_EQ(area.execute(1, 0), 0);
  sqlca record;
  ASSERT_EQ(area.getSQLCA(&record), 0);
  EXPECT_EQ(record.sqlcode, -1005);
  EXPECT_EQ(std::string(record.sqlerrmc, record.sqlerrml), "ZYBDB");
  EXPECT_EQ(std::string(record.sqlstate, 5), "42710");
}

// The tool is asked to fail before it changes anything: these tests look at
// what reaches it (its call record) and at the trace, never at the machine's
// registry. The profiles it writes are tested in the sandbox.
TEST_F(ProductTest, ProfileVariableReachesTheToolUnchanged) {
  ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "zybiset=4");
  const char* value = "a\"b$(touch x)`id`'q' ;\\";
  EXPECT_EQ(iAddProfileRegVar(nullptr, "ZYBCOMM", value, "inst1", -1), 4);
  EXPECT_EQ(iAddProfileRegVar(nullptr, "ZYBSYSTEM", "host", nullptr, -1), 4);
  EXPECT_EQ(iAddProfileRegVar(nullptr, "ZYBSYSTEM", "host2", "", -1), 4);
  std::vector<std::string> lines = zybReadLines(calls);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string("zybiset inst1 ZYBCOMM=a\"b$(touch x)`id`'q' ;\\\\"));
  EXPECT_EQ(lines[1], "zybiset - ZYBSYSTEM=host");
  EXPECT_EQ(lines[2], "zybiset - ZYBSYSTEM=host2");
  EXPECT_NE(access("x", F_OK), 0);
}

TEST_F(ProductTest, SecretProfileVariableIsNotTraced) {
  ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "zybiset=4");
  const char* names[] = {"ZYB_ADMIN_PASSWORD", "kivPwd", "ZYBCOMM"};
  std::string traced;
  {
    ZybTraceCapture trace(tmp + "/trace.txt");
    for (const char* name : names) EXPECT_EQ(iAddProfileRegVar(nullptr, name, "T0pSecret", nullptr, -1), 4);
    traced = trace.text();
  }
  EXPECT_EQ(zybReadLines(calls).size(), 3u);
  // Only the plain variable's value shows in the trace.
  EXPECT_NE(traced.find("ZYBCOMM=T0pSecret"), std::string::npos);
  EXPECT_EQ(traced.find("PASSWORD=T0pSecret"), std::string::npos);
  EXPECT_EQ(traced.find("kivPwd=T0pSecret"), std::string::npos);
}

TEST_F(ProductTest, ProfileVariableFailures) {
  EXPECT_EQ(iAddProfileRegVar(nullptr, nullptr, "v", nullptr, -1), 5144);
  ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "zybiset=3");
  EXPECT_EQ(iAddProfileRegVar(nullptr, "ZYBCOMM", "tcpip", nullptr, -1), 3);
  ZybScopedEnv missing("ZYB_INSTALL_PATH", "/nonexistent/zyb");
  EXPECT_EQ(iAddProfileRegVar(nullptr, "ZYBCOMM", "tcpip", nullptr, -1), 127);
}

TEST_F(ProductTest, ExecAnswersTheRawWaitStatus) {
  unsigned long unused = 0;
  EXPECT_EQ(iExec("exit 3", unused, 0), 3 * 256);
  EXPECT_EQ(iExec("true", unused, 0), 0);
}

// ---------------------------------------------------------------- remote runs

TEST_F(ProductTest, RemoteStatementThroughTheAdministrationServer) {
  ASSERT_EQ(zybWriteFile(answers, "LIST DB DIRECTORY\t-1057\t1057\n"), 0);
  IUser account("root", nullptr, nullptr, nullptr, -1, -1);
  InstallProcess process("LIST DB DIRECTORY", nullptr, 1, 0, 0);
  process.setHostname("remotehost");
  process.setRemoteInstance("zybinst1x");
  process.setUser(&account);
  ASSERT_EQ(process.execute(1, 0), 0);
  unsigned long exit = 0;
  ASSERT_EQ(process.exitCode(exit), 0);
  EXPECT_EQ(exit, 1057u);
  int sqlcode = 0;
  EXPECT_EQ(process.getSQLCode(&sqlcode), 0);
  EXPECT_EQ(sqlcode, -1057);
  EXPECT_EQ(stdoutOf(process).rfind("LIST DB DIRECTORY\n", 0), 0u);
  EXPECT_EQ(process.getErrorOutputLength(), 0u);
  ASSERT_NE(process.getSQLMessage(), nullptr);
  EXPECT_NE(std::string(process.getSQLMessage()).find("SQL1057N"), std::string::npos);
  bool sent = false;
  for (const std::string& line : zybReadLines(calls))
    if (line.rfind("isysZybkivRunZYBCmd 20020930 host=remotehost instance=zybinst1 user=root", 0) == 0) {
      sent = true;
      EXPECT_NE(line.find("command=LIST DB DIRECTORY;"), std::string::npos) << line;
    }
  EXPECT_TRUE(sent);
}

// Without an answer line the server runs the statement as the local processor
// does, on the named instance of this machine: one it does not know fails,
// and so does any statement for an instance that does not exist.
TEST_F(ProductTest, RemoteStatementIsAnsweredAsTheProcessorAnswersIt) {
  struct Case {
    const char* statement;
    unsigned long exitCode;
    int sqlcode;
    const char* shown;
  } cases[] = {
      {"FROB THE DATABASE", 4, -104, "SQL0104N  An unexpected token \"FROB\""},
      {"LIST DB DIRECTORY", 4, -1390, "SQL1390N  The instance \"zybnone\" does not exist."},
      {"CREATE DATABASE NEWDB", 4, -1390, "SQL1390N"},
  };
  IUser account("root", nullptr, nullptr, nullptr, -1, -1);
  for (const Case& c : cases) {
    InstallProcess process(c.statement, nullptr, 1, 0, 0);
    process.setHostname("remotehost");
    process.setRemoteInstance("zybnone");
    process.setUser(&account);
    ASSERT_EQ(process.execute(1, 0), 0) << c.statement;
    unsigned long exit = 0;
    ASSERT_EQ(process.exitCode(exit), 0) << c.statement;
    EXPECT_EQ(exit, c.exitCode) << c.statement;
    int sqlcode = 0;
    EXPECT_EQ(process.getSQLCode(&sqlcode), 0) << c.statement;
    EXPECT_EQ(sqlcode, c.sqlcode) << c.statement;
    const std::string out = stdoutOf(process);
    EXPECT_EQ(out.rfind(std::string(c.statement) + "\n", 0), 0u) << out;
    EXPECT_NE(out.find(c.shown), std::string::npos) << out;
  }
}

TEST_F(ProductTest, RemoteSystemCommandRunsOnTheServer) {
  InstallProcess process("echo remote; exit 5");
  process.setHostname("remotehost");
  ASSERT_EQ(process.execute(1, 0), 0);
  unsigned long exit = 0;
  ASSERT_EQ(process.exitCode(exit), 0);
  EXPECT_EQ(exit, 5u);
  EXPECT_EQ(stdoutOf(process), "remote\n");
  bool sent = false;
  for (const std::string& line : zybReadLines(calls))
    if (line.rfind("isysZybkivRunSysCmd 20020930 host=remotehost", 0) == 0) {
      sent = true;
      EXPECT_NE(line.find("user=(null) password=(null) command=echo remote; exit 5"), std::string::npos);
    }
  EXPECT_TRUE(sent);
}

TEST_F(ProductTest, RemoteDeliveryOutcomes) {
  struct Case {
    const char* fail;
    int rc;
    bool ran;
  } cases[] = {
      {"isysZybkivRunZYBCmd=-3", -3, false},
      {"isysZybkivRunZYBCmd.sqlcode=-30081", -30081, false},
      // The server's "already reported" code still counts as delivered.
      {"isysZybkivRunZYBCmd.sqlcode=-22220", 0, true},
  };
  for (const Case& c : cases) {
    ZybScopedEnv fail("ZYB_PRODUCT_FAIL", c.fail);
    InstallProcess process("LIST DB DIRECTORY", nullptr, 1, 0, 0);
    process.setHostname("remotehost");
    EXPECT_EQ(process.execute(1, 0), c.rc) << c.fail;
    unsigned long exit = 0;
    EXPECT_EQ(process.exitCode(exit), c.ran ? 0 : 5030) << c.fail;
  }
}

TEST_F(ProductTest, StatementIsAnnouncedAsItIsSent) {
  struct Case {
    const char* host;
    const char* function;
    int tpoint;
    bool wrapped;
  } cases[] = {
      {"", "InstallProcess::execute", 18, true},
      {"remotehost", "InstallProcess::executeRemote", 10, false},
  };
  for (const Case& c : cases) {
    ZybRecorder recorder(ZYB_ON_ENGINE);
    InstallProcess process("LIST DB DIRECTORY", nullptr, 1, 0, 0);
    process.setHostname(c.host);
    ASSERT_EQ(process.execute(1, 1), 0) << c.host;
    std::vector<ZybRecordedEvent> found = recorder.withMessage(1038);
    ASSERT_EQ(found.size(), 1u) << c.host;
    EXPECT_EQ(found[0].function, c.function);
    EXPECT_EQ(found[0].tpoint, c.tpoint);
    ASSERT_EQ(found[0].tokens.size(), 1u);
    // Locally the processor's own command line, remotely the statement alone.
    EXPECT_EQ(found[0].tokens[0], c.wrapped ? std::string(process.getCommand()) : "LIST DB DIRECTORY");
  }
}

TEST_F(ProductTest, RemoteSystemCommandWithAnSQLCode) {
  ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "isysZybkivRunSysCmd.sqlcode=-5");
  // The server hands the output back with its code ...
  sqlca area;
  memset(&area, 0, sizeof(area));
  char* output = nullptr;
  int exit = -1;
  EXPECT_EQ(iRunRemoteSysCommand(const_cast<char*>("echo remote; exit 2"), nullptr,
                                 const_cast<char*>("remotehost"), nullptr, nullptr, nullptr, &area,
                                 &output, &exit),
            -5);
  ASSERT_NE(output, nullptr);
  EXPECT_STREQ(output, "remote\n");
  EXPECT_EQ(exit, 2);
  free(output);
  // ... which the runner answers without taking the command as run.
  InstallProcess process("echo remote; exit 2");
  process.setHostname("remotehost");
  EXPECT_EQ(process.execute(1, 0), -5);
  unsigned long code = 0;
  EXPECT_EQ(process.exitCode(code), 5030);
  EXPECT_EQ(process.getStdOutputLength(), 0u);
}

TEST_F(ProductTest, RemoteMessageWithoutFormatterIsNull) {
  ASSERT_EQ(zybWriteFile(answers, "CONNECT\t-30082\t8\n"), 0);
  InstallProcess process("CONNECT TO X", nullptr, 1, 0, 0);
  process.setHostname("remotehost");
  ASSERT_EQ(process.execute(1, 0), 0);
  {
    ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "isysSqlaintp");
    EXPECT_EQ(process.getSQLMessage(), nullptr);
  }
  ASSERT_NE(process.getSQLMessage(), nullptr);
  EXPECT_EQ(std::string(process.getSQLMessage()).rfind("SQL30082N", 0), 0u);
}

TEST_F(ProductTest, RemotePasswordIsNeverTraced) {
  std::string traced;
  char password[] = "Rem0tePwd";
  sqlca area;
  memset(&area, 0, sizeof(area));
  char* output = nullptr;
  int exit = -1;
  int rc;
  {
    ZybTraceCapture trace(tmp + "/trace.txt");
    rc = iRunRemoteSysCommand(const_cast<char*>("true"), nullptr, const_cast<char*>("h"),
                              const_cast<char*>("u"), nullptr, password, &area, &output, &exit);
    traced = trace.text();
  }
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(exit, 0);
  void* memory = output;
  if (memory) free(memory);
  EXPECT_NE(traced.find("********"), std::string::npos);
  EXPECT_EQ(traced.find("Rem0tePwd"), std::string::npos);
  bool recorded = false;
  for (const std::string& line : zybReadLines(calls))
    if (line.find("password=(set)") != std::string::npos) recorded = true;
  EXPECT_TRUE(recorded);
}

TEST_F(ProductTest, RemoteNoTraceStatementStaysOutOfTheTrace) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  std::string traced;
  {
    ZybTraceCapture trace(tmp + "/trace.txt");
    InstallProcess process("CONNECT TO db USER u USING s3cretPass", nullptr, 1, 0, 1);
    process.setHostname("remotehost");
    ASSERT_EQ(process.execute(1, 1), 0);
    // The processor echoes the statement: the output holds it, the trace not.
    EXPECT_NE(stdoutOf(process).find("s3cretPass"), std::string::npos);
    traced = trace.text();
  }
  EXPECT_TRUE(recorder.withMessage(1038).empty());
  EXPECT_NE(traced.find("trace turned off"), std::string::npos);
  EXPECT_EQ(traced.find("s3cretPass"), std::string::npos);
}

TEST_F(ProductTest, EmptyHostRunsLocally) {
  InstallProcess process("echo local");
  process.setHostname("");
  ASSERT_EQ(process.execute(1, 0), 0);
  EXPECT_EQ(stdoutOf(process), "local\n");
  EXPECT_TRUE(zybReadLines(calls).empty());
}

}  // namespace
