// The install summary's lines for small response files, the result text and
// the result file.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "zybcattest.h"
#include "zybiexp.h"
#include "zybure.h"

namespace {

std::string text(int number) {
  char buffer[1024] = {0};
  EXPECT_EQ(ureGetString(number, buffer, sizeof(buffer), nullptr), 0) << number;
  return buffer;
}

// One summary line as a reader sees it: indented label in 40 columns, then
// three blanks and the value.
std::string line(const std::string& label, int indent, const char* value) {
  std::string part = std::string(indent, ' ') + label;
  if (part.size() < 40) part.append(40 - part.size(), ' ');
  if (value != nullptr) part += std::string("   ") + value;
  return part + "\n";
}

std::string line(int label, int indent, const char* value) { return line(text(label), indent, value); }

size_t count(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

class SummaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = zybScratchDir();
    ASSERT_FALSE(scratch.empty());
    setenv("ZYB_INSTALL_PATH", ZYB_BINARY_DIR, 1);
    setenv("TMPDIR", scratch.c_str(), 1);
    URE::cleanup();
    engine = URE::getInstance();
    engine->setLanguage("en_US");
  }
  void TearDown() override {
    URE::cleanup();
    unsetenv("TMPDIR");
    zybRemoveScratch(scratch);
  }

  // The summary of a response file that the engine accepts.
  std::string summaryOf(const std::string& body) {
    const std::string path = scratch + "/summary.rsp";
    std::ofstream(path) << body;
    engine->setResponseFile(path.c_str());
    EXPECT_EQ(engine->isResponseFileValid(), 1u) << body;
    std::vector<char> buffer(30000, 'x');
    EXPECT_EQ(engine->getSummary(buffer.data(), static_cast<int>(buffer.size())), 0);
    return buffer.data();
  }

  std::string printedSummary() {
    testing::internal::CaptureStdout();
    engine->printSummary();
    return testing::internal::GetCapturedStdout();
  }

  std::vector<std::string> resultFiles() {
    std::vector<std::string> names;
    DIR* dir = opendir(scratch.c_str());
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
      if (strncmp(entry->d_name, "zybij", 5) == 0) names.push_back(entry->d_name);
    }
    closedir(dir);
    return names;
  }

  std::string scratch;
  URE* engine = nullptr;
};

TEST_F(SummaryTest, LinesAreLabelsInFortyColumnsWithTheirValues) {
  const std::string forty(40, 'L');
  EXPECT_EQ(engine->appendBaseSummary(forty.c_str(), "value", 0), 0);
  EXPECT_EQ(engine->appendBaseSummary("Heading", static_cast<const char*>(nullptr), 0), 0);
  EXPECT_EQ(engine->appendBaseSummary("", static_cast<const char*>(nullptr), 0), 0);
  EXPECT_EQ(engine->appendBaseSummary("Item", "", 8), 0);
  const std::string longer(45, 'M');
  EXPECT_EQ(engine->appendBaseSummary(longer.c_str(), "v", 4), 0);
  EXPECT_EQ(engine->appendBaseSummary(2520, 2516, 4), 0);
  EXPECT_EQ(engine->appendBaseSummary(2520, 0, 0), 0);
  EXPECT_NE(engine->appendBaseSummary(2520, 9999, 0), 0);
  EXPECT_NE(engine->appendBaseSummary(9999, "value", 0), 0);

  const std::string expected = forty + "   value\n" + "Heading" + std::string(33, ' ') + "\n" +
                               std::string(40, ' ') + "\n" + "        Item" + std::string(28, ' ') +
                               "   \n" + "    " + longer + "   v\n" + line(2520, 4, text(2516).c_str()) +
                               line(2520, 0, nullptr);
  EXPECT_EQ(printedSummary(), expected);
}

TEST_F(SummaryTest, OverlongValuesAreCutToOneTerminatedLine) {
  const std::string huge(5000, 'v');
  engine->appendBaseSummary("Label", huge.c_str(), 0);
  engine->appendBaseSummary("Next", "", 0);
  const std::string printed = printedSummary();
  const size_t firstEnd = printed.find('\n');
  ASSERT_NE(firstEnd, std::string::npos);
  EXPECT_EQ(firstEnd + 1, 1023u);
  EXPECT_EQ(printed.substr(firstEnd + 1), line("Next", 0, ""));
}

