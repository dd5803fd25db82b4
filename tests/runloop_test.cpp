// The run loop over scripted tasks: switch-off through the environment and
// isNeeded, the task statuses, result lines, final messages and the profile.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "zybcattest.h"
#include "zybiexp.h"
#include "zybitask.h"
#include "zybitasks.h"
#include "zybitrc.h"
#include "zybiuremain.h"
#include "zybrecorder.h"
#include "zybure.h"

namespace {

// A task that answers what its script says and counts how it was asked.
class ScriptedTask : public InstallTask {
 public:
  ScriptedTask(int id, int status, int needed = 1) : id(id), status(status), needed(needed) {}
  ~ScriptedTask() {}
  int execute() override {
    ++executed;
    beginExecute();
    endExecute(0, status);
    return status;
  }
  int isNeeded() override {
    ++asked;
    return needed;
  }
  int getId() override { return id; }

  int id;
  int status;
  int needed;
  int asked = 0;
  int executed = 0;
};

std::string text(int number) {
  char buffer[1024] = {0};
  EXPECT_EQ(ureGetString(number, buffer, sizeof(buffer), nullptr), 0) << number;
  return buffer;
}

std::string resultLine(int id, int status) {
  return text(URE_TASK_NAME_BASE + id) + ":......." + text(status == 0 ? 5270 : 5268);
}

class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = zybScratchDir();
    ASSERT_FALSE(scratch.empty());
    setenv("ZYB_INSTALL_PATH", ZYB_BINARY_DIR, 1);
    unsetenv("_ZYB_URE_DISABLE_TASK");
    URE::cleanup();
    engine = URE::getInstance();
    engine->setLanguage("en_US");
    memcpy(saved, _itasks, sizeof(saved));
    for (InstallTask*& entry : _itasks) entry = nullptr;
  }
  void TearDown() override {
    memcpy(_itasks, saved, sizeof(saved));
    engine->deleteObserver(recorder);
    URE::cleanup();
    unsetenv("_ZYB_URE_DISABLE_TASK");
    zybRemoveScratch(scratch);
  }

  // Puts the tasks at the head of the table; the rest of it stays empty.
  std::vector<ScriptedTask*> script(const std::vector<std::vector<int>>& rows) {
    std::vector<ScriptedTask*> made;
    for (size_t i = 0; i < rows.size(); ++i) {
      const std::vector<int>& row = rows[i];
      tasks.emplace_back(new ScriptedTask(row[0], row[1], row.size() > 2 ? row[2] : 1));
      _itasks[i] = tasks.back().get();
      made.push_back(tasks.back().get());
    }
    return made;
  }

  int run() {
    recorder.events.clear();
    EXPECT_EQ(engine->addObserver(recorder), 0);
    const int rc = engine->start();
    engine->deleteObserver(recorder);
    return rc;
  }

  // A run with tracing on, the trace file in the directory and the registry
  // trace running; everything is switched off again afterwards.
  int tracedRun(const std::string& directory) {
    setenv("ZYB_INSTALL_PATH", (std::string(ZYB_BINARY_DIR) + "/product/install").c_str(), 1);
    URETrace* trace = URETrace::getInstance();
    EXPECT_EQ(trace->setTraceFile((directory + "/trace.txt").c_str()), 0);
    trace->setEnabled(1);
    EXPECT_EQ(trace->startGREGTrace(), 0);
    const int rc = run();
    trace->setEnabled(0);
    URETrace::cleanup();
    setenv("ZYB_INSTALL_PATH", ZYB_BINARY_DIR, 1);
    return rc;
  }

  // What the run loop itself sent, the summary first.
  std::vector<ZybRecordedEvent> startEvents() const {
    std::vector<ZybRecordedEvent> out;
    for (const ZybRecordedEvent& e : recorder.events) {
      if (e.function == "URE::start" && e.objectType == 2) out.push_back(e);
    }
    return out;
  }

  std::string resultText() {
    std::vector<char> buffer(65536, '\0');
    engine->getResultSummary(buffer.data(), static_cast<uint32_t>(buffer.size()));
    return buffer.data();
  }

  std::string scratch;
  URE* engine = nullptr;
  ZybRecorder recorder;
  InstallTask* saved[URE_TASK_COUNT];
  std::vector<std::unique_ptr<ScriptedTask>> tasks;
};

