// The keyword table and the value-rule language: every table rule is
// readable, the generator reproduces the committed table, and probes across
// every rule form and the table's prefixes give the expected verdicts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "zybikeyw.h"
#include "zybikwrule.h"
#include "zybikwtable.h"
#include "zybirspf.h"
#include "zybscratch.h"

namespace {

// Tests the keyword class from two sides. This helper hands a rule text straight to checkRules on
// an empty keyword, giving 1 for accepted and 0 for refused; the later tests build keywords whose
// constructor finds the table row by prefix and name and sets a status. Which prefixes count
// depends on the sections declared in the response file object passed in, so a section must be
// added before the keyword is made. The remaining tests check the table's rows against its
// generator and the splitting of raw lines into name and value.
int check(const char* rules, const char* value) {
  keyword k;
  return k.checkRules(value, rules);
}

}  // namespace

// ---------------------------------------------------------------------------
// The table

TEST(KeywordTable, EveryRuleTextIsReadable) {
  int thisPlatform = 0;
  for (int i = 0; i < kwTableSize; ++i) {
    const KeywordTableRow& r = kwTable[i];
    if (r.platforms & KW_PLATFORM_THIS) ++thisPlatform;
    for (const char* rules : {r.valueRules, r.excludedRules}) {
      // Either rule column may be null, which means the row has no rule of that kind.
      if (rules == nullptr) continue;
      // A malformed rule accepts the value, as the probes further down show, so a slip in the
      // table would quietly switch off a check. This test is where it would be noticed.
      EXPECT_NE(checkRuleSyntax(rules), RuleVerdict::Malformed) << r.name << ": " << rules;
    }
  }
  // 223 rows with prefixes plus the query-governor rows.
  EXPECT_EQ(thisPlatform, 223 + 21);
}

TEST(KeywordTable, NamesAreUniqueAndUpperCase) {
  std::set<std::string> names;
  for (int i = 0; i < kwTableSize; ++i) {
    std::string name = kwTable[i].name;
    // insert reports false for a name already in the set, so the second of two equal rows is the
    // one named in the failure.
    EXPECT_TRUE(names.insert(name).second) << name;
    for (char c : name) EXPECT_FALSE(c >= 'a' && c <= 'z') << name;
  }
}

TEST(KeywordTable, GeneratorReproducesCommittedTable) {
  ZybScratchDir scratch;
  ASSERT_FALSE(scratch.path.empty());
  std::string out = scratch.path + "/table.cpp";
  // The generator writes to the scratch directory, so the committed file is left alone and a
  // difference shows up as a failure, not as a changed source. The single quotes let the paths
  // hold blanks.
  std::string cmd = std::string("python3 '") + ZYB_SOURCE_DIR + "/tools/gen_keyword_table.py' '" +
                    ZYB_SOURCE_DIR + "/tools/keyword_table.txt' '" + out + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Whole texts are compared, so an edit made by hand in the generated file fails here even if it
  // changes no more than a blank.
  EXPECT_EQ(zybReadFile(out), zybReadFile(std::string(ZYB_SOURCE_DIR) + "/engine/zybikwtable_generated.cpp"))
      << "run tools/gen_keyword_table.py after changing tools/keyword_table.txt";
}

// ---------------------------------------------------------------------------
// The rule language

struct RuleProbe {
  const char* rules;
  const char* value;
  // The exact result expected from checkRules, 1 or 0.
  int accepted;
};

