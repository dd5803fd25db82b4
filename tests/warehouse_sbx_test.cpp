// The warehouse tasks inside the sandbox: the environment file pointed at
// its instance by the update command, the warehouse services in the
// machine's services file, and the control database's three commands run as
// the instance owner against the recording stand-ins.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "zybifilesetinfo.h"
#include "zybiinst.h"
#include "zybilists.h"
#include "zybimage.h"
#include "zybiquote.h"
#include "zybisrvf.h"
#include "zybitaskwh.h"
#include "zybiuremain.h"
#include "zybownedtest.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"
#include "zybsqloenv.h"
#include "zybure.h"

namespace {

// The call runs while the namespace's variables are initialised, ahead of the test bodies, which
// rewrite /etc/services and run chown.
const bool inSandbox = zybRequireSandbox();

std::string q(const std::string& text) { return iShellQuote(text.c_str()); }

// An empty part is found at position 0 of any text, so has returns true for it whatever the text
// holds.
bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The events of one message, as the recorder saw them.
std::vector<ZybRecordedEvent> messages(const ZybRecorder& recorder, int number) {
  return recorder.withMessage(number);
}

// The numbers and return codes of the messages sent, in order.
struct Sent {
  std::vector<int> numbers;
  std::vector<long long> rcs;
};
Sent sent(const ZybRecorder& recorder) {
  Sent all;
  for (const ZybRecordedEvent& e : recorder.events) {
    // Number 0 marks a recorded event that carries no message. Left in, it would shift the lists
    // that the tests compare element by element. Both vectors grow together, so index i names the
    // same message in numbers and in rcs.
    if (e.msgNumber == 0) continue;
    all.numbers.push_back(e.msgNumber);
    all.rcs.push_back(e.info);
  }
  return all;
}

// ---------------------------------------------------------------------------
// The environment file
// ---------------------------------------------------------------------------

class WarehouseEnvTest : public ZybOwnedInstanceTest {
 protected:
  void SetUp() override {
    ZybOwnedInstanceTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, not from this one, so
    // the failure has to be checked before the path is built from install.
    if (HasFatalFailure()) return;
    envFile = install + "/bin/QUAV.environment";
  }
  std::string envFile;
};

// The keyword is resolved in two steps: WAREHOUSE_INSTANCE names the section WHI, and that
// section's NAME gives zwhinst1, the value the tests expect to find in the environment file.
const char* const WAREHOUSE_RSP = "INSTANCE = WHI\nWHI.NAME = zwhinst1\nWAREHOUSE_INSTANCE = WHI\n";

TEST_F(WarehouseEnvTest, NeededOnlyWithTheKeywordAndTheFile) {
  struct Case {
    const char* rsp;
    bool file;
    int needed;
  } cases[] = {
      {WAREHOUSE_RSP, false, 0},
      {WAREHOUSE_RSP, true, 1},
      {"INSTANCE = WHI\nWHI.NAME = zwhinst1\n", true, 0},
  };
  for (const Case& c : cases) {
    loadRsp(c.rsp);
    // The file left by the previous case goes first, so that its presence depends on the file flag
    // of this case alone.
    unlink(envFile.c_str());
    if (c.file) {
      ASSERT_EQ(zybWriteFile(envFile, "ZYBINSTANCE=old\n"), 0);
    }
    TaskUpdateQUAVEnv task;
    EXPECT_EQ(task.isNeeded(), c.needed) << c.rsp << c.file;
    EXPECT_EQ(task.getEstTime(), 0u);
    EXPECT_EQ(runQUAVTask(), 0) << "a task not needed, or one that succeeds";
  }
  // The call log is not cleared between these cases, so one count at the end covers all three: a
  // run in the first or third case would make it larger than 1.
  EXPECT_TRUE(wordsOf("zybfupdt").size() == 1u) << "only the needed run ran the command";
}

TEST_F(WarehouseEnvTest, PointsTheFileAtTheInstanceAsTheEnginesUser) {
  ASSERT_EQ(zybWriteFile(envFile, "VWS_LOGGING=/tmp\nZYBINSTANCE=old\nOTHER=1\n"), 0);
  loadRsp(WAREHOUSE_RSP);
  // The file is written once, before the loop. The first pass changes old to zwhinst1; the traced
  // pass finds zwhinst1 already there and must leave the same three lines, so this also checks
  // that a repeated update does no harm to the other entries.
  for (bool traced : {false, true}) {
    std::unique_ptr<ZybTraceCapture> trace;
    if (traced) trace.reset(new ZybTraceCapture(scratch + "/trace"));
    TaskUpdateQUAVEnv task;
    ASSERT_TRUE(task.isNeeded());
    EXPECT_EQ(task.execute(), 0);
    // The recorder joins the program name and its user ids into the first word. Here both ids are
    // 0, unlike the control database commands, which are expected with the owner's ids. Tracing
    // adds -d as the last word.
    std::vector<std::string> expected = {"zybfupdt uid=0 euid=0", "-f", envFile, "-p",
                                         "ZYBINSTANCE",           "-v", OWNER};
    if (traced) expected.push_back("-d");
    ASSERT_FALSE(wordsOf("zybfupdt").empty());
    // The call of the untraced pass is still in the log during the second pass, so the latest
    // entry is the one to compare.
    EXPECT_EQ(wordsOf("zybfupdt").back(), expected);
    EXPECT_EQ(zybReadFile(envFile), "VWS_LOGGING=/tmp\nZYBINSTANCE=zwhinst1\nOTHER=1\n");
  }
}

TEST_F(WarehouseEnvTest, FailuresSend5495WithTheExitStatusAndTheLogName) {
  // The two cases fail at different points. Without an instance name the command is never started
  // and the message carries 0; when the command exits with 3, that status becomes the message's
  // return code. Both end with result 2 and an unchanged file.
  struct Case {
    const char* what;
    std::string rsp;
    const char* fail;
    long long rc;
    bool ran;
    const char* output;  // of the command, in the install log
  } cases[] = {
      {"no instance name", "INSTANCE = WHI\nWAREHOUSE_INSTANCE = WHI\n", nullptr, 0, false, ""},
      {"the command fails", WAREHOUSE_RSP, "zybfupdt=3", 3, true, "zybfupdt: failed as asked"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
    ASSERT_EQ(zybWriteFile(envFile, "ZYBINSTANCE=old\n"), 0);
    loadRsp(c.rsp);
    if (c.fail) setenv("ZYB_PRODUCT_FAIL", c.fail, 1);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    EXPECT_EQ(runQUAVTask(), 2) << c.what;
    // The variable belongs to the whole test process, so it is removed right after the run. The
    // check before it is an EXPECT, which does not return, whereas a failing ASSERT further down
    // would leave the function with the variable still set.
    unsetenv("ZYB_PRODUCT_FAIL");
    const std::vector<ZybRecordedEvent> sent = messages(recorder, 5495);
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0].type, 0x24000001);
    EXPECT_EQ(sent[0].tpoint, 70);
    EXPECT_EQ(sent[0].info, c.rc);
    EXPECT_EQ(sent[0].tokens, std::vector<std::string>{logFile});
    EXPECT_EQ(wordsOf("zybfupdt").size(), c.ran ? 1u : 0u) << c.what;
    EXPECT_TRUE(has(installLog(), c.output)) << c.what;
    EXPECT_EQ(zybReadFile(envFile), "ZYBINSTANCE=old\n") << c.what;
  }
}

