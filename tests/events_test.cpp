// Message tokens and event records: what the install log, the trace writers
// and the Java listeners rely on when they read a record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zybiinfo.h"
#include "zybscratch.h"
#include "zybure.h"

namespace {

// Joins the tokens in slot order, so one string comparison checks count, order and content
// together. An empty token still shows, as two commas side by side.
std::string tokensOf(const MsgTokenHolder& holder) {
  std::string all;
  for (uint32_t i = 0; i < holder.getNumberOfTokens(); ++i) {
    if (i) all += ",";
    all += holder.getTokenAt(i);
  }
  return all;
}

// A small installer catalogue under <image>/locale/en_US, built with gencat,
// with the engine pointed at it.
class CatalogueFixture : public ::testing::Test {
 protected:
  // Runs once for the suite, so the tests share one catalogue and must not change it. The ASSERT
  // macros need a function returning void, which is why the directory arrives through the static
  // member and not as a result.
  static void SetUpTestSuite() {
    image = zybScratchDir();
    ASSERT_FALSE(image.empty());
    const std::string dir = image + "/locale/en_US";
    ASSERT_EQ(system(("mkdir -p '" + dir + "'").c_str()), 0);
    FILE* source = fopen((image + "/texts.msg").c_str(), "w");
    ASSERT_NE(source, nullptr);
    // With the quote character declared, gencat drops the quotes around each text. The lengths
    // matter to the tests: 101 is exactly ten characters long, and 102 names the same marker
    // twice. 3507 is the text found for a progress record with task number 7.
    fputs("$quote \"\n$set 1\n"
          "100 \"File %1 not found in %2\"\n"
          "101 \"0123456789\"\n"
          "102 \"%1 and %1\"\n"
          "3507 \"Set up instances\"\n"
          "5018 \"Keyword absent\"\n",
          source);
    fclose(source);
    // gencat takes the catalogue to write first and the message source second.
    ASSERT_EQ(system(("gencat '" + dir + "/zybistring.cat' '" + image + "/texts.msg'").c_str()), 0);
  }
  static void TearDownTestSuite() { zybRemoveScratch(image); }

  // The engine is a singleton that outlives each test, so location and language are set anew here
  // and TearDown takes the location away again before the suite removes the directory.
  void SetUp() override {
    URE::getInstance()->setRuntimeLocation(image.c_str());
    URE::getInstance()->setLanguage("en_US");
  }
  void TearDown() override { URE::getInstance()->setRuntimeLocation(""); }

