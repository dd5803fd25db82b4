// The validation frame: the response-file value source, the step base with
// its messages, the manager's two step lists and the validator task's walk
// over them.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "zybenginetest.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybilog.h"
#include "zybitasks.h"
#include "zybitrc.h"
#include "zybivald.h"
#include "zybivaldbrole.h"
#include "zybivalfed.h"
#include "zybivalmgr.h"
#include "zybivalret.h"
#include "zybrecorder.h"
#include "zybure.h"

namespace {

// Texts of the test catalogues show their number and their tokens.
const ZybMessages kInstallerTexts = {
    {2003, "ERR: "},
    {5230, "5230 no value source"},
    {5901, "5901 short"},
    {5902, "5902 the value %1 of keyword %2 is refused by this installation because it names "
           "an instance that is not listed in the response file"},
    {5903, "5903 disk 100% full: %s %n %d stays as written"},
};
// Engine catalogue texts stand under their number less 1000 (1901 is 901).
const ZybMessages kEngineTexts = {
    {901, "1901 user %s cannot be checked"},
    {902, "1902 %s %s %n %d 100%% done"},
    {903, "1903 an engine text that is longer than the eighty columns of a console line and "
           "is never wrapped"},
};

class ValidationTest : public ZybEngineTest {
 protected:
  void SetUp() override {
    ZybEngineTest::SetUp();
    if (HasFatalFailure()) return;
    useImageCatalogue(kInstallerTexts);
    if (HasFatalFailure()) return;
    ASSERT_EQ(zybWriteCatalogue(scratch + "/img/locale/en_US/zybinst.cat", kEngineTexts), 0);
  }
  void TearDown() override {
    engine->setSilentInstall(0);
    ZybEngineTest::TearDown();
  }
  void load(const std::string& text) {
    ASSERT_EQ(engine->setResponseFile(writeFile("test.rsp", text).c_str()), 0);
    ASSERT_TRUE(engine->isResponseFileValid()) << text;
  }
};

// ---------------------------------------------------------------------------
// The response-file value source
// ---------------------------------------------------------------------------

TEST_F(ValidationTest, SilentRetrieverReadsTheResponseFile) {
  load("DATABASE = abc\nINSTANCE = inst1\ninst1.NAME = zybone\nCONTACT = 12abc\n");
  IValidatorValueRetrieverSilent retriever;
  char value[32] = {0};
  for (const char* prefix : {static_cast<const char*>(nullptr), ""}) {
    EXPECT_EQ(retriever.getValue("DATABASE", prefix, value, sizeof(value)), 0);
    EXPECT_STREQ(value, "abc");
  }
  EXPECT_EQ(retriever.getValueVerify("NAME", "inst1", value, sizeof(value)), 0);
  EXPECT_STREQ(value, "zybone");
  EXPECT_EQ(retriever.getValue("NAME", nullptr, value, sizeof(value)), 5018);
  EXPECT_EQ(retriever.getValue("NAME", "inst2", value, sizeof(value)), 5018);

  // A value of size - 1 characters fits; one of size characters does not.
  EXPECT_EQ(retriever.getValue("NAME", "inst1", value, 7), 0);
  strcpy(value, "kept");
  EXPECT_EQ(retriever.getValue("NAME", "inst1", value, 6), 5006);
  EXPECT_STREQ(value, "kept");

  int32_t number = -1;
  EXPECT_EQ(retriever.getValue("CONTACT", nullptr, &number), 0);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(retriever.getValueVerify("DATABASE", "", &number), 0);
  EXPECT_EQ(number, 0);
  number = -1;
  EXPECT_EQ(retriever.getValue("ABSENT", nullptr, &number), 5018);
  EXPECT_EQ(number, -1);
}

TEST_F(ValidationTest, SilentRetrieverWithoutAValidFileAnswers5020) {
  IValidatorValueRetrieverSilent retriever;
  char value[8] = "kept";
  EXPECT_EQ(retriever.getValue("PROD", nullptr, value, sizeof(value)), 5020);
  EXPECT_STREQ(value, "kept");
  EXPECT_STREQ(retriever.getRealValue("PROD", nullptr), "");
}

TEST_F(ValidationTest, SecretValuesAreTracedMasked) {
  load("INSTANCE = inst1\ninst1.FENCED_PASSWORD = s3cret\nkiv_password = hidden\n"
       "inst1.NAME = shown\n");
  IValidatorValueRetrieverSilent retriever;
  ZybRecorder traced;
  URETrace* trace = URETrace::getInstance();
  ASSERT_EQ(trace->addObserver(traced), 0);
  trace->setEnabled(1);
  char value[16];
  EXPECT_EQ(retriever.getValue("FENCED_PASSWORD", "inst1", value, sizeof(value)), 0);
  EXPECT_STREQ(value, "s3cret");
  EXPECT_EQ(retriever.getValue("Kiv_Password", nullptr, value, sizeof(value)), 0);
  EXPECT_EQ(retriever.getValue("NAME", "inst1", value, sizeof(value)), 0);
  trace->setEnabled(0);
  trace->deleteObserver(traced);
  std::vector<std::string> values;
  for (const ZybRecordedEvent& record : traced.events) {
    EXPECT_EQ(record.data.find("s3cret"), std::string::npos) << record.function;
    EXPECT_EQ(record.data.find("hidden"), std::string::npos) << record.function;
    if (record.function == "IValidatorValueRetrieverSilent::getValue" && record.tpoint == 51) {
      values.push_back(record.data);
    }
  }
  EXPECT_EQ(values, (std::vector<std::string>{"********", "********", "shown"}));
}

// A source whose values are given by the test; it records the buffer sizes
// it is asked with.
class ScriptedRetriever : public IValidatorValueRetriever {
 public:
  int getValue(const char* keyword, const char* prefix, char* buffer, uint32_t size) override {
    sizes.push_back(size);
    if (answer != 0) return answer;
    if (value.size() >= size) return 5006;
    memcpy(buffer, value.c_str(), value.size() + 1);
    return 0;
  }
  int getValue(const char* keyword, const char* prefix, int32_t* number) override { return answer; }

