#include "zybsteptest.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybivald.h"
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

void ZybStepTest::expect(IValidatorStep& step, bool silent, const ZybStepOutcome& expected,
                         const ZybGivenValues& given) {
  SCOPED_TRACE(silent ? "silent" : "wizard");
  engine->setSilentInstall(silent ? 1 : 0);
  ZybGivenRetriever retriever(given);
  step.setValueRetriever(&retriever);
  char* message = nullptr;
  EXPECT_EQ(step.isValid(&message), expected.rc);
  if (expected.number == 0) {
    EXPECT_EQ(message, nullptr) << message;
  } else if (message == nullptr) {
    ADD_FAILURE() << "no message, expected " << expected.number;
  } else {
    EXPECT_EQ(std::string(message), zybStepText(expected.number, expected.tokens));
  }
  step.setValueRetriever(nullptr);
}
