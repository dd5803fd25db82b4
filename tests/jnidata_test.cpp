// The wizard's validation natives from a real JVM under -Xcheck:jni: single
// values against the keyword table with the sections the wizard registers,
// and pages validated by step id over a recording response-file object.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "zybcattest.h"
#include "zybscratch.h"
#include "zybjavarun.h"
#include "zybjavatest.h"

namespace {

// A scratch image holding the build's English message catalogue.
class WizardValidation : public ::testing::Test {
 protected:
  void SetUp() override {
    image = zybScratchDir();
    const std::string copy = "mkdir -p '" + image +
                             "/locale/en_US' && cp '" ZYB_BINARY_DIR
                             "/msg/en_US/zybistring.cat' '" +
                             image + "/locale/en_US/'";
    ASSERT_EQ(system(copy.c_str()), 0);
  }
  void TearDown() override { zybRemoveScratch(image); }

  std::string image;
};

TEST_F(WizardValidation, KeywordsPagesPrefixesAndTheMissingValueException) {
  ZybJavaRun run = zybRunJavaDriver("validation", {"installDir=" + image}, {}, "DataDriver");
  EXPECT_JAVA_GROUP_PASSES(run, "validation");
}

// Two threads validate pages at once (and one a little after the other)
// through one slow response-file object: no JNI check fails, and each page
// answers what it answers alone.
TEST_F(WizardValidation, PagesFromTwoThreadsAnswerAsAlone) {
  ZybJavaRun run = zybRunPartsDriver("pages", {"installDir=" + image, "rounds=30"});
  EXPECT_JAVA_GROUP_PASSES(run, "pages");
}

}  // namespace