// A rule text is a list of alternatives parted by blanks, and one that fits is enough: "-1
// I(0,64000)" takes -1 through its first word although the range begins at 0.
TEST(RuleLanguage, Probes) {
  // Some verdicts need working out. I(0,4294967295) refuses 2147483648, which lies in the range
  // but not in a signed 32-bit integer. S(0x2,010) reads its limits as C numbers, 2 to 8, so nine
  // letters fail. A "!" opening a character set turns it into a list of forbidden characters, and
  // a fourth argument restricts the first character only. L(2,2,...) takes "5,,6" because the
  // empty item is not counted. "**" stands for a literal star, so A**B takes "A*B" but not "AxB".
  const RuleProbe probes[] = {
      // Integers: 32-bit signed, whole value read.
      {"I(0,4)", "4", 1}, {"I(0,4)", "+2", 1}, {"I(0,4)", " 3", 1}, {"I(0,4)", "4.0", 0},
      {"I(0,4)", "5", 0}, {"I(0,4)", "2x", 0}, {"I(0,4)", "0x3", 0}, {"I(0,4)", "-1", 0},
      {"I(0,4294967295)", "2147483647", 1}, {"I(0,4294967295)", "2147483648", 0},
      {"I(-1,64000)", "-1", 1}, {"I( 0 , 4 )", "2", 1}, {"I(0,4)", "0004", 1},
      {"I(0,4)", "3 ", 0}, {"I(0,999999999)", "999999999", 1},
      {"I(0,999999999)", "1000000000", 0}, {"I(0,4294967295)", "00000000002", 1},
      // Floats.
      {"F(1e-10,1)", "0.5", 1}, {"F(1e-10,1)", "0", 0}, {"F(0.1,100000.0)", "1e3", 1},
      {"F(0.1,100000.0)", "nan", 0}, {"F(0.1,100000.0)", "1e999", 0}, {"F(0,1)", "0.5x", 0},
      // Pairs.
      {"R(1,65535,':')", "100:200", 1}, {"R(1,65535,':')", "100 : 200", 1},
      {"R(1,65535,':')", "200:100", 0}, {"R(1,65535,':')", "100", 0},
      {"R(1,65535,':')", "100-200", 0}, {"R(1,65535,':')", "0:5", 0},
      {"R(1,10,'')", "3 4", 1}, {"R(1,10,'')", "3:4", 0}, {"R(1,10,'')", "34", 0},
      // Lengths and character sets.
      {"S(1,8,'! ')", "abcd", 1}, {"S(1,8,'! ')", "ab cd", 0}, {"S(1,8,'! ')", "abcdefghi", 0},
      {"S(1,8,'abc','a')", "abca", 1}, {"S(1,8,'abc','a')", "bac", 0},
      {"S(1,8,'abc')", "abca", 1}, {"S(1,8,'abc')", "dabc", 0}, {"S(0)", "anything at all", 1},
      {"S(1,8,'!x','!y')", "ab", 1}, {"S(1,8,'!x','!y')", "yb", 0}, {"S(1,8,'!x','!y')", "ax", 0},
      {"S(0x2,010)", "ab", 1}, {"S(0x2,010)", "abcdefghi", 0}, {"S(1,8,'','a')", "ab", 1},
      {"S(1,8,'','a')", "ba", 0}, {"S(1,8,'it''s')", "sit'", 1},
      // Lists.
      {"L(0,100,', ',APPC TCPIP)", "TCPIP, APPC", 1}, {"L(0,100,', ',APPC TCPIP)", "tcpip", 1},
      {"L(0,100,', ',APPC TCPIP)", "TCPIP,NETBIOS", 0}, {"L(2,2,',',I(0,2048))", "5", 0},
      {"L(2,2,',',I(0,2048))", "5,6", 1}, {"L(2,2,',',I(0,2048))", "5,,6", 1},
      {"L(2,2,',',I(0,2048))", "5,6,7", 0}, {"L(1,3,',',S(1,8,'! '))", "a,b", 1},
      {"L(1,2147483647,',', I(0,4095) )", "1, 2 ,3", 1},
      // Words and wildcards.
      {"BLANK", "blank", 1}, {"SYS*", "SYSADM", 1}, {"SYS*", "ASYS", 0}, {"**", "*", 1},
      {"**", "a", 0}, {"*AB", "ABAB", 0}, {"*AB", "XAB", 1}, {"*", "", 1}, {"A*C", "ABBC", 1},
      {"A*C", "ABCD", 0}, {"/.:/* /.../*", "/.../cell", 1}, {"VORLIX*", "vorlixadm", 1},
      {"*A*B", "XAYB", 1}, {"A*", "a", 1}, {"A**B", "A*B", 1}, {"A**B", "AxB", 0},
      {"YES", "YESS", 0},
      // Forms are recognised without regard to case; a separator set of several.
      {"i(0,4)", "3", 1}, {"i(0,4)", "x", 0}, {"s(2)", "a", 0}, {"R(1,10,'-,')", "3,4", 1},
      {"R(1,10,'-,')", "3 - 4", 1}, {"R(1,10,'-,')", "3;4", 0},
      // The character after the comma opens the quoted string, whatever it is.
      {"S(1,8, 'a')", "b", 1},
      // Alternatives.
      {"YES NO", "no", 1}, {"YES NO", "maybe", 0}, {"-1  I(0,64000)", "-1", 1},
      {"ANY -1  I(1,32767)", "0", 0},
      // Malformed rules accept the value.
      {"I(0", "x", 1}, {"I(a,4)", "x", 1}, {"S(1,8,abc)", "x", 1}, {"L(0,1,'',X)", "y", 1},
      {"L(0,1,',',)", "y", 1}, {"R(1,2;'x')", "y", 1},
  };
  for (const RuleProbe& p : probes) {
    EXPECT_EQ(check(p.rules, p.value), p.accepted) << p.rules << " with \"" << p.value << "\"";
  }
  // Without rules there is nothing to break, and without a value nothing to check: both are
  // accepted, the second even against the rule NO.
  EXPECT_EQ(check(nullptr, "x"), 1);
  EXPECT_EQ(check("NO", nullptr), 1);
}

