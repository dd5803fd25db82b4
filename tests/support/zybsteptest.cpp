#include "zybsteptest.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybitrc.h"
#include "zybivald.h"
#include "zybrecorder.h"
#include "zybure.h"

const std::string* ZybGivenRetriever::find(const char* keyword, const char* prefix) {
  const std::string name =
      prefix != nullptr && *prefix != '\0' ? std::string(prefix) + "." + keyword : keyword;
  read.push_back(name);
  const auto found = given.find(name);
  return found == given.end() ? nullptr : &found->second;
}

int ZybGivenRetriever::getValue(const char* keyword, const char* prefix, char* buffer,
                                uint32_t size) {
  const std::string* value = find(keyword, prefix);
  if (value == nullptr) {
    return file ? IValidatorValueRetrieverSilent::getValue(keyword, prefix, buffer, size) : 5018;
  }
  if (value->empty()) return 5019;
  if ((*value)[0] == '!') return atoi(value->c_str() + 1);
  if (value->size() >= size) return 5006;
  memcpy(buffer, value->c_str(), value->size() + 1);
  return 0;
}

int ZybGivenRetriever::getValue(const char* keyword, const char* prefix, int32_t* number) {
  const std::string* value = find(keyword, prefix);
  if (value == nullptr) {
    return file ? IValidatorValueRetrieverSilent::getValue(keyword, prefix, number) : 5018;
  }
  if (value->empty()) return 5019;
  if ((*value)[0] == '!') return atoi(value->c_str() + 1);
  *number = atoi(value->c_str());
  return 0;
}

std::string zybStepText(int number, const std::vector<std::string>& tokens) {
  MsgTokenHolder holder;
  for (const std::string& token : tokens) holder.addToken(token.c_str());
  char buffer[8192] = {0};
  EXPECT_EQ(ureGetString(number, buffer, sizeof(buffer), &holder), 0) << number;
  return buffer;
}

void ZybStepTest::SetUp() {
  ZybEngineTest::SetUp();
  if (HasFatalFailure()) return;
  // The project's own texts, as an image carries them.
  const std::string dir = scratch + "/img/locale/en_US";
  ASSERT_EQ(system(("mkdir -p '" + dir + "'").c_str()), 0);
  for (const char* name : {"zybistring.cat", "zybinst.cat"}) {
    std::ifstream from(std::string(ZYB_BINARY_DIR "/msg/en_US/") + name, std::ios::binary);
    std::ofstream to(dir + "/" + name, std::ios::binary);
    to << from.rdbuf();
    ASSERT_TRUE(from.good() && to.good()) << name;
  }
  engine->setRuntimeLocation((scratch + "/img").c_str());
}

void ZybStepTest::TearDown() {
  engine->setSilentInstall(0);
  ZybEngineTest::TearDown();
}

void ZybStepTest::load(const std::string& file, const std::string& below) {
  ASSERT_EQ(engine->setResponseFile(writeFile("test.rsp", file).c_str()), 0);
  ASSERT_TRUE(engine->isResponseFileValid()) << file;
  size_t start = 0;
  while (start < below.size()) {
    size_t end = below.find('\n', start);
    if (end == std::string::npos) end = below.size();
    ASSERT_EQ(engine->addKeywordToResponseFile(below.substr(start, end - start).c_str()), 0);
    start = end + 1;
  }
}

std::vector<std::string> zybExpectMessageTexts(const std::map<int, int>& tokensOf) {
  std::vector<std::string> seen;
  for (const auto& entry : tokensOf) {
    std::vector<std::string> tokens;
    for (int i = 0; i < entry.second; ++i) tokens.push_back("TOKEN" + std::to_string(i + 1));
    const std::string shown = zybStepText(entry.first, tokens);
    for (const std::string& token : tokens) {
      EXPECT_NE(shown.find(token), std::string::npos) << entry.first << ": " << shown;
    }
    EXPECT_EQ(shown.find('%'), std::string::npos) << entry.first << ": " << shown;
    seen.push_back(shown);
  }
  return seen;
}

void ZybStepTest::expect(IValidatorStep& step, bool silent, const ZybStepOutcome& expected,
                         const ZybGivenValues& given) {
  ZybGivenRetriever retriever(given);
  expectFrom(step, silent, retriever, expected.rc, expected.number,
             expected.number == 0 ? "" : zybStepText(expected.number, expected.tokens));
}

void ZybStepTest::expectFrom(IValidatorStep& step, bool silent,
                             IValidatorValueRetriever& retriever, int rc, int number,
                             const std::string& shown) {
  SCOPED_TRACE(silent ? "silent" : "wizard");
  engine->setSilentInstall(silent ? 1 : 0);
  step.setValueRetriever(&retriever);
  char* message = nullptr;
  EXPECT_EQ(step.isValid(&message), rc);
  if (number == 0) {
    EXPECT_EQ(message, nullptr) << message;
  } else if (message == nullptr) {
    ADD_FAILURE() << "no message, expected " << number;
  } else {
    EXPECT_EQ(std::string(message), shown);
  }
  step.setValueRetriever(nullptr);
}

ZybStepTest::TracedRun ZybStepTest::runWithSecret(IValidatorStep& step,
                                                  const std::string& secret) {
  engine->setSilentInstall(1);
  IValidatorValueRetrieverSilent retriever;
  step.setValueRetriever(&retriever);
  ZybRecorder traced;
  URETrace* trace = URETrace::getInstance();
  TracedRun run = {-1, nullptr, 0};
  EXPECT_EQ(trace->addObserver(traced), 0);
  trace->setEnabled(1);
  run.rc = step.isValid(&run.message);
  trace->setEnabled(0);
  trace->deleteObserver(traced);
  step.setValueRetriever(nullptr);
  bool masked = false;
  for (const ZybRecordedEvent& record : traced.events) {
    EXPECT_EQ(record.data.find(secret), std::string::npos) << record.function;
    masked = masked || record.data.find("********") != std::string::npos;
  }
  if (run.rc == 0) {
    EXPECT_TRUE(masked) << "the password read is traced masked";
  }
  run.events = traced.events.size();
  return run;
}
