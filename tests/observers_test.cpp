// The observer registry and the engine core's own observers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zybiobs.h"
#include "zybitrc.h"
#include "zybrecorder.h"
#include "zybure.h"

namespace {

// Observers that write their name into a shared journal.
class Recorder : public IObserver {
 public:
  // The journal is held by reference and must outlive the recorder, while the name is copied into
  // a string of its own.
  Recorder(std::vector<std::string>& journal, const char* name) : journal(journal), name(name) {}
  void update(const UREBaseInfo&) override { journal.push_back(name); }

 private:
  std::vector<std::string>& journal;
  std::string name;
};

// GoogleTest builds a new fixture for each test, so registrations and journal entries never carry
// over from one test to the next.
struct Registry : ::testing::Test {
  IObservable subject;
  std::vector<std::string> journal;
  UREInfo event{URE_TYPE_LOG, "f", 0, 0, "text", 0};

  // Runs one notification round and joins the names written during it, so "bac" means b was called
  // first, then a, then c. Clearing first keeps earlier rounds out of the result.
  std::string notified() {
    journal.clear();
    subject.notifyObservers(event);
    std::string all;
    for (const std::string& n : journal) all += n;
    return all;
  }
};

TEST_F(Registry, NotifiesInRegistrationOrderOncePerObserver) {
  Recorder a(journal, "a"), b(journal, "b"), c(journal, "c");
  EXPECT_EQ(subject.addObserver(b), 0);
  EXPECT_EQ(subject.addObserver(a), 0);
  EXPECT_EQ(subject.addObserver(c), 0);
  // A duplicate is refused with 5009 and leaves the first registration in its place: the count
  // stays 3 and a is still called second, once.
  EXPECT_EQ(subject.addObserver(a), 5009);
  EXPECT_EQ(subject.countObservers(), 3);
  EXPECT_EQ(notified(), "bac");
}

TEST_F(Registry, HoldsTenObservers) {
  std::vector<Recorder> recorders;
  // Room for all eleven is reserved up front, and the recorders are all built before the first is
  // registered, so none changes its address while the subject knows it.
  recorders.reserve(11);
  for (int i = 0; i < 11; ++i) recorders.emplace_back(journal, "x");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(subject.addObserver(recorders[i]), 0);
  // The eleventh observer gets 5010 while ten are held. Removing one from the middle frees a
  // place, and the same observer is then accepted.
  EXPECT_EQ(subject.addObserver(recorders[10]), 5010);
  EXPECT_EQ(subject.deleteObserver(recorders[4]), 0);
  EXPECT_EQ(subject.addObserver(recorders[10]), 0);
  EXPECT_EQ(subject.countObservers(), 10);
}

TEST_F(Registry, RemovalKeepsTheOrderOfTheOthers) {
  Recorder a(journal, "a"), b(journal, "b"), c(journal, "c"), stranger(journal, "s");
  subject.addObserver(a);
  subject.addObserver(b);
  subject.addObserver(c);
  // Removing an observer that was not registered returns 5021 and leaves the list as it was.
  EXPECT_EQ(subject.deleteObserver(stranger), 5021);
  EXPECT_EQ(notified(), "abc");
  EXPECT_EQ(subject.deleteObserver(a), 0);
  EXPECT_EQ(notified(), "bc");
  EXPECT_EQ(subject.deleteObserver(a), 5021);
  // An observer that comes back joins at the end, so the order turns from "bc" into "bca" and does
  // not return to "abc".
  EXPECT_EQ(subject.addObserver(a), 0);
  EXPECT_EQ(notified(), "bca");
}

// An observer that takes another one out of the registry when notified.
class Remover : public IObserver {
 public:
  Remover(IObservable& subject, IObserver& victim, std::vector<std::string>& journal)
      : subject(subject), victim(victim), journal(journal) {}
  // Changes the registry while notifyObservers is still walking it. From the second round on the
  // victim is already gone, and the result of the removal is ignored.
  void update(const UREBaseInfo&) override {
    journal.push_back("r");
    subject.deleteObserver(victim);
  }