TEST(RuleLanguage, QuotedStrings) {
  char* out = nullptr;
  // The result is the index of the closing quote. In 'ab''c'x the opening quote is at 0, the
  // doubled quote at 3 and 4 is read as one character of the text, and the closing one is at 6;
  // the x after it is not read.
  EXPECT_EQ(keyword::getQuotedString("'ab''c'x", &out), 6);
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out, "ab'c");
  // The string is allocated for the caller, who releases it with free, not delete.
  std::free(out);
  // An empty quoted string succeeds, with its closing quote at index 1, but gives a null pointer,
  // not an empty string. Callers must tell it from failure by the result, which is -1 when there
  // is no opening or closing quote.
  EXPECT_EQ(keyword::getQuotedString("''", &out), 1);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(keyword::getQuotedString("'open", &out), -1);
  EXPECT_EQ(keyword::getQuotedString("", nullptr), -1);
}

TEST(RuleLanguage, FileRuleReadsRegularFilesOnly) {
  ZybScratchDir scratch;
  ASSERT_FALSE(scratch.path.empty());
  std::string d = scratch.path;
  std::ofstream(d + "/profile.cfg") << "x\n";
  std::ofstream(d + "/setup.rsp") << "* nothing\n";
  // Opening a FIFO to read blocks until a writer comes, so the rule has to find out what kind of
  // file it is before opening it.
  ASSERT_EQ(mkfifo((d + "/pipe").c_str(), 0600), 0);

  EXPECT_EQ(check("P()", (d + "/profile.cfg").c_str()), 1);
  EXPECT_EQ(check("P()", (d + "/missing").c_str()), 0);
  EXPECT_EQ(check("P()", d.c_str()), 0);                      // a directory
  EXPECT_EQ(check("P()", (d + "/pipe").c_str()), 0);          // no hang on a FIFO
  EXPECT_EQ(check("P()", "profile.cfg"), 0);                  // relative without owner

  // Relative to the response file's folder; the value becomes the joined path.
  ResponseFile file((d + "/setup.rsp").c_str());
  // The section has to be declared first; with an undeclared prefix the keyword would be unknown
  // and its file rule would not be tried.
  file.addInstance("INST1");
  keyword k("INST1", "CLIENT_IMPORT_PROFILE", "profile.cfg", &file);
  EXPECT_EQ(k.getStatus(), KW_STATUS_VALID);
  EXPECT_EQ(std::string(k.getValue()), d + "/profile.cfg");
  keyword missing("INST1", "CLIENT_IMPORT_PROFILE", "absent.cfg", &file);
  EXPECT_EQ(missing.getStatus(), KW_STATUS_INVALID);
  // When the file is not found the value stays as it was written, without the folder in front.
  EXPECT_STREQ(missing.getValue(), "absent.cfg");
}

// ---------------------------------------------------------------------------
// Keywords against the table

struct KeywordProbe {
  // Null for a keyword given without a section.
  const char* prefix;
  const char* name;
  const char* value;
  // KW_STATUS_UNKNOWN means that no usable row was found for the name; KW_STATUS_INVALID that a
  // row was found and its rules refused the value.
  int status;
};

class KeywordAgainstTable : public ::testing::Test {
 protected:
  // One section or more of each kind, because a row is tied to the kinds it allows: PORT_NUMBER is
  // known under the instance INST1 but not under the node NODE1. googletest makes a new fixture
  // for each test, so sections added inside one do not reach the next.
  void SetUp() override {
    sections.addInstance("INST1");
    sections.addInstance("KIV");
    sections.addContact("ops");
    sections.addDatabase("SAMPLE");
    sections.addNode("NODE1");
  }
  FilelessResponseFile sections;
};

