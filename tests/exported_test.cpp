// The exported service functions: response-file reads, event senders and
// the product, file-link group and feature queries.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "zybenginetest.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybitrc.h"
#include "zybrecorder.h"
#include "zybure.h"

namespace {

class ExportedTest : public ZybEngineTest {
 protected:
  void SetUp() override {
    ZybEngineTest::SetUp();
    // A failed ASSERT in the base class leaves just the base SetUp, so the engine may be missing
    // here.
    if (HasFatalFailure()) return;
    useImageCatalogue({{1, "Zyb Ovu Edition"}, {1039, "Unnamed package"},
                       {77, "Package seventy-seven"}, {5020, "Invalid file"}});
    ASSERT_EQ(engine->addObserver(recorder), 0);
  }
  void TearDown() override {
    // The recorder is a member of the fixture and ends with it, so the engine has to let go of it
    // first. The engine is null when the base set-up failed early.
    if (engine) engine->deleteObserver(recorder);
    ZybEngineTest::TearDown();
  }
  // Clears what loading itself reported, so that a test sees just the events of its own calls.
  void load(const std::string& text) {
    ASSERT_EQ(engine->setResponseFile(writeFile("test.rsp", text).c_str()), 0);
    recorder.events.clear();
  }
  // first is 1 for a new search from the top and 2 to go on behind the last hit.
  int readText(const char* keyword, int first, char* value, int size,
               const char* prefix = nullptr, int* index = nullptr) {
    return ureReadRspFile(keyword, URE_RSP_TEXT, first, nullptr, value, size, prefix, index);
  }