 private:
  IObservable& subject;
  IObserver& victim;
  std::vector<std::string>& journal;
};

TEST_F(Registry, ObserverRemovedDuringANotificationIsNotCalled) {
  Recorder a(journal, "a"), c(journal, "c");
  Remover remover(subject, c, journal);
  subject.addObserver(a);
  subject.addObserver(remover);
  subject.addObserver(c);
  // c stands behind the remover, so its turn has not come when it is taken out: the round gives
  // "ar", not "arc".
  EXPECT_EQ(notified(), "ar");
  EXPECT_EQ(subject.countObservers(), 2);
  EXPECT_EQ(notified(), "ar");
}

TEST_F(Registry, ForgettingAllNotifiesNobody) {
  Recorder a(journal, "a"), b(journal, "b");
  subject.addObserver(a);
  subject.addObserver(b);
  subject.deleteObservers();
  EXPECT_EQ(subject.countObservers(), 0);
  EXPECT_EQ(notified(), "");
  EXPECT_EQ(subject.addObserver(a), 0);  // the observers still exist
  EXPECT_EQ(notified(), "a");
}

// The callback is a plain function without a context argument, so it counts in a global that the
// test resets before use.
int callbackCalls = 0;
void countingCallback(const UREBaseInfo&) { ++callbackCalls; }

TEST(UtilityObserver, CallsItsCallbackOrNothing) {
  UtilityObserver observer;
  EXPECT_EQ(observer.isEnabled(), 0u);
  UREInfo event(URE_TYPE_LOG, "f", 0, 0, "text", 0);
  callbackCalls = 0;
  observer.setCallback(countingCallback);
  observer.update(event);
  EXPECT_EQ(callbackCalls, 1);
  // With a null callback an update does nothing, so the count stays at 1.
  observer.setCallback(nullptr);
  observer.update(event);
  EXPECT_EQ(callbackCalls, 1);
}

TEST(IObserver, RemoveQuotationsBlanksTheFirstAndDropsTheLast) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A leading quote becomes a blank, which keeps the text's start in place, and a trailing one is
  // cut off. A lone quote counts as the leading one and ends as a single blank.
  const Case cases[] = {
      {"\"quoted\"", " quoted"}, {"plain", "plain"}, {"", ""},
      {"\"", " "},               {"tail\"", "tail"}, {"\"head", " head"},
  };
  for (const Case& c : cases) {
    char text[32];
    // The quotes are removed in place, so each literal is first copied into a writable buffer.
    snprintf(text, sizeof text, "%s", c.in);
    IObserver::removeQuotations(text);
    EXPECT_STREQ(text, c.out) << c.in;
  }
  IObserver::removeQuotations(nullptr);
}

// The error texts among the recorded trace records, as "function@point:text".
std::vector<std::string> traceErrors(const ZybRecorder& recorder) {
  std::vector<std::string> errors;
  // Both conditions are needed: other trace records are skipped, and only string data is joined on
  // as text.
  for (const ZybRecordedEvent& r : recorder.events)
    if (r.info == URE_TRACE_ERROR && r.dataType == URE_DATA_STRING)
      errors.push_back(r.function + "@" + std::to_string(r.tpoint) + ":" + r.data);
  return errors;
}

TEST(UREDisplayObserverJava, DropsEveryEventAndSaysSoWithoutAnEnvironment) {
  URE* engine = URE::getInstance();
  URETrace* trace = URETrace::getInstance();
  ZybRecorder collector;
  trace->addObserver(collector);
  // Trace errors are the only sign of a dropped event here, so the collector must be registered
  // and tracing enabled before the first update.
  trace->setEnabled(1);

  UREDisplayObserverJava* java = UREDisplayObserverJava::getInstance();
  EXPECT_EQ(java, UREDisplayObserverJava::getInstance());
  UREProgressInfo progress(URE_PROGRESS_START, 6, 1, nullptr, 0, 0);
  UREInfo info(URE_TYPE_LOG, "f", 0, 0, "text", 0);

  engine->setCurrentCallerHandle(nullptr);
  java->update(info);
  java->update(progress);
  ASSERT_EQ(traceErrors(collector).size(), 2u);
  EXPECT_EQ(traceErrors(collector)[0], "generateJavaEvent@10:JNI Error");

  // An environment that no Java call on this thread lent is never used.
  collector.events.clear();
  // The collector's address serves only as a non-null handle. It points to no Java environment, so
  // calling through it would be undefined behaviour.
  JNIEnv* fake = reinterpret_cast<JNIEnv*>(&collector);
  engine->setCurrentCallerHandle(fake);
  java->update(info);
  engine->setCurrentCallerHandle(nullptr);
  // This must stop the test when nothing was recorded, because back() on an empty vector is
  // undefined.
  ASSERT_FALSE(traceErrors(collector).empty());
  EXPECT_EQ(traceErrors(collector).back(), "generateJavaEvent@10:JNI Error");

  trace->setEnabled(0);
  // The trace object is shared and outlives this test, so the collector on the stack has to be
  // taken out before it is destroyed.
  trace->deleteObserver(collector);
}

TEST(JavaStrings, NoNameWithoutTheWizard) {
  char buffer[32] = "";
  EXPECT_EQ(iGetJavaString("CompStringPool", "ZYB_CLIENT", buffer, sizeof buffer), -1);
  EXPECT_EQ(iGetJavaString("OtherPool", "ZYB_CLIENT", buffer, sizeof buffer), -1);
  EXPECT_EQ(iGetJavaString(nullptr, "ZYB_CLIENT", buffer, sizeof buffer), -1);
}

}  // namespace
