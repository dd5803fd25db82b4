// Product queries over a scratch install directory: level files of the
// editions, configuration files of the node types, the default node type of
// the current product.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include "zybiprodq.h"
#include "zybscratch.h"
#include "zybure.h"

namespace {

// Each test gets a scratch install directory with an empty cfg directory, in which touch() plants
// the files the queries look for. Two inputs live outside the fixture and outlast a test: the
// environment variable, which TearDown takes back, and the current product in the shared URE
// object, which SetUp blanks so that a product named by an earlier test cannot settle the node
// type here.
class ProductQueries : public ZybScratchTest {
 protected:
  void SetUp() override {
    ZybScratchTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // the setup would go on with a scratch path that may not exist.
    if (HasFatalFailure()) return;
    dir = scratch;
    ASSERT_EQ(mkdir((dir + "/cfg").c_str(), 0755), 0);
    setenv("ZYB_INSTALL_PATH", dir.c_str(), 1);
    URE::getInstance()->setCurrentProduct("");
  }
  void TearDown() override {
    unsetenv("ZYB_INSTALL_PATH");
    ZybScratchTest::TearDown();
  }
  // An empty file will do, because the tests rely on presence and not on contents. The temporary
  // stream closes at the end of the statement, so the file is there for the next query.
  void touch(const std::string& name) { std::ofstream(dir + "/cfg/" + name).flush(); }