TEST_F(KeywordAgainstTable, Probes) {
  // A name without a prefix may still contain its section: INST1_NAME is read as INST1, one
  // separator character, then NAME. INST1 and INST1X leave no name after the separator and stay
  // unknown. Prefixes and names match in either case, as "inst1" and "install_type" show.
  const KeywordProbe probes[] = {
      {nullptr, "INSTALL_TYPE", "typical", KW_STATUS_VALID},
      {nullptr, "INSTALL_TYPE", "FULL", KW_STATUS_INVALID},
      {nullptr, "install_type", "CUSTOM", KW_STATUS_VALID},
      {nullptr, "PORT_NUMBER", "5000", KW_STATUS_UNKNOWN},  // no plain use
      {"INST1", "PORT_NUMBER", "5000", KW_STATUS_VALID},
      {"inst1", "PORT_NUMBER", "80", KW_STATUS_INVALID},
      {"INST2", "PORT_NUMBER", "5000", KW_STATUS_UNKNOWN},  // undeclared section
      {nullptr, "INST1_NAME", "abc", KW_STATUS_VALID},     // separator not examined
      {nullptr, "INST1", "abc", KW_STATUS_UNKNOWN},
      {nullptr, "INST1X", "abc", KW_STATUS_UNKNOWN},
      {nullptr, "TIRV_INSTANCE", "x", KW_STATUS_UNKNOWN},  // another platform's row
      {nullptr, "ZJORV_USER", "x", KW_STATUS_UNKNOWN},     // no prefix permission
      {"INST1", "DIAGPATH", "BLANK", KW_STATUS_VALID},
      {"INST1", "DIAGLEVEL", "BLANK", KW_STATUS_INVALID},
      // BLANK is the empty value: only rules that name it take it, not a
      // length or character rule that the five letters satisfy.
      {"INST1", "PASSWORD", "blank", KW_STATUS_INVALID},
      {nullptr, "DATABASE", "BLANK", KW_STATUS_INVALID},
      {nullptr, "FILE", "BLANK", KW_STATUS_INVALID},
      {nullptr, "FILE", "BLANKET", KW_STATUS_VALID},
      {"INST1", "SYSADM_GROUP", "Blank", KW_STATUS_VALID},
      {"INST1", "ZYBCOMM", "BLANK", KW_STATUS_VALID},
      {"INST1", "DIAGLEVEL", "4", KW_STATUS_VALID},
      {"SAMPLE", "ALIAS", "MYDB", KW_STATUS_VALID},
      {"SAMPLE", "ALIAS", "SYSDB", KW_STATUS_INVALID},     // excluded rule
      {"SAMPLE", "ALIAS", "1DB", KW_STATUS_INVALID},       // first character
      {"ops", "EMAIL", "a@b", KW_STATUS_VALID},
      {"NODE1", "PASSWORD", "secret", KW_STATUS_VALID},
      {"NODE1", "PORT_NUMBER", "5000", KW_STATUS_UNKNOWN},
      {"INST1", "SYSADM_GROUP", "vorlixadm", KW_STATUS_INVALID},
      {"INST1", "SYSADM_GROUP", "zybadm", KW_STATUS_VALID},
      {"INST1", "INSTANCE_MEMORY", "4294967295", KW_STATUS_INVALID},
      {"INST1", "INSTANCE_MEMORY", "automatic", KW_STATUS_VALID},
      {nullptr, "ZYBCOMM", "TCPIP, APPC", KW_STATUS_VALID},
      {"INST1", "ZYBATLD_PORTS", "100:200", KW_STATUS_VALID},
      // An instance called KIV must not turn KIV_UID into the instance's UID.
      {nullptr, "KIV_UID", "0", KW_STATUS_VALID},
      {"KIV", "UID", "0", KW_STATUS_INVALID},
      {nullptr, "PROD", "ZYB_OVU", KW_STATUS_VALID},
      {nullptr, "LANG", "eN", KW_STATUS_VALID},
      {nullptr, "WORDWIDTH", "64", KW_STATUS_INVALID},
  };
  for (const KeywordProbe& p : probes) {
    keyword k(p.prefix, p.name, p.value, &sections);
    // The prefix is replaced by "" when null, since a null char pointer must not be streamed.
    EXPECT_EQ(k.getStatus(), p.status)
        << (p.prefix ? p.prefix : "") << "." << p.name << "=" << p.value;
  }
}