TEST_F(RunLoopTest, DisabledTasksAreNeitherAskedNorRun) {
  struct Case {
    const char* value;
    std::vector<int> off;
  };
  const Case cases[] = {{"4", {4}}, {"64", {64}}, {"4 64", {4, 64}}, {" ,4,,  64, ", {4, 64}},
                        {"", {}},   {"x4", {}},   {"40x", {40}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    tasks.clear();
    std::vector<ScriptedTask*> made = script({{40, 0}, {4, 0}, {64, 0}, {18, 0}});
    setenv("_ZYB_URE_DISABLE_TASK", c.value, 1);
    EXPECT_EQ(run(), 0);
    for (ScriptedTask* task : made) {
      const bool off = std::find(c.off.begin(), c.off.end(), task->id) != c.off.end();
      EXPECT_EQ(task->asked, off ? 0 : 1) << task->id;
      EXPECT_EQ(task->executed, off ? 0 : 1) << task->id;
    }
    EXPECT_EQ(startEvents().size(), 1 + made.size() - c.off.size());
  }
}

TEST_F(RunLoopTest, OnlyTheFirst255CharactersOfTheSwitchOffCount) {
  setenv("_ZYB_URE_DISABLE_TASK", (std::string(252, ' ') + "1234").c_str(), 1);
  EXPECT_EQ(engine->isTaskEnvDisabled(123), 1);
  EXPECT_EQ(engine->isTaskEnvDisabled(1234), 0);
  unsetenv("_ZYB_URE_DISABLE_TASK");
  EXPECT_EQ(engine->isTaskEnvDisabled(0), 0);
}

TEST_F(RunLoopTest, StatusesDecideResultLinesAndTheRunResult) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> rows;  // id, status, needed
    int result;
    std::vector<std::string> lines;
    int finalType;                       // 0: no final message
    std::vector<int> executed;
  };
  const Case cases[] = {
      {"all succeed", {{40, 0}, {9, 0}}, 0, {resultLine(40, 0), resultLine(9, 0)}, 0, {1, 1}},
      {"failure goes on", {{40, 2}, {9, 0}, {18, 0}}, 5079,
       {resultLine(40, 2), resultLine(9, 0), resultLine(18, 0)}, 0x4000100, {1, 1, 1}},
      {"fatal stops", {{40, 0}, {9, 3}, {18, 0}}, 5078, {resultLine(40, 0), resultLine(9, 3)},
       0x4000001, {1, 1, 0}},
      {"fatal after failure", {{40, 2}, {9, 3}}, 5078, {resultLine(40, 2), resultLine(9, 3)},
       0x4000001, {1, 1}},
      {"not run writes nothing", {{40, 5}, {9, 0}}, 0, {resultLine(9, 0)}, 0, {1, 1}},
      {"not needed is skipped", {{40, 0, 0}, {9, 2}}, 5079, {resultLine(9, 2)}, 0x4000100, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tasks.clear();
    for (InstallTask*& entry : _itasks) entry = nullptr;
    std::vector<ScriptedTask*> made = script(c.rows);
    EXPECT_EQ(run(), c.result);
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->executed, c.executed[i]) << i;
    std::vector<ZybRecordedEvent> events = startEvents();
    ASSERT_GE(events.size(), 1u);
    EXPECT_EQ(events[0].type, 0x4000000);
    EXPECT_EQ(events[0].info, 0);
    std::vector<std::string> lines;
    for (size_t i = 1; i < events.size(); ++i) {
      if (events[i].type == 0x4000000) lines.push_back(events[i].text);
    }
    EXPECT_EQ(lines, c.lines);
    const ZybRecordedEvent& last = events.back();
    if (c.finalType == 0) {
      EXPECT_EQ(last.type, 0x4000000);
    } else {
      EXPECT_EQ(last.type, c.finalType);
      EXPECT_EQ(last.info, c.result);
      // Without a product in the response file the run result's own number.
      EXPECT_EQ(last.msgNumber, c.result);
    }
  }
}

TEST_F(RunLoopTest, ResultLinesCarryTheStatusAndAccumulateOverRuns) {
  script({{40, 0}, {9, 2}});
  run();
  std::vector<ZybRecordedEvent> events = startEvents();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1].info, 0);
  EXPECT_EQ(events[2].info, 2);
  run();
  const std::string one = resultLine(40, 0) + "\n" + resultLine(9, 2) + "\n";
  EXPECT_EQ(resultText(), one + one);
}

