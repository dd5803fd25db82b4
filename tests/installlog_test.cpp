// The install log's handling of events before any log file is open: they go
// to the standard error stream (and no history file is touched).
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "zybenginetest.h"
#include "zybiexp.h"
#include "zybilog.h"
#include "zybure.h"

namespace {

class LogToStandardErrorTest : public ZybLogTest {
 protected:
  void SetUp() override {
    ZybLogTest::SetUp();
    if (HasFatalFailure()) return;
    useImageCatalogue({{2003, "ERR: "},
                       {2004, "WARN: "},
                       {2006, "Message %1 has no text."},
                       {5018, "\"quoted text\""},
                       {5019, "value %1 missing"}});
  }
  // What the events sent by the function wrote to the standard error stream.
  template <typename Send>
  std::string logged(Send send) {
    ::testing::internal::CaptureStderr();
    send();
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(LogToStandardErrorTest, NothingBeforeEnabling) {
  EXPECT_EQ(logged([] { ureSendInfo(URE_TYPE_LOG, "f", 1, 0, 5018, nullptr, 0, 0); }), "");
  log->setEnabled(1);
  EXPECT_EQ(logged([] { ureSendInfo(URE_TYPE_LOG, "f", 1, 0, 5018, nullptr, 0, 0); }),
            " quoted text\n");
}

TEST_F(LogToStandardErrorTest, TypesDecidePrefixOrSilence) {
  log->setEnabled(1);
  struct Case {
    int type;
    const char* line;
  } cases[] = {
      {0x4000001, "ERR: value x missing\n"},
      {0x24000001, "ERR: value x missing\n"},
      {0x4000100, "WARN: value x missing\n"},
      {0x5000000, "value x missing\n"},
      {0x4000002, "value x missing\n"},
      {0x4000003, ""},
      {0x4000102, ""},
      {0x2000000, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(logged([&] {
                MsgTokenHolder tokens("x");
                ureSendInfo(c.type, "f", 1, 0, 5019, &tokens, 0, 0);
              }),
              c.line)
        << std::hex << c.type;
  }
  EXPECT_EQ(logged([] { ureSendProgress(0x4000001 | 0x200, 9, 1, "f", 1); }), "");
}

// A failed command that printed nothing sends empty error texts: they leave
// no bare prefix line; an empty plain text is still an empty line.
TEST_F(LogToStandardErrorTest, EmptyErrorAndWarningTextsLeaveNoLine) {
  log->setEnabled(1);
  struct Case {
    int type;
    const char* text;
    const char* line;
  } cases[] = {
      {URE_TYPE_LOG_ERROR, "", ""},        {URE_TYPE_LOG_ERROR, " \n", ""},
      {URE_TYPE_LOG_WARNING, "", ""},      {URE_TYPE_LOG_ERROR, "failed", "ERR: failed\n"},
      {URE_TYPE_LOG_OUTPUT, "", "\n"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(logged([&] { ureSendInfoString(c.type, "f", 1, 0, &text[0], 0); }), c.line)
        << std::hex << c.type << " '" << c.text << "'";
  }
}

TEST_F(LogToStandardErrorTest, EventWithoutTextOrNumber) {
  log->setEnabled(1);
  EXPECT_EQ(logged([] { ureSendInfo(URE_TYPE_LOG_ERROR, "f", 1, 0, 0, nullptr, 0, 0); }),
            "Message 0 has no text.\n");
}

// A number the catalogue does not hold gives no text to log: the event is
// dropped rather than logged with the lookup's fallback.
TEST_F(LogToStandardErrorTest, EventWhoseTextCannotBeFoundIsNotLogged) {
  log->setEnabled(1);
  EXPECT_EQ(logged([] { ureSendInfo(URE_TYPE_LOG_ERROR, "f", 1, 0, 4711, nullptr, 0, 0); }), "");
}

TEST_F(LogToStandardErrorTest, FormattedTextsAreWrappedToEightyColumns) {
  log->setEnabled(1);
  std::string words;
  for (int i = 0; i < 30; ++i) words += "word" + std::to_string(i) + " ";
  std::string wrapped = logged([&] {
    ureSendInfoString(URE_TYPE_LOG, "f", 1, 0, const_cast<char*>(words.c_str()), 1);
  });
  size_t lines = 0, start = 0;
  for (size_t end = wrapped.find('\n'); end != std::string::npos;
       start = end + 1, end = wrapped.find('\n', start)) {
    EXPECT_LE(end - start, 80u);
    ++lines;
  }
  EXPECT_GT(lines, 1u);
  std::string plain = logged([&] {
    ureSendInfoString(URE_TYPE_LOG, "f", 1, 0, const_cast<char*>(words.c_str()), 0);
  });
  EXPECT_EQ(plain, words + "\n");
}

TEST_F(LogToStandardErrorTest, ATextLongerThanItsFirstGuessIsStillLogged) {
  log->setEnabled(1);
  // The size guess counts each token once; the marker repeats.
  ASSERT_EQ(zybWriteCatalogue(scratch + "/img/locale/en_US/zybistring.cat",
                              {{5019, "%1 %1 %1 %1 %1 %1 %1 %1"}}),
            0);
  std::string token(300, 'k');
  std::string line = logged([&] {
    MsgTokenHolder tokens(token.c_str());
    ureSendInfo(URE_TYPE_LOG, "f", 1, 0, 5019, &tokens, 0, 0);
  });
  EXPECT_EQ(line.size(), 8 * 300 + 7 + 1u);
}

}  // namespace