// The match sees the sections as they are when the keyword is made: one
// added later counts, and of sections that begin alike each is tried.
TEST_F(KeywordAgainstTable, SectionsAddedLaterAndSectionsThatBeginAlike) {
  // Asked before the section exists, so the same three arguments give two different results around
  // the next line.
  EXPECT_EQ(keyword("LATE", "PORT_NUMBER", "5000", &sections).getStatus(), KW_STATUS_UNKNOWN);
  sections.addInstance("LATE");
  EXPECT_EQ(keyword("LATE", "PORT_NUMBER", "5000", &sections).getStatus(), KW_STATUS_VALID);
  // INST is the beginning of INST1, and SAMPLE of SAMPLE1, so a search that stopped at the first
  // section that fits would go wrong.
  sections.addInstance("INST");
  sections.addDatabase("SAMPLE1");
  // INST1XPORT_NUMBER shows why each section is tried: INST takes "1" as separator and leaves
  // XPORT_NUMBER, which has no row, while INST1 takes "X" and leaves PORT_NUMBER.
  // INST_1_PORT_NUMBER fits INST alone and leaves 1_PORT_NUMBER, so it stays unknown.
  const KeywordProbe probes[] = {
      {"INST", "PORT_NUMBER", "5000", KW_STATUS_VALID},
      {"INST1", "PORT_NUMBER", "5000", KW_STATUS_VALID},
      {nullptr, "INST1XPORT_NUMBER", "5000", KW_STATUS_VALID},  // any separator
      {nullptr, "INST_1_PORT_NUMBER", "5000", KW_STATUS_UNKNOWN},
      {"sample1", "ALIAS", "MYDB", KW_STATUS_VALID},
      {"SAMPLE1", "PORT_NUMBER", "5000", KW_STATUS_UNKNOWN},
  };
  for (const KeywordProbe& p : probes) {
    keyword k(p.prefix, p.name, p.value, &sections);
    EXPECT_EQ(k.getStatus(), p.status) << (p.prefix ? p.prefix : "") << "." << p.name;
  }
  // A name that begins with the file-link section is no instance keyword.
  sections.setTirvInstance("INST");
  EXPECT_EQ(keyword("INST1", "PORT_NUMBER", "5000", &sections).getStatus(), KW_STATUS_UNKNOWN);
  EXPECT_EQ(keyword("LATE", "PORT_NUMBER", "5000", &sections).getStatus(), KW_STATUS_VALID);
}

TEST_F(KeywordAgainstTable, OptionString) {
  // The letters are case-sensitive, unlike word rules. -f needs a file name straight after it,
  // while +f stands alone; -e takes exactly one letter, so -ec passes and -ecx does not. A minus
  // after a complete option is accepted, as in -a- and -es-.
  const struct {
    const char* value;
    int status;
  } probes[] = {
      {"-a -ec -ffile +f", KW_STATUS_VALID}, {"-f", KW_STATUS_INVALID}, {"-E", KW_STATUS_INVALID},
      {"-ecx", KW_STATUS_INVALID}, {"a", KW_STATUS_INVALID}, {"-es-", KW_STATUS_VALID},
      {"-a-", KW_STATUS_VALID}, {"-ab", KW_STATUS_INVALID}, {"BLANK", KW_STATUS_VALID},
  };
  for (const auto& p : probes) {
    keyword k(nullptr, "ZYBOPTIONS", p.value, &sections);
    EXPECT_EQ(k.getStatus(), p.status) << p.value;
  }
}

TEST_F(KeywordAgainstTable, ValuesAreTrimmedAndBlankReadsEmpty) {
  keyword k(nullptr, "INSTALL_SOURCE_PATH", "  /mnt/cd  ", &sections);
  EXPECT_STREQ(k.getValue(), "/mnt/cd");
  // The word BLANK, in either case, is turned into an empty string, which is a value that was
  // given. White space alone, tested next, gives no value at all: a null pointer, still valid
  // because no rule is applied to it.
  keyword blank("INST1", "DIAGPATH", "blank", &sections);
  EXPECT_STREQ(blank.getValue(), "");
  keyword none(nullptr, "INSTALL_TYPE", " \t ", &sections);
  EXPECT_EQ(none.getValue(), nullptr);
  EXPECT_EQ(none.getStatus(), KW_STATUS_VALID);
}