TEST_F(RunLoopTest, FinalMessageNamesTheProductAndTheLog) {
  const std::string path = scratch + "/prod.rsp";
  std::ofstream(path) << "PROD = ZYB_OVU\n";
  engine->setResponseFile(path.c_str());
  ASSERT_EQ(engine->isResponseFileValid(), 1u);
  char product[256] = {0};
  ASSERT_EQ(ureGetProductString(product, sizeof(product)), 0);

  script({{40, 2}});
  EXPECT_EQ(run(), 5079);
  ZybRecordedEvent warning = startEvents().back();
  EXPECT_EQ(warning.msgNumber, 5403);
  EXPECT_EQ(warning.type, 0x4000100);
  ASSERT_EQ(warning.tokens.size(), 2u);
  EXPECT_EQ(warning.tokens[0], product);

  tasks[0]->status = 3;
  EXPECT_EQ(run(), 5078);
  ZybRecordedEvent error = startEvents().back();
  EXPECT_EQ(error.msgNumber, 5402);
  EXPECT_EQ(error.type, 0x4000001);
  EXPECT_EQ(error.info, 5078);
}

TEST_F(RunLoopTest, ProfileListsTasksThatRanEvenUnderAMillisecond) {
  script({{40, 0}, {9, 2}, {18, 0, 0}, {4, 0}});
  setenv("_ZYB_URE_DISABLE_TASK", "4", 1);
  run();
  const std::string path = scratch + "/profile.txt";
  ASSERT_EQ(engine->profile(path.c_str()), 0);
  ASSERT_EQ(engine->profile(path.c_str()), 0);
  std::ostringstream expected;
  expected << "********************Profile Beginning**********************\n"
           << "Task #40, running time = " << tasks[0]->getRunningTime() << ", status = 0\n"
           << "Task #9, running time = " << tasks[1]->getRunningTime() << ", status = 2\n"
           << "Task #18, NOT RUN\n"
           << "Task #4, NOT RUN\n"
           << "********************Profile Ending**************************\n";
  EXPECT_EQ(zybReadFile(path), expected.str() + expected.str());
  EXPECT_EQ(engine->profile((scratch + "/missing/dir/profile.txt").c_str()), 5054);
}

TEST_F(RunLoopTest, ProfileOfTheTableListsAllTasksInOrder) {
  memcpy(_itasks, saved, sizeof(saved));
  const std::string path = scratch + "/table.txt";
  ASSERT_EQ(engine->profile(path.c_str()), 0);
  std::string expected = "********************Profile Beginning**********************\n";
  for (int id : {40, 9, 18, 39, 4, 6, 30, 64, 42, 54, 63, 43, 50, 26, 36, 52, 38, 59, 57, 55, 48,
                 46, 41, 47, 19, 34, 31, 32}) {
    expected += "Task #" + std::to_string(id) + ", NOT RUN\n";
  }
  expected += "********************Profile Ending**************************\n";
  EXPECT_EQ(zybReadFile(path), expected);
}

