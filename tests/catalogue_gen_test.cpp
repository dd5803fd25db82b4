// The catalogue generator: its committed output is current, it refuses data
// that breaks the catalogue's rules, and the flat package listing that image
// tools read agrees with the compiled tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "zybgentest.h"
#include "zybilists.h"
#include "zybscratch.h"

namespace {

const std::string kSource = ZYB_SOURCE_DIR;

// The path stands in single quotes so that a source directory with spaces stays one shell word.
// Callers append their options to the returned text.
std::string generator() {
  return pythonCommand() + " '" + kSource + "/tools/gen_catalogue.py'";
}

TEST(CatalogueGenerator, CommittedOutputIsCurrent) {
  CommandResult check = runCommand(generator() + " --check");
  EXPECT_EQ(check.status, 0) << check.output;
}

class BrokenData : public ZybScratchTest {
 protected:
  void SetUp() override {
    ZybScratchTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // the fixture would go on with an unusable scratch directory.
    if (HasFatalFailure()) return;
    root = scratch;
    ASSERT_EQ(std::system(("mkdir -p '" + root + "/catalogue'").c_str()), 0);
    std::ifstream in(kSource + "/catalogue/catalogue.data");
    std::stringstream text;
    text << in.rdbuf();
    data = text.str();
  }

  // Writes the data with one text replaced and runs the generator on it.
  CommandResult generateWith(const std::string& from, const std::string& to) {
    // The change is made on a copy, so every case starts from the committed data. Only the first
    // occurrence is replaced, and a text that is no longer in the data fails the test instead of
    // running the generator on unchanged input.
    std::string changed = data;
    size_t at = changed.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) changed.replace(at, from.size(), to);
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the generator starts. It overwrites the data of the previous case.
    std::ofstream(root + "/catalogue/catalogue.data") << changed;
    return runCommand(generator() + " --source '" + root + "' --out '" + root + "/out'");
  }

  std::string root, data;
};

TEST_F(BrokenData, InvariantsAreChecked) {
  struct Case {
    const char* from;
    const char* to;
    const char* message;
  };
  // Each case makes one edit that breaks one rule. Deleting the SL line leaves 18 of the 19
  // languages, putting 282 in place of 256 takes MERIDIX's signature out of its components, and
  // adding 61 puts VANTRIL's own signature into its typical set.
  const Case cases[] = {
      {"ROW COMP BASE_CLIENT U 18400 MSG_EN_ISO", "ROW COMP BASE_CLIENT U 18400 CONVERSION_TABLES",
       "stands after it"},
      {"LANGUAGE SL sl_SI Slovenian\n", "", "languages: 18"},
      {"ROW COMP PONTIVA_BASE I,N", "ROW COMP PONTIVA_BASE U,N", "user_components: 36"},
      {"ROW COMP TRANSFORMER_PROCEDURES I,N 1700 OVU_PRODUCT_SIGNATURE",
       "ROW COMP TRANSFORMER_PROCEDURES I,N 1700 ENGINE", "longest_chain"},
      {"ROW COMP QUAV_AGENT U 9700 QUAVHUB_PRODUCT_SIGNATURE", "ROW COMP QUAV_AGENT U 9700 NO_SUCH_TOKEN",
       "unknown NO_SUCH_TOKEN"},
      {"TYPICALSET VANTRIL TYPICAL 238", "TYPICALSET VANTRIL TYPICAL 238,61", "holds the signature"},
      {"COMPONENTS MERIDIX 195-196,255-256", "COMPONENTS MERIDIX 195-196,255,282", "MERIDIX lacks its signature"},
      {"ROW COMP ENGINE I 48600 RUNTIME_ENVIRONMENT", "ROW COMP ENGINE I,N 48600 RUNTIME_ENVIRONMENT",
       "named: 120"},
      {"LOCALE bg_BG.iso88595 ISO BG\nLOCALE bg_BG.utf8 UTF8 BG",
       "LOCALE bg_BG.utf8 UTF8 BG\nLOCALE bg_BG.iso88595 ISO BG", "language-encodings out of order"},
      {"ROW COMP SQLJ_SUPPORT U 3100 APPLICATION_DEVELOPMENT_TOOLS",
       "ROW COMP SQLJ_SUPPORT U 3100 APPLICATION_DEVELOPMENT_TOOLS,MSG_EN_ISO",
       "required by more than the base client"},
      {"ROW SIGNATURE MERIDIX_PRODUCT_SIGNATURE 40 SPATIAL_EXTENSION",
       "ROW SIGNATURE MERIDIX_PRODUCT_SIGNATURE 40 SPATIAL_EXTENSION,ENGINE", "MERIDIX_PRODUCT_SIGNATURE has 2 parts"},
      {"ROW COMP DEVELOPMENT_CENTER U,J2", "ROW COMP DEVELOPMENT_CENTER U,J1", "external prerequisite masks"},
      {"ROW DOCTOPIC DOC_APPDEV\nROW DOCTOPIC DOC_ADMIN", "ROW DOCTOPIC DOC_ADMIN\nROW DOCTOPIC DOC_APPDEV",
       "the DOC_APPDEV sets do not start at 62"},
  };
  for (const Case& c : cases) {
    CommandResult result = generateWith(c.from, c.to);
    // The status must be exactly 2. A Python script that dies of an uncaught exception exits with
    // 1, so a crash cannot pass for a refusal.
    EXPECT_EQ(result.status, 2) << c.from;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.from << ": " << result.output;
  }
}

TEST(CatalogueGenerator, PackageListingMatchesTheCompiledTables) {
  std::ifstream listing(kSource + "/catalogue/catalogue.packages");
  ASSERT_TRUE(listing.good());
  FilesetList* list = FilesetList::getInstance();
  std::string line;
  uint32_t rows = 0;
  while (std::getline(listing, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    uint32_t index = 0, size = 0;
    std::string kind, token, package, rpmName, version, release, prereqs;
    fields >> index >> kind >> token >> package >> size >> rpmName >> version >> release >> prereqs;
    Fileset* f = list->filesetAt(index);
    ASSERT_NE(f, nullptr) << line;
    EXPECT_EQ(token, f->token);
    EXPECT_EQ(package, f->packageName);
    // Only rows of kind rpm are held to this spelling, where the package name is the name, version
    // and release joined by hyphens.
    if (kind == "rpm") {
      EXPECT_EQ(rpmName + "-" + version + "-" + release, package);
    }
    EXPECT_EQ(kind == "doc", dynamic_cast<DocFileset*>(f) != nullptr) << token;
    // Sets are compared because the listing and the table may name the same prerequisites in a
    // different order.
    std::set<std::string> expected, actual;
    // A single hyphen stands for no prerequisites. It becomes an empty stream, the loop adds no
    // name, and the expected set stays empty.
    std::istringstream names(prereqs == "-" ? "" : prereqs);
    for (std::string name; std::getline(names, name, ',');) expected.insert(name);
    for (uint32_t k = 0; k < f->prereqIds.count; ++k) actual.insert(list->filesetAt(f->prereqIds.ids[k])->token);
    EXPECT_EQ(expected, actual) << token;
    ++rows;
  }
  // The loop checks only the rows it finds, so a listing cut short would pass it. The row count
  // catches that.
  EXPECT_EQ(rows, list->cData);
}

}  // namespace