  std::string value;
  int answer = 0;
  std::vector<uint32_t> sizes;
};

TEST_F(ValidationTest, WholeValueBufferGrowsAndStaysGrown) {
  ScriptedRetriever retriever;
  retriever.value = std::string(3000, 'v');
  EXPECT_EQ(retriever.getRealValue("K", nullptr), retriever.value);
  EXPECT_EQ(retriever.sizes, (std::vector<uint32_t>{1024, 2048, 4096}));
  retriever.sizes.clear();
  retriever.value = "short";
  EXPECT_STREQ(retriever.getRealValue("K", "P"), "short");
  EXPECT_EQ(retriever.sizes, (std::vector<uint32_t>{4096}));
  // A value that cannot be read is an empty text, never null.
  retriever.answer = 5018;
  const char* none = retriever.getRealValue("K", nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_STREQ(none, "");
}

TEST_F(ValidationTest, WizardPrefixesAreKeptOrRefusedWhole) {
  ScriptedRetriever retriever;
  EXPECT_STREQ(retriever.getInstancePrefix(), "");
  retriever.setInstancePrefix("INST_PAGE");
  retriever.setContactPrefix("CONTACT_PAGE");
  EXPECT_STREQ(retriever.getInstancePrefix(), "INST_PAGE");
  EXPECT_STREQ(retriever.getContactPrefix(), "CONTACT_PAGE");
  retriever.setInstancePrefix(std::string(1023, 'i').c_str());
  EXPECT_EQ(strlen(retriever.getInstancePrefix()), 1023u);
  retriever.setInstancePrefix(std::string(1024, 'i').c_str());
  EXPECT_STREQ(retriever.getInstancePrefix(), "");
}

// ---------------------------------------------------------------------------
// The step base
// ---------------------------------------------------------------------------

// A step whose check the test gives; it opens the base's protected parts.
class ScriptedStep : public IValidatorStep {
 public:
  explicit ScriptedStep(unsigned long stepId = 9999, std::function<int(ScriptedStep&)> check = nullptr,
                        int* destroyed = nullptr)
      : id(stepId), script(std::move(check)), destructions(destroyed) {}
  ~ScriptedStep() override {
    if (destructions != nullptr) ++*destructions;
  }
  int isValid(char** message) override {
    ++runs;
    const int rc = script ? script(*this) : 0;
    if (rc != 0) getMessage(message);
    return rc;
  }
  unsigned long getID() const override { return id; }

  using IValidatorStep::getControlRealValue;
  using IValidatorStep::getControlValue;
  using IValidatorStep::getControlValueVerify;
  using IValidatorStep::insertXIQErrorStringToken;
  using IValidatorStep::isValidPrefix;
  using IValidatorStep::populateErrorString;
  using IValidatorStep::populateXIQErrorString;
  uint32_t size() const { return errorSize; }
  std::string text() const { return errorString != nullptr ? errorString : "<none>"; }

  unsigned long id;
  std::function<int(ScriptedStep&)> script;
  int* destructions;
  int runs = 0;
};

TEST_F(ValidationTest, MessageBufferGrowsByDoubling) {
  ScriptedStep shortOne;
  shortOne.populateErrorString(5901, nullptr);
  EXPECT_EQ(shortOne.text(), "5901 short");
  EXPECT_EQ(shortOne.size(), 100u);

  // A 260-character message: 100 bytes, then 200, then 400.
  ScriptedStep step;
  const std::string value(120, 'v');
  MsgTokenHolder tokens(value.c_str());
  tokens.addToken("DEFAULT_INSTANCE");
  step.populateErrorString(5902, &tokens);
  const std::string expected =
      "5902 the value " + value + " of keyword DEFAULT_INSTANCE is refused by this installation "
      "because it names an instance that is not listed in the response file";
  EXPECT_EQ(step.text(), expected);
  EXPECT_EQ(step.size(), 400u);
  // A later, shorter message keeps the grown buffer.
  step.populateErrorString(5901, nullptr);
  EXPECT_EQ(step.text(), "5901 short");
  EXPECT_EQ(step.size(), 400u);
  EXPECT_FALSE(step.isFormatedErrMsg());
}

TEST_F(ValidationTest, EngineMessagesMarkTheStepFormatted) {
  ScriptedStep step;
  step.populateXIQErrorString(1901, nullptr);
  EXPECT_EQ(step.text(), "1901 user %s cannot be checked");
  EXPECT_EQ(step.size(), 1024u);
  EXPECT_TRUE(step.isFormatedErrMsg());
  step.populateErrorString(5901, nullptr);
  EXPECT_EQ(step.text(), "5901 short");
  EXPECT_TRUE(step.isFormatedErrMsg());
  // A number the catalogue lacks leaves the lookup's fallback text.
  step.populateErrorString(5999, nullptr);
  EXPECT_EQ(step.text(), "Unable to find the string resource 5999");
}

TEST_F(ValidationTest, TextGoesIntoTheMessageAsTextNeverAsFormat) {
  struct Case {
    int number;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {1901, "zybone", "1901 user zybone cannot be checked"},
      {1902, "a%n%s", "1902 a%n%s %s %n %d 100% done"},
      {1901, "", "1901 user  cannot be checked"},
  };
  for (const Case& c : cases) {
    ScriptedStep step;
    step.populateXIQErrorString(c.number, nullptr);
    step.insertXIQErrorStringToken(c.text.c_str());
    EXPECT_EQ(step.text(), c.message) << c.number << " " << c.text;
  }
  // The result is bounded by the 1024-byte scratch and by the message buffer.
  ScriptedStep engineText;
  engineText.populateXIQErrorString(1901, nullptr);
  engineText.insertXIQErrorStringToken(std::string(2000, 'u').c_str());
  EXPECT_EQ(engineText.text(), "1901 user " + std::string(1013, 'u'));
  ScriptedStep smallBuffer;
  smallBuffer.populateErrorString(5903, nullptr);
  ASSERT_EQ(smallBuffer.size(), 100u);
  smallBuffer.insertXIQErrorStringToken(std::string(200, 'u').c_str());
  EXPECT_EQ(smallBuffer.text(), "5903 disk 100% full: " + std::string(78, 'u'));
  // Without a message there is nothing to put the text into.
  ScriptedStep none;
  none.insertXIQErrorStringToken("x");
  EXPECT_EQ(none.text(), "<none>");
}

TEST_F(ValidationTest, MessageIsHandedOutOnlyOnceMade) {
  ScriptedStep step;
  char marker[] = "unchanged";
  char* message = marker;
  EXPECT_EQ(step.getMessage(&message), 5011);
  EXPECT_EQ(message, marker);
  step.populateErrorString(5901, nullptr);
  EXPECT_EQ(step.getMessage(&message), 0);
  EXPECT_STREQ(message, "5901 short");
}

TEST_F(ValidationTest, PrefixRuleAndItsBound) {
  ScriptedStep step;
  struct Case {
    uint32_t silent;
    int expected;
  };
  for (const Case& c : {Case{1, 1}, Case{0, 5}}) {
    engine->setSilentInstall(c.silent);
    EXPECT_EQ(step.isValidPrefix(), c.expected) << c.silent;
  }
  step.setPrefix("inst1");
  EXPECT_STREQ(step.getPrefix(), "inst1");
  EXPECT_EQ(step.isValidPrefix(), 0);
  const std::string longest(1022, 'p');
  step.setPrefix(longest.c_str());
  EXPECT_EQ(step.getPrefix(), longest);
  // A longer prefix is refused: the step has none, as for a missing section.
  step.setPrefix((longest + "p").c_str());
  EXPECT_STREQ(step.getPrefix(), "");
  engine->setSilentInstall(1);
  EXPECT_EQ(step.isValidPrefix(), 1);
}

TEST_F(ValidationTest, ReadsThroughTheStepsRetriever) {
  load("INSTANCE = inst1\ninst1.NAME = zybone\ninst1.UID = 1234\n");
  ScriptedStep step;
  char value[16] = "kept";
  int32_t number = -1;
  // Without a retriever every read answers 5230 and the whole value is empty.
  EXPECT_EQ(step.getControlValue("NAME", "inst1", value, sizeof(value)), 5230);
  EXPECT_EQ(step.getControlValueVerify("NAME", "inst1", value, sizeof(value)), 5230);
  EXPECT_EQ(step.getControlValue("UID", "inst1", &number), 5230);
  EXPECT_EQ(step.getControlValueVerify("UID", "inst1", &number), 5230);
  EXPECT_STREQ(value, "kept");
  EXPECT_EQ(number, -1);
  const char* whole = step.getControlRealValue("NAME", "inst1");
  ASSERT_NE(whole, nullptr);
  EXPECT_STREQ(whole, "");

  IValidatorValueRetrieverSilent retriever;
  step.setValueRetriever(&retriever);
  EXPECT_EQ(step.getValueRetriever(), &retriever);
  EXPECT_EQ(step.getControlValueVerify("NAME", "inst1", value, sizeof(value)), 0);
  EXPECT_STREQ(value, "zybone");
  EXPECT_EQ(step.getControlValue("UID", "inst1", &number), 0);
  EXPECT_EQ(number, 1234);
  EXPECT_STREQ(step.getControlRealValue("NAME", "inst1"), "zybone");
}

TEST_F(ValidationTest, NoValueSourceHasAText) {
  char text[128];
  EXPECT_EQ(ureGetString(5230, text, sizeof(text), nullptr), 0);
}

// ---------------------------------------------------------------------------
// The manager's lists
// ---------------------------------------------------------------------------

typedef std::vector<std::pair<unsigned long, std::string>> StepList;

StepList listOf(IValidatorManager& manager) {
  StepList list;
  ILIST<IValidatorStep>& steps = manager.getSteps();
  steps.reset();
  for (IValidatorStep* step = steps.getNext(); step != nullptr; step = steps.getNext()) {
    list.emplace_back(step->getID(), step->getPrefix());
  }
  return list;
}

// The group of one instance: the file-link instance gets the file-link
// steps in place of the protocol step; the federated steps come with the
// product.
StepList instanceGroup(const std::string& name, bool tirv, bool federated) {
  StepList group = {{2400, name}, {22, name}};
  if (tirv) {
    group.insert(group.end(), {{5000, name}, {5100, name}});
  } else {
    group.push_back({2600, name});
  }
  group.push_back({2700, name});
  if (federated) group.insert(group.end(), {{11100, name}, {11200, name}, {11400, name}});
  group.push_back({11300, name});
  return group;
}

const StepList kTail = {{1600, ""}, {17, ""}, {16, ""}, {18, ""}, {20, ""}};

TEST_F(ValidationTest, SilentListFollowsTheResponseFile) {
  struct Case {
    const char* name;
    std::string file;
    const char* tirvInstance;  // added below the keyword table, which has no row for it
    bool federated;
  };
  const std::string sections = "INSTANCE = A\nDATABASE = db1\nINSTANCE = B\nCONTACT = c1\n"
                               "DATABASE = db2\n";
  const Case cases[] = {
      {"no product", sections, "B", true},
      {"empty product", sections + "PROD =\n", "B", true},
      {"pontiva in any case", sections + "PROD = pontiva\n", "B", true},
      {"another product", sections + "PROD = VANTRIL\n", "B", false},
      {"file-link instance named in another case", sections + "PROD = VANTRIL\n", "b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.file);
    ASSERT_EQ(engine->addKeywordToResponseFile((std::string("TIRV_INSTANCE = ") + c.tirvInstance).c_str()), 0);
    engine->setSilentInstall(1);
    IValidatorManager manager;
    IValidatorValueRetrieverSilent retriever;
    manager.setValueRetriever(&retriever);
    EXPECT_EQ(manager.addSteps(), 0);
    StepList expected = {{33, ""}};
    for (const std::string instance : {"A", "B"}) {
      const StepList group = instanceGroup(instance, instance == c.tirvInstance, c.federated);
      expected.insert(expected.end(), group.begin(), group.end());
    }
    expected.insert(expected.end(), {{23, ""}, {8, "db1"}, {8, "db2"}, {3900, "c1"}});
    expected.insert(expected.end(), kTail.begin(), kTail.end());
    EXPECT_EQ(listOf(manager), expected);
    ILIST<IValidatorStep>& steps = manager.getSteps();
    steps.reset();
    for (IValidatorStep* step = steps.getNext(); step != nullptr; step = steps.getNext()) {
      EXPECT_EQ(step->getValueRetriever(), &retriever) << step->getID();
    }
    manager.deleteSteps();
  }
}

TEST_F(ValidationTest, SilentListWithoutSections) {
  load("PROD = VANTRIL\n");
  engine->setSilentInstall(1);
  IValidatorManager manager;
  EXPECT_EQ(manager.addSteps(), 0);
  StepList expected = {{33, ""}, {23, ""}};
  expected.insert(expected.end(), kTail.begin(), kTail.end());
  EXPECT_EQ(listOf(manager), expected);
  // Built once: a second build changes nothing.
  EXPECT_EQ(manager.addSteps(), -1);
  EXPECT_EQ(listOf(manager), expected);
  manager.deleteSteps();
}

TEST_F(ValidationTest, WizardListHoldsEveryPageStep) {
  engine->setSilentInstall(0);
  ScriptedRetriever retriever;
  retriever.setInstancePrefix("INST_PAGE");
  retriever.setContactPrefix("CONTACT_PAGE");
  IValidatorManager manager;
  manager.setValueRetriever(&retriever);
  EXPECT_EQ(manager.addSteps(), 0);
  const std::string i = "INST_PAGE";
  StepList expected = {{2400, i}, {22, i}, {23, i}, {3900, "CONTACT_PAGE"}, {2600, i},
                       {2700, i}, {11100, i}, {11200, i}, {11400, i}, {11300, i},
                       {15, ""}, {19, ""}, {27, ""}, {28, ""}, {29, ""}, {5100, i}, {5000, i}};
  expected.insert(expected.end(), kTail.begin(), kTail.end());
  EXPECT_EQ(listOf(manager), expected);

  IValidatorStep* protocol = manager.getStep(2600);
  ASSERT_NE(protocol, nullptr);
  EXPECT_STREQ(protocol->getPrefix(), "INST_PAGE");
  EXPECT_EQ(manager.getStep(33), nullptr);
  EXPECT_EQ(manager.getStep(8), nullptr);
  // Later prefixes reach neither the built list nor a second build.
  retriever.setInstancePrefix("OTHER");
  EXPECT_EQ(manager.addSteps(), -1);
  EXPECT_EQ(listOf(manager), expected);
  manager.deleteSteps();
}

TEST_F(ValidationTest, StepsAddedLaterGetTheRetrieverOfTheirTime) {
  ScriptedRetriever first;
  ScriptedRetriever second;
  IValidatorManager manager;
  manager.setValueRetriever(&first);
  ScriptedStep* a = new ScriptedStep(1);
  manager.addWithValueRetriever(a);
  manager.setValueRetriever(&second);
  ScriptedStep* b = new ScriptedStep(2);
  ScriptedStep* twin = new ScriptedStep(2);
  manager.addWithValueRetriever(b);
  manager.addWithValueRetriever(twin);
  EXPECT_EQ(a->getValueRetriever(), &first);
  EXPECT_EQ(b->getValueRetriever(), &second);
  EXPECT_EQ(manager.getStep(2), b);
  EXPECT_EQ(manager.getStep(3), nullptr);
  manager.deleteSteps();
}

// ---------------------------------------------------------------------------
// The validator task
// ---------------------------------------------------------------------------

class ValidatorTaskTest : public ValidationTest {
 protected:
  void SetUp() override {
    ValidationTest::SetUp();
    if (HasFatalFailure()) return;
    URELogObserver::cleanup();
    log = URELogObserver::getInstance();
    ASSERT_EQ(engine->addObserver(*log), 0);
    log->setEnabled(1);
  }
  void TearDown() override {
    if (engine && log) engine->deleteObserver(*log);
    URELogObserver::cleanup();
    ValidationTest::TearDown();
  }

  // Runs the steps; what was printed and what the log (standard error while
  // no log file is open) received.
  int run(IValidatorManager& manager, int* code) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = TaskRunValidatorSteps::runSteps(manager, code);
    printed = testing::internal::GetCapturedStdout();
    logged = testing::internal::GetCapturedStderr();
    return status;
  }

  URELogObserver* log = nullptr;
  std::string printed;
  std::string logged;
};

// Printed and logged: an installer message wrapped to 80 columns (the
// wrapper ends it with a newline, which the log's own line end follows), an
// engine message as it stands.
TEST_F(ValidatorTaskTest, FirstFailingStepStopsTheWalkWithItsMessage) {
  struct Case {
    const char* name;
    std::function<int(ScriptedStep&)> failure;
    int code;
    std::string printed;
    std::string logged;
  };
  const std::string wrapped =
      "5902 the value inst9 of keyword DEFAULT_INSTANCE is refused by this \n"
      "installation because it names an instance that is not listed in the response \n"
      "file\n";
  const std::string engineText =
      "1903 an engine text that is longer than the eighty columns of a console line and is "
      "never wrapped";
  const Case cases[] = {
      {"installer message, wrapped",
       [](ScriptedStep& s) {
         MsgTokenHolder tokens("inst9");
         tokens.addToken("DEFAULT_INSTANCE");
         s.populateErrorString(5902, &tokens);
         return 1;
       },
       1, wrapped + "\n", "ERR: " + wrapped + "\n"},
      {"engine message, as it stands",
       [](ScriptedStep& s) {
         s.populateXIQErrorString(1903, nullptr);
         return 2;
       },
       2, "\n" + engineText + "\n", "ERR: " + engineText + "\n"},
      {"percent signs, unchanged",
       [](ScriptedStep& s) {
         s.populateErrorString(5903, nullptr);
         return 4;
       },
       4, "5903 disk 100% full: %s %n %d stays as written\n\n",
       "ERR: 5903 disk 100% full: %s %n %d stays as written\n\n"},
      {"no message", [](ScriptedStep&) { return 5; }, 5, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IValidatorManager manager;
    ScriptedStep* passing = new ScriptedStep(1);
    ScriptedStep* failing = new ScriptedStep(2, c.failure);
    ScriptedStep* later = new ScriptedStep(3, [](ScriptedStep&) { return 1; });
    for (ScriptedStep* step : {passing, failing, later}) manager.addWithValueRetriever(step);
    int code = -1;
    EXPECT_EQ(run(manager, &code), 3);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(logged, c.logged);
    EXPECT_EQ(passing->runs, 1);
    EXPECT_EQ(failing->runs, 1);
    EXPECT_EQ(later->runs, 0);
    manager.deleteSteps();
  }
}

// The wrapper takes at most 32767 bytes: a longer message is printed cut,
// ending with its newline, and nothing is written past the buffer.
TEST_F(ValidatorTaskTest, OverlongMessageIsCutWhenWrapped) {
  IValidatorManager manager;
  manager.addWithValueRetriever(new ScriptedStep(2, [](ScriptedStep& s) {
    MsgTokenHolder tokens(std::string(40000, 'v').c_str());
    tokens.addToken("K");
    s.populateErrorString(5902, &tokens);
    return 1;
  }));
  int code = 0;
  EXPECT_EQ(run(manager, &code), 3);
  ASSERT_EQ(printed.size(), 32767u);
  EXPECT_EQ(printed.compare(0, 15, "5902 the value "), 0);
  EXPECT_EQ(printed.substr(printed.size() - 2), "\n\n");
  manager.deleteSteps();
}

// A step that fails without a message leaves its id, prefix and code in the
// trace.
TEST_F(ValidatorTaskTest, SilentFailureIsTraced) {
  IValidatorManager manager;
  ScriptedStep* failing = new ScriptedStep(2600, [](ScriptedStep&) { return 2; });
  failing->setPrefix("inst1");
  manager.addWithValueRetriever(failing);
  ZybRecorder traced;
  URETrace* trace = URETrace::getInstance();
  ASSERT_EQ(trace->addObserver(traced), 0);
  trace->setEnabled(1);
  int code = 0;
  const int status = run(manager, &code);
  trace->setEnabled(0);
  trace->deleteObserver(traced);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(printed, "");
  std::vector<std::string> failure;
  for (const ZybRecordedEvent& record : traced.events) {
    if (record.function != "TaskRunValidatorSteps::execute" || record.tpoint < 20) continue;
    if (record.tpoint == 21) {
      failure.push_back(record.data.c_str());
    } else {
      int32_t value = 0;
      ASSERT_EQ(record.data.size(), sizeof(value));
      memcpy(&value, record.data.data(), sizeof(value));
      failure.push_back(std::to_string(value));
    }
  }
  EXPECT_EQ(failure, (std::vector<std::string>{"2600", "inst1", "2"}));
  manager.deleteSteps();
}

TEST_F(ValidatorTaskTest, PassingStepsPrintNothing) {
  IValidatorManager manager;
  for (unsigned long id : {1, 2, 3}) manager.addWithValueRetriever(new ScriptedStep(id));
  int code = -1;
  EXPECT_EQ(run(manager, &code), 0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(logged, "");
  manager.deleteSteps();
}

TEST_F(ValidatorTaskTest, DeletingTheStepsFreesEachOnce) {
  IValidatorManager manager;
  int destroyed = 0;
  for (unsigned long id : {1, 2, 3}) manager.addWithValueRetriever(new ScriptedStep(id, nullptr, &destroyed));
  manager.deleteSteps();
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(manager.getSteps().getCount(), 0);
  EXPECT_EQ(manager.getStep(1), nullptr);
}

// The task itself: needed only in a silent install, and the silent list of a
// valid response file passes.
TEST_F(ValidatorTaskTest, TaskRunsTheSilentListOfTheResponseFile) {
  load("INSTANCE = A\nA.NAME = zybone\nA.GROUP_NAME = zybgrp\nA.PASSWORD = OnePw1\n"
       "DATABASE = db1\ndb1.LOCATION = LOCAL\ndb1.DATABASE_NAME = SAMPLE\ndb1.INSTANCE = A\n"
       "CONTACT = c1\nc1.CONTACT_NAME = Ada\n"
       "c1.EMAIL = ada@example.com\nc1.INSTANCE = A\n");
  TaskRunValidatorSteps task;
  EXPECT_EQ(task.getId(), 40);
  EXPECT_EQ(task.getEstTime(), 0u);
  EXPECT_EQ(task.isNeeded(), 0);
  engine->setSilentInstall(1);
  EXPECT_NE(task.isNeeded(), 0);
  ZybRecorder events;
  ASSERT_EQ(engine->addObserver(events), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(task.execute(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  engine->deleteObserver(events);
  EXPECT_EQ(task.getStatus(), 0);
  ASSERT_EQ(events.events.size(), 2u);
  EXPECT_EQ(events.events[0].type, URE_TYPE_PROGRESS | URE_PROGRESS_START);
  EXPECT_EQ(events.events[1].type, URE_TYPE_PROGRESS | URE_PROGRESS_END);
  EXPECT_EQ(events.events[1].info, 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Step lifetimes
// ---------------------------------------------------------------------------

// The federated home steps and the role database steps trace their making
// and their end, each under its own class name.
TEST_F(ValidationTest, StepsTraceTheirConstructorAndDestructor) {
  const std::vector<std::pair<std::string, std::function<IValidatorStep*()>>> steps = {
      {"IValidatorOracle", [] { return new IValidatorOracle(); }},
      {"IValidatorSybase", [] { return new IValidatorSybase(); }},
      {"IValidatorMarbel", [] { return new IValidatorMarbel(); }},
      {"IValidatorSQLServer", [] { return new IValidatorSQLServer(); }},
      {"IValidatorDBMetadata", [] { return new IValidatorDBMetadata(); }},
      {"IValidatorDBWHC", [] { return new IValidatorDBWHC(); }},
      {"IValidatorDBToolsCatalog", [] { return new IValidatorDBToolsCatalog(); }},
      {"IValidatorDBYERK", [] { return new IValidatorDBYERK(); }},
      {"IValidatorDBMetadataSchema", [] { return new IValidatorDBMetadataSchema(); }},
      {"IValidatorDBSatelite", [] { return new IValidatorDBSatelite(); }},
  };
  URETrace* trace = URETrace::getInstance();
  for (const auto& step : steps) {
    SCOPED_TRACE(step.first);
    ZybRecorder traced;
    ASSERT_EQ(trace->addObserver(traced), 0);
    trace->setEnabled(1);
    delete step.second();
    trace->setEnabled(0);
    trace->deleteObserver(traced);
    std::vector<std::string> entered;
    for (const ZybRecordedEvent& record : traced.events) {
      if (record.info == 1 && record.function.rfind(step.first + "::", 0) == 0) {
        entered.push_back(record.function);
      }
    }
    EXPECT_EQ(entered, (std::vector<std::string>{step.first + "::" + step.first,
                                                 step.first + "::~" + step.first}));
  }
}
