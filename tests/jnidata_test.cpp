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

TEST(WizardValidation, KeywordsPagesPrefixesAndTheMissingValueException) {
  const std::string image = zybScratchDir();
  const std::string copy = "mkdir -p '" + image + "/locale/en_US' && cp '" ZYB_BINARY_DIR
                           "/msg/en_US/zybistring.cat' '" + image + "/locale/en_US/'";
  ASSERT_EQ(system(copy.c_str()), 0);
  ZybJavaRun run = zybRunJavaDriver("validation", {"installDir=" + image}, {}, "DataDriver");
  EXPECT_JAVA_GROUP_PASSES(run, "validation");
  zybRemoveScratch(image);
}

}  // namespace
