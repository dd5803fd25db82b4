// Install tasks: the start and end announcements, the running time, the
// display name and the cursor over a task table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "zybcattest.h"
#include "zybitask.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"
#include "zybure.h"

namespace {

class FakeTask : public InstallTask {
 public:
  explicit FakeTask(int id, int outcome = URE_TASK_SUCCESS) : id(id), outcome(outcome) {}
  int execute() override {
    beginExecute();
    // Has to be read between the two calls: endExecute replaces the running status with the
    // outcome, so a test can see it only through this copy.
    statusWhileRunning = getStatus();
    endExecute(0, outcome);
    return outcome;
  }
  int isNeeded() override { return 1; }
  int getId() override { return id; }
  // Sets the times directly, so that the running time can be checked with fixed numbers instead of
  // the clock.
  void setTimes(uint64_t start, uint64_t end) {
    startTime = start;
    endTime = end;
  }

  int id;
  int outcome;
  int statusWhileRunning = -1;
};

TEST(InstallTask, NewTaskHasNoResultYet) {
  FakeTask task(9);
  EXPECT_EQ(task.getStatus(), URE_TASK_NOT_RUN);
  EXPECT_EQ(task.getEstTime(), 0u);
  EXPECT_EQ(task.getRunningTime(), 0u);
}

TEST(InstallTask, RunningTimeIsEndMinusStart) {
  FakeTask task(9);
  task.setTimes(1000, 1250);
  EXPECT_EQ(task.getRunningTime(), 250u);
  // An end of 0 gives 0, where the plain unsigned difference 0 - 1000 would wrap round to a huge
  // number.
  task.setTimes(1000, 0);
  EXPECT_EQ(task.getRunningTime(), 0u);
}

TEST(InstallTask, ExecuteAnnouncesStartAndEnd) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  FakeTask task(43, URE_TASK_FAILED);
  task.setEstTime(90);
  // Taken before the run as a lower bound. The comparisons allow equality because start and end
  // may fall into the same millisecond.
  const uint64_t before = iCurrentTimeMillis();
  EXPECT_EQ(task.execute(), URE_TASK_FAILED);
  EXPECT_EQ(task.statusWhileRunning, URE_TASK_RUNNING);
  EXPECT_EQ(task.getStatus(), URE_TASK_FAILED);
  EXPECT_GE(task.getStartTime(), before);
  EXPECT_GE(task.getEndTime(), task.getStartTime());

  ASSERT_EQ(recorder.events.size(), 2u);
  const ZybRecordedEvent& start = recorder.events[0];
  const ZybRecordedEvent& end = recorder.events[1];
  EXPECT_EQ(start.objectType, 1);
  EXPECT_EQ(start.type, 0x8000000 | 0x200);
  EXPECT_EQ(start.taskID, 43);
  // The info field depends on the event: the start carries the estimated time (90), the end the
  // task's outcome.
  EXPECT_EQ(start.info, 90);
  EXPECT_EQ(end.type, 0x8000000 | 0x400);
  EXPECT_EQ(end.taskID, 43);
  EXPECT_EQ(end.info, URE_TASK_FAILED);
}

TEST(InstallTask, DisplayNameFromTheCatalogue) {
  const std::string image = zybScratchDir();
  ASSERT_EQ(zybWriteCatalogue(image + "/locale/en_US/zybistring.cat",
                              {{3540, "Validate the values"}, {3509, "Install the packages"}}),
            0);
  URE::getInstance()->setRuntimeLocation(image.c_str());
  URE::getInstance()->setLanguage("en_US");
  FakeTask validate(40), packages(9);
  char* first = validate.getTaskActionName(nullptr, 0);
  EXPECT_STREQ(first, "Validate the values");
  char* second = packages.getTaskActionName(nullptr, 0);
  // Without a caller's buffer both tasks answer with the same address, so the second name
  // overwrites the first. That is why the first one is compared before the second call.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(second, "Install the packages");
  char own[8];
  EXPECT_EQ(packages.getTaskActionName(own, sizeof(own)), own);
  // The engine instance outlives this test, so its location is set back before the directory it
  // names is removed.
  URE::getInstance()->setRuntimeLocation("");
  zybRemoveScratch(image);
}

// A table of three tasks walked by cursors.
class TaskListTest : public ::testing::Test {
 protected:
  FakeTask a{40}, b{9}, c{18};
  InstallTask* table[3] = {&a, &b, &c};
};

TEST_F(TaskListTest, FreshCursorIsBeforeTheFirstEntry) {
  InstallTaskList list(table, 3);
  InstallTask* task = nullptr;
  EXPECT_EQ(list.current(&task), 5029);
  EXPECT_EQ(list.previous(&task), 5029);
  EXPECT_EQ(task, nullptr);
}

TEST_F(TaskListTest, NextWalksInOrderAndStopsAtTheEnd) {
  InstallTaskList list(table, 3);
  InstallTask* task = nullptr;
  for (InstallTask* expected : table) {
    ASSERT_EQ(list.next(&task), 0);
    EXPECT_EQ(task, expected);
    EXPECT_EQ(list.current(&task), 0);
    EXPECT_EQ(task, expected);
  }
  // A refused step moves nothing: task still holds c, and the previous below yields b, not c.
  EXPECT_EQ(list.next(&task), 5029);
  EXPECT_EQ(task, &c);
  ASSERT_EQ(list.previous(&task), 0);
  EXPECT_EQ(task, &b);
  ASSERT_EQ(list.previous(&task), 0);
  EXPECT_EQ(task, &a);
  EXPECT_EQ(list.previous(&task), 5029);
  list.reset();
  ASSERT_EQ(list.next(&task), 0);
  EXPECT_EQ(task, &a);
}

TEST_F(TaskListTest, GetTaskByIdentifierKeepsTheCursor) {
  InstallTaskList list(table, 3);
  InstallTask* task = nullptr;
  ASSERT_EQ(list.next(&task), 0);
  // The lookup finds c while the cursor stands on a; current at the end must still give a.
  ASSERT_EQ(list.getTask(18, &task), 0);
  EXPECT_EQ(task, &c);
  InstallTask* untouched = &b;
  EXPECT_EQ(list.getTask(77, &untouched), 5005);
  EXPECT_EQ(untouched, &b);
  ASSERT_EQ(list.current(&task), 0);
  EXPECT_EQ(task, &a);
}

TEST_F(TaskListTest, CursorsAreIndependent) {
  InstallTaskList first(table, 3), second(table, 3);
  InstallTask* task = nullptr;
  first.next(&task);
  first.next(&task);
  ASSERT_EQ(second.next(&task), 0);
  EXPECT_EQ(task, &a);
}

TEST(TaskTable, DefaultCursorWalksTheProcessTable) {
  InstallTaskList list;
  EXPECT_EQ(list.getCount(), URE_TASK_COUNT);
  InstallTask* task = nullptr;
  int entries = 0;
  while (list.next(&task) == 0) ++entries;
  EXPECT_EQ(entries, URE_TASK_COUNT);
}

}  // namespace