TEST_F(KeywordAgainstTable, OtherConstructorsAndInvalidate) {
  // This constructor only looks the name up and takes no value, hence the status "not validated"
  // even when a row is found. Its prefix brings its own separator, as the joined name INST1.TYPE
  // shows.
  keyword looked("INST1.", "TYPE", &sections);
  EXPECT_EQ(looked.getStatus(), KW_STATUS_NOT_VALIDATED);
  EXPECT_STREQ(looked.getName(), "INST1.TYPE");
  EXPECT_GE(looked.getRow(), 0);
  keyword unknown("INST1.", "NOPE", &sections);
  EXPECT_EQ(unknown.getStatus(), KW_STATUS_UNKNOWN);
  // Here the caller supplies the row number and it is kept as given, although no section P is
  // declared. The line is -1 because the keyword was not read from a file.
  keyword given("P", "Q", 7, &sections);
  EXPECT_EQ(given.getRow(), 7);
  EXPECT_EQ(given.getLine(), -1);

  keyword valid(nullptr, "INSTALL_TYPE", "CUSTOM", &sections);
  valid.invalidate();
  EXPECT_EQ(valid.getStatus(), KW_STATUS_INVALID);
  // Assignment onto an empty keyword carries the status along with name and value, so a copy of an
  // invalidated keyword does not become valid again.
  keyword copy;
  copy = valid;
  EXPECT_STREQ(copy.getName(), "INSTALL_TYPE");
  EXPECT_STREQ(copy.getValue(), "CUSTOM");
  EXPECT_EQ(copy.getStatus(), KW_STATUS_INVALID);
  // Invalidating does not touch an unknown keyword: the status goes on saying that the name has no
  // row.
  unknown.invalidate();
  EXPECT_EQ(unknown.getStatus(), KW_STATUS_UNKNOWN);
}

TEST(KeywordLine, SplitsLinesByTheGrammar) {
  // The first "=" ends the name, so "/mnt/cd=1" keeps its own. A "*" or "#" as the first visible
  // character makes the whole line a comment; later in the line it takes two, which is why "SYS*"
  // stays whole and "a ## note" becomes "a". "=abc" has an empty name, not a null one.
  const struct {
    const char* line;
    const char* name;   // null: no name
    const char* value;  // null: no value
  } probes[] = {
      {"INSTALL_TYPE=CUSTOM", "INSTALL_TYPE", "CUSTOM"},
      {"  LANG = EN ** all languages\n", "LANG", "EN"},
      {"INSTALL_SOURCE_PATH = /mnt/cd=1", "INSTALL_SOURCE_PATH", "/mnt/cd=1"},
      {"FILE = SYS*", "FILE", "SYS*"},
      {"FILE = a ## note", "FILE", "a"},
      {"* comment", nullptr, nullptr},
      {"   # comment", nullptr, nullptr},
      {"   \r\n", nullptr, nullptr},
      {"INSTALL_TYPE =   \r\n", "INSTALL_TYPE", nullptr},
      {"INSTALL_TYPE\r\n", "INSTALL_TYPE", nullptr},
      {"INSTALL_TYPE = COMPACT\r\n", "INSTALL_TYPE", "COMPACT"},
      {"=abc", "", "abc"},
  };
  for (const auto& p : probes) {
    // The constructor takes a writable buffer, so the literal is copied into a string first.
    std::string buffer = p.line;
    keyword k(&buffer[0], 4, nullptr);
    if (p.name == nullptr) {
      EXPECT_EQ(k.getName(), nullptr) << p.line;
    } else {
      ASSERT_NE(k.getName(), nullptr) << p.line;
      EXPECT_STREQ(k.getName(), p.name) << p.line;
    }
    if (p.value == nullptr) {
      EXPECT_EQ(k.getValue(), nullptr) << p.line;
    } else {
      ASSERT_NE(k.getValue(), nullptr) << p.line;
      EXPECT_STREQ(k.getValue(), p.value) << p.line;
    }
    // The line number passed in is kept for comments and empty lines too, where name and value are
    // null.
    EXPECT_EQ(k.getLine(), 4);
  }
  std::string nameless = "=abc";
  keyword k(&nameless[0], 1, nullptr);
  // An empty name finds no row, so the line is reported as an unknown keyword and not passed over
  // like a comment.
  EXPECT_EQ(k.getStatus(), KW_STATUS_UNKNOWN);
}
