// The response file: parsing, sections declared after use, duplicates, the
// checks across keywords, enciphered values, CRLF and over-long lines, read
// failures, the writer round trip and the single-value check of the wizard.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "zybenginetest.h"
#include "zybiinfo.h"
#include "zybiobs.h"
#include "zybirspf.h"
#include "zybiscramble.h"
#include "zybitrc.h"
#include "zybrecorder.h"
#include "zybure.h"

namespace {

std::string fixture(const char* name) {
  return std::string(ZYB_SOURCE_DIR) + "/tests/data/rspfile/" + name;
}

// A scratch folder with files written by the test.
typedef ZybScratchTest ScratchDir;

const char* valueOf(ResponseFile& file, const char* name) {
  keyword* k = file.getKeyword(name, 0);
  return k != nullptr ? k->getValue() : nullptr;
}

int statusOf(ResponseFile& file, const char* name) {
  keyword* k = file.getKeyword(name, 0);
  return k != nullptr ? k->getStatus() : -1;
}

std::string scrambled(const char* clear) {
  std::vector<char> out(3 * std::strlen(clear) + 1, '\0');
  iEncrypt(clear, out.data());
  return out.data();
}

}  // namespace

// ---------------------------------------------------------------------------
// Parsing

TEST(ResponseFileParse, SectionsDeclaredAfterUse) {
  ResponseFile file(fixture("sections_after_use.rsp").c_str());
  EXPECT_EQ(file.getStatus(), RSP_STATUS_OK);
  EXPECT_STREQ(valueOf(file, "INST1.NAME"), "zybinst1");
  EXPECT_EQ(file.getKeyword("INST1.NAME", 0)->getLine(), 3);
  EXPECT_STREQ(valueOf(file, "sample.alias"), "SAMP");
  EXPECT_STREQ(valueOf(file, "ops.EMAIL"), "ops@example.com");
  EXPECT_EQ(file.numberOfKeywords("LANG", 0), 2);
  EXPECT_STREQ(valueOf(file, "LANG"), "EN");
  EXPECT_EQ(file.numberOfKeywords("LANG", file.getKeywordIndex("LANG", 0) + 1), 1);
  EXPECT_EQ(file.getInstanceCount(), 1);
  char** list = nullptr;
  int count = -1;
  ASSERT_EQ(file.getListPrefixVals("DATABASE", &list, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(list[0], "SAMPLE");
  EXPECT_EQ(file.getListPrefixVals("database", &list, &count), 1);
}

TEST(ResponseFileParse, LaterDuplicateReplacesEarlierOne) {
  ZybRecorder capture(ZYB_ON_ENGINE);
  ResponseFile file(fixture("duplicates.rsp").c_str());
  EXPECT_EQ(file.numberOfKeywords("INSTALL_TYPE", 0), 1);
  EXPECT_STREQ(valueOf(file, "INSTALL_TYPE"), "CUSTOM");
  EXPECT_EQ(file.numberOfKeywords("LANG", 0), 2);
  EXPECT_EQ(file.numberOfKeywords("INST1.TYPE", 0), 1);
  EXPECT_STREQ(valueOf(file, "INST1.TYPE"), "STANDALONE");
  EXPECT_EQ(file.numberOfKeywords("FOO", 0), 1);
  EXPECT_EQ(file.getKeyword("FOO", 0)->getLine(), 9);
  // The unknown FOO keeps the file invalid, counted once.
  EXPECT_EQ(file.getStatus(), RSP_STATUS_INVALID);
  std::vector<std::string> duplicated;
  for (const ZybRecordedEvent& m : capture.withMessage(5009)) {
    EXPECT_EQ(m.type, 0x4000001);
    duplicated.push_back(m.tokens.empty() ? "" : m.tokens[0]);
  }
  EXPECT_EQ(duplicated, (std::vector<std::string>{"install_type", "INST1.TYPE", "FOO"}));
}

TEST(ResponseFileParse, UnknownAndInvalidKeywordsAreKept) {
  ResponseFile file(fixture("invalid.rsp").c_str());
  EXPECT_EQ(file.getStatus(), RSP_STATUS_INVALID);
  EXPECT_EQ(statusOf(file, "FOO"), KW_STATUS_UNKNOWN);
  EXPECT_EQ(file.getKeyword("FOO", 0)->getLine(), 2);
  EXPECT_EQ(statusOf(file, "INST1.DIAGLEVEL"), KW_STATUS_INVALID);
  // "INSTALL_TYPE =" and a bare known name leave nothing behind.
  EXPECT_EQ(file.numberOfKeywords("INSTALL_TYPE", 0), 1);
  EXPECT_EQ(file.getKeywordIndex("KIV_CONTACT_LIST", 0), -1);
  EXPECT_EQ(file.numberOfKeywords(), 5);
  // A bare unknown name is no "empty value": it is kept and reported.
  EXPECT_EQ(statusOf(file, "BAR"), KW_STATUS_UNKNOWN);
  EXPECT_EQ(file.getKeyword("BAR", 0)->getLine(), 8);
}

TEST(ResponseFileParse, DuplicateOfAnInvalidKeywordIsNoLongerCounted) {
  ResponseFile file(fixture("duplicates.rsp").c_str());
  // Only the surviving FOO is unknown; after replacing INST1.TYPE the count is right.
  int bad = 0;
  for (int i = 0; i < file.numberOfKeywords(); ++i) bad += file.getKeyword(i)->getStatus() != 0;
  EXPECT_EQ(bad, 1);
}

TEST(ResponseFileParse, Lookups) {
  ResponseFile file(fixture("sections_after_use.rsp").c_str());
  EXPECT_EQ(file.getKeyword(-1), nullptr);
  EXPECT_EQ(file.getKeyword(file.numberOfKeywords()), nullptr);
  EXPECT_NE(file.getKeyword(file.numberOfKeywords() - 1), nullptr);
  EXPECT_EQ(file.getKeywordIndex(nullptr, 0), -1);
  EXPECT_EQ(file.getKeywordIndex("prod", -5), 0);
  EXPECT_EQ(file.numberOfKeywords("NONE", 0), 0);
}

TEST_F(ScratchDir, EmptyFileAndCommentsOnly) {
  ResponseFile empty(writeFile("empty.rsp", "").c_str());
  EXPECT_EQ(empty.getStatus(), RSP_STATUS_OK);
  EXPECT_EQ(empty.numberOfKeywords(), 0);
  EXPECT_EQ(empty.getInstanceCount(), 0);
  ResponseFile comments(writeFile("c.rsp", "\n* one\n   # two\n\t\nINSTALL_TYPE =\nINSTALL_TYPE\n").c_str());
  EXPECT_EQ(comments.getStatus(), RSP_STATUS_OK);
  EXPECT_EQ(comments.numberOfKeywords(), 0);
}

// The file-link section takes only the rows that allow it, and a name that
// begins with it is never tried as an instance section, even when the same
// name is declared as an instance too.
TEST_F(ScratchDir, FileLinkSectionIsNoInstanceSection) {
  std::string text = "TIRV_INSTANCE = FL1\nINSTANCE = FL1\nINSTANCE = INST1\n"
                     "FL1.NAME = fl\nFL1.FEDERATED = YES\nFL1.PORT_NUMBER = 50000\n"
                     "INST1.PORT_NUMBER = 50001\n";
  ResponseFile file(writeFile("fl.rsp", text).c_str());
  EXPECT_STREQ(file.getTirvInstance(), "FL1");
  EXPECT_EQ(statusOf(file, "FL1.NAME"), KW_STATUS_VALID);
  EXPECT_EQ(statusOf(file, "FL1.FEDERATED"), KW_STATUS_VALID);
  EXPECT_EQ(statusOf(file, "FL1.PORT_NUMBER"), KW_STATUS_UNKNOWN);
  EXPECT_EQ(statusOf(file, "INST1.PORT_NUMBER"), KW_STATUS_VALID);
  // TIRV_INSTANCE itself is a row of another platform.
  EXPECT_EQ(statusOf(file, "TIRV_INSTANCE"), KW_STATUS_UNKNOWN);
}

TEST_F(ScratchDir, NamelessLineIsUnknown) {
  ResponseFile file(writeFile("n.rsp", "=abc\nINSTALL_TYPE=CUSTOM\n").c_str());
  EXPECT_EQ(file.getStatus(), RSP_STATUS_INVALID);
  ASSERT_EQ(file.numberOfKeywords(), 2);
  EXPECT_STREQ(file.getKeyword(0)->getName(), "");
  EXPECT_EQ(file.getKeyword(0)->getStatus(), KW_STATUS_UNKNOWN);
}

TEST_F(ScratchDir, OverLongLineIsReadInParts) {
  std::string longLine = "FILE = " + std::string(1493, 'x');  // 1500 bytes
  ResponseFile file(writeFile("long.rsp", "INSTALL_TYPE = CUSTOM\n" + longLine + "\nLANG = EN\n").c_str());
  ASSERT_NE(file.getKeyword("FILE", 0), nullptr);
  EXPECT_EQ(file.getKeyword("FILE", 0)->getLine(), 2);
  EXPECT_EQ(std::strlen(valueOf(file, "FILE")), 1023u - 7u);
  // The remaining 477 bytes are a line of their own (an unknown name).
  keyword* rest = file.getKeyword(2);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->getLine(), 3);
  EXPECT_EQ(rest->getStatus(), KW_STATUS_UNKNOWN);
  EXPECT_EQ(file.getKeyword("LANG", 0)->getLine(), 4);
}

// Lines are cut where a read of one line buffer (1023 bytes and the
// terminator) would cut them, whatever the line holds.
TEST_F(ScratchDir, LinesAreCutAsOneLineBufferReadsThem) {
  const struct {
    const char* what;
    std::string middle;   // between an INSTALL_TYPE line and a LANG line
    size_t fileLength;    // of the FILE value, when there is one
    int langLine;
  } cases[] = {
      {"a line that just fits", "FILE = " + std::string(1015, 'x') + "\n", 1015, 3},
      {"a line whose line feed is one byte too many",
       "FILE = " + std::string(1016, 'x') + "\n", 1016, 4},
      {"a line with a zero byte", std::string("FILE = a\0b\n", 11), 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResponseFile file(writeFile("cut.rsp", "INSTALL_TYPE = CUSTOM\n" + c.middle + "LANG = EN").c_str());
    ASSERT_NE(valueOf(file, "FILE"), nullptr);
    EXPECT_EQ(std::strlen(valueOf(file, "FILE")), c.fileLength);
    ASSERT_NE(file.getKeyword("LANG", 0), nullptr);
    EXPECT_EQ(file.getKeyword("LANG", 0)->getLine(), c.langLine);
    // The last line has no line feed and is read all the same.
    EXPECT_STREQ(valueOf(file, "LANG"), "EN");
  }
}

TEST_F(ScratchDir, CarriageReturnsBelongToNoNameOrValue) {
  std::string cipher = scrambled("s3cret");
  std::string text =
      "INSTANCE = INST1\r\nINST1.NAME = zyb1\r\nENCRYPTED = INST1.PASSWORD\r\n"
      "INST1.PASSWORD = " + cipher + "\r\nINSTALL_TYPE = CUSTOM \r\n";
  ResponseFile file(writeFile("crlf.rsp", text).c_str());
  EXPECT_EQ(file.getStatus(), RSP_STATUS_OK);
  EXPECT_STREQ(valueOf(file, "INST1.NAME"), "zyb1");
  EXPECT_STREQ(valueOf(file, "INST1.PASSWORD"), "s3cret");
  EXPECT_EQ(file.IsEncrypted("INST1.PASSWORD"), 1);
}

// ---------------------------------------------------------------------------
// Enciphered values

TEST_F(ScratchDir, EncipheredValuesAreDecipheredWhereTheRowAllows) {
  std::string cipher = scrambled("pa55word");
  std::string text =
      "INSTANCE = INST1\n"
      "  ENCRYPTED  =  INST1.PASSWORD ** note\n"
      "ENCRYPTED = INST1.NAME\n"
      "INST1.PASSWORD = " + cipher + "\n"
      "INST1.NAME = " + cipher.substr(0, 6) + "\n"
      "inst1.FENCED_PASSWORD = " + cipher + "\n";
  ResponseFile file(writeFile("enc.rsp", text).c_str());
  EXPECT_EQ(file.getStatus(), RSP_STATUS_INVALID);  // the fenced password, below
  EXPECT_STREQ(valueOf(file, "INST1.PASSWORD"), "pa55word");
  // NAME may not be enciphered: kept as written.
  EXPECT_EQ(std::string(valueOf(file, "INST1.NAME")), cipher.substr(0, 6));
  // The declaration is case-sensitive about the name.
  EXPECT_EQ(std::string(valueOf(file, "INST1.FENCED_PASSWORD")), cipher);
  EXPECT_EQ(statusOf(file, "INST1.FENCED_PASSWORD"), KW_STATUS_INVALID);  // 24 > 14 characters
  EXPECT_EQ(file.numberOfKeywords("ENCRYPTED", 0), 2);
}

// Blanks around the word and the "=" are the blanks of every other line;
// only the exact upper-case word declares.
TEST_F(ScratchDir, DeclarationsTakeBlanksAsEveryLineDoes) {
  std::string cipher = scrambled("abc");
  std::string text = "INSTANCE = I1\n\tENCRYPTED\t=\tI1.PASSWORD\nencrypted = I1.CONFIRM_PASSWORD\n"
                     "I1.PASSWORD = " + cipher + "\nI1.CONFIRM_PASSWORD = " + cipher + "\n";
  ResponseFile file(writeFile("decl.rsp", text).c_str());
  EXPECT_EQ(file.IsEncrypted("I1.PASSWORD"), 1);
  EXPECT_EQ(file.IsEncrypted("I1.CONFIRM_PASSWORD"), 0);
  EXPECT_EQ(file.numberOfKeywords("ENCRYPTED", 0), 2);  // both are keywords
  EXPECT_STREQ(valueOf(file, "I1.PASSWORD"), "abc");
  EXPECT_EQ(std::string(valueOf(file, "I1.CONFIRM_PASSWORD")), cipher);
}

TEST_F(ScratchDir, DeclaredNameEndsAtAnyBlank) {
  std::string cipher = scrambled("abc");
  std::string text = "INSTANCE = I1\nENCRYPTED = I1.PASSWORD\t\nI1.PASSWORD = " + cipher + "\n";
  ResponseFile file(writeFile("tab.rsp", text).c_str());
  EXPECT_EQ(file.IsEncrypted("I1.PASSWORD"), 1);
  EXPECT_STREQ(valueOf(file, "I1.PASSWORD"), "abc");
}

TEST_F(ScratchDir, UndecipherableValueIsInvalid) {
  std::string text = "INSTANCE = I1\nENCRYPTED = I1.PASSWORD\nI1.PASSWORD = 1234\n";
  ResponseFile file(writeFile("bad.rsp", text).c_str());
  EXPECT_EQ(file.getStatus(), RSP_STATUS_INVALID);
  EXPECT_EQ(statusOf(file, "I1.PASSWORD"), KW_STATUS_INVALID);
}

// ---------------------------------------------------------------------------
// Checks across keywords

TEST_F(ScratchDir, DirectoryNamesTogetherAtMost255) {
  const struct {
    size_t objectLength, pathLength;
    int status;
  } cases[] = {{200, 60, KW_STATUS_INVALID}, {200, 55, KW_STATUS_VALID}};
  for (const auto& c : cases) {
    std::string text = "INSTANCE = zyb\nZYB.DIR_OBJ_NAME = " + std::string(c.objectLength, 'o') +
                       "\nZYB.DIR_PATH_NAME = /.:/" + std::string(c.pathLength - 4, 'p') + "\n";
    ResponseFile file(writeFile("dir.rsp", text).c_str());
    EXPECT_EQ(statusOf(file, "ZYB.DIR_OBJ_NAME"), c.status) << c.pathLength;
    EXPECT_EQ(statusOf(file, "ZYB.DIR_PATH_NAME"), c.status) << c.pathLength;
    EXPECT_EQ(file.getStatus(), c.status == KW_STATUS_VALID ? RSP_STATUS_OK : RSP_STATUS_INVALID);
  }
}

TEST_F(ScratchDir, BackupTargetNeedsNoDirectoryName) {
  // These keywords belong to another platform, so the file is invalid anyway;
  // the check must leave the directory keyword as it is.
  std::string text = "TIRV_INSTANCE = TIRV\nTIRV.TIRV_BACKUP_TARGET = wend\n"
                     "TIRV.TIRV_BACKUP_DIR_NAME = /backup\n";
  ResponseFile file(writeFile("backup.rsp", text).c_str());
  EXPECT_EQ(file.getStatus(), RSP_STATUS_INVALID);
  EXPECT_EQ(statusOf(file, "TIRV.TIRV_BACKUP_DIR_NAME"), KW_STATUS_UNKNOWN);
  EXPECT_STREQ(file.getTirvInstance(), "TIRV");
}

TEST(ResponseFileChecks, AgentLimits) {
  ResponseFile bad(fixture("agents.rsp").c_str());
  EXPECT_EQ(bad.getStatus(), RSP_STATUS_INVALID);
  EXPECT_EQ(statusOf(bad, "ZYB.MAXAGENTS"), KW_STATUS_INVALID);
  EXPECT_EQ(statusOf(bad, "ZYB.MAXCAGENTS"), KW_STATUS_INVALID);
  EXPECT_EQ(statusOf(bad, "ZYB.NUM_POOLAGENTS"), KW_STATUS_VALID);
  EXPECT_EQ(statusOf(bad, "ZYBCTLSV.MAXCAGENTS"), KW_STATUS_INVALID);
  EXPECT_EQ(statusOf(bad, "ZYBCTLSV.MAX_COORDAGENTS"), KW_STATUS_INVALID);
  EXPECT_EQ(statusOf(bad, "ZYBCTLSV.MAX_LOGICAGENTS"), KW_STATUS_VALID);

  ResponseFile good(fixture("agents_ok.rsp").c_str());
  EXPECT_EQ(good.getStatus(), RSP_STATUS_OK);
}

// Each case is one section's agent settings; only the fixed sections ZYB,
// TIRV and ZYBCTLSV (any case) are checked, and a keyword that is itself
// invalid counts as absent.
TEST_F(ScratchDir, AgentLimitRules) {
  struct Expect {
    const char* name;
    int status;
  };
  const struct {
    const char* label;
    const char* section;
    std::vector<std::string> lines;  // keyword = value, without the section
    std::vector<Expect> expect;
    int fileStatus;
  } cases[] = {
      {"anchors above request blocks", "ZYB",
       {"FCM_NUM_RQB = 1000", "FCM_NUM_ANCHORS = 1500", "FCM_NUM_CONNECT = 500"},
       {{"FCM_NUM_RQB", 2}, {"FCM_NUM_ANCHORS", 2}, {"FCM_NUM_CONNECT", 0}}, 1},
      {"coordinators and initial agents above the maximum", "ZYB",
       {"MAXAGENTS = 300", "MAX_COORDAGENTS = 200", "NUM_INITAGENTS = 200"},
       {{"MAXAGENTS", 2}, {"MAX_COORDAGENTS", 2}, {"NUM_INITAGENTS", 2}}, 1},
      {"coordinators -1 take the maximum less the initial agents", "ZYB",
       {"MAXAGENTS = 300", "MAX_COORDAGENTS = -1", "NUM_INITAGENTS = 200", "MAXDARI = 150"},
       {{"MAXAGENTS", 0}, {"NUM_INITAGENTS", 0}, {"MAXDARI", 2}, {"MAX_COORDAGENTS", 2}}, 1},
      {"coordinators -1 within the limit", "ZYB",
       {"MAXAGENTS = 300", "MAX_COORDAGENTS = -1", "NUM_INITAGENTS = 200", "MAXDARI = 100"},
       {{"MAXDARI", 0}, {"MAX_COORDAGENTS", 0}}, 0},
      {"logical agents below the coordinators", "ZYB",
       {"MAX_COORDAGENTS = 200", "MAX_LOGICAGENTS = 100"},
       {{"MAX_LOGICAGENTS", 2}, {"MAX_COORDAGENTS", 2}}, 1},
      {"logical agents -1 stand for the coordinators", "ZYB",
       {"MAX_COORDAGENTS = 200", "MAX_LOGICAGENTS = -1"},
       {{"MAX_LOGICAGENTS", 0}, {"MAX_COORDAGENTS", 0}}, 0},
      {"the second fixed section", "TIRV",
       {"MAXAGENTS = 100", "MAXCAGENTS = 200"}, {{"MAXAGENTS", 2}, {"MAXCAGENTS", 2}}, 1},
      {"section names in any case", "zybctlsv",
       {"MAXAGENTS = 100", "NUM_POOLAGENTS = 200"},
       {{"MAXAGENTS", 2}, {"NUM_POOLAGENTS", 2}}, 1},
      {"other sections are not checked", "INST1",
       {"MAXAGENTS = 100", "MAXCAGENTS = 200"}, {{"MAXAGENTS", 0}, {"MAXCAGENTS", 0}}, 0},
      {"an invalid maximum counts as absent", "ZYB",
       {"MAXAGENTS = 0", "MAXCAGENTS = 200"}, {{"MAXAGENTS", 2}, {"MAXCAGENTS", 0}}, 1},
  };
  for (const auto& c : cases) {
    std::string text = std::string("INSTANCE = ") + c.section + "\n";
    for (const std::string& line : c.lines) text += std::string(c.section) + "." + line + "\n";
    ResponseFile file(writeFile("agents.rsp", text).c_str());
    EXPECT_EQ(file.getStatus(), c.fileStatus) << c.label;
    for (const Expect& e : c.expect) {
      std::string name = std::string(c.section) + "." + e.name;
      EXPECT_EQ(statusOf(file, name.c_str()), e.status) << c.label << ": " << name;
    }
  }
}

// ---------------------------------------------------------------------------
// Failures to read

TEST_F(ScratchDir, OpenAndReadFailures) {
  ResponseFile missing((scratch + "/none.rsp").c_str());
  EXPECT_EQ(missing.getStatus(), RSP_STATUS_CANNOT_OPEN);
  EXPECT_EQ(missing.numberOfKeywords(), 0);
  ResponseFile noPath(static_cast<const char*>(nullptr));
  EXPECT_EQ(noPath.getStatus(), RSP_STATUS_CANNOT_OPEN);
  // A folder opens but cannot be read.
  ResponseFile folder(scratch.c_str());
  EXPECT_EQ(folder.getStatus(), RSP_STATUS_READ_ERROR);
  EXPECT_EQ(folder.numberOfKeywords(), 0);
  ResponseFile nullStream(static_cast<FILE*>(nullptr));
  EXPECT_EQ(nullStream.getStatus(), RSP_STATUS_READ_ERROR);
}

TEST_F(ScratchDir, OpenStreamIsReadAndLeftOpen) {
  FILE* stream = std::fopen(writeFile("s.rsp", "INSTALL_TYPE = COMPACT\n").c_str(), "r");
  ASSERT_NE(stream, nullptr);
  {
    ResponseFile file(stream);
    EXPECT_EQ(file.getStatus(), RSP_STATUS_OK);
    EXPECT_STREQ(file.getPath(), "");
    EXPECT_STREQ(valueOf(file, "INSTALL_TYPE"), "COMPACT");
  }
  EXPECT_EQ(std::fseek(stream, 0, SEEK_SET), 0);
  std::fclose(stream);
}

// Several growths of the keyword array keep every keyword in file order.
TEST_F(ScratchDir, ManyKeywordsGrowTheArray) {
  const int count = 6000;
  const char* const languages[] = {"EN", "DE", "FR"};
  std::string text = "INSTANCE = I1\n";
  for (int i = 0; i < count; ++i) text += std::string("LANG = ") + languages[i % 3] + "\n";
  ResponseFile file(writeFile("many.rsp", text).c_str());
  EXPECT_EQ(file.getStatus(), RSP_STATUS_OK);
  ASSERT_EQ(file.numberOfKeywords(), count + 1);
  EXPECT_EQ(file.numberOfKeywords("LANG", 0), count);
  int outOfOrder = 0;
  for (int i = 1; i <= count; ++i) {
    const keyword* k = file.getKeyword(i);
    if (k->getLine() != i + 1 || std::strcmp(k->getValue(), languages[(i - 1) % 3]) != 0)
      ++outOfOrder;
  }
  EXPECT_EQ(outOfOrder, 0);
}

// Lookups by name keep file order across the removal of a duplicate.
TEST_F(ScratchDir, LookupsAfterADuplicateWasRemoved) {
  ResponseFile file(writeFile("dups.rsp", "LANG = EN\nINSTALL_TYPE = TYPICAL\nLANG = DE\n"
                                          "install_type = CUSTOM\nLANG = FR\n").c_str());
  ASSERT_EQ(file.numberOfKeywords(), 4);
  EXPECT_EQ(file.getKeywordIndex("INSTALL_TYPE", 0), 2);
  EXPECT_STREQ(file.getKeyword("Install_Type", 0)->getValue(), "CUSTOM");
  EXPECT_EQ(file.getKeywordIndex("lang", 0), 0);
  EXPECT_EQ(file.getKeywordIndex("LANG", 1), 1);
  EXPECT_EQ(file.getKeywordIndex("LANG", 2), 3);
  EXPECT_EQ(file.getKeywordIndex("LANG", 4), -1);
  EXPECT_EQ(file.numberOfKeywords("LANG", 1), 2);
  EXPECT_EQ(file.getKeywordIndex("NOPE", 0), -1);
}

// ---------------------------------------------------------------------------
// Writer

TEST_F(ScratchDir, WrittenCopyReadsBackWithTheSameValues) {
  std::string cipher = scrambled("Pw=1 x");
  std::string text = "INSTANCE = INST1\nENCRYPTED = INST1.PASSWORD\nINST1.PASSWORD = " + cipher +
                     "\nINST1.DIAGPATH = BLANK\nFOO = skipped\nLANG = EN\nLANG = DE\n";
  ResponseFile original(writeFile("in.rsp", text).c_str());
  std::string out = scratch + "/out.rsp";
  EXPECT_EQ(original.outputToFile(out.c_str()), RSP_STATUS_INVALID);  // FOO was unknown

  struct stat st {};
  ASSERT_EQ(stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);  // may hold passwords

  std::ifstream in(out);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "INSTANCE=INST1\nENCRYPTED=INST1.PASSWORD\nINST1.PASSWORD=" + cipher +
                         "\nINST1.DIAGPATH=BLANK\nLANG=EN\nLANG=DE\n");
  ResponseFile again(out.c_str());
  EXPECT_EQ(again.getStatus(), RSP_STATUS_OK);
  EXPECT_STREQ(valueOf(again, "INST1.PASSWORD"), "Pw=1 x");
  EXPECT_STREQ(valueOf(again, "INST1.DIAGPATH"), "");
}

// A written copy reads back with every keyword as the original had it:
// name, value, verdict and order, enciphered or not.
TEST_F(ScratchDir, WrittenCopiesReadBackTheSame) {
  std::string cipher = scrambled("s3cret");
  std::string kiv = scrambled("k1v");
  writeFile("beside.txt", "x\n");
  const struct {
    const char* name;
    std::string text;
  } files[] = {
      {"declaration after a tab", "\tENCRYPTED=KIV_PASSWORD\nKIV_PASSWORD=" + kiv + "\n"},
      {"tabs around the equals sign", "ENCRYPTED\t=\tKIV_PASSWORD\nKIV_PASSWORD = " + kiv + "\n"},
      {"lower-case declaration", "encrypted = KIV_PASSWORD\nKIV_PASSWORD = " + kiv + "\n"},
      {"declared name with a tail", "INSTANCE = I1\nENCRYPTED = I1.PASSWORD*old\nI1.PASSWORD = " +
                                        cipher + "\n"},
      {"instance section declared late", "I1.PASSWORD = " + cipher + "\nI1.DIAGPATH = BLANK\n"
                                         "ENCRYPTED = I1.PASSWORD\nINSTANCE = I1\n"},
      {"values with equals signs, comments and CRLF", "INSTALL_SOURCE_PATH = /mnt/cd=1 ** media\r\n"
                                                      "LANG = EN\r\nLANG = DE ## second\r\n"},
      {"later duplicate", "INSTALL_TYPE = TYPICAL\nINSTALL_TYPE = CUSTOM\nCOMP = BASE_CLIENT\n"},
      {"relative file beside the response file", "FILE = beside.txt\n"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    ResponseFile original(writeFile("original.rsp", f.text).c_str());
    ASSERT_EQ(original.getStatus(), RSP_STATUS_OK);
    std::string copy = scratch + "/copy.rsp";
    ASSERT_EQ(original.outputToFile(copy.c_str()), RSP_STATUS_OK);
    ResponseFile again(copy.c_str());
    EXPECT_EQ(again.getStatus(), RSP_STATUS_OK) << zybReadFile(copy);
    ASSERT_EQ(again.numberOfKeywords(), original.numberOfKeywords()) << zybReadFile(copy);
    for (int i = 0; i < original.numberOfKeywords(); ++i) {
      keyword* a = original.getKeyword(i);
      keyword* b = again.getKeyword(i);
      EXPECT_STREQ(b->getName(), a->getName());
      EXPECT_STREQ(b->getValue(), a->getValue()) << a->getName();
      EXPECT_EQ(b->getStatus(), a->getStatus()) << a->getName();
      EXPECT_EQ(again.IsEncrypted(b->getName()), original.IsEncrypted(a->getName()))
          << a->getName();
    }
  }
}

// The copy replaces the file whole: a file that was there is either left as
// it was or holds the whole copy, a new one is its owner's alone.
TEST_F(ScratchDir, WrittenCopyReplacesTheFileWhole) {
  ResponseFile file(writeFile("w.rsp", "LANG = EN\n").c_str());
  std::string target = writeFile("target.rsp", "OLD = 1\n");
  chmod(target.c_str(), 0640);
  std::string link = scratch + "/link.rsp";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  EXPECT_EQ(file.outputToFile(link.c_str()), RSP_STATUS_WRITE_ERROR);
  EXPECT_EQ(zybReadFile(target), "OLD = 1\n");

  ResponseFile again(writeFile("w2.rsp", "LANG = EN\n").c_str());
  EXPECT_EQ(again.outputToFile(target.c_str()), RSP_STATUS_OK);
  EXPECT_EQ(zybReadFile(target), "LANG=EN\n");
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // an existing file keeps its mode
}

TEST_F(ScratchDir, WriterFailures) {
  ResponseFile file(writeFile("w.rsp", "LANG = EN\n").c_str());
  EXPECT_EQ(file.outputToFile((scratch + "/no/such/dir.rsp").c_str()), RSP_STATUS_WRITE_ERROR);
  ResponseFile full(writeFile("w2.rsp", "LANG = EN\n").c_str());
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_EQ(full.outputToFile("/dev/full"), RSP_STATUS_WRITE_ERROR);
  }
  EXPECT_EQ(full.outputToFile(nullptr), RSP_STATUS_WRITE_ERROR);
}

// ---------------------------------------------------------------------------
// Secrets stay out of the trace

namespace {

// The text blocks of the recorded trace records, a line each.
std::string traceText(const ZybRecorder& recorder) {
  std::string text;
  for (const ZybRecordedEvent& r : recorder.events)
    if (r.objectType == 2 && r.dataType == URE_DATA_STRING && !r.data.empty())
      text += r.data + "\n";
  return text;
}

}  // namespace

TEST_F(ScratchDir, SecretValuesNeverReachTheTrace) {
  std::string cipher = scrambled("Cl3arText");
  std::string text = "INSTANCE = I1\nENCRYPTED = I1.PASSWORD\nI1.PASSWORD = " + cipher +
                     "\nI1.NETWARE_PWD = Pl4inPwd\nI1.NAME = visible1\n";
  URETrace* trace = URETrace::getInstance();
  ZybRecorder seen;
  trace->addObserver(seen);
  trace->setEnabled(1);
  {
    ResponseFile file(writeFile("secret.rsp", text).c_str());
    EXPECT_STREQ(valueOf(file, "I1.PASSWORD"), "Cl3arText");
    EXPECT_STREQ(valueOf(file, "I1.NETWARE_PWD"), "Pl4inPwd");
    EXPECT_STREQ(valueOf(file, "I1.NAME"), "visible1");
    EXPECT_EQ(IsValueOk("I1", "CONFIRM_PASSWORD", "Wiz4rdPw", &file), 1);
  }
  trace->setEnabled(0);
  trace->deleteObserver(seen);
  EXPECT_NE(traceText(seen).find("visible1"), std::string::npos);  // the trace did record values
  for (const std::string& secret : {std::string("Cl3arText"), cipher, std::string("Pl4inPwd"),
                                    std::string("Wiz4rdPw")}) {
    EXPECT_EQ(traceText(seen).find(secret), std::string::npos) << secret;
  }
}

// ---------------------------------------------------------------------------
// Fileless file, IsValueOk and the text helpers

TEST(FilelessFile, SectionsAndSingleValues) {
  FilelessResponseFile wizard;
  EXPECT_EQ(wizard.getStatus(), RSP_STATUS_OK);
  EXPECT_EQ(wizard.numberOfKeywords(), 0);
  EXPECT_STREQ(wizard.getTirvInstance(), "");
  wizard.setTirvInstance("FL1");
  EXPECT_STREQ(wizard.getTirvInstance(), "FL1");

  wizard.addInstance("inst1");
  wizard.addInstance("inst1");
  EXPECT_EQ(wizard.getInstanceCount(), 1);
  wizard.addInstance("INST1");
  EXPECT_EQ(wizard.getInstanceCount(), 2);
  wizard.addContact(std::string(100, 'c').c_str());
  char** list = nullptr;
  int count = 0;
  ASSERT_EQ(wizard.getListPrefixVals("CONTACT", &list, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(std::strlen(list[0]), 79u);

  const struct {
    const char* prefix;
    const char* name;
    const char* value;
    int ok;
  } probes[] = {
      {nullptr, "INSTALL_TYPE", "typical", 1}, {nullptr, "INSTALL_TYPE", "BLANK", 0},
      {nullptr, "INSTALL_TYPE", "", 0},        {nullptr, "INSTALL_TYPE", "   ", 0},
      {"", "INSTALL_TYPE", "typical", 0},      {nullptr, nullptr, "x", 0},
      {nullptr, "INSTALL_TYPE", nullptr, 0},   {"inst1", "PORT_NUMBER", "50000", 1},
      {"INST1", "PORT_NUMBER", "1", 0},        {"FL1", "NAME", "fl", 1},
      {"FL1", "FEDERATED", "YES", 1},          {"FL1", "PORT_NUMBER", "50000", 0},
      {"inst1", "DIAGPATH", "blank", 0},       {"inst1", "PASSWORD", "fifteen chars!!", 0},
  };
  for (const auto& p : probes) {
    EXPECT_EQ(IsValueOk(p.prefix, p.name, p.value, &wizard), p.ok)
        << (p.prefix ? p.prefix : "(null)") << "." << (p.name ? p.name : "(null)") << "="
        << (p.value ? p.value : "(null)");
  }
  FilelessResponseFile other(3u, 4u);
  EXPECT_EQ(other.getStatus(), RSP_STATUS_OK);
}

TEST(TextHelpers, BoolValuesAndComparisons) {
  for (const char* yes : {"Yes", "TRUE", "1", "On", "Y", "t", "accept"}) {
    EXPECT_EQ(isBoolValueTrue(yes), 1) << yes;
  }
  for (const char* no : {"no", "2", "ja", "", "yess"}) EXPECT_EQ(isBoolValueTrue(no), 0) << no;
  EXPECT_EQ(isBoolValueTrue(nullptr), 0);

  EXPECT_EQ(strcmp_ci("abc", "ABC"), 0);
  EXPECT_EQ(strcmp_ci("abc", "ABD"), -1);
  EXPECT_EQ(strcmp_ci("abd", "ABC"), 1);
  EXPECT_EQ(strcmp_ci("ab", "ABC"), -1);
  EXPECT_EQ(strncmp_ci("abcx", "ABCY", 3), 0);
  EXPECT_EQ(strncmp_ci("ab", "AB", 10), 0);
  EXPECT_EQ(strncmp_ci("ab", "ABC", 3), -1);

  char out[32];
  const struct {
    const char* in;
    const char* out;
  } trims[] = {{"abc \t\r\n", "abc"}, {"   ", ""}, {"", ""}, {"a b  ", "a b"}};
  for (const auto& t : trims) {
    EXPECT_EQ(trimTrailingSpaceAndNewline(out, t.in), 0);
    EXPECT_STREQ(out, t.out) << t.in;
  }
}

TEST(TextHelpers, AppendToList) {
  char** list = nullptr;
  int count = 0, capacity = 0;
  for (int i = 0; i < 12; ++i) {
    std::string name = "n" + std::to_string(i % 7);
    iAppendToList(name.c_str(), &list, &count, &capacity, 4);
  }
  iAppendToList(nullptr, &list, &count, &capacity, 4);
  iAppendToList("longer", &list, &count, &capacity, 4);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(capacity, 10);
  EXPECT_STREQ(list[7], "lon");
  for (int i = 0; i < count; ++i) free(list[i]);
  free(list);
}

// The positions index behind the lookups and the duplicate check: many names
// (so its table grows several times), names in any letter case, repeated
// names, and the removal of an earlier duplicate that moves every later
// position down.
TEST(RspKeywordIndex, FindsPositionsByNameThroughGrowthAndRemoval) {
  RspKeywordIndex index;
  const int names = 700;
  for (int i = 0; i < names; ++i) {
    std::string name = "Inst" + std::to_string(i) + ".name";
    EXPECT_EQ(index.add(name.c_str(), i), i) << name;
  }
  EXPECT_EQ(index.add("LANG", names), names);
  EXPECT_EQ(index.add("lang", names + 1), names);  // the first position of the name
  EXPECT_EQ(index.add("Lang", names + 2), names);
  EXPECT_EQ(index.add("", names + 3), names + 3);
  for (int i = 0; i < names; i += 7) {
    std::string name = "INST" + std::to_string(i) + ".NAME";
    EXPECT_EQ(index.find(name.c_str(), 0), i) << name;
    EXPECT_EQ(index.find(name.c_str(), i + 1), -1) << name;
  }
  struct Case {
    const char* name;
    int start;
    int found;
  } cases[] = {
      {"lang", 0, names},          {"LANG", names + 1, names + 1}, {"LaNg", names + 2, names + 2},
      {"LANG", names + 3, -1},     {"", 0, names + 3},             {"LAN", 0, -1},
      {"LANGX", 0, -1},            {"INST0.NAME", 1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(index.find(c.name, c.start), c.found) << c.name;

  // Position 5 goes: every later one moves down, names stay findable.
  index.remove("INST5.NAME", 5);
  EXPECT_EQ(index.find("INST5.NAME", 0), -1);
  EXPECT_EQ(index.find("INST4.NAME", 0), 4);
  EXPECT_EQ(index.find("INST6.NAME", 0), 5);
  EXPECT_EQ(index.find("INST699.NAME", 0), names - 2);
  EXPECT_EQ(index.find("LANG", 0), names - 1);
  // The first of a repeated name goes: the next one is its first now.
  index.remove("LANG", names - 1);
  EXPECT_EQ(index.find("LANG", 0), names - 1);
  EXPECT_EQ(index.find("LANG", names), names);
  EXPECT_EQ(index.find("LANG", names + 1), -1);
  // A name whose every position went is found again once added again.
  EXPECT_EQ(index.add("INST5.NAME", names + 2), names + 2);
  EXPECT_EQ(index.find("inst5.name", 0), names + 2);
  index.clear();
  EXPECT_EQ(index.find("LANG", 0), -1);
  EXPECT_EQ(index.add("LANG", 0), 0);
}
