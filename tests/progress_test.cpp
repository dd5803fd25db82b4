// Progress reporting: the observer's forwarding of task start and end to a
// receiver, its bookkeeping, the estimator's arithmetic and the thread
// functions.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <vector>

#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiprog.h"
#include "zybitask.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"
#include "zybure.h"

namespace {

// Keeps the task identifier of a start and the status of an end as plain numbers, so the tests can
// compare them after the records are gone.
class FakeReceiver : public IProgressReciever {
 public:
  void taskStart(const UREProgressInfo* record) override { starts.push_back(record->getTaskID()); }
  void taskEnd(const UREProgressInfo* record) override { ends.push_back(record->getStatus()); }
  std::vector<int> starts, ends;
};

// The observer is a shared instance that has to be registered with the URE before records sent
// there reach it. TearDown unregisters it first, so that no further record arrives, then takes
// away the receiver, which is a member of this fixture and dies with it, and calls cleanup() last.
class ProgressObserverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    observer = IProgressObserver::getInstance();
    observer->setProgressReciever(&receiver);
    URE::getInstance()->addObserver(*observer);
  }
  void TearDown() override {
    URE::getInstance()->deleteObserver(*observer);
    observer->setProgressReciever(nullptr);
    IProgressObserver::cleanup();
  }
  IProgressObserver* observer = nullptr;
  FakeReceiver receiver;
};

TEST_F(ProgressObserverTest, TaskStartAndEndReachTheReceiver) {
  ureSendProgress(URE_PROGRESS_START, 6, 120, "test", 1);
  EXPECT_EQ(observer->isTaskEnded(), 0);
  // Neither the percentage nor the log message may reach the receiver or end the task: below, each
  // list holds exactly one entry. For an end record the third argument is the status that the
  // receiver sees.
  ureSendProgress(URE_PROGRESS_PERCENT, 6, 50, "test", 1);
  ureSendInfo(URE_TYPE_LOG, "test", 1, 0, 5005, nullptr, 0, 0);
  ureSendProgress(URE_PROGRESS_END, 6, URE_TASK_FAILED, "test", 1);
  EXPECT_EQ(observer->isTaskEnded(), 1);
  EXPECT_EQ(receiver.starts, std::vector<int>{6});
  EXPECT_EQ(receiver.ends, std::vector<int>{URE_TASK_FAILED});
}

TEST_F(ProgressObserverTest, WithoutReceiverOnlyTheFlagChanges) {
  observer->setProgressReciever(nullptr);
  UREProgressInfo end(URE_PROGRESS_END, 4, 0, "test", 1, 0);
  // The record goes straight to update(), without the URE. The end sets the flag although nobody
  // listens, and the start clears it again.
  observer->update(end);
  EXPECT_EQ(observer->isTaskEnded(), 1);
  UREProgressInfo start(URE_PROGRESS_START, 4, 0, "test", 1, 0);
  observer->update(start);
  EXPECT_EQ(observer->isTaskEnded(), 0);
  EXPECT_TRUE(receiver.starts.empty());
}

TEST_F(ProgressObserverTest, TaskIdentifierResetsTheProgress) {
  observer->setTaskID(6);
  observer->setProgress(40);
  // Setting the same identifier again keeps the 40 reported so far; a different one starts from 0.
  observer->setTaskID(6);
  EXPECT_EQ(observer->getProgress(), 40u);
  observer->setTaskID(9);
  EXPECT_EQ(observer->getProgress(), 0u);
  // The time is given in seconds and read back in milliseconds.
  observer->setEstTime(90);
  EXPECT_EQ(observer->getEstTime(), 90000u);
}

TEST_F(ProgressObserverTest, EstimatorArithmetic) {
  observer->setEstTime(100);  // 100000 ms
  observer->setProgress(60);
  // The caller owns these three values and passes them back in with each call, so the calls below
  // depend on their order.
  uint64_t base = 0, steps = 1;
  int rebase = 1;
  // Half the estimated time: 50, behind what was reported, so it rebases.
  EXPECT_EQ(observer->estimate(50000, base, steps, rebase), 50u);
  EXPECT_EQ(base, 2u);
  EXPECT_EQ(steps, 1u);
  EXPECT_EQ(rebase, 0);
  // Same elapsed time, now with the base added: 50 + 2 * 1 = 52, after which steps becomes 2. The
  // next call gives 70 + 2 * 2 = 74, past the 60 reported, and asks for a new base.
  EXPECT_EQ(observer->estimate(50000, base, steps, rebase), 52u);
  EXPECT_EQ(steps, 2u);
  EXPECT_EQ(observer->estimate(70000, base, steps, rebase), 74u);
  EXPECT_EQ(rebase, 1);
}

