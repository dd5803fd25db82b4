// The prerequisite rules of the add-on products, with a message catalogue of
// known texts and the base editions marked installed or not in the catalogue.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "zybcattest.h"
#include "zybilists.h"
#include "zybiprereq.h"
#include "zybrecorder.h"
#include "zybure.h"

namespace {

const char* const EDITIONS[] = {"ZYB_OVU", "ZYB_IYO", "ZYB_SOLO", "HALVERD_GRAND", "QUAV_HUB"};

// Exactly the texts the check reads: the transformers' name is message 281.
ZybMessages catalogueTexts() {
  return {{1, "Partitioned"},  {2, "Workgroup"},   {3, "Personal"},     {4, "Hub"},
          {6, "Spatial"},      {7, "Relational"},  {8, "HostConnect"},  {13, "Life"},
          {14, "Ports"},       {281, "Transformers"},
          {3111, "%s needs one of:\\n%s\\nat release %s for %s."},
          {3112, "Connectors need the hub and its agent at release %s."}};
}

// The display-name message of the transformers' fileset in this catalogue.
int transformersName() {
  return FilesetList::getInstance()->getFilesetByToken("DATA_WH_TRANSFORMERS")->nameId;
}

class PrereqCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The catalogue's first use queries the package database: keep it private.
    home = zybScratchDir();
    setenv("HOME", home.c_str(), 1);
    setenv("ZYB_INSTALL_PATH", (home + "/nothing-installed").c_str(), 1);
  }

  void SetUp() override {
    image = zybScratchDir();
    useTexts(catalogueTexts());
    for (const char* edition : EDITIONS) setInstalled(edition, false);
    transformers()->selectionRequested = false;
    URE::getInstance()->addObserver(recorder);
  }
  void TearDown() override {
    URE::getInstance()->deleteObserver(recorder);
    zybRemoveScratch(image);
  }
  static void TearDownTestSuite() { zybRemoveScratch(home); }

  void useTexts(const ZybMessages& texts) {
    ASSERT_EQ(zybWriteCatalogue(image + "/locale/en_US/zybistring.cat", texts), 0);
    URE::getInstance()->setRuntimeLocation(image.c_str());
  }

  // The state of an edition is that of its signature fileset.
  static void setInstalled(const char* edition, bool installed) {
    ProductList* products = ProductList::getInstance();
    Product* product = products->getProductByToken(edition);
    ASSERT_NE(product, nullptr) << edition;
    for (uint32_t i = 0; i < product->prereqIds.count; ++i)
      FilesetList::getInstance()->filesetAt(product->prereqIds.ids[i])->installed = installed;
  }

  static Fileset* transformers() {
    return FilesetList::getInstance()->getFilesetByToken("DATA_WH_TRANSFORMERS");
  }

  // Runs the check; what it printed goes to `printed`.
  int check(const char* product) {
    testing::internal::CaptureStdout();
    int rc = iCheckProdPreReqs(product);
    printed = testing::internal::GetCapturedStdout();
    return rc;
  }

  // The error event of the check, or "<none>".
  std::string eventText() const {
    for (const ZybRecordedEvent& e : recorder.events)
      if (e.function == "iCheckProdPreReqs") return e.text;
    return "<none>";
  }

  static std::string home;
  std::string image;
  std::string printed;
  ZybRecorder recorder;
};

std::string PrereqCheck::home;

TEST_F(PrereqCheck, ProductsWithoutRulePassSilently) {
  for (const char* product : {"ZYB_OVU", "meridix", "VANTRIL", "pontiva"}) {
    EXPECT_EQ(check(product), 0) << product;
    EXPECT_EQ(printed, "") << product;
  }
  EXPECT_EQ(check(nullptr), 0);
  EXPECT_EQ(eventText(), "<none>");
}

TEST_F(PrereqCheck, SpatialExtensionNeedsOneOfThreeServerEditions) {
  EXPECT_EQ(check("MERIDIX"), -1);
  const std::string expected = "Spatial needs one of:\nPersonal\nWorkgroup\nPartitioned\n"
                               "at release 8 for Spatial.";
  EXPECT_EQ(eventText(), expected);
  EXPECT_NE(printed.find("Personal"), std::string::npos) << printed;

  recorder.events.clear();
  setInstalled("ZYB_IYO", true);
  EXPECT_EQ(check("MERIDIX"), 0);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(eventText(), "<none>");
}

TEST_F(PrereqCheck, FederatedConnectorsNeedHostConnectOrPartitionedServer) {
  struct Case {
    const char* product;
    const char* name;
  } cases[] = {{"PONTIVA", "Relational"}, {"PONTIVA_HELIX", "Life"}};
  for (const Case& c : cases) {
    recorder.events.clear();
    EXPECT_EQ(check(c.product), -1) << c.product;
    EXPECT_EQ(eventText(), std::string(c.name) + " needs one of:\nPartitioned\nHostConnect\n"
                                                 "at release 8 for " + c.name + ".");
  }
  setInstalled("HALVERD_GRAND", true);
  for (const Case& c : cases) EXPECT_EQ(check(c.product), 0) << c.product;
}

