// Message catalogue lookups, token insertion and word wrapping.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "zybenginetest.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybure.h"

namespace {

// A fresh engine with a known install path, language and HOME.
class MessageCatalogueTest : public ZybEngineTest {
 protected:
  void SetUp() override {
    ZybEngineTest::SetUp();
    if (HasFatalFailure()) return;
    setenv("HOME", (scratch + "/home").c_str(), 1);
  }

  std::string stringPath() {
    char path[1024];
    EXPECT_EQ(iGetStringCataloguePath(path, sizeof(path)), 0);
    return path;
  }
  std::string xiqPath() {
    char path[1024];
    EXPECT_EQ(iGetXIQCataloguePath(path, sizeof(path)), 0);
    return path;
  }
  // The installer's and the Xiq catalogue of an install image.
  void writeImageCatalogues(const ZybMessages& strings, const ZybMessages& xiq) {
    useImageCatalogue(strings, {{4711, "only in set 2"}});
    ASSERT_EQ(zybWriteCatalogue(scratch + "/img/locale/en_US/zybinst.cat", xiq), 0);
  }
};

TEST_F(MessageCatalogueTest, PathsFollowTheInstallImageOrTheInstallPath) {
  engine->setLanguage("de_DE.UTF-8");
  EXPECT_EQ(stringPath(), scratch + "/inst/msg/de_DE/zybistring.cat");
  // Without an image the Xiq catalogue is under HOME with the language as held.
  EXPECT_EQ(xiqPath(), scratch + "/home/build/cur/install/msg/de_DE.UTF-8/zybinst.cat");
  engine->setRuntimeLocation("/img/");
  EXPECT_EQ(stringPath(), "/img/locale/de_DE/zybistring.cat");
  EXPECT_EQ(xiqPath(), "/img/locale/de_DE/zybinst.cat");
}

TEST_F(MessageCatalogueTest, XiqPathWithoutHomeIsTheBareName) {
  unsetenv("HOME");
  EXPECT_EQ(xiqPath(), "zybinst.cat");
}

TEST_F(MessageCatalogueTest, LanguageNeverLeadsOutOfTheCatalogueDirectory) {
  for (const char* language : {"../../etc", "a/b/c", "en_US/.."}) {
    URE::cleanup();
    engine = URE::getInstance();
    engine->setLanguage(language);
    EXPECT_EQ(stringPath(), scratch + "/inst/msg/en_US/zybistring.cat") << language;
    EXPECT_EQ(xiqPath(), scratch + "/home/build/cur/install/msg/en_US/zybinst.cat") << language;
  }
}

TEST_F(MessageCatalogueTest, LanguageFromTheEnvironmentIsBounded) {
  URE::cleanup();
  engine = URE::getInstance();
  char language[100];
  unsetenv("LANG");
  engine->getLanguage(language);
  EXPECT_STREQ(language, "en_US");
  setenv("LANG", "fr_FR.ISO8859-15@euro-and-a-long-tail/../../x", 1);
  memset(language, 'x', sizeof(language));
  engine->getLanguage(language);
  EXPECT_STREQ(language, "fr_FR.ISO88");
  EXPECT_EQ(stringPath(), scratch + "/inst/msg/fr_FR/zybistring.cat");
  unsetenv("LANG");
}

TEST_F(MessageCatalogueTest, LooksUpSetOneOfEachCatalogue) {
  writeImageCatalogues({{5018, "Keyword missing."}, {2000, "\"Begun: \""}},
                       {{38, "Xiq thirty-eight"}});
  char text[200];
  EXPECT_EQ(ureGetString(5018, text, sizeof(text), nullptr), 0);
  EXPECT_STREQ(text, "Keyword missing.");
  EXPECT_EQ(ureGetXIQMsg(1038, text, sizeof(text), nullptr), 0);
  EXPECT_STREQ(text, "Xiq thirty-eight");
  // 4711 is only in set 2.
  EXPECT_EQ(ureGetString(4711, text, sizeof(text), nullptr), 5005);
  EXPECT_STREQ(text, "Unable to find the string resource 4711");
  EXPECT_EQ(ureGetXIQMsg(38, text, sizeof(text), nullptr), 5005);
}

TEST_F(MessageCatalogueTest, FallbacksAndCuts) {
  char text[300];
  EXPECT_EQ(ureGetString(5018, text, sizeof(text), nullptr), 5001);
  EXPECT_EQ(std::string(text),
            "Could not load the resource library " + scratch + "/inst/msg/en_US/zybistring.cat");
  EXPECT_EQ(ureGetString(5018, text, 10, nullptr), 5001);
  EXPECT_STREQ(text, "Could not");

  writeImageCatalogues({{5018, "Keyword missing."}}, {});
  EXPECT_EQ(ureGetString(5018, text, 8, nullptr), 5006);
  EXPECT_STREQ(text, "Keyword");
  EXPECT_EQ(ureGetString(5018, text, 17, nullptr), 0);
  EXPECT_EQ(ureGetString(4711, text, 11, nullptr), 5005);
  EXPECT_STREQ(text, "Unable to ");
}

TEST_F(MessageCatalogueTest, TokensFillTheNumberedMarkers) {
  writeImageCatalogues({{1, "File %1 not found in %2"},
                        {2, "%1 and %1"},
                        {3, "50% done"},
                        {4, "at the end %"},
                        {5, "zero %0 here"},
                        {6, "0123456789"},
                        {7, "%1%1%1%1%1%1"}},
                       {{1, "Xiq %2 then %1"}});
  struct Case {
    int number;
    std::vector<const char*> tokens;
    int rc;
    const char* text;
  } cases[] = {
      {1, {"a", "b"}, 0, "File a not found in b"},
      {1, {"a"}, 0, "File a not found in "},
      {2, {"x"}, 0, "x and x"},
      {3, {"x"}, -1, "50% done"},
      {4, {"x"}, -1, "at the end %"},
      {5, {"x"}, -1, "zero %0 here"},
  };
  for (const Case& c : cases) {
    MsgTokenHolder tokens;
    for (const char* token : c.tokens) tokens.addToken(token);
    char text[200];
    EXPECT_EQ(ureGetString(c.number, text, sizeof(text), &tokens), c.rc) << c.number;
    EXPECT_STREQ(text, c.text) << c.number;
  }
  MsgTokenHolder pair;
  pair.addToken("one");
  pair.addToken("two");
  char text[200];
  EXPECT_EQ(ureGetXIQMsg(1001, text, sizeof(text), &pair), 0);
  EXPECT_STREQ(text, "Xiq two then one");

  // Room is checked against the text plus all tokens before insertion.
  MsgTokenHolder ninety(std::string(90, 't').c_str());
  EXPECT_EQ(ureGetString(6, text, 100, &ninety), 5006);
  EXPECT_STREQ(text, "0123456789");
  EXPECT_EQ(ureGetString(6, text, 101, &ninety), 0);

  // A repeated marker outgrows that check: the text is cut, never overrun.
  MsgTokenHolder twenty(std::string(20, 'r').c_str());
  char guarded[40 + 8];
  memset(guarded, '#', sizeof(guarded));
  EXPECT_EQ(ureGetString(7, guarded, 40, &twenty), 5006);
  EXPECT_STREQ(guarded, "%1%1%1%1%1%1");
  for (size_t i = 40; i < sizeof(guarded); ++i) EXPECT_EQ(guarded[i], '#');
}

TEST(TokenInsertion, MarkersAndBounds) {
  MsgTokenHolder tokens("first");
  tokens.addToken("second");
  struct Case {
    const char* input;
    int rc;
    const char* output;
  } cases[] = {
      {"", 0, ""},
      {"%2/%1", 0, "second/first"},
      {"%3 is beyond", 0, " is beyond"},
      {"%% twice", -1, " twice"},
      {"% 2 blank first", 0, "second blank first"},
      {"%12", 0, ""},
  };
  for (const Case& c : cases) {
    char out[64];
    EXPECT_EQ(iInsertTokens(out, sizeof(out), c.input, &tokens), c.rc) << c.input;
    EXPECT_STREQ(out, c.output) << c.input;
  }
  char small[8];
  memset(small, '#', sizeof(small));
  EXPECT_EQ(iInsertTokens(small, 6, "%1%1%1", &tokens), 5006);
  EXPECT_STREQ(small, "first");
  EXPECT_EQ(small[6], '#');

  // The unsized form is bounded by the input's length plus the token sizes.
  char input[] = "%1%1%1%1";
  char out[8 + 11 + 1 + 16];
  memset(out, '#', sizeof(out));
  EXPECT_EQ(iInsertTokens(out, input, &tokens), 5006);
  EXPECT_EQ(strlen(out), 8u + 11u);
  EXPECT_EQ(out[8 + 11 + 1], '#');
}

struct WrapCase {
  const char* text;
  short size;
  short width;
  long length;  // -1: the text's length
  const char* wrapped;
  int answer;
};

class WrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    URE::cleanup();
    URE::getInstance()->setLanguage("en_US");
  }
  void TearDown() override { URE::cleanup(); }

  void check(const WrapCase& c) {
    char buffer[256] = {0};
    memcpy(buffer, c.text, strlen(c.text) + 1);
    long length = c.length < 0 ? static_cast<long>(strlen(c.text)) : c.length;
    EXPECT_EQ(iFormatString(buffer, c.size, c.width, length), c.answer) << c.text;
    EXPECT_EQ(std::string(buffer), std::string(c.wrapped)) << c.text;
  }
};