  static std::string image;
};
std::string CatalogueFixture::image;

// ---------------------------------------------------------------- tokens

TEST(MsgTokenHolder, NumbersBecomeDecimalTokensAtTheirExtremes) {
  MsgTokenHolder holder;
  // The argument types pick the overload: 32-bit and 64-bit, signed and unsigned. The last two
  // calls use long long literals, a type distinct from int64_t on platforms where that is long.
  holder.addToken(INT32_MIN);
  holder.addToken(UINT32_MAX);
  holder.addToken(INT64_MIN);
  holder.addToken(UINT64_MAX);
  holder.addToken(-5LL);
  holder.addToken(7ULL);
  EXPECT_EQ(tokensOf(holder),
            "-2147483648,4294967295,-9223372036854775808,18446744073709551615,-5,7");
  EXPECT_EQ(std::string(holder.getTokenAt(0)).size(), 11u);
  EXPECT_EQ(std::string(holder.getTokenAt(3)).size(), 20u);
  // Signs count as characters, separators and terminators do not: 11 + 10 + 20 + 20 + 2 + 1 = 64.
  EXPECT_EQ(holder.getTotalTokenSize(), 11u + 10 + 20 + 20 + 2 + 1);
}

TEST(MsgTokenHolder, CountsTextsAndKeepsPositions) {
  MsgTokenHolder holder("first");
  holder.addToken(static_cast<const char*>(nullptr));  // keeps its place as an empty token
  holder.addToken("third");
  EXPECT_EQ(holder.getNumberOfTokens(), 3u);
  // "first" and "third" give 5 + 5; the null token adds a position but no size.
  EXPECT_EQ(holder.getTotalTokenSize(), 10u);
  EXPECT_STREQ(holder.getTokenAt(1), "");
  EXPECT_STREQ(holder.getTokenAt(2), "third");
  EXPECT_STREQ(holder.getTokenAt(3), "");      // beyond the count: empty, never null
  EXPECT_STREQ(holder.getTokenAt(500), "");

  char** slots = nullptr;
  // The array view differs from getTokenAt for an unused slot: slots[3] is a real null pointer
  // that ends the list, while getTokenAt(3) answers with an empty string.
  EXPECT_EQ(holder.getTokensArray(&slots), 3u);
  ASSERT_NE(slots, nullptr);
  EXPECT_STREQ(slots[0], "first");
  EXPECT_EQ(slots[3], nullptr);
}

TEST(MsgTokenHolder, HoldsTenTokensAndNoMore) {
  MsgTokenHolder holder;
  // 0 to 9 fill the ten slots; 10 and 11 are dropped without an error. Each kept token is one
  // digit long, so a total size of 10 also proves that the dropped ones were not added to the sum.
  for (int i = 0; i < 12; ++i) holder.addToken(i);
  EXPECT_EQ(holder.getNumberOfTokens(), 10u);
  EXPECT_STREQ(holder.getTokenAt(9), "9");
  EXPECT_EQ(holder.getTotalTokenSize(), 10u);
}

TEST(MsgTokenHolder, RemovingShiftsTheRestForward) {
  MsgTokenHolder twice("A");
  twice.addToken("A");
  twice.addToken("B");
  twice.removeToken("A");  // the second "A" moves into the freed slot unseen
  // The slots go from A,A,B to A,B and the scan moves on to index 1, where it meets "B". One call
  // therefore doesn't clear neighbouring duplicates.
  EXPECT_EQ(tokensOf(twice), "A,B");
  EXPECT_EQ(twice.getTotalTokenSize(), 2u);

  MsgTokenHolder holder("one");
  holder.addToken("two");
  holder.addToken("three");
  holder.removeTokenAt(7);  // empty slot: nothing changes
  EXPECT_EQ(tokensOf(holder), "one,two,three");
  holder.removeTokenAt(0);
  EXPECT_EQ(tokensOf(holder), "two,three");
  // The sum shrinks with the removed token: 3 + 3 + 5 = 11 becomes 8.
  EXPECT_EQ(holder.getTotalTokenSize(), 8u);
  char** slots = nullptr;
  holder.getTokensArray(&slots);
  // The slot freed at the end is set back to null, so a reader of the array stops after two
  // tokens.
  EXPECT_EQ(slots[2], nullptr);
  holder.removeToken("absent");
  holder.removeToken(nullptr);
  EXPECT_EQ(tokensOf(holder), "two,three");
}

TEST(MsgTokenHolder, CopyIsDeep) {
  MsgTokenHolder original("a");
  original.addToken("b");
  MsgTokenHolder copy(original);
  // Changing the original after the copy is what tells a deep copy from a shared one: with shared
  // slots the copy would now read "b".
  original.removeTokenAt(0);
  EXPECT_EQ(tokensOf(copy), "a,b");
  EXPECT_EQ(copy.getTotalTokenSize(), 2u);
}

// ---------------------------------------------------------------- base and literal records

TEST(UREInfo, FunctionNameIsCutToTheBuffer) {
  UREInfo record(URE_TYPE_LOG, nullptr, 10, 0, "text", 0);
  char buffer[8] = "x";
  // Without a function name the answer is 5011.
  EXPECT_EQ(record.getFunction(buffer, sizeof buffer), 5011);
  record.setFunction("URE::start");
  // The name has ten characters and the buffer room for seven and the terminator. The caller gets
  // the cut name and 5006 together, so 5006 doesn't mean that the buffer is unusable.
  EXPECT_EQ(record.getFunction(buffer, sizeof buffer), 5006);
  EXPECT_STREQ(buffer, "URE::st");
  record.setFunction(nullptr);  // leaves the name as it was
  // Ten characters plus the terminator: the smallest buffer that takes the name whole.
  char whole[11];
  EXPECT_EQ(record.getFunction(whole, sizeof whole), 0);
  EXPECT_STREQ(whole, "URE::start");
}

TEST(UREInfo, LiteralTextFitsExactlyOrIsCut) {
  UREInfo record(URE_TYPE_LOG_ERROR, "f", 20, 5018, "abcdefg", 1);
  char buffer[8];
  // Seven characters need eight bytes; with seven the text loses its last letter. getMessageSize
  // leaves the terminator out, so a caller has to add one when sizing a buffer.
  EXPECT_EQ(record.getMessage(buffer, 8), 0);
  EXPECT_STREQ(buffer, "abcdefg");
  EXPECT_EQ(record.getMessage(buffer, 7), 5006);
  EXPECT_STREQ(buffer, "abcdef");
  EXPECT_EQ(record.getMessageSize(), 7u);
  EXPECT_EQ(record.getMsgNumber(), 0);
  EXPECT_EQ(record.getObjectType(), 2);
  // 5018 was passed as the info value. It stays apart from the message number, which is 0 for a
  // record with literal text.
  EXPECT_EQ(record.getInfo(), 5018);
  EXPECT_EQ(record.isFormatStringEnabled(), 1u);

  // Neither text nor message number: there is nothing to deliver, which gives 5011 like a missing
  // function name.
  UREInfo empty(URE_TYPE_LOG, "f", 0, 0, 0, nullptr, 0);
  EXPECT_EQ(empty.getMessage(buffer, sizeof buffer), 5011);
}

TEST(UREInfo, DataBlockIsCopiedWithItsType) {
  UREInfo record(URE_TYPE_TRACE, "f", 0, 3, 0, nullptr, 1);
  EXPECT_EQ(record.getData(), nullptr);
  EXPECT_EQ(record.getDataSize(), 0u);
  EXPECT_EQ(record.getDataType(), URE_DATA_BYTES);

  int32_t value = 42;
  record.setData(&value, sizeof value, URE_DATA_INT);
  // Clearing the source shows that the record holds the bytes and not the caller's pointer.
  value = 0;
  ASSERT_NE(record.getData(), nullptr);
  EXPECT_EQ(*static_cast<const int32_t*>(record.getData()), 42);
  EXPECT_EQ(record.getDataSize(), 4u);
  EXPECT_EQ(record.getDataType(), URE_DATA_INT);

  // An empty block keeps the type it was given; the copy keeps it too.
  record.setData("", 0, URE_DATA_STRING);
  // A length of 0 gives a null data pointer although the pointer passed in was not null, and the
  // four bytes stored before are gone.
  EXPECT_EQ(record.getData(), nullptr);
  EXPECT_EQ(record.getDataSize(), 0u);
  EXPECT_EQ(record.getDataType(), URE_DATA_STRING);
  EXPECT_EQ(UREInfo(record).getDataType(), URE_DATA_STRING);
  // Puts a block back, so that the copy below has data to duplicate.
  record.setData(&value, sizeof value, URE_DATA_INT);

  UREInfo copy(record);
  EXPECT_EQ(copy.getType(), URE_TYPE_TRACE);
  EXPECT_EQ(copy.getInfo(), 3);
  EXPECT_EQ(copy.getDataSize(), 4u);
  EXPECT_NE(copy.getData(), record.getData());
  char name[8];
  EXPECT_EQ(copy.getFunction(name, sizeof name), 5011);  // a copy carries no function name
}

TEST(UREInfo, TokensAreTheRecordsOwn) {
  MsgTokenHolder tokens("a");
  UREInfo record(URE_TYPE_LOG, "f", 0, 0, 100, &tokens, 0);
  // Added after the record was built, so it must not show up there: the record took its own copy
  // in the constructor.
  tokens.addToken("b");
  ASSERT_NE(record.getMsgTokens(), nullptr);
  EXPECT_EQ(record.getMsgTokens()->getNumberOfTokens(), 1u);

  UREInfo copy(record);
  ASSERT_NE(copy.getMsgTokens(), nullptr);
  EXPECT_NE(copy.getMsgTokens(), record.getMsgTokens());
  EXPECT_EQ(copy.getMsgNumber(), 100);
}

// ---------------------------------------------------------------- message records

TEST_F(CatalogueFixture, MessageRecordFillsInItsTokens) {
  MsgTokenHolder tokens("a");
  tokens.addToken("b");
  UREInfo record(URE_TYPE_LOG, "f", 0, 0, 100, &tokens, 0);
  char buffer[100];
  // Markers count from 1 and slots from 0, so %1 takes slot 0. The result has 21 characters, fewer
  // than the 25 reported as size, which is an upper bound here.
  EXPECT_EQ(record.getMessage(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "File a not found in b");
  // The text's length plus the total token size: markers are counted too.
  EXPECT_EQ(record.getMessageSize(), 23u + 2u);
}

TEST_F(CatalogueFixture, MessageRecordNeedsRoomForTextAndAllTokens) {
  MsgTokenHolder tokens(std::string(90, 't').c_str());
  UREInfo record(URE_TYPE_LOG, "f", 0, 0, 101, &tokens, 0);
  char buffer[101] = "untouched";
  // The check is made before insertion: 10 for the text, 90 for the token and 1 for the terminator
  // make 101. It ignores that this text has no marker. Unlike a literal text, nothing is cut into
  // the buffer on refusal.
  EXPECT_EQ(record.getMessage(buffer, 100), 5006);  // would fit after insertion, still refused
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(record.getMessage(buffer, 101), 0);
  EXPECT_STREQ(buffer, "0123456789");
}

TEST_F(CatalogueFixture, RepeatedMarkerNeverRunsPastTheBuffer) {
  MsgTokenHolder tokens(std::string(20, 'x').c_str());
  UREInfo record(URE_TYPE_LOG, "f", 0, 0, 102, &tokens, 0);
  char buffer[40];
  memset(buffer, '#', sizeof buffer);
  char* guard = buffer + 30;
  // The size check passes, as 9 + 20 + 1 = 30, but two insertions make 20 + 5 + 20 = 45
  // characters. Insertion has to stop at the buffer's end by itself: 29 characters and the
  // terminator, with the byte behind them untouched.
  EXPECT_EQ(record.getMessage(buffer, 30), 5006);
  EXPECT_EQ(strlen(buffer), 29u);
  EXPECT_EQ(*guard, '#');
}

TEST_F(CatalogueFixture, NumberAndTextReplaceEachOther) {
  UREInfo record(URE_TYPE_LOG, "f", 0, 0, "literal", 0);
  // Setting a number drops the literal text, and setting a text resets the number to 0, so a
  // record has one source for its message at a time.
  record.setMsgNumber(5018);
  char buffer[64];
  EXPECT_EQ(record.getMessage(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "Keyword absent");

  record.setMessage("again literal");
  EXPECT_EQ(record.getMsgNumber(), 0);
  EXPECT_EQ(record.getMessage(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "again literal");
}

TEST_F(CatalogueFixture, LookupFailureIsPassedOn) {
  UREInfo record(URE_TYPE_LOG, "f", 0, 0, 4711, nullptr, 0);
  char buffer[64] = "";
  EXPECT_EQ(record.getMessage(buffer, sizeof buffer), 5005);
  EXPECT_STREQ(buffer, "");  // the caller's buffer receives no fallback text
}

// ---------------------------------------------------------------- progress records

TEST(UREProgressInfo, ValuesAnswerOnlyForTheirProgressType) {
  struct Case {
    int32_t progressType;
    uint32_t runningTime;
    uint32_t percent;
    int32_t status;
  };
  // The value 77 goes into each record, and just the getter matching the type returns it. The
  // others answer with a marker: 0xFFFFFFFF for the unsigned getters, -1 for the status.
  const Case cases[] = {
      {URE_PROGRESS_START, 77, 0xFFFFFFFFu, -1},
      {URE_PROGRESS_END, 0xFFFFFFFFu, 0xFFFFFFFFu, 77},
      {URE_PROGRESS_PERCENT, 0xFFFFFFFFu, 77, -1},
  };
  for (const Case& c : cases) {
    UREProgressInfo record(c.progressType, 6, 77, "TaskSetupInstances::execute", 10, 0);
    EXPECT_EQ(record.getType(), c.progressType + URE_TYPE_PROGRESS);
    EXPECT_EQ(record.getProgressType(), c.progressType);
    EXPECT_EQ(record.getRunningTime(), c.runningTime);
    EXPECT_EQ(record.getPercent(), c.percent);
    EXPECT_EQ(record.getStatus(), c.status);
    EXPECT_EQ(record.getObjectType(), 1);
  }
}

TEST(UREProgressInfo, SettersKeepTheProgressBitAndSignOfTheValue) {
  UREProgressInfo record(URE_PROGRESS_START, 6, -1, nullptr, 0, 1);
  EXPECT_EQ(record.getInfo(), -1);
  // The value is kept in 64 bits. The status -1 above stayed negative, whereas this unsigned value
  // must come back as 4294967280 and not as -16.
  record.setRunningTime(0xFFFFFFF0u);
  EXPECT_EQ(record.getInfo(), 0xFFFFFFF0LL);  // zero-extended
  record.setProgressType(URE_PROGRESS_END);
  EXPECT_EQ(record.getType(), URE_PROGRESS_END + URE_TYPE_PROGRESS);
  // Readable through getStatus because the type was changed to the end type just before.
  record.setStatus(-3);
  EXPECT_EQ(record.getStatus(), -3);
  EXPECT_EQ(record.isFileset(), 1u);
}

TEST_F(CatalogueFixture, TaskNameComesFromTheCatalogueUnlessSet) {
  UREProgressInfo record(URE_PROGRESS_START, 7, 0, nullptr, 0, 0);
  char buffer[64];
  // No name was set, so task number 7 leads to catalogue message 3507.
  EXPECT_EQ(record.getTaskName(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "Set up instances");
  record.setTaskName("Own name");
  char small[4];
  // Returns 0 for a cut name, where getFunction and getMessage return 5006; the caller can't learn
  // of the cut from the code.
  EXPECT_EQ(record.getTaskName(small, sizeof small), 0);  // a set name is handed out cut
  EXPECT_STREQ(small, "Own");
  EXPECT_EQ(record.getTaskName(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "Own name");
}

}  // namespace
