// Text utilities: case-insensitive comparison and search, token and pattern
// matching, replacement, list editing, quoting, bounded copies, version texts.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "zybiutility.h"

namespace {

// Checks the text utilities with fixed inputs, mostly as tables of cases that a loop passes to the
// function under test. Search results are compared by address, as offsets into the searched text,
// and where a refused call must leave its output alone, the output holds a known value beforehand.
// The multibyte test changes the locale of the whole process and sets it back to C at its end.
// WHOLE is kept apart from the lengths in the cases, since a negative length such as -5 is a case
// of its own.
const int WHOLE = -1000;

// The expected value is compared exactly, so a difference has to come back as -1 or 1 and not as a
// distance between characters.
struct CompareCase {
  const char* a;
  const char* b;
  int n;  // WHOLE: iStricmp over the whole texts
  int expected;
};

TEST(TextCompare, IgnoresCaseAndOrdersHighBytesFirst) {
  // A byte from 0x80 up sorts before the letters, as a negative signed char does: 0xe4 is -28, 'a'
  // is 97. A length of 0 or less compares nothing and gives 0, and a length beyond the end stops
  // at the terminator.
  const CompareCase cases[] = {
      {"abc", "ABC", WHOLE, 0}, {"abc", "abd", WHOLE, -1}, {"abd", "abc", WHOLE, 1},
      {"", "a", WHOLE, -1},     {"a", "", WHOLE, 1},       {"\xe4", "a", WHOLE, -1},
      {"abcX", "ABCY", 3, 0},  {"abcX", "ABCY", 4, -1}, {"x", "y", 0, 0},
      {"x", "y", -5, 0},       {"ab", "abc", 5, -1},   {"same", "SAME", 100, 0},
  };
  for (const CompareCase& c : cases) {
    const int got = c.n == WHOLE ? iStricmp(c.a, c.b) : iStrincmp(c.a, c.b, c.n);
    EXPECT_EQ(got, c.expected) << c.a << " / " << c.b << " n=" << c.n;
  }
}

struct SearchCase {
  const char* text;
  const char* part;
  int offset;  // -1: null expected
};

TEST(TextSearch, FindsPartsPrefixesAndSuffixesWithoutCase) {
  const char* dataBase = "Data Base";
  // An empty or null part is found at the start of a text, but not in an empty text: there even
  // the empty part gives null.
  const SearchCase contains[] = {
      {dataBase, "BASE", 5}, {dataBase, "", 0}, {dataBase, nullptr, 0},
      {dataBase, "bases", -1}, {"", "", -1},     {"", "a", -1},
  };
  for (const SearchCase& c : contains) {
    char* got = iStristr(c.text, c.part);
    if (c.offset < 0)
      EXPECT_EQ(got, nullptr) << c.text << " / " << (c.part ? c.part : "(null)");
    else
      EXPECT_EQ(got, c.text + c.offset) << c.text << " / " << (c.part ? c.part : "(null)");
  }
  EXPECT_EQ(iStristr(nullptr, "a"), nullptr);

  const char* install = "Install";
  EXPECT_EQ(iStristrfirst(install, "INST"), install);
  EXPECT_EQ(iStristrfirst(install, "stall"), nullptr);
  EXPECT_EQ(iStristrfirst(install, "InstallLonger"), nullptr);
  EXPECT_EQ(iStristrfirst(install, ""), install);
  EXPECT_EQ(iStristrfirst(nullptr, "a"), nullptr);

  const char* level = "file.LVL";
  EXPECT_EQ(iStristrlast(level, ".lvl"), level + 4);
  EXPECT_EQ(iStristrlast(level, ".lv"), nullptr);
  EXPECT_EQ(iStristrlast(level, "longer than the text"), nullptr);
  // An empty suffix matches at the terminator, offset 8 of the eight characters. A null suffix
  // gives the last character instead, offset 7, and null for an empty text, which has none.
  EXPECT_EQ(iStristrlast(level, ""), level + 8);
  EXPECT_EQ(iStristrlast(level, nullptr), level + 7);
  EXPECT_EQ(iStristrlast("", nullptr), nullptr);
}

TEST(TextSearch, TokensCountOnlyAsWholeWords) {
  const char* text = "xab ab";
  // The "ab" at offset 1 is rejected because an x stands before it; the one at offset 4 lies
  // between a blank and the end of the text.
  EXPECT_EQ(iFindToken(text, "ab", " \t"), text + 4);
  EXPECT_EQ(iFindToken("abc", "ab", " \t"), nullptr);
  const char* tabbed = "one\ttwo";
  EXPECT_EQ(iFindToken(tabbed, "two", " \t"), tabbed + 4);
  EXPECT_EQ(iFindToken(tabbed, "", " "), tabbed);
  // The search goes on behind a rejected occurrence.
  const char* overlap = "aaa aa";
  // At offset 0 a further a follows and at offset 1 one stands before, so only offset 4 is a whole
  // word.
  EXPECT_EQ(iFindToken(overlap, "aa", " "), overlap + 4);
}

struct PatternCase {
  const char* pattern;
  const char* name;
  int caseSensitive;
  int expected;
};

TEST(TextPattern, StarIsTheOnlyWildcardAndThePatternStaysIntact) {
  // A closing ".*" also accepts a name without a dot, so "*.*" takes "README" and "x*a*.*" takes
  // "xyab". The question mark matches only itself. For "*c" on "abcabc" the star has to reach past
  // the first c, since the pattern must use up the whole name.
  const PatternCase cases[] = {
      {"*.*", "README", 1, 1},      {"*.*", "a.b", 1, 1},         {"zybi*.log", "zybio1.log", 1, 1},
      {"zybi*.log", "zybio1.txt", 1, 0}, {"a?c", "abc", 1, 0},     {"a?c", "a?c", 1, 1},
      {"A*", "abc", 0, 1},          {"A*", "abc", 1, 0},          {"", "", 1, 1},
      {"", "a", 1, 0},              {"abc", "ab", 1, 0},          {"ab", "abc", 1, 0},
      {"*", "", 1, 1},              {"*c", "abcabc", 1, 1},       {"a*b*c", "axxbyyc", 1, 1},
      {"a*b*c", "axxbyy", 1, 0},    {"x*a*.*", "xyab", 1, 1},
  };
  for (const PatternCase& c : cases) {
    char pattern[64];
    // The pattern goes in as a writable copy, so the comparison after the call shows whether it
    // came back unchanged, even if the matching cut it up on the way.
    strcpy(pattern, c.pattern);
    EXPECT_EQ(iPatternMatch(pattern, c.name, c.caseSensitive), c.expected) << c.pattern << " ~ " << c.name;
    EXPECT_STREQ(pattern, c.pattern) << "pattern was rewritten";
  }
}

TEST(TextMultibyte, SlashInsideADoubleByteCharacterIsNotFound) {
  // Shift-JIS has no '/' trail byte, so this is checked with UTF-8, whose
  // multibyte sequences are stepped over as a whole.
  if (setlocale(LC_CTYPE, "C.UTF-8") == nullptr && setlocale(LC_CTYPE, "en_US.UTF-8") == nullptr)
    GTEST_SKIP() << "no UTF-8 locale";
  // Two characters of three bytes each stand before the slash, which puts it at offset 6.
  const char* path = "\xe6\x97\xa5\xe6\x9c\xac/dir";
  EXPECT_EQ(DBCS_strchr(path, '/'), path + 6);
  // 0x97 - 256 is -105, the value of that byte as a signed char. It is the middle byte of the
  // character, so it must not be reported as a find.
  EXPECT_EQ(DBCS_strchr("\xe6\x97\xa5", 0x97 - 256), nullptr);
  // An invalid sequence counts as one byte.
  const char* broken = "\xe6/x";
  // The byte 0xe6 opens a three-byte sequence, which a slash cannot continue; stepping over three
  // bytes here would miss the slash at offset 1.
  EXPECT_EQ(DBCS_strchr(broken, '/'), broken + 1);
  EXPECT_EQ(DBCS_strchr("", '/'), nullptr);
  EXPECT_EQ(DBCS_strchr(nullptr, '/'), nullptr);
  setlocale(LC_CTYPE, "C");
}

TEST(TextReplace, InPlaceAndCopyingForms) {
  // The buffer needs room to spare, since the text grows in place: eight asterisks replace six
  // characters.
  char text[64] = "user pass=secret end";
  EXPECT_STREQ(iReplaceString(text, "secret", "********"), "user pass=******** end");
  EXPECT_STREQ(iReplaceString(text, "absent", "x"), "user pass=******** end");
  EXPECT_STREQ(iReplaceString(text, "user ", ""), "pass=******** end");

  const char* command = "zybinst -p s3cr3t -u admin";
  const char* masked = iReplaceStringNoModify(command, "s3cr3t", "********");
  EXPECT_STREQ(masked, "zybinst -p ******** -u admin");
  EXPECT_STREQ(command, "zybinst -p s3cr3t -u admin");
  // The buffer of the previous call is replaced by the next result.
  EXPECT_STREQ(iReplaceStringNoModify("abc", "b", "BBBB"), "aBBBBc");
}

struct RemoveCase {
  const char* source;
  const char* item;
  char separator;
  int found;
  const char* expected;
};

TEST(TextList, RemovesWholeItemsOnly) {
  // Items are compared without case, so "B" removes "b". The separator goes with the item, and so
  // does the blank after it: "a, b, c" without a is "b, c". When nothing is found the result is 0
  // and the target is not written, which is why those cases expect its first filling.
  const RemoveCase cases[] = {
      {"a, b, c", "b", ',', 1, "a, c"},
      {"a, b, c", "a", ',', 1, "b, c"},
      {"a, b, c", "c", ',', 1, "a, b"},
      {"a, b, c", "B", ',', 1, "a, c"},
      {"only", "only", ',', 1, ""},
      {"a, b, c", "d", ',', 0, "untouched"},
      // An item that is part of another one is not removed from it.
      {"ab, b, c", "b", ',', 1, "ab, c"},
      {"ab, bc", "b", ',', 0, "untouched"},
      {"a:b:c", "c", ':', 1, "a:b"},
      {"a b c", "b", ' ', 1, "a c"},
      {"a b c", "a", ' ', 1, "b c"},
      {"a b c", "c", ' ', 1, "a b"},
      {"ab b", "a", ' ', 0, "untouched"},
  };
  for (const RemoveCase& c : cases) {
    char target[64] = "untouched";
    EXPECT_EQ(iRemoveFromString(c.source, target, c.item, c.separator), c.found) << c.source << " - " << c.item;
    EXPECT_STREQ(target, c.expected) << c.source << " - " << c.item;
  }
}

TEST(TextQuoting, QuotesAndEscapes) {
  char target[32];
  const struct {
    const char* source;
    const char* expected;
  } unquote[] = {{"\"/opt/zyb\"", "/opt/zyb"}, {"\"/opt", "/opt"}, {"/opt\"", "/opt"},
                 {"plain", "plain"},           {"\"", ""},         {nullptr, ""}};
  // A quote at either end is dropped on its own, without needing a partner. A single quote leaves
  // an empty text, and so does a null source, which still counts as success.
  for (const auto& c : unquote) {
    EXPECT_EQ(iRemoveQuotes(target, c.source), 0);
    EXPECT_STREQ(target, c.expected);
  }

  char word[16] = "untouched";
  // The result "a\"b" has six characters with its quotes and the backslash, so it takes 7 bytes
  // with the terminator. Size 6 is refused with 5006 before anything is written.
  EXPECT_EQ(iAddEscapeToStr("a\"b", word, 6), 5006);
  EXPECT_STREQ(word, "untouched");
  EXPECT_EQ(iAddEscapeToStr("a\"b", word, 7), 0);
  EXPECT_STREQ(word, "\"a\\\"b\"");
  EXPECT_EQ(iAddEscapeToStr("$`\\", word, sizeof word), 0);
  EXPECT_STREQ(word, "\"\\$\\`\\\\\"");
}

TEST(TextEditing, TrailingBlanksAreCutWithinTheField) {
  const struct {
    const char* field;
    int length;
    const char* expected;
  } cases[] = {
      {"AB   xy", 5, "AB"}, {"     zz", 5, ""},  {"ABCDEzz", 5, "ABCDE"},
      {"A B  zz", 5, "A B"}, {"AB  ", 7, "AB"}, {"AB", 0, ""},
  };
  // The length is the width of the field, not of the text: "AB   xy" with 5 is cut back from
  // offset 4 to "AB", and the xy behind the field is lost. "ABCDEzz" has no blank to cut and ends
  // at offset 5.
  for (const auto& c : cases) {
    char field[8];
    strcpy(field, c.field);
    iStripBlanks(field, c.length);
    EXPECT_STREQ(field, c.expected) << "'" << c.field << "' length " << c.length;
  }
  // A text that ends inside a field the size of its buffer: what lies behind
  // the terminator is neither read nor written over.
  char area[8] = {'A', 'B', ' ', '\0', 'x', 'y', 'G', '\0'};
  // The text ends at offset 3, before the length of 6. Ending the field at offset 6 without
  // looking for the terminator would overwrite the G.
  iStripBlanks(area, 6);
  EXPECT_STREQ(area, "AB");
  EXPECT_EQ(area[6], 'G');
}

TEST(TextEditing, CopiesCaseAndRelease) {
  char small[4];
  // The size counts the terminator, so 4 bytes take three characters of the source.
  iSetString(small, "abcdef", sizeof small);
  EXPECT_STREQ(small, "abc");
  iSetString(small, "ab", sizeof small);
  EXPECT_STREQ(small, "ab");
  iSetString(small, nullptr, sizeof small);
  EXPECT_STREQ(small, "");

  char upper[8];
  strToUpper(upper, "aBc1");
  EXPECT_STREQ(upper, "ABC1");

  char* owned = new char[4];
  iSafeDeleteString(&owned);
  EXPECT_EQ(owned, nullptr);
  // The first call has set the pointer to null, so this one finds nothing left to delete.
  iSafeDeleteString(&owned);
  iSafeDeleteString(nullptr);
}

// Getters hand out text in the caller's buffer or, without one, in their own.
TEST(TextEditing, CopyOutPrefersTheCallersBuffer) {
  char mine[8] = "old";
  char own[4] = "own";
  EXPECT_EQ(iCopyOut(mine, own, sizeof own, "abcdef"), mine);
  EXPECT_STREQ(mine, "abc");  // never more than the field's size
  EXPECT_STREQ(own, "own");
  EXPECT_EQ(iCopyOut(nullptr, own, sizeof own, "xy"), own);
  EXPECT_STREQ(own, "xy");
  EXPECT_STREQ(iCopyOut(nullptr, own, sizeof own, nullptr), "");
}

TEST(TextErrno, NumberAndSystemText) {
  char buffer[256];
  // The expected wording comes from strerror, as it depends on the system.
  EXPECT_EQ(std::string(getFormattedErrno(2, buffer)), std::string("2 (") + strerror(2) + ")");
  EXPECT_EQ(std::string(getFormattedErrno(13, nullptr)), std::string("13 (") + strerror(13) + ")");
}

struct VersionCase {
  const char* text;
  int rc;
  unsigned long long code;
};

TEST(TextVersion, DottedTextsToCodes) {
  const unsigned long long untouched = 12345;
  const VersionCase cases[] = {
      {"8.1.0.16", 0, (8ULL << 48) + (1ULL << 32) + 16},
      {"8.1", 0, (8ULL << 48) + (1ULL << 32)},
      {"8..2", 0, (8ULL << 48) + (2ULL << 16)},
      {"65537.1", 0, (1ULL << 48) + (1ULL << 32)},
      {"8.a", static_cast<int>(0x9000025f), untouched},
      {"1.2.3.4.5", static_cast<int>(0x9000025f), untouched},
      {"1.2.3.4.", static_cast<int>(0x9000025f), untouched},
      {nullptr, static_cast<int>(0x9000025c), untouched},
  };
  for (const VersionCase& c : cases) {
    unsigned long long code = untouched;
    EXPECT_EQ(ossVersionStringToCode(c.text, &code), c.rc) << (c.text ? c.text : "(null)");
    EXPECT_EQ(code, c.code) << (c.text ? c.text : "(null)");
  }
  // Only the first 23 characters are read: what follows them is ignored.
  const std::string longText = "1.2.3." + std::string(16, '0') + "4x";
  // The six characters of "1.2.3." and the 16 zeros make 22, so the 4 is the last one read; the x
  // behind it would otherwise be refused as the a in "8.a" is.
  unsigned long long code = untouched;
  EXPECT_EQ(ossVersionStringToCode(longText.c_str(), &code), 0);
  EXPECT_EQ(code, (1ULL << 48) + (2ULL << 32) + (3ULL << 16) + 4);
}

}  // namespace