TEST_F(WrapTest, SingleByte) {
  const WrapCase cases[] = {
      {"aaaa bbbb cccc", 100, 10, -1, "aaaa bbbb \ncccc\n", 16},
      {"abcdefghijklmno", 100, 10, -1, "abcdefghi\njklmno\n", 17},
      {"abcdefghij", 100, 10, -1, "abcdefghi\nj\n", 12},
      {"foo bar     ", 100, 9, -1, "foo bar\n", 8},
      {"one,two,three", 100, 6, -1, "one,\ntwo,\nthree\n", 16},
      {"line\none\r", 100, 80, -1, "line one\n", 9},
      {"line\none", 100, 80, 2, "line\none\n", 9},
      {"abcdefghijklmnopqr", 20, 4, -1, "abc\ndef\nghi\njkl\nmn\n", 24},
      {"abc", 100, 1, -1, "a\nb\nc\n", 6},
      {"a   b", 100, 0, -1, "a   b\n", 6},
  };
  for (const WrapCase& c : cases) check(c);
}

TEST_F(WrapTest, DoubleByte) {
  URE::getInstance()->setLanguage("ja_JP");
  ASSERT_EQ(iMaxCharWidth(), 2);
  ASSERT_EQ(iGetDatastream(), 1);
  const WrapCase cases[] = {
      // Exactly the width: not wrapped in this mode.
      {"abcdefghij", 100, 10, -1, "abcdefghij\n", 11},
      // A two-byte character crossing the width by one byte stays on its line.
      {"\x82\xa0\x82\xa0\x82\xa0\x82\xa0", 100, 5, -1, "\x82\xa0\x82\xa0\x82\xa0\n\x82\xa0\n",
       10},
      {"hello world again", 100, 10, -1, "hello\nworld\nagain\n", 18},
      // Cut on a boundary at size-1: the last character goes, two line breaks end it.
      {"a\x82\xa0\x82\xa0", 6, 100, -1, "a\x82\xa0\n\n", 6},
      {"\x82\xa0\x82\xa0" "b", 6, 100, -1, "\x82\xa0\x82\xa0\n", 6},
      // A line feed's byte value as a trailing byte is not a line end.
      {"\x82\x0a" "b", 100, 80, -1, "\x82\x0a" "b\n", 4},
  };
  for (const WrapCase& c : cases) check(c);
}