// ---------------------------------------------------------------------------
// The warehouse services
// ---------------------------------------------------------------------------

const char SERVICES[] = "/etc/services";

// Asks the system resolver rather than parsing the services file, so a test sees what other
// programs would see. A line such as "wqd  11001/tcp" is cut after the name and its blanks and
// before the slash, giving "11001". A name that getent does not know prints nothing, which leaves
// no blank to find and yields an empty result.
std::string resolved(const std::string& name) {
  FILE* pipe = popen(("getent services " + q(name) + "/tcp").c_str(), "r");
  char line[256] = "";
  if (pipe == nullptr) return "";
  if (!fgets(line, sizeof line, pipe)) line[0] = '\0';
  pclose(pipe);
  std::string text(line);
  const size_t blank = text.find_first_of(" \t");
  if (blank == std::string::npos) return "";
  const size_t port = text.find_first_not_of(" \t", blank);
  return text.substr(port, text.find('/', port) - port);
}

class WarehouseServicesTest : public ZybOwnedInstanceTest {
 protected:
  void SetUp() override {
    ZybOwnedInstanceTest::SetUp();
    if (HasFatalFailure()) return;
    // Keeps the machine's own contents for two uses: TearDown writes them back, and the cases
    // build their files by adding lines to them.
    machine = zybReadFile(SERVICES);
    ASSERT_FALSE(machine.empty());
    IServiceFile::cleanup();
  }
  void TearDown() override {
    // The restore sits here because gtest calls TearDown even after a fatal assertion has ended
    // the test body early. IServiceFile::cleanup follows, as it does after the other direct write
    // to this file.
    zybWriteFile(SERVICES, machine);
    IServiceFile::cleanup();
    ZybOwnedInstanceTest::TearDown();
  }
  std::string machine;
};