  std::string dir;
};

// Valid indexes run from 0 to 20. The first index past the end and -1 both answer null, so a
// caller can walk the table until null.
TEST_F(ProductQueries, TableHasItsRowsInOrder) {
  EXPECT_EQ(iZYBProdTableCount, 21);
  ASSERT_NE(iGetProductInfoAt(0), nullptr);
  EXPECT_STREQ(iGetProductInfoAt(0)->productKey, "PROD_OVU");
  EXPECT_STREQ(iGetProductInfoAt(11)->levelFileTag, "");
  EXPECT_STREQ(iGetProductInfoAt(20)->levelFileTag, "docs");
  EXPECT_EQ(iGetProductInfoAt(20)->productBits, 0x400000u);
  EXPECT_EQ(iGetProductInfoAt(21), nullptr);
  EXPECT_EQ(iGetProductInfoAt(-1), nullptr);
}

TEST_F(ProductQueries, NothingIsInstalledWithoutLevelFiles) {
  EXPECT_EQ(iIsAnyProductInstalled(), 0);
  EXPECT_EQ(iGetNumberOfProductsInstalled(), 0);
  EXPECT_EQ(iIsServerProductInstalled(), 0);
  EXPECT_EQ(iIsProductInstalled("PROD_OVU"), 0);
  EXPECT_EQ(iIsProductInstalled(nullptr), 0);
}

// One level file gives two different answers: the any-product query accepts it, while the query by
// key and the count do not.
TEST_F(ProductQueries, OnlyTheFirstRowOfAKeyDecidesItsEdition) {
  touch("zybhvw.lvl");
  EXPECT_EQ(iIsProductInstalled("PROD_HALVERD_GRAND"), 0);
  EXPECT_EQ(iIsAnyProductInstalled(), 1);
  EXPECT_EQ(iGetNumberOfProductsInstalled(), 0);
}

// Keys are compared with case. The two files planted first count as one product, and the count
// reaches 2 when zybvnt.lvl joins them.
TEST_F(ProductQueries, LevelFilesMarkEditionsInstalled) {
  touch("zybiyo.lvl");
  touch("zybiyw.lvl");
  EXPECT_EQ(iIsProductInstalled("PROD_IYO"), 1);
  EXPECT_EQ(iIsProductInstalled("prod_iyo"), 0);
  EXPECT_EQ(iGetNumberOfProductsInstalled(), 1);
  EXPECT_EQ(iIsServerProductInstalled(), 1);
  touch("zybvnt.lvl");
  EXPECT_EQ(iGetNumberOfProductsInstalled(), 2);
}

// A level file is named "zyb", the row's tag and ".lvl", so an empty tag gives zyb.lvl.
TEST_F(ProductQueries, TheRowWithoutTagTestsThePlainLevelFile) {
  touch("zyb.lvl");
  EXPECT_EQ(iIsAnyProductInstalled(), 1);
  EXPECT_EQ(iIsProductInstalled("PROD_NIVRA"), 1);
}

TEST_F(ProductQueries, InstallDirectoryUnknownOrTooLongAnswersNo) {
  touch("zybovu.lvl");
  // Shows that the file is found under the good path, so the refusals below come from the path
  // alone.
  ASSERT_EQ(iIsProductInstalled("PROD_OVU"), 1);
  char file[1024];
  // Known, but the level file's path would not fit.
  setenv("ZYB_INSTALL_PATH", ("/" + std::string(1010, 'x')).c_str(), 1);
  // The directory has 1011 characters. With "/cfg/zybovu.lvl" that makes 1026, and with
  // "/cfg/zybsysmp" 1024, which leaves no room for the end in a buffer of 1024.
  EXPECT_EQ(iIsProductInstalled("PROD_OVU"), 0);
  EXPECT_EQ(iIsAnyProductInstalled(), 0);
  EXPECT_EQ(iGetDBMFileFromNodeType(4, file), 5005);
  // Not known at all.
  setenv("ZYB_INSTALL_PATH", std::string(5000, 'x').c_str(), 1);
  EXPECT_EQ(iIsProductInstalled("PROD_OVU"), 0);
  EXPECT_EQ(iGetDBMFileFromNodeType(4, file), 5005);
}

TEST_F(ProductQueries, NodeTypesRankAndName) {
  struct Case {
    // Rank does not follow the number: 1 is greater than 3, yet 4 is greater than 2. Equal types,
    // and a known type against 7, answer 0.
    int a, b, greater;
  } ranks[] = {{4, 2, 1}, {2, 4, 0}, {1, 7, 0}, {3, 3, 0}, {1, 3, 1}, {5, 2, 1}};
  for (const Case& c : ranks) EXPECT_EQ(iIsNodeTypeGreater(c.a, c.b), c.greater) << c.a << c.b;

  struct Name {
    int type;
    const char* text;
    int rc;
  } names[] = {{1, "iyo", 0}, {5, "satellite", 0}, {0, "standalone", 0}, {3, "standalone", 0},
               {2, "client", 0}, {4, "ovu", 0}, {6, "", 5144}, {-1, "", 5144}};
  for (const Name& n : names) {
    // The buffer starts with text so that an unknown type is seen to empty it, not merely to
    // return 5144.
    char buffer[32] = "garbage";
    EXPECT_EQ(iGetNodeTypeStr(n.type, buffer), n.rc) << n.type;
    EXPECT_STREQ(buffer, n.text);
  }
  for (int type : {1, 3, 4, 20}) EXPECT_EQ(iIsServer(type), 1) << type;
  for (int type : {0, 2, 5, 21}) EXPECT_EQ(iIsServer(type), 0) << type;
}

TEST_F(ProductQueries, NodeTypeIsInstalledWhenItsConfigurationFileExists) {
  char file[1024];
  // The path is written even when the answer is 5005, so a caller can still name the file that was
  // not found.
  EXPECT_EQ(iGetDBMFileFromNodeType(3, file), 5005);
  EXPECT_EQ(std::string(file), dir + "/cfg/zybsyssr");
  EXPECT_EQ(iIsNodeTypeInstalled(3), 0);
  touch("zybsyssr");
  EXPECT_EQ(iGetDBMFileFromNodeType(3, file), 0);
  EXPECT_EQ(iIsNodeTypeInstalled(3), 1);
  EXPECT_EQ(iGetDBMFileFromNodeType(9, file), 5005);
}

TEST_F(ProductQueries, FixedProductsGetTheirNodeTypeWithoutLooking) {
  struct Case {
    const char* product;
    int type;
    const char* file;
  } cases[] = {{"zyb_ovu", 4, "zybsysmp"},      {"ZYB_IYO", 1, "zybsyssv"},
               {"HALVERD_GRAND", 1, "zybsyssv"}, {"zyb_solo", 3, "zybsyssr"},
               {"TIRVEX_SUITE", 3, "zybsyssr"},  {"VANTRIL", 2, "zybsysrq"},
               {"quav_hub", 2, "zybsysrq"},      {"HALVERD_SOLO", 2, "zybsysrq"}};
  // No configuration file is planted, yet the answer is 0: the type follows from the product's
  // name, whatever its case, and the path is built without a check that the file exists.
  for (const Case& c : cases) {
    URE::getInstance()->setCurrentProduct(c.product);
    int type = -1;
    char file[1024] = "";
    EXPECT_EQ(iGetDefaultNodeTypeAndFile(&type, file), 0) << c.product;
    EXPECT_EQ(type, c.type) << c.product;
    EXPECT_EQ(std::string(file), dir + "/cfg/" + c.file) << c.product;
  }
}

TEST_F(ProductQueries, OtherProductsTakeTheHighestInstalledNodeType) {
  // No product yet, and products without a fixed node type, scan.
  for (const char* product : {"", "PONTIVA", "MERIDIX"}) {
    URE::getInstance()->setCurrentProduct(product);
    // The start values show that a scan that finds nothing leaves both outputs as they were.
    int type = -1;
    char file[1024] = "unchanged";
    EXPECT_EQ(iGetDefaultNodeTypeAndFile(&type, file), 5005) << product;
    EXPECT_EQ(type, -1) << product;
    EXPECT_STREQ(file, "unchanged") << product;
  }

  // These two files stand for types 2 and 3, and the scan settles on 3.
  touch("zybsysrq");
  touch("zybsyssr");
  int type = -1;
  char file[1024] = "";
  for (const char* product : {"", "MERIDIX", "PONTIVA"}) {
    URE::getInstance()->setCurrentProduct(product);
    EXPECT_EQ(iGetDefaultNodeTypeAndFile(&type, file), 0) << product;
    EXPECT_EQ(type, 3) << product;
    EXPECT_EQ(std::string(file), dir + "/cfg/zybsyssr") << product;
  }
  char text[32];
  // The current product is still PONTIVA from the last round, so this text comes from the same
  // scan: type 3, "standalone".
  EXPECT_EQ(iGetDefaultNodeTypeStr(text), 0);
  EXPECT_STREQ(text, "standalone");
  EXPECT_EQ(iGetDefaultNodeTypeStr(nullptr), 5144);
}

TEST_F(ProductQueries, WarehouseHubScansOnceAnEditionIsInstalled) {
  URE::getInstance()->setCurrentProduct("QUAV_HUB");
  // The file of type 4 is there from the start, so the change from 2 to 4 below is due to the
  // level file alone.
  touch("zybsysmp");
  int type = -1;
  EXPECT_EQ(iGetDefaultNodeType(&type), 0);
  EXPECT_EQ(type, 2);
  touch("zybovu.lvl");
  EXPECT_EQ(iGetDefaultNodeType(&type), 0);
  EXPECT_EQ(type, 4);
}

TEST_F(ProductQueries, AddOnsAreNamedExactly) {
  struct Case {
    const char* product;
    // Unlike the names with a fixed node type, add-on names are compared with case, so "pontiva"
    // is not one.
    int addOn;
  } cases[] = {{"QUAV_HUB", 1}, {"PONTIVA", 1}, {"PONTIVA_HELIX", 1}, {"pontiva", 0},
               {"ZYB_OVU", 0},  {"", 0}};
  for (const Case& c : cases) {
    URE::getInstance()->setCurrentProduct(c.product);
    EXPECT_EQ(iIsCurrentProductAddOn(), c.addOn) << c.product;
  }
}

TEST_F(ProductQueries, InstanceWithoutOwnerAccountIsNotValid) {
  EXPECT_EQ(iIsInstanceValid("zybnoacct"), 0);
  EXPECT_EQ(iIsInstanceValid(nullptr), 0);
}

}  // namespace