TEST_F(ProgressObserverTest, EstimatorWithoutEstimatedTime) {
  observer->setEstTime(0);
  uint64_t base = 3, steps = 2;
  int rebase = 0;
  // With no estimated time the elapsed time plays no part and nothing is divided by it: the answer
  // is base times steps, 3 * 2 = 6.
  EXPECT_EQ(observer->estimate(123456, base, steps, rebase), 6u);
  // Nothing to estimate: the loop returns at once.
  UREProgressInfo start(URE_PROGRESS_START, 4, 0, "test", 1, 0);
  observer->update(start);
  // Called on the test's own thread, so a loop that did not return would hang the test. The start
  // record has just cleared the ended flag, so it is not an ended task that stops the loop.
  EXPECT_EQ(observer->realEntryPoint(), 0);
}

// ---------------------------------------------------------------- threads

std::atomic<int> ran{0};

void* countRun(void*) {
  ran.fetch_add(1);
  return nullptr;
}

TEST(Threads, NullArgumentsAreRefused) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  SQLO_APPTHD_INFO thread = {};
  EXPECT_EQ(ureCreateThread(nullptr, nullptr, &thread), 5003);
  EXPECT_EQ(ureCreateThread(countRun, nullptr, nullptr), 5003);
  // Both refusals are reported as well as returned, one message for each call.
  std::vector<ZybRecordedEvent> errors = recorder.withMessage(5003);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].type, 0x4000001);
}

TEST(Threads, JoinableThreadIsWaitedFor) {
  ran = 0;
  SQLO_APPTHD_INFO thread = {};
  // Has to be set before the creation, because the wait below needs a thread that can be joined.
  // Once the wait is over the thread has returned, so the count is final.
  thread.joinable = 1;
  ASSERT_EQ(ureCreateThread(countRun, nullptr, &thread), 0);
  EXPECT_EQ(ureWaitOnThread(&thread), 0);
  EXPECT_EQ(ran.load(), 1);
}

TEST(Threads, FailedCreationReportsTheSystemError) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  SQLO_APPTHD_INFO thread = {};
  thread.joinable = 1;
  thread.stackSize = 1;  // below any system's minimum
  EXPECT_EQ(ureCreateThread(countRun, nullptr, &thread), 5112);
  std::vector<ZybRecordedEvent> errors = recorder.withMessage(5112);
  ASSERT_EQ(errors.size(), 1u);
  // The system's error number travels twice: as a number in info, and as text in the message's
  // single token.
  EXPECT_EQ(errors[0].info, EINVAL);
  ASSERT_EQ(errors[0].tokens.size(), 1u);
  EXPECT_EQ(errors[0].tokens[0], std::to_string(EINVAL));
}

// The wait cannot be left to a base class destructor: by then the Worker part is gone, and a
// thread just starting would make its virtual call on a half-destroyed object.
class Worker : public IThreaded {
 public:
  int realEntryPoint() override {
    ran.fetch_add(1);
    return 0;
  }
  // Its own destructor waits: the thread calls into this class.
  ~Worker() { awaitEnd(); }
};

TEST(Threads, WrappedThreadIsDetached) {
  ran = 0;
  ZybRecorder recorder(ZYB_ON_ENGINE);
  {
    // The inner block makes the destructor run before the counts are checked. Before run() there
    // is no thread, and wait() answers 0; afterwards the thread is detached and cannot be joined,
    // so wait() is refused.
    Worker worker;
    EXPECT_EQ(worker.wait(), 0);
    ASSERT_EQ(worker.run(nullptr), 0);
    EXPECT_EQ(worker.wait(), 5003);
  }
  // The destructor has waited for the thread to return.
  EXPECT_EQ(ran.load(), 1);
  EXPECT_EQ(recorder.withMessage(5003).size(), 2u);
}

}  // namespace