TEST_F(WarehouseServicesTest, NeededOnlyWithAWarehouseFeatureInstalled) {
  TaskUpdateWHServices task;
  EXPECT_EQ(task.getEstTime(), 1u);
  EXPECT_EQ(task.isNeeded(), 0);
  Fileset* agent = FilesetList::getInstance()->getFilesetByToken("QUAV_AGENT");
  ASSERT_NE(agent, nullptr);
  agent->setInstalled();
  EXPECT_EQ(task.isNeeded(), 1);
  // The fileset comes from a shared list that outlives this test, so the flag is put back by hand.
  // No assertion that could return early stands between setting and clearing it.
  agent->installed = false;
}

TEST_F(WarehouseServicesTest, CleanAndClashingServicesFiles) {
  // In the last case zybother holds 11001, so wqd is refused with 5371 and return code 5119. The
  // task goes on to wqlogger on 11002, then sends 5372 with return code 0 and ends with 2. An
  // existing wqkernel entry on its expected port 11000 counts as success and sends no message.
  struct Case {
    const char* what;
    std::string extra;  // lines added to the machine's file first
    int status;
    std::vector<int> messages;   // 5371 and 5372, in order
    std::vector<long long> rcs;  // their return codes
    std::string wqd;             // what the resolver then answers for wqd
  } cases[] = {
      {"clean", "", 0, {}, {}, "11001"},
      {"wqkernel there already", "wqkernel\t11000/tcp\n", 0, {}, {}, "11001"},
      {"port 11001 taken",
       "wqkernel\t11000/tcp\nzybother\t11001/tcp\n",
       2,
       {5371, 5372},
       {5119, 0},
       ""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(zybWriteFile(SERVICES, machine + c.extra), 0);
    IServiceFile::cleanup();
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskUpdateWHServices task;
    EXPECT_EQ(task.execute(), c.status) << c.what;
    EXPECT_EQ(sent(recorder).numbers, c.messages) << c.what;
    EXPECT_EQ(sent(recorder).rcs, c.rcs) << c.what;
    EXPECT_EQ(resolved("wqkernel"), "11000") << c.what;
    EXPECT_EQ(resolved("wqd"), c.wqd) << c.what;
    EXPECT_EQ(resolved("wqlogger"), "11002") << c.what << ": the next service is still added";
    const std::string file = zybReadFile(SERVICES);
    // The old contents must be an exact prefix of the new file, so the task may append lines but
    // not reorder or rewrite those already there.
    EXPECT_EQ(file.compare(0, machine.size(), machine), 0) << "the machine's lines stay";
    EXPECT_TRUE(has(file, "ZYB Warehouse Logger")) << c.what;
    // The checks below read the two messages with at(0), which throws on an empty list, so the
    // cases that send none must stop here.
    if (c.status == 0) continue;
    const ZybRecordedEvent refused = recorder.withMessage(5371).at(0);
    EXPECT_EQ(refused.type, 0x4000001);
    EXPECT_EQ(refused.tpoint, 40);
    EXPECT_EQ(refused.tokens, (std::vector<std::string>{"wqd", "11001"}));
    const ZybRecordedEvent byHand = recorder.withMessage(5372).at(0);
    EXPECT_EQ(byHand.type, 0x24000001);
    EXPECT_EQ(byHand.tokens,
              std::vector<std::string>{"wqkernel 11000/tcp\nwqd 11001/tcp\nwqlogger 11002/tcp\n"});
    // The text lists all three services, also those already in place: 19 characters for the
    // wqkernel line, 14 for wqd and 19 for wqlogger, line ends included, make 52.
    EXPECT_EQ(byHand.tokens[0].size(), 52u);
  }
}

// ---------------------------------------------------------------------------
// The control database
// ---------------------------------------------------------------------------

const char* const USER = "wh 'u$1";
// User and schema hold blanks, quotes and a dollar sign, which a shell would split or expand if
// they were not quoted. The recorded words must come back unchanged.
const char* const SCHEMA = "\"WH $S\"";
// The first part has 19 characters, among them both kinds of quotes, a variable, a command in
// backquotes and a semicolon; the 23 added letters bring it to 42.
const std::string LONG_PASSWORD = "p'w \"$HOME\" `id` ;x" + std::string(23, 'z');  // 42

// The control database's response file: its sections, valid by the
// keyword table, and the values added beyond its rules.
std::string cdbRsp(const std::string& instance = "zwhinst1") {
  // The names form a chain: WAREHOUSE_CONTROL_DATABASE points to CDB, CDB.INSTANCE to WHI, and
  // WHI.NAME to the instance passed in. Changing that one argument moves the whole setup to
  // another instance.
  return "INSTANCE = WHI\nWHI.NAME = " + instance +
         "\nDATABASE = CDB\nCDB.DATABASE_NAME = WHDB\nCDB.INSTANCE = WHI\n"
         "WAREHOUSE_CONTROL_DATABASE = CDB\n";
}

std::string cdbValues(const std::string& password, bool withSchema = true) {
  std::string added = "CDB.USERNAME = " + std::string(USER) + "\n";
  if (withSchema) added += "WAREHOUSE_SCHEMA = " + std::string(SCHEMA) + "\n";
  // An empty password leaves the keyword out altogether instead of writing it without a value.
  if (!password.empty()) added += "CDB.PASSWORD = " + password + "\n";
  return added;
}

class ControlDatabaseTest : public ZybOwnedInstanceTest {
 protected:
  // The words quav2regi gets in modes 12, 9 and 17, as recorded.
  std::vector<std::vector<std::string>> expectedRuns() const {
    const std::string program = ownerIds();
    // Mode 12 takes one word more than mode 9, the sqllib path at the end, and mode 17 gets
    // neither database nor user. The password's place shows asterisks because the recorded call is
    // masked too.
    return {{"quav2regi " + program, "12", "WHDB", SCHEMA, USER, "********", sqllib + "/logging",
             sqllib},
            {"quav2regi " + program, "9", "WHDB", SCHEMA, USER, "********", sqllib + "/logging"},
            {"quav2regi " + program, "17", "1", "NULL", "1", "1"}};
  }
  // The masked copies of commands 1 and 2.
  std::string masked(int mode) const {
    // Builds the command as shell text, with each value quoted but the asterisks bare, since the
    // trace and the 5307 message are compared with this exact form.
    std::string line = q(sqllib + "/bin/quav2regi") + " " + std::to_string(mode) + " 'WHDB' " +
                       q(SCHEMA) + " " + q(USER) + " ******** " + q(sqllib + "/logging");
    return mode == 12 ? line + " " + q(sqllib) : line;
  }
};

TEST_F(ControlDatabaseTest, ThreeCommandsRunAsTheOwnerWithThePasswordInNoText) {
  for (const std::string& password : {std::string("x"), LONG_PASSWORD}) {
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
    // Each successful command adds a line to zybwarehouse, so the second password would find six
    // lines instead of three if the file stayed.
    unlink((sqllib + "/zybwarehouse").c_str());
    unlink((sqllib + "/zybdbusers").c_str());
    acceptUser(USER, password);
    loadRsp(cdbRsp(), cdbValues(password));
    ZybTraceCapture trace(scratch + "/trace");
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskInitWarehouseCDB task;
    EXPECT_EQ(task.getEstTime(), 15u);
    ASSERT_EQ(task.isNeeded(), 1);
    EXPECT_EQ(task.execute(), 0) << installLog();
    EXPECT_EQ(wordsOf("quav2regi"), expectedRuns());
    EXPECT_EQ(zybReadLines(sqllib + "/zybwarehouse"),
              (std::vector<std::string>{std::string("WHDB\t") + SCHEMA + "\t12",
                                        std::string("WHDB\t") + SCHEMA + "\t9", "\t\t17"}));
    EXPECT_TRUE(has(trace.text(), masked(12)));
    EXPECT_TRUE(has(trace.text(), masked(9)));
    EXPECT_TRUE(has(trace.text(), "trace turned off"));
    EXPECT_TRUE(sent(recorder).numbers.empty());
    // A password of one letter, x, would turn up in ordinary text such as zybiexec, so its absence
    // can be checked for the long one alone.
    if (password.size() < 2) continue;
    EXPECT_FALSE(has(trace.text(), password));
    EXPECT_FALSE(has(installLog(), password));
    EXPECT_FALSE(has(zybReadFile(calls), password));
  }
}

TEST_F(ControlDatabaseTest, FailuresAndWhatStillRuns) {
  // A refused password and a failing command look alike to the task: modes 12 and 9 both run and
  // each sends 5307, with codes 0 and 2, and mode 17 is left out. The other three cases stop
  // before any command and send no message, yet still return 2.
  struct Case {
    const char* what;
    std::string rsp;
    std::string added;
    const char* fail;            // ZYB_PRODUCT_FAIL
    bool accepted;               // the database accepts the password
    size_t runs;                 // commands run
    std::vector<int> numbers;    // messages, in order
    std::vector<long long> rcs;  // their return codes
    const char* output;          // in the install log
  } cases[] = {
      {"wrong password",
       cdbRsp(),
       cdbValues(LONG_PASSWORD),
       nullptr,
       false,
       2,
       {5307, 5307},
       {0, 2},
       "SQL30082N"},
      {"the command fails",
       cdbRsp(),
       cdbValues(LONG_PASSWORD),
       "quav2regi=9",
       true,
       2,
       {5307, 5307},
       {0, 2},
       "quav2regi: failed as asked"},
      {"no password", cdbRsp(), cdbValues(""), nullptr, true, 0, {}, {}, ""},
      {"no schema", cdbRsp(), cdbValues(LONG_PASSWORD, false), nullptr, true, 0, {}, {}, ""},
      {"instance not listed",
       cdbRsp("zwhnone9"),
       cdbValues(LONG_PASSWORD),
       nullptr,
       true,
       0,
       {},
       {},
       ""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
    unlink((sqllib + "/zybwarehouse").c_str());
    unlink((sqllib + "/zybdbusers").c_str());
    acceptUser(USER, c.accepted ? LONG_PASSWORD : "other");
    loadRsp(c.rsp, c.added);
    if (c.fail) setenv("ZYB_PRODUCT_FAIL", c.fail, 1);
    ZybTraceCapture trace(scratch + "/trace");
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskInitWarehouseCDB task;
    // The task counts as needed even when password, schema or instance is lacking, so those gaps
    // show up in execute and not here.
    ASSERT_EQ(task.isNeeded(), 1) << c.what;
    EXPECT_EQ(task.execute(), 2) << c.what;
    unsetenv("ZYB_PRODUCT_FAIL");
    EXPECT_EQ(wordsOf("quav2regi").size(), c.runs) << c.what;
    EXPECT_EQ(sent(recorder).numbers, c.numbers) << c.what;
    EXPECT_EQ(sent(recorder).rcs, c.rcs) << c.what;
    for (const ZybRecordedEvent& e : recorder.events)
      if (e.msgNumber != 0) {
        EXPECT_EQ(e.type, 0x24000001) << c.what;
      }
    if (c.runs == 2) {
      const std::vector<ZybRecordedEvent> failed = recorder.withMessage(5307);
      // The second token is taken from the event itself, so this comparison fixes the masked
      // command and a count of two tokens. The status in that token is checked by the next test.
      EXPECT_EQ(failed[0].tokens, (std::vector<std::string>{masked(12), failed[0].tokens[1]}));
      EXPECT_EQ(failed[1].tokens[0], masked(9));
      EXPECT_TRUE(has(installLog(), c.output)) << c.what;
    }
    EXPECT_FALSE(has(trace.text(), LONG_PASSWORD)) << c.what;
    EXPECT_FALSE(has(installLog(), LONG_PASSWORD)) << c.what;
    EXPECT_FALSE(has(zybReadFile(calls), LONG_PASSWORD)) << c.what;
  }
}

TEST_F(ControlDatabaseTest, AFailedFirstCommandStillRunsTheSecondButNotTheThird) {
  // The control tables of an earlier run stand, so the second command can
  // fill them while the first one fails.
  const std::string tables = std::string("WHDB\t") + SCHEMA + "\t12";
  ASSERT_EQ(zybWriteFile(sqllib + "/zybwarehouse", tables + "\n"), 0);
  // The test has just created the file under its own user, while the second command runs as the
  // instance owner and has to add its line to it.
  ASSERT_EQ(system(("chown " + std::string(OWNER) + " " + q(sqllib + "/zybwarehouse")).c_str()), 0);
  acceptUser(USER, LONG_PASSWORD);
  loadRsp(cdbRsp(), cdbValues(LONG_PASSWORD));
  // The suffix .12 limits the failure to that mode, with status 6, so mode 9 can succeed. Without
  // a suffix, as in quav2regi=9 above, both modes fail.
  setenv("ZYB_PRODUCT_FAIL", "quav2regi.12=6", 1);
  ZybRecorder recorder(ZYB_ON_ENGINE);
  TaskInitWarehouseCDB task;
  EXPECT_EQ(task.execute(), 2);
  const std::vector<std::vector<std::string>> runs = wordsOf("quav2regi");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], expectedRuns()[0]);
  EXPECT_EQ(runs[1], expectedRuns()[1]);
  EXPECT_EQ(sent(recorder).numbers, std::vector<int>{5307});
  EXPECT_EQ(sent(recorder).rcs, std::vector<long long>{0});
  EXPECT_EQ(recorder.withMessage(5307)[0].tokens, (std::vector<std::string>{masked(12), "6"}));
  // The failing mode 12 adds no line, mode 9 adds its own after the one placed beforehand, and the
  // absence of a line for 17 confirms that the third command did not run.
  EXPECT_EQ(zybReadLines(sqllib + "/zybwarehouse"),
            (std::vector<std::string>{tables, std::string("WHDB\t") + SCHEMA + "\t9"}));
}

