// Test fixtures over a fresh engine object that lives in a scratch
// directory, and over the engine with its install log.
#ifndef ZYBENGINETEST_H
#define ZYBENGINETEST_H

#include <gtest/gtest.h>
#include <string>
#include "zybcattest.h"
#include "zybscratch.h"

class URE;
class URELogObserver;

// A fresh engine with the install path <scratch>/inst and the language
// en_US; the engine is dropped again afterwards. Fixtures that build on it
// call SetUp first and stop when it failed (HasFatalFailure()).
class ZybEngineTest : public ZybScratchTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Makes <scratch>/img the install image and gives it the installer's
  // catalogue for en_US with these messages.
  void useImageCatalogue(const ZybMessages& set1, const ZybMessages& set2 = ZybMessages());

  URE* engine = nullptr;
};

// The engine with a fresh install-log observer registered with it (not yet
// enabled); the observer is deregistered and dropped afterwards.
class ZybLogTest : public ZybEngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  URELogObserver* log = nullptr;
};

#endif
