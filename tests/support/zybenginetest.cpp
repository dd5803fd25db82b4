// Test fixtures over a fresh engine object and its install log.
#include "zybenginetest.h"

#include <cstdlib>
#include "zybilog.h"
#include "zybure.h"

void ZybEngineTest::SetUp() {
  ZybScratchTest::SetUp();
  if (HasFatalFailure()) return;
  setenv("ZYB_INSTALL_PATH", (scratch + "/inst").c_str(), 1);
  // The path variable is set before the engine is obtained, and cleanup comes first so that
  // getInstance does not hand back an earlier test's object.
  URE::cleanup();
  engine = URE::getInstance();
  engine->setLanguage("en_US");
}

void ZybEngineTest::TearDown() {
  ZybScratchTest::TearDown();
  URE::cleanup();
  engine = nullptr;
  unsetenv("ZYB_INSTALL_PATH");
}

void ZybEngineTest::useImageCatalogue(const ZybMessages& set1, const ZybMessages& set2) {
  engine->setRuntimeLocation((scratch + "/img").c_str());
  // A failed ASSERT leaves only this function; the calling test goes on unless it checks
  // HasFatalFailure().
  ASSERT_EQ(zybWriteCatalogue(scratch + "/img/locale/en_US/zybistring.cat", set1, set2), 0);
}

void ZybLogTest::SetUp() {
  ZybEngineTest::SetUp();
  if (HasFatalFailure()) return;
  URELogObserver::cleanup();
  log = URELogObserver::getInstance();
  ASSERT_EQ(engine->addObserver(*log), 0);
}

void ZybLogTest::TearDown() {
  // TearDown also runs after a failed SetUp, when either pointer may be null. Deregistering comes
  // before the cleanup that drops the observer.
  if (engine && log) engine->deleteObserver(*log);
  URELogObserver::cleanup();
  log = nullptr;
  ZybEngineTest::TearDown();
}