TEST_F(PrereqCheck, WarehouseManagerNeedsPartitionedServerOnlyForTransformers) {
  EXPECT_EQ(check("QUAV_HUB"), 0);
  transformers()->selectionRequested = true;
  EXPECT_EQ(check("QUAV_HUB"), -1);
  EXPECT_EQ(eventText(), "Transformers needs one of:\nPartitioned\nat release 8 for Transformers.");
  setInstalled("ZYB_OVU", true);
  EXPECT_EQ(check("QUAV_HUB"), 0);
}

// The catalogue gives the transformers the display name the check reads.
TEST_F(PrereqCheck, TransformersAreNamedByMessage281) {
  EXPECT_EQ(transformersName(), 281);
}

// The texts are filled as text: only "%s" takes a value and "%%" is one
// "%"; whatever else a catalogue text holds stays as it is written.
TEST_F(PrereqCheck, PlaceholdersAreFilledAsText) {
  ZybMessages texts = catalogueTexts();
  texts[texts.size() - 2] = {3111, "%s (100%% %d %n %x %1) needs:\\n%s\\nat %s for %s, %s."};
  texts[texts.size() - 1] = {3112, "%n%s%%s %s"};
  useTexts(texts);
  EXPECT_EQ(check("PONTIVA"), -1);
  EXPECT_EQ(eventText(), "Relational (100% %d %n %x %1) needs:\nPartitioned\nHostConnect\n"
                         "at 8 for Relational, %s.");
  recorder.events.clear();
  EXPECT_EQ(check("QUAV_HUB_PORTS"), -1);
  EXPECT_EQ(eventText(), "%n8%s %s");
}

TEST_F(PrereqCheck, WarehouseConnectorsNeedHubAndAgent) {
  EXPECT_EQ(check("QUAV_HUB_PORTS"), -1);
  EXPECT_EQ(eventText(), "Connectors need the hub and its agent at release 8.");
  recorder.events.clear();
  // The hub alone is not enough: the agent fileset is not installed.
  setInstalled("QUAV_HUB", true);
  EXPECT_EQ(check("QUAV_HUB_PORTS"), -1);
  EXPECT_EQ(eventText(), "Connectors need the hub and its agent at release 8.");

  // The agent without the hub is not enough either; both pass.
  recorder.events.clear();
  Fileset* agent = FilesetList::getInstance()->getFilesetByToken("QUAV_AGENT");
  ASSERT_NE(agent, nullptr);
  setInstalled("QUAV_HUB", false);
  agent->installed = true;
  EXPECT_EQ(check("QUAV_HUB_PORTS"), -1);
  setInstalled("QUAV_HUB", true);
  EXPECT_EQ(check("QUAV_HUB_PORTS"), 0);
  EXPECT_EQ(printed, "");
  agent->installed = false;
}

TEST_F(PrereqCheck, MissingTextFailsWithAnEmptyMessageNotGarbage) {
  ZybMessages texts = catalogueTexts();
  texts.erase(texts.begin() + 4);   // 6, the spatial extension's name
  useTexts(texts);
  EXPECT_EQ(check("MERIDIX"), -1);
  EXPECT_EQ(printed.find_first_not_of('\n'), std::string::npos) << printed;
  EXPECT_FALSE(printed.empty());
  EXPECT_EQ(eventText(), "");
}

TEST_F(PrereqCheck, EveryTextIsNeededEvenByProductsWithoutRule) {
  // All but 3112, which only the connectors read.
  const ZybMessages all = catalogueTexts();
  for (size_t missing = 0; missing + 1 < all.size(); ++missing) {
    ZybMessages texts = all;
    texts.erase(texts.begin() + static_cast<long>(missing));
    useTexts(texts);
    EXPECT_EQ(check("ZYB_OVU"), -1) << all[missing].first;
  }
  ZybMessages texts = all;
  texts.pop_back();
  useTexts(texts);
  EXPECT_EQ(check("ZYB_OVU"), 0);
  EXPECT_EQ(check("QUAV_HUB_PORTS"), -1);
  EXPECT_EQ(eventText(), "");
}

TEST_F(PrereqCheck, LongMessageIsWrappedForTheScreenOnly) {
  ZybMessages texts = catalogueTexts();
  texts.back() = {3112, std::string(30, 'a') + " " + std::string(30, 'b') + " " +
                            std::string(30, 'c') + " %s"};
  useTexts(texts);
  EXPECT_EQ(check("QUAV_HUB_PORTS"), -1);
  EXPECT_EQ(eventText().find('\n'), std::string::npos);
  // Three lines of 30 letters do not fit 80 columns.
  size_t third = printed.find(std::string(30, 'c'));
  ASSERT_NE(third, std::string::npos) << printed;
  ASSERT_GT(third, 0u);
  EXPECT_EQ(printed[third - 1], '\n') << printed;
}

}  // namespace
