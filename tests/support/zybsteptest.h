// Fixtures of the validation step tests: a value source the test scripts
// (over the response file or in its place), and a fixture that runs a step
// in a silent install and in the wizard over small response files, with the
// project's own message texts, and compares what it answers.
#ifndef ZYBSTEPTEST_H
#define ZYBSTEPTEST_H

#include <map>
#include <string>
#include <vector>
#include "zybenginetest.h"
#include "zybivalret.h"

class IValidatorStep;

// Values by qualified keyword ("section.KEYWORD"): an empty value is a
// keyword without value (5019), as an empty wizard field; "!" and a number
// is a read that answers that code (5015: the reader's conversion failed).
typedef std::map<std::string, std::string> ZybGivenValues;

// The given values; a keyword not given is read from the response file, or
// is absent (5018) when the source stands in the file's place.
class ZybGivenRetriever : public IValidatorValueRetrieverSilent {
 public:
  explicit ZybGivenRetriever(const ZybGivenValues& values, bool fileBehind = true)
      : given(values), file(fileBehind) {}
  int getValue(const char* keyword, const char* prefix, char* buffer, uint32_t size) override;
  int getValue(const char* keyword, const char* prefix, int32_t* number) override;

  std::vector<std::string> read;  // every keyword asked for, qualified

 private:
  const std::string* find(const char* keyword, const char* prefix);
  ZybGivenValues given;
  bool file;
};

// What a step answers: its result, and its message (number 0 for none).
struct ZybStepOutcome {
  int rc;
  int number;
  std::vector<std::string> tokens;
};

// The string catalogue's text of the message with the tokens in their places.
std::string zybStepText(int number, const std::vector<std::string>& tokens);

// Each message (number, how many tokens it takes) has a text that shows the
// tokens given (TOKEN1, TOKEN2 ...) and no other place for one; answers the
// texts in the map's order.
std::vector<std::string> zybExpectMessageTexts(const std::map<int, int>& tokensOf);

// The engine with the string and installer catalogues of the build in its
// image; the mode goes back to the wizard afterwards.
class ZybStepTest : public ZybEngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The file's lines go through the keyword table; the lines of below (one a
  // line) are added after it, unchecked, for values its rules refuse.
  void load(const std::string& file, const std::string& below = "");

  // Runs the step in the mode over the response file and the given values,
  // and compares what it answers.
  void expect(IValidatorStep& step, bool silent, const ZybStepOutcome& expected,
              const ZybGivenValues& given = ZybGivenValues());
  // The same over a source of the test's own, against the result, the
  // message number (0: no message) and the text it has.
  void expectFrom(IValidatorStep& step, bool silent, IValidatorValueRetriever& retriever, int rc,
                  int number, const std::string& shown);

  // Runs the step in a silent install over the response file with the
  // engine's trace recorded: no traced text shows the secret, and a valid
  // step traced the value it read masked. Answers the result, with the
  // message (null for none) and the events traced.
  struct TracedRun {
    int rc;
    char* message;
    size_t events;
  };
  TracedRun runWithSecret(IValidatorStep& step, const std::string& secret);

  struct Case {
    const char* name;
    std::string file;
    std::string below;
    ZybGivenValues given;
    ZybStepOutcome silent;
    ZybStepOutcome wizard;
  };

  // Each case on a fresh step of the class under the prefix, in both modes.
  template <typename Step>
  void runCases(const std::vector<Case>& cases, const char* prefix, unsigned long id) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      load(c.file, c.below);
      Step silentStep;
      silentStep.setPrefix(prefix);
      EXPECT_EQ(silentStep.getID(), id);
      expect(silentStep, true, c.silent, c.given);
      Step wizardStep;
      wizardStep.setPrefix(prefix);
      expect(wizardStep, false, c.wizard, c.given);
    }
  }
};

#endif