// With the registry trace running, the run ends with its dump in a new file
// beside the trace file; names already taken, links included, are passed over.
TEST_F(RunLoopTest, RegistryTraceIsDumpedIntoAFreshFile) {
  const std::string victim = scratch + "/victim";
  std::ofstream(victim) << "keep";
  std::ofstream(scratch + "/zybgreg00.dmp") << "older dump";
  ASSERT_EQ(symlink(victim.c_str(), (scratch + "/zybgreg01.dmp").c_str()), 0);
  script({{40, 0}});
  tracedRun(scratch);
  struct stat info;
  ASSERT_EQ(lstat((scratch + "/zybgreg02.dmp").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(zybReadFile(victim), "keep");
  EXPECT_EQ(zybReadFile(scratch + "/zybgreg00.dmp"), "older dump");
}

// A link to nowhere does not count as a taken name in the name search, yet it
// cannot be created exclusively: the run still ends, without writing through
// the link.
TEST_F(RunLoopTest, DanglingLinkAtTheDumpNameEndsTheRunWithoutADump) {
  const std::string target = scratch + "/nowhere";
  ASSERT_EQ(symlink(target.c_str(), (scratch + "/zybgreg00.dmp").c_str()), 0);
  script({{40, 0}});
  EXPECT_EQ(tracedRun(scratch), 0);
  struct stat info;
  EXPECT_NE(lstat(target.c_str(), &info), 0);
}

// Without a catalogue the outcome words are the built-in ones.
TEST_F(RunLoopTest, WithoutACatalogueTheOutcomeWordsAreBuiltIn) {
  setenv("ZYB_INSTALL_PATH", (scratch + "/no-install").c_str(), 1);
  script({{40, 0}, {9, 2}});
  EXPECT_EQ(run(), 5079);
  std::vector<ZybRecordedEvent> events = startEvents();
  ASSERT_GE(events.size(), 3u);
  const std::string success = ":.......Success";
  const std::string failure = ":.......Failed";
  ASSERT_GE(events[1].text.size(), success.size());
  ASSERT_GE(events[2].text.size(), failure.size());
  EXPECT_EQ(events[1].text.substr(events[1].text.size() - success.size()), success);
  EXPECT_EQ(events[2].text.substr(events[2].text.size() - failure.size()), failure);
}

TEST(TaskTable, CursorAndLookupFollowTheTableOrder) {
  InstallTaskList list;
  InstallTask* task = nullptr;
  ASSERT_EQ(list.next(&task), 0);
  EXPECT_EQ(task->getId(), 40);
  for (int i = 1; i < URE_TASK_COUNT; ++i) ASSERT_EQ(list.next(&task), 0);
  EXPECT_EQ(task->getId(), 32);
  EXPECT_EQ(list.next(&task), 5029);
  InstallTaskList fresh;
  ASSERT_EQ(fresh.getTask(9, &task), 0);
  EXPECT_EQ(task->getId(), 9);
  EXPECT_EQ(fresh.getTask(5, &task), 5005);
  ASSERT_EQ(fresh.next(&task), 0);
  EXPECT_EQ(task->getId(), 40);
}

// The table's order with each entry's identifier and the estimated time its
// constructor sets (the package task sets its own, so it is not compared).
TEST(TaskTable, EntriesInOrderWithTheirEstimatedTimes) {
  const struct {
    int id;
    uint32_t estimate;
  } expected[URE_TASK_COUNT] = {{40, 0}, {9, 0},  {18, 1},  {39, 0},  {4, 5},  {6, 0},  {30, 1},
                                {64, 20}, {42, 0}, {54, 0},  {63, 20}, {43, 0}, {50, 0}, {26, 10},
                                {36, 0},  {52, 3}, {38, 2},  {59, 15}, {57, 0}, {55, 1}, {48, 15},
                                {46, 15}, {41, 10}, {47, 1}, {19, 1},  {34, 1}, {31, 1}, {32, 1}};
  for (int i = 0; i < URE_TASK_COUNT; ++i) {
    ASSERT_NE(_itasks[i], nullptr) << i;
    EXPECT_EQ(_itasks[i]->getId(), expected[i].id) << i;
    if (expected[i].id != 9) {
      EXPECT_EQ(_itasks[i]->getEstTime(), expected[i].estimate) << expected[i].id;
    }
  }
  // Classes that exist without an entry of their own.
  TaskSetInstanceDefaults defaults;
  TaskCreateJORVInstance instance;
  TaskConfigureJORVServer server;
  EXPECT_EQ(defaults.getId(), 5);
  EXPECT_EQ(instance.getId(), 22);
  EXPECT_EQ(server.getId(), 23);
  InstallTaskList list;
  InstallTask* found = nullptr;
  for (int id : {5, 22, 23}) EXPECT_EQ(list.getTask(id, &found), 5005) << id;
}

TEST(TaskTable, PendingTasksNeverAskToRun) {
  // Built tasks: the validator, packages, and the instance list and setup
  // (always needed); committing and importing need instances here.
  for (InstallTask* task : _itasks) {
    ASSERT_NE(task, nullptr);
    // The validator, the package task, the instance list and setup and the
    // administration server's configuration (needed in every install) have
    // their work.
    const int id = task->getId();
    if (id == 40 || id == 9 || id == 4 || id == 6 || id == 50) continue;
    EXPECT_EQ(task->isNeeded(), 0) << task->getId();
  }
}

}  // namespace

namespace {

// The plain entry points for test tools work on the engine as they find it.
TEST(TestHooks, AnswerAsDocumented) {
  setenv("ZYB_INSTALL_PATH", ZYB_BINARY_DIR, 1);
  EXPECT_EQ(testFunction(), 1);
  EXPECT_EQ(test2(), 1);
  EXPECT_EQ(runValidation(), 0);
  EXPECT_EQ(runQUAVTask(), 0);
  struct Case {
    const char* prefix;
    const char* name;
    const char* value;
    int valid;
  };
  const Case cases[] = {{nullptr, "PROD", "VANTRIL", 1},   {nullptr, "PROD", "NOT_A_PRODUCT", 0},
                        {"ZYB", "NAME", "zybinst", 1},     {"ZYB", "NAME", "nametoolong", 0},
                        {"contact1", "EMAIL", "a@b.c", 1}, {"db1", "DATABASE_NAME", "SAMPLE", 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(testValue(c.prefix, c.name, c.value), c.valid) << (c.prefix ? c.prefix : "") << "." << c.name;
  }
}

}  // namespace