TEST_F(WrapTest, CharacterWiderThanTheLineStillEnds) {
  URE::getInstance()->setLanguage("zh_TW");
  ASSERT_EQ(iGetDatastream(), 6);
  check({"\x8e\xa1\xa2\xa3\x8e\xa1\xa2\xa3", 100, 3, -1, "\x8e\xa1\xa2\xa3\n\x8e\xa1\xa2\xa3\n",
         10});
}

TEST_F(WrapTest, LanguageTablesCompareWholeNames) {
  struct Case {
    const char* language;
    int width;
    int datastream;
  } cases[] = {{"ja_JP.eucJP", 1, 0}, {"Ja_JP", 2, 1}, {"zh_CN", 2, 2}, {"ko_KR", 2, 3},
               {"zh_TW", 2, 6},       {"Db_TS", 2, 0}, {"de_DE", 1, 0}};
  for (const Case& c : cases) {
    URE::cleanup();
    URE::getInstance()->setLanguage(c.language);
    EXPECT_EQ(iMaxCharWidth(), c.width) << c.language;
    EXPECT_EQ(iGetDatastream(), c.datastream) << c.language;
  }
}

TEST(LeadBytes, TablePerDatastream) {
  struct Case {
    unsigned int datastream;
    unsigned char byte;
    int trailing;
  } cases[] = {{1, 0x81, 1}, {1, 0x9F, 1}, {1, 0xA0, 0}, {1, 0xE0, 1}, {1, 0xFC, 1},
               {1, 0xFD, 0}, {2, 0x8E, 1}, {2, 0x8F, 2}, {2, 0xA1, 1}, {2, 0xFE, 1},
               {2, 0xFF, 0}, {3, 0x8E, 0}, {3, 0x8F, 1}, {3, 0xFE, 1}, {6, 0x8E, 3},
               {6, 0x8F, 0}, {6, 0xA1, 1}, {0, 0x81, 0}, {1, 'a', 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(iDbrg(c.datastream, static_cast<char>(c.byte)), c.trailing)
        << c.datastream << " " << int(c.byte);
  }
}

}  // namespace