TEST_F(SummaryTest, OverlongLabelsAndIndentsAreCutToOneLine) {
  const struct {
    std::string label;
    const char* value;
    int indent;
    std::string expected;
  } cases[] = {
      {std::string(2000, 'L'), "v", 0, std::string(1022, 'L') + "\n"},
      {std::string(2000, 'L'), nullptr, 4, std::string(4, ' ') + std::string(1018, 'L') + "\n"},
      {"X", "v", 3000, std::string(1022, ' ') + "\n"},
      {std::string(1010, 'L'), "value", 0, std::string(1010, 'L') + "   value\n"},
      {std::string(1017, 'L'), "value", 0, std::string(1017, 'L') + "   va\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label.size());
    const size_t before = printedSummary().size();
    EXPECT_EQ(engine->appendBaseSummary(c.label.c_str(), c.value, c.indent), 0);
    EXPECT_EQ(printedSummary().substr(before), c.expected);
  }
}

TEST_F(SummaryTest, TextsGrowAcrossManyAppends) {
  std::string expected;
  for (int i = 0; i < 500; ++i) {
    const std::string piece = "line " + std::to_string(i) + " %s %n\n";
    ASSERT_EQ(engine->addToResultString(piece.c_str()), 0);
    expected += piece;
  }
  std::vector<char> buffer(expected.size() + 1);
  ASSERT_EQ(engine->getResultSummary(buffer.data(), static_cast<uint32_t>(buffer.size())), 0);
  EXPECT_EQ(std::string(buffer.data()), expected);
  EXPECT_EQ(engine->getResultSummary(buffer.data(), static_cast<uint32_t>(expected.size())), 5006);
}

TEST_F(SummaryTest, NoResultTextGivesAnEmptyBufferAnd5011) {
  char buffer[16] = "untouched";
  EXPECT_EQ(engine->getResultSummary(buffer, sizeof(buffer)), 5011);
  EXPECT_STREQ(buffer, "");
}

// Reads made inside the loops over repeated keywords must not move the
// loops on: every instance and every contact is listed.
TEST_F(SummaryTest, EveryInstanceOfTheResponseFileIsListedOnce) {
  const std::string summary = summaryOf(
      "INSTANCE = inst1\nINSTANCE = inst2\nINSTANCE = inst3\n"
      "inst1.NAME = zybone\ninst1.FCM_PORT_NUMBER = 60000\ninst1.MAX_LOGICAL_NODES = 4\n"
      "inst1.AUTOSTART = yes\n"
      "inst2.NAME = zybtwo\ninst2.FCM_PORT_NUMBER = 60010\n"
      "inst3.NAME = zybthree\ninst3.SVCENAME = zybsvc\ninst3.PORT_NUMBER = 50000\n");
  EXPECT_EQ(count(summary, line(2519, 0, nullptr)), 1u);
  EXPECT_EQ(count(summary, line(2518, 0, nullptr)), 0u);
  EXPECT_EQ(count(summary, line(2520, 4, "zybone")), 1u);
  EXPECT_EQ(count(summary, line(2520, 4, "zybtwo")), 1u);
  EXPECT_EQ(count(summary, line(2520, 4, "zybthree")), 1u);
  EXPECT_LT(summary.find(line(2520, 4, "zybone")), summary.find(line(2520, 4, "zybtwo")));
  EXPECT_EQ(count(summary, line(2529, 8, "60000-60003")), 1u);
  EXPECT_EQ(count(summary, line(2529, 8, nullptr).substr(0, 40 - 0)), 1u);
  EXPECT_EQ(count(summary, line(2522, 8, text(2516).c_str())), 1u);
  EXPECT_EQ(count(summary, line(2545, 8, "") + line(2537, 12, "zybsvc") + line(2538, 12, "50000")), 1u);
  EXPECT_EQ(count(summary, line(2524, 12, "zybthree")), 1u);
}

// Labels are looked up anew for every summary: one made while the catalogue
// cannot be found has no labelled lines, the next one with it has them again.
TEST_F(SummaryTest, EachSummaryLooksItsLabelsUpAnew) {
  const std::string body =
      "INSTANCE = inst1\nINSTANCE = inst2\ninst1.NAME = zybone\ninst2.NAME = zybtwo\n";
  const std::string withCatalogue = summaryOf(body);
  EXPECT_EQ(count(withCatalogue, line(2520, 4, "zybone")), 1u);
  EXPECT_EQ(count(withCatalogue, line(2520, 4, "zybtwo")), 1u);

  setenv("ZYB_INSTALL_PATH", scratch.c_str(), 1);
  std::vector<char> buffer(30000, 'x');
  ASSERT_EQ(engine->getSummary(buffer.data(), static_cast<int>(buffer.size())), 0);
  EXPECT_EQ(std::string(buffer.data()).find("zybone"), std::string::npos);

  setenv("ZYB_INSTALL_PATH", ZYB_BINARY_DIR, 1);
  ASSERT_EQ(engine->getSummary(buffer.data(), static_cast<int>(buffer.size())), 0);
  EXPECT_EQ(std::string(buffer.data()), withCatalogue);
}

// The summary opens with the product and the install type.
TEST_F(SummaryTest, ProductAndInstallTypeOpenTheSummary) {
  const std::string components = line(2661, 0, nullptr);
  struct Case {
    const char* body;
    std::string head;
  };
  const Case cases[] = {
      {"PROD = ZYB_OVU\n", line(2501, 0, text(1).c_str()) + components},
      {"INSTALL_TYPE = TYPICAL\nTYPICAL_OPTION = SATELLITE_ADMIN\nTYPICAL_OPTION = DATA_WAREHOUSE\n",
       line(2506, 0, text(2542).c_str()) + line(2507, 4, text(2509).c_str()) + line(2507, 4, text(2508).c_str()) +
           components},
      {"INSTALL_TYPE = CUSTOM\nTYPICAL_OPTION = DATA_WAREHOUSE\n", line(2506, 0, text(2510).c_str()) + components},
      {"INSTALL_TYPE = COMPACT\n", line(2506, 0, text(2511).c_str()) + components},
      {"CONFIG_ONLY = NO\n", components},
  };
  for (const Case& c : cases) {
    const std::string summary = summaryOf(c.body);
    EXPECT_EQ(summary.substr(0, c.head.size()), c.head) << c.body;
  }
}

// An instance's accounts and data-source homes: a group heading only for what
// the section has, each value one step further in.
TEST_F(SummaryTest, InstanceShowsItsAccountsAndDataSourceHomes) {
  const std::string summary = summaryOf(
      "INSTANCE = inst1\ninst1.NAME = zybone\ninst1.AUTHENTICATION = SERVER\ninst1.UID = 1600\n"
      "inst1.GROUP_NAME = zybgrp\ninst1.FENCED_USERNAME = zybfenc\ninst1.FENCED_UID = 1601\n"
      "inst1.FENCED_HOME_DIRECTORY = /home/zybfenc\ninst1.ORACLE_HOME = /opt/ora\n"
      "inst1.MARBEL_SERVER_HOME = /opt/marbel\ninst1.SQLSERVER_ODBC_TRACE_PATH = /var/odbc.trc\n");
  const std::string block =
      line("", 0, nullptr) + line(2519, 0, nullptr) + line(2520, 4, "zybone") + line(2521, 8, "SERVER") +
      line(2551, 8, "") + line(2524, 12, "zybone") + line(2554, 12, "1600") + line(2556, 12, "zybgrp") +
      line(2550, 8, "") + line(2524, 12, "zybfenc") + line(2554, 12, "1601") + line(2535, 12, "/home/zybfenc") +
      line(2609, 8, "") + line(2610, 12, "/opt/ora") + line(2612, 8, "") + line(2613, 12, "/opt/marbel") +
      line(2614, 8, "") + line(2617, 12, "/var/odbc.trc") + line("", 0, nullptr);
  EXPECT_EQ(count(summary, block), 1u) << summary;
  EXPECT_EQ(summary.find(text(2611)), std::string::npos);
}

TEST_F(SummaryTest, EveryContactIsListedWithItsInstance) {
  const std::string summary = summaryOf(
      "INSTANCE = inst1\ninst1.NAME = zybone\n"
      "CONTACT = c1\nCONTACT = c2\n"
      "c1.CONTACT_NAME = Ann\nc1.INSTANCE = inst1\nc1.EMAIL = ann@example.com\n"
      "c2.CONTACT_NAME = Bob\nc2.PAGER = no\n");
  const std::string ann = line(2559, 8, "Ann") + line(2653, 8, "zybone") + line(2560, 8, "ann@example.com") +
                          line("", 0, nullptr);
  const std::string bob = line(2559, 8, "Bob") + line(2561, 8, text(2517).c_str()) + line("", 0, nullptr);
  EXPECT_EQ(count(summary, line(2659, 0, nullptr)), 1u);
  EXPECT_EQ(count(summary, ann + bob), 1u) << summary;
}

TEST_F(SummaryTest, DatabaseServiceIsANameOrAPort) {
  const std::string summary = summaryOf(
      "INSTANCE = inst1\ninst1.NAME = zybone\n"
      "DATABASE = dbw\nDATABASE = dbt\n"
      "WAREHOUSE_CONTROL_DATABASE = dbw\ndbw.DATABASE_NAME = WCDB\ndbw.SVCENAME = 50000\n"
      "dbw.INSTANCE = inst1\ndbw.LOCATION = remote\n"
      "TOOLS_CATALOG_DATABASE = dbt\ndbt.DATABASE_NAME = TOOLSDB\ndbt.SVCENAME = zybsvc\n");
  EXPECT_EQ(count(summary, line(2651, 0, nullptr) + line(2547, 4, "WCDB") + line(2653, 4, "zybone") +
                               line(2654, 4, text(2567).c_str()) + line(2538, 4, "50000")),
            1u) << summary;
  EXPECT_EQ(count(summary, line(2657, 0, nullptr) + line(2547, 4, "TOOLSDB") + line(2537, 4, "zybsvc")), 1u);
}

TEST_F(SummaryTest, EncodingsAreListedInFileOrder) {
  const std::string summary = summaryOf("ENCODING = utf8\nENCODING = ISO\n");
  EXPECT_EQ(count(summary, line(107, 4, "") + line(102, 4, "")), 1u) << summary;
}

TEST_F(SummaryTest, ConfigOnlyLeavesOutComponentsDirectoryAndSpace) {
  const std::string full = summaryOf("INSTANCE = inst1\ninst1.NAME = zybone\n");
  EXPECT_EQ(count(full, line(2661, 0, nullptr)), 1u);
  EXPECT_EQ(count(full, line(2513, 0, "0 MB")), 1u) << full;
  EXPECT_EQ(count(full, line(2512, 0, ZYB_BINARY_DIR)), 1u);
  engine->installSize = 4242;
  const std::string configOnly = summaryOf("CONFIG_ONLY = YES\nINSTANCE = inst1\ninst1.NAME = zybone\n");
  EXPECT_EQ(count(configOnly, line(2661, 0, nullptr)), 0u);
  EXPECT_EQ(configOnly.find(text(2513)), std::string::npos);
  EXPECT_EQ(configOnly.find(text(2512)), std::string::npos);
  EXPECT_EQ(count(configOnly, line(2520, 4, "zybone")), 1u);
  EXPECT_EQ(engine->installSize, 4242u);
}

TEST_F(SummaryTest, AdministrationServerShowsItsAccount) {
  const std::string summary = summaryOf(
      "KIV_USERNAME = zybadm\nKIV_UID = 1500\nKIV_GROUP_NAME = zybadmg\nKIV_HOME_DIRECTORY = /home/zybadm\n");
  EXPECT_EQ(count(summary, line(2641, 0, nullptr) + line(2551, 4, "") + line(2524, 8, "zybadm") +
                               line(2554, 8, "1500") + line(2556, 8, "zybadmg") +
                               line(2535, 8, "/home/zybadm") + line("", 0, nullptr)),
            1u) << summary;
}

TEST_F(SummaryTest, SummaryIsCutToTheCallersBuffer) {
  summaryOf("INSTANCE = inst1\ninst1.NAME = zybone\n");
  char small[12];
  memset(small, 'x', sizeof(small));
  EXPECT_EQ(engine->getSummary(small, sizeof(small)), 0);
  EXPECT_EQ(strlen(small), sizeof(small) - 1);
}

TEST_F(SummaryTest, ResultFileHoldsTheResultTextUnchanged) {
  EXPECT_EQ(engine->removeJavaGUIFile(), 5011);
  char tiny[10];
  EXPECT_EQ(engine->writeJavaGUIFile(tiny, sizeof(tiny)), 5006);
  EXPECT_TRUE(resultFiles().empty());

  engine->addToResultString("Task one:.......100% done\n");
  char name[1024];
  // Without an install log the file holds the results only.
  EXPECT_EQ(engine->writeJavaGUIFile(name, sizeof(name)), 5046);
  ASSERT_EQ(resultFiles().size(), 1u);
  EXPECT_EQ(std::string(name), scratch + "/" + resultFiles()[0]);
  struct stat info;
  ASSERT_EQ(lstat(name, &info), 0);
  EXPECT_EQ(info.st_mode & 077, 0u);
  EXPECT_EQ(zybReadFile(name), "Task one:.......100% done\n\n" + std::string(60, '=') + "\n");
  EXPECT_EQ(engine->removeJavaGUIFile(), 0);
  EXPECT_TRUE(resultFiles().empty());
  EXPECT_EQ(engine->removeJavaGUIFile(), -1);
}

}  // namespace