  ZybRecorder recorder;
};

TEST_F(ExportedTest, RepeatedKeywordsAreReadInOrder) {
  load("CONTACT = a\nPROD = ZYB_OVU\nCONTACT = b\n");
  char value[16];
  EXPECT_EQ(readText("CONTACT", 1, value, sizeof(value)), 0);
  EXPECT_STREQ(value, "a");
  EXPECT_EQ(readText("CONTACT", 2, value, sizeof(value)), 0);
  EXPECT_STREQ(value, "b");
  // No third entry: 5018, and the buffer keeps the value of the read before.
  EXPECT_EQ(readText("CONTACT", 2, value, sizeof(value)), 5018);
  EXPECT_STREQ(value, "b");
  // A first read of any keyword restarts the shared cursor.
  EXPECT_EQ(readText("PROD", 1, value, sizeof(value)), 0);
  // The cursor now stands behind PROD, the second line, so the continued read finds "b" and not
  // "a". A cursor kept per keyword would still be at the end and give 5018.
  EXPECT_EQ(readText("CONTACT", 2, value, sizeof(value)), 0);
  EXPECT_STREQ(value, "b");
  EXPECT_EQ(readText("CONTACT", 1, value, sizeof(value)), 0);
  EXPECT_STREQ(value, "a");
  EXPECT_EQ(ureNumberOfRspFileKeywords("CONTACT", nullptr, 0), 2);
  // The last argument is the entry to start counting at, from 0. Starting at 1 leaves out the
  // first CONTACT.
  EXPECT_EQ(ureNumberOfRspFileKeywords("CONTACT", nullptr, 1), 1);
}

TEST_F(ExportedTest, IndexSetsTheStartOfAContinuedRead) {
  load("CONTACT = a\nCONTACT = b\nCONTACT = c\nCONTACT = d\n");
  char value[16];
  // Entries count from 0 and the start is included: 3 finds "d" itself and overrides the cursor.
  // The position of the hit is written back.
  int index = 3;
  EXPECT_EQ(readText("CONTACT", 2, value, sizeof(value), nullptr, &index), 0);
  EXPECT_STREQ(value, "d");
  EXPECT_EQ(index, 3);
  ASSERT_EQ(readText("CONTACT", 1, value, sizeof(value)), 0);
  // Zero doesn't mean entry 0, which would give "a". The read goes on from the cursor left by the
  // first read and reports position 1.
  index = 0;
  EXPECT_EQ(readText("CONTACT", 2, value, sizeof(value), nullptr, &index), 0);
  EXPECT_STREQ(value, "b");
  EXPECT_EQ(index, 1);
}

TEST_F(ExportedTest, SectionsQualifyTheKeyword) {
  load("INSTANCE = INST1\nINST1.NAME = x\n");
  char value[16] = {0};
  EXPECT_EQ(readText("NAME", 1, value, sizeof(value), "INST1"), 0);
  EXPECT_STREQ(value, "x");
  // Keyword and section match without regard to case. Without the section the same keyword isn't
  // found, as the next check shows.
  EXPECT_EQ(readText("name", 1, value, sizeof(value), "inst1"), 0);
  EXPECT_EQ(readText("NAME", 1, value, sizeof(value)), 5018);
}

TEST_F(ExportedTest, ValueConversions) {
  load("CONTACT = abcde\nDATABASE = abc\nINSTANCE = 12abc\nCONTACT = xyz\n");
  char value[16];
  memset(value, 0, sizeof(value));
  // Five characters and the terminator fit into 6 bytes exactly. With 5 the read refuses and
  // leaves the buffer alone instead of cutting the value.
  EXPECT_EQ(readText("CONTACT", 1, value, 6), 0);
  EXPECT_STREQ(value, "abcde");
  strcpy(value, "kept");
  EXPECT_EQ(readText("CONTACT", 1, value, 5), 5006);
  EXPECT_STREQ(value, "kept");
  int number = 99;
  EXPECT_EQ(ureReadRspFile("INSTANCE", URE_RSP_INT, 1, &number, nullptr, 0, nullptr, nullptr), 0);
  // Digits are read up to the first other character. A value without leading digits gives 0 with
  // return code 0, so the code doesn't tell "abc" from "0".
  EXPECT_EQ(number, 12);
  EXPECT_EQ(ureReadRspFile("DATABASE", URE_RSP_INT, 1, &number, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(number, 0);
  // 2 is neither of the two value types, so the read ends with 5003; a missing target for a number
  // gives 5015.
  EXPECT_EQ(ureReadRspFile("DATABASE", 2, 1, &number, value, sizeof(value), nullptr, nullptr),
            5003);
  EXPECT_EQ(ureReadRspFile("DATABASE", URE_RSP_INT, 1, nullptr, nullptr, 0, nullptr, nullptr),
            5015);
}

TEST_F(ExportedTest, EveryReadOfAnInvalidFileSendsItsOwnError) {
  // Loading fails, yet the engine remembers the file as invalid, and each later read, first or
  // continued, reports that anew.
  ASSERT_EQ(engine->setResponseFile(writeFile("bad.rsp", "NOT_A_KEYWORD = 1\n").c_str()), 5016);
  recorder.events.clear();
  char value[16];
  EXPECT_EQ(readText("PROD", 1, value, sizeof(value)), 5020);
  EXPECT_EQ(readText("PROD", 2, value, sizeof(value)), 5020);
  ASSERT_EQ(recorder.numbers(), (std::vector<int32_t>{5020, 5020}));
  EXPECT_EQ(recorder.events[0].type, 0x4000001);
  EXPECT_EQ(recorder.events[0].function, "ureReadRspFile");
  EXPECT_EQ(recorder.events[0].tpoint, 20);
}

TEST_F(ExportedTest, SecretValuesAreTracedMasked) {
  load("KIV_PASSWORD = s3cret\nkiv_contact_list_password = hidden\nCONTACT = shown\n");
  ZybRecorder traced;
  URETrace* trace = URETrace::getInstance();
  ASSERT_EQ(trace->addObserver(traced), 0);
  trace->setEnabled(1);
  char value[16];
  // The caller gets the real value; just the trace record is masked.
  EXPECT_EQ(readText("KIV_PASSWORD", 1, value, sizeof(value)), 0);
  EXPECT_STREQ(value, "s3cret");
  EXPECT_EQ(readText("KIV_CONTACT_LIST_PASSWORD", 1, value, sizeof(value)), 0);
  EXPECT_EQ(readText("CONTACT", 1, value, sizeof(value)), 0);
  // The trace object is a singleton and the recorder a local, so it must be detached before the
  // test ends.
  trace->setEnabled(0);
  trace->deleteObserver(traced);
  std::vector<std::string> values;
  for (const auto& record : traced.events) {
    EXPECT_EQ(record.data.find("s3cret"), std::string::npos);
    EXPECT_EQ(record.data.find("hidden"), std::string::npos);
    // At trace point 67 the record's data is the value that was read.
    if (record.function == "ureReadRspFile" && record.tpoint == 67) values.push_back(record.data);
  }
  // The second keyword stands in the file in lower case, so masking must not depend on case. Eight
  // asterisks replace values of six characters, so the mask doesn't show the length.
  EXPECT_EQ(values, (std::vector<std::string>{"********", "********", "shown"}));
}

TEST_F(ExportedTest, ProductDisplayName) {
  char name[64];
  load("PROD = zyb_ovu\n");
  EXPECT_EQ(ureGetProductString(name, sizeof(name)), 0);
  EXPECT_STREQ(name, "Zyb Ovu Edition");
  load("PROD = REMEDO\n");
  // This product gives no name but still returns 0, so a caller has to fill the buffer beforehand
  // to notice.
  strcpy(name, "untouched");
  EXPECT_EQ(ureGetProductString(name, sizeof(name)), 0);
  EXPECT_STREQ(name, "untouched");
  load("CONTACT = a\n");
  EXPECT_EQ(ureGetProductString(name, sizeof(name)), 5018);
  EXPECT_STREQ(name, "untouched");
}

TEST_F(ExportedTest, FileLinkGroupDefaultsWithoutAFileLinkInstance) {
  load("CONTACT = a\n");
  char group[32];
  int gid = 7;
  // gid starts at 7 to show that it is overwritten with -1 along with the default group.
  EXPECT_EQ(ureGetTIRVGroup(group, sizeof(group), &gid), 0);
  EXPECT_STREQ(group, "tirvxgrp");
  EXPECT_EQ(gid, -1);
  char tiny[4];
  // A short buffer gets a cut name and still 0.
  EXPECT_EQ(ureGetTIRVGroup(tiny, sizeof(tiny), &gid), 0);
  EXPECT_STREQ(tiny, "tir");
}

TEST_F(ExportedTest, SendersBuildTheirRecords) {
  MsgTokenHolder tokens("t1");
  ureSendInfo(0x4000100, "caller", 12, -3, 5020, &tokens, 99, 1);
  char text[] = "ready text";
  ureSendInfoString(0x4000000, "caller", 13, 4, text, 0);
  ureSendProgress(0x200, 9, 42, "caller", 14);
  ureSendProgressFileset(0x400, 9, 43, "caller", 15, 77);
  // The last argument picks the package name from the catalogue: 77 has a text, 4242 has none and
  // falls back to message 1039. Both records carry the fileset mark, unlike the plain sender's.
  ureSendProgressFileset(0x400, 9, 44, "caller", 16, 4242);
  const auto& events = recorder.events;
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].objectType, 2);
  EXPECT_EQ(events[0].type, 0x4000100);
  EXPECT_EQ(events[0].info, -3);
  EXPECT_EQ(events[0].msgNumber, 5020);
  EXPECT_EQ(events[0].tokens, (std::vector<std::string>{"t1"}));
  EXPECT_EQ(events[1].text, "ready text");
  EXPECT_EQ(events[1].msgNumber, 0);
  EXPECT_EQ(events[2].objectType, 1);
  EXPECT_EQ(events[2].info, 42);
  EXPECT_EQ(events[2].fileset, 0u);
  EXPECT_EQ(events[3].fileset, 1u);
  EXPECT_EQ(events[3].taskName, "Package seventy-seven");
  EXPECT_EQ(events[4].taskName, "Unnamed package");
}

TEST_F(ExportedTest, UnknownFeatureIsNotInstalled) {
  EXPECT_EQ(ureIsFeatureInstalled("NO_SUCH_FEATURE"), 0u);
}

}  // namespace