// The project's own catalogues, as the build makes them: every message the
// engine core sends or shows has a text, the log's time labels fit their
// buffers, and the texts with tokens have their markers.
class ProjectCatalogueTest : public ZybEngineTest {
 protected:
  void SetUp() override {
    ZybEngineTest::SetUp();
    if (HasFatalFailure()) return;
    // An install image whose locale directory is the build's catalogues.
    ASSERT_EQ(symlink((std::string(ZYB_BINARY_DIR) + "/msg").c_str(),
                      (scratch + "/locale").c_str()),
              0);
    engine->setRuntimeLocation(scratch.c_str());
  }
};

TEST_F(ProjectCatalogueTest, EngineMessagesHaveTexts) {
  const int numbers[] = {1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,
                         12,   13,   14,   20,   1039, 2000, 2001, 2003, 2004, 2006, 2009,
                         2010, 5001, 5002, 5003, 5004, 5005, 5006, 5012, 5013, 5014, 5015,
                         5016, 5017, 5018, 5019, 5020, 5078, 5079, 5148, 5268, 5270, 5271,
                         5272, 5273, 5402, 5403, 5518, 5519};
  for (int number : numbers) {
    char text[1024];
    EXPECT_EQ(ureGetString(number, text, sizeof(text), nullptr), 0) << number << ": " << text;
  }
  // The task names: 3500 plus the identifier of every task.
  const int tasks[] = {4,  5,  6,  9,  18, 19, 22, 23, 26, 30, 31, 32, 34, 36, 38, 39,
                       40, 41, 42, 43, 46, 47, 48, 50, 52, 54, 55, 57, 59, 63, 64};
  for (int task : tasks) {
    char text[1024];
    EXPECT_EQ(ureGetString(3500 + task, text, sizeof(text), nullptr), 0) << task;
  }
}

TEST_F(ProjectCatalogueTest, LogTimeLabelsFitTheirBuffers) {
  for (int number : {2000, 2001}) {
    char text[44];
    EXPECT_EQ(ureGetString(number, text, sizeof(text), nullptr), 0) << number;
  }
}