TEST_F(ControlDatabaseTest, AMissingOwnerRunsNothing) {
  loadRsp(cdbRsp("zwhnone1"), cdbValues(LONG_PASSWORD));
  // The response file's instance, listed as the instance list task lists it.
  ASSERT_NE(engine->getInstanceManager()->addRspInstance("WHI"), nullptr);
  ZybRecorder recorder(ZYB_ON_ENGINE);
  TaskInitWarehouseCDB task;
  EXPECT_EQ(task.execute(), 2);
  const std::vector<ZybRecordedEvent> missing = recorder.withMessage(5313);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].tokens, std::vector<std::string>{"zwhnone1"});
  EXPECT_EQ(missing[0].type, 0x24000001);
  EXPECT_EQ(missing[0].info, 2);
  EXPECT_TRUE(wordsOf("quav2regi").empty());
  // Neither the command nor zybiexec may appear in the recorded calls, so the task has to stop
  // before it launches anything for the missing user.
  for (const std::string& line : recorded()) EXPECT_EQ(line.find("zybiexec"), std::string::npos);
}

TEST_F(ControlDatabaseTest, NotNeededWithoutTheKeyword) {
  // The instance section alone is not enough: WAREHOUSE_CONTROL_DATABASE is absent here, and the
  // task must then report 0.
  loadRsp("INSTANCE = WHI\nWHI.NAME = zwhinst1\n");
  TaskInitWarehouseCDB task;
  EXPECT_EQ(task.isNeeded(), 0);
}

}  // namespace