TEST_F(ProjectCatalogueTest, TokensAppearInTheirTexts) {
  struct Case {
    int number;
    std::vector<const char*> tokens;
  } cases[] = {
      {5001, {"/opt/lib/libx.so", "2 (no such file)"}},
      {5004, {"sqlxStart", "undefined symbol"}},
      {5017, {"NOT_A_KEYWORD", "7"}},
      {5015, {"abc", "PORT"}},
      {5402, {"Zyb Ovu Edition", "/tmp/zybsetup.log"}},
  };
  for (const Case& c : cases) {
    MsgTokenHolder tokens;
    for (const char* token : c.tokens) tokens.addToken(token);
    char text[1024];
    const int rc = c.number > 1000 && c.number < 2000
                       ? ureGetXIQMsg(c.number, text, sizeof(text), &tokens)
                       : ureGetString(c.number, text, sizeof(text), &tokens);
    ASSERT_EQ(rc, 0) << c.number;
    for (const char* token : c.tokens) EXPECT_NE(strstr(text, token), nullptr) << text;
    EXPECT_EQ(strchr(text, '%'), nullptr) << text;
  }
}

namespace {

// A numbered marker ("%" and a digit) left in a text the user reads.
bool hasMarker(const char* text) {
  for (const char* p = strchr(text, '%'); p != nullptr; p = strchr(p + 1, '%')) {
    if (p[1] >= '0' && p[1] <= '9') return true;
  }
  return false;
}

struct Lookup {
  const char* catalogue;
  int (*lookUp)(int, char*, int, MsgTokenHolder*);
  int first;
  int last;
};

// Both catalogues: the installer's under every number the engine uses, the
// engine's (Xiq) under 1001 to 1999.
const Lookup kCatalogues[] = {{"installer", ureGetString, 1, 9999},
                              {"engine", ureGetXIQMsg, 1001, 1999}};

// The messages that are sent or shown with no token holder at all: names and
// labels (editions, products, filesets, database roles, summary labels, task
// names, the log's labels), the prerequisite texts and the engine's
// directory-service message (whose C conversions their senders fill), and
// the events and step messages sent without tokens. Every other message goes
// with a holder, which fills each numbered marker (empty past its tokens).
struct Range {
  int catalogue;  // index into kCatalogues
  int first;
  int last;
};
const Range kWithoutHolder[] = {
    {0, 1, 999},     {0, 1002, 1002}, {0, 1039, 1045}, {0, 2000, 2001},
    {0, 2003, 2004}, {0, 2009, 2009}, {0, 2500, 3999}, {0, 5002, 5003},
    {0, 5020, 5020}, {0, 5046, 5046}, {0, 5101, 5101}, {0, 5268, 5268},
    {0, 5270, 5270}, {0, 5303, 5303}, {0, 5534, 5534}, {1, 1131, 1131},
};

}  // namespace

// Every message of the project's catalogues reads whole in each form the
// engine and its steps send it: with a holder of any number of tokens, and
// without one where it is sent without one. No "%1" reaches a user.
TEST_F(ProjectCatalogueTest, NoMessageKeepsAMarkerInAnyFormItIsSent) {
  size_t found = 0;
  for (const Lookup& catalogue : kCatalogues) {
    for (int number = catalogue.first; number <= catalogue.last; ++number) {
      char text[8192] = {0};
      if (catalogue.lookUp(number, text, sizeof(text), nullptr) == 5005) continue;
      ++found;
      MsgTokenHolder tokens;
      for (int count = 0; count <= 10; ++count) {
        if (count > 0) tokens.addToken(("T" + std::to_string(count)).c_str());
        catalogue.lookUp(number, text, sizeof(text), &tokens);
        EXPECT_FALSE(hasMarker(text))
            << catalogue.catalogue << " " << number << " with " << count << " tokens: " << text;
      }
    }
  }
  EXPECT_GT(found, 500u) << "the build's catalogues were not read";

  for (const Range& range : kWithoutHolder) {
    const Lookup& catalogue = kCatalogues[range.catalogue];
    for (int number = range.first; number <= range.last; ++number) {
      char text[8192] = {0};
      const int rc = catalogue.lookUp(number, text, sizeof(text), nullptr);
      if (rc == 5005) continue;
      EXPECT_EQ(rc, 0) << catalogue.catalogue << " " << number;
      EXPECT_FALSE(hasMarker(text))
          << catalogue.catalogue << " " << number << " without tokens: " << text;
    }
  }
}
