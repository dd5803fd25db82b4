// The catalogue on its compiled tables: lookups, selection, deselection and
// language-variant walks, totals, the size file, the table invariants, and
// the product manager record.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "zybilists.h"
#include "zybiprodmgr.h"
#include "zybure.h"

namespace {

FilesetList* filesets() { return FilesetList::getInstance(); }
Fileset* fs(const char* token) { return filesets()->getFilesetByToken(token); }
Language* lang(const char* token) { return LanguageList::getInstance()->getLanguage(token); }
Encoding* enc(const char* token) { return EncodingList::getInstance()->getEncoding(token); }

void resetFlags(InstallableData& item, bool onMedia) {
  item.installed = false;
  item.onCD = onMedia;
  item.selected = false;
}

// Puts the whole catalogue in a known state: nothing installed, nothing
// selected, everything on the media unless told otherwise.
void resetCatalogue(bool onMedia = true) {
  for (FilesetList::iterator it = filesets()->begin(); it != filesets()->end(); ++it) {
    resetFlags(*it, onMedia);
    it->selectionRequested = false;
    it->inProgress = false;
  }
  LanguageList* languages = LanguageList::getInstance();
  for (uint32_t i = 0; i < languages->cData; ++i) resetFlags(languages->pData[i], onMedia);
  EncodingList* encodings = EncodingList::getInstance();
  for (uint32_t i = 0; i < encodings->cData; ++i) resetFlags(encodings->pData[i], onMedia);
  Language::bInstalledLanguagesAreSelected = false;
  filesets()->selectionOk = true;
}

std::vector<std::string> selectedTokens() {
  std::vector<std::string> tokens;
  for (FilesetList::iterator it = filesets()->begin(); it != filesets()->end(); ++it)
    if (it->isSelected()) tokens.push_back(it->token);
  return tokens;
}

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { resetCatalogue(); }
};

using Tokens = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Tables and lookups

TEST_F(CatalogueTest, ListsHoldTheGeneratedTables) {
  EXPECT_EQ(LanguageList::getInstance()->cData, 19u);
  EXPECT_EQ(LanguageList::getInstance()->defaultIndex, 5u);
  EXPECT_STREQ(LanguageList::getInstance()->getDefaultLanguage()->token, "EN");
  EXPECT_EQ(EncodingList::getInstance()->cData, 4u);
  EXPECT_EQ(LanguageEncodingList::getInstance()->cData, 40u);
  EXPECT_EQ(filesets()->cData, 283u);
  EXPECT_EQ(ProductList::getInstance()->cData, 13u);

  Fileset* jdk = filesets()->filesetAt(282);
  ASSERT_NE(jdk, nullptr);
  EXPECT_STREQ(jdk->token, "JDK");
  EXPECT_STREQ(jdk->packageName, "JDK");
  EXPECT_EQ(jdk->nameId, 111);
  EXPECT_EQ(jdk->getSize(), 130637u);
  EXPECT_EQ(jdk->getEstTime(), 148u);
  EXPECT_EQ(jdk->componentName, nullptr);
  EXPECT_EQ(jdk->prereqIds.count, 0u);
  EXPECT_FALSE(jdk->userSelectable);
  EXPECT_EQ(jdk->extMask, 0u);
  EXPECT_EQ(filesets()->filesetAt(283), nullptr);

  // Documentation sets store 0 as their display-name number.
  EXPECT_EQ(filesets()->filesetAt(39)->nameId, 0);
  EXPECT_STREQ(filesets()->filesetAt(39)->token, "DOC_CORE");
}

TEST_F(CatalogueTest, TokenLookupsIgnoreCase) {
  struct Case { const char* token; int index; };
  const Case cases[] = {
      {"BASE_CLIENT", 9}, {"base_client", 9}, {"Administration_Server", 244}, {"QUAV_AGENT", 222},
      {"data_wh_transformers", 281}, {"PONTIVA_FOR_SYBASE", 253}, {"jdk", 282}, {"QUAV_DESK", -1},
      {"BASE_CLIENT ", -1}, {"", -1},
  };
  for (const Case& c : cases) {
    Fileset* found = fs(c.token);
    if (c.index < 0) {
      EXPECT_EQ(found, nullptr) << c.token;
    } else {
      EXPECT_EQ(found, filesets()->filesetAt(c.index)) << c.token;
    }
  }
  EXPECT_EQ(fs(nullptr), nullptr);
  const FilesetList* constList = filesets();
  EXPECT_EQ(constList->getFilesetByToken("msg_en_iso"), filesets()->filesetAt(8));

  EXPECT_EQ(lang("en"), LanguageList::getInstance()->languageAt(5));
  EXPECT_EQ(lang(nullptr), nullptr);
  EXPECT_EQ(lang("XX"), nullptr);
  EXPECT_EQ(enc("utf8"), EncodingList::getInstance()->encodingAt(1));
  EXPECT_EQ(enc("NONE"), nullptr);
}

TEST_F(CatalogueTest, KeywordSpellingOfNonEucNamesTheNonEucEncoding) {
  EXPECT_EQ(enc("NON-EUC"), enc("NONEUC"));
  EXPECT_EQ(enc("non-euc"), EncodingList::getInstance()->encodingAt(2));
  EXPECT_EQ(enc("EUC")->code, 101);
}

TEST_F(CatalogueTest, ProductLookups) {
  ProductList* products = ProductList::getInstance();
  const char* order[] = {"QUILLOR", "MORVENT", "HALVERD_GRAND", "HALVERD_SOLO", "ZYB_OVU", "MERIDIX",
                         "PONTIVA_HELIX", "ZYB_SOLO", "PONTIVA", "VANTRIL", "QUAV_HUB", "ZYB_IYO",
                         "ZYB_HTML_DOCUMENTATION"};
  for (uint32_t i = 0; i < 13; ++i) EXPECT_STREQ(products->productAt(i)->token, order[i]);
  EXPECT_EQ(products->getProductByToken("zyb_ovu"), products->productAt(4));
  EXPECT_EQ(products->getProductByToken("TIRVEX_SUITE"), nullptr);
  EXPECT_EQ(products->getProductByToken("QUAV_HUB_PORTS"), nullptr);
  EXPECT_FALSE(products->selected("TIRVEX_SUITE"));
  EXPECT_FALSE(products->selectTypical("TIRVEX_SUITE", "TYPICAL"));

  Product* docs = products->getProductByToken("ZYB_HTML_DOCUMENTATION");
  EXPECT_EQ(docs->componentIds.count, 160u);
  EXPECT_EQ(docs->prereqIds.ids[0], 39u);
}

TEST_F(CatalogueTest, ProductListAfterCleanupPointsAtTheSameProducts) {
  Product* first = ProductList::getInstance()->pData;
  ProductList::cleanup();
  EXPECT_EQ(ProductList::getInstance()->pData, first);
  EXPECT_EQ(ProductList::getInstance()->cData, 13u);
}

TEST_F(CatalogueTest, FilesetListAfterCleanupKeepsItemsAndLinksOnce) {
  Fileset* jdk = fs("JDK");
  ASSERT_EQ(jdk->reqByIds.count, 3u);
  fs("BASE_CLIENT")->setSelected();
  FilesetList::cleanup();
  FilesetList* again = FilesetList::getInstance();
  EXPECT_EQ(again->filesetAt(282), jdk);
  EXPECT_TRUE(again->filesetAt(9)->isSelected());
  // The external dependants are linked once, however often the list is built.
  EXPECT_EQ(jdk->reqByIds.count, 3u);
  std::set<uint32_t> dependants(jdk->reqByIds.ids, jdk->reqByIds.ids + jdk->reqByIds.count);
  EXPECT_EQ(dependants, (std::set<uint32_t>{196, 212, 217}));
}

TEST_F(CatalogueTest, LanguageDumpPrintsOneHeadingPerLanguage) {
  testing::internal::CaptureStdout();
  LanguageList::getInstance()->Dump();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("Language 000 ---", 0), 0u);
  EXPECT_NE(out.find("Language 018 -----------------------------------------\n"), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 19);
}

TEST_F(CatalogueTest, IteratorsWalkTheTable) {
  FilesetList::iterator none;
  EXPECT_EQ(none.m_pf, nullptr);
  EXPECT_EQ(none.position, 0u);
  uint32_t n = 0;
  for (FilesetList::iterator it = filesets()->begin(); it != filesets()->end(); it++) ++n;
  EXPECT_EQ(n, 283u);
  FilesetList::iterator last = filesets()->end();
  --last;
  EXPECT_STREQ((*last).token, "JDK");

  Product* ovu = ProductList::getInstance()->getProductByToken("ZYB_OVU");
  std::vector<std::string> names;
  for (Product::iterator it = ovu->begin(); it != ovu->end(); ++it) names.push_back((*it).name);
  EXPECT_EQ(names, (Tokens{"DATA_WAREHOUSE", "TYPICAL"}));
}

// ---------------------------------------------------------------------------
// Invariants of the compiled tables

bool inDecimalTextOrder(const ListOfIDs& list) {
  for (uint32_t i = 1; i < list.count; ++i)
    if (std::to_string(list.ids[i - 1]) >= std::to_string(list.ids[i])) return false;
  return true;
}

TEST_F(CatalogueTest, FilesetLinksMirrorAndPrecede) {
  FilesetList* list = filesets();
  uint32_t longest = 0;
  std::vector<uint32_t> depth(list->cData, 0);
  for (uint32_t i = 0; i < list->cData; ++i) {
    Fileset* f = list->filesetAt(i);
    EXPECT_TRUE(inDecimalTextOrder(f->prereqIds)) << f->token;
    EXPECT_LE(f->prereqIds.count, 8u);
    EXPECT_LE(f->reqByIds.count, 59u);
    for (uint32_t k = 0; k < f->prereqIds.count; ++k) {
      uint32_t p = f->prereqIds.ids[k];
      ASSERT_LT(p, i) << f->token;
      EXPECT_TRUE(list->filesetAt(p)->reqByIds.contains(i)) << f->token;
      depth[i] = std::max(depth[i], depth[p] + 1);
    }
    longest = std::max(longest, depth[i]);
    for (uint32_t k = 0; k < f->reqByIds.count; ++k) {
      Fileset* d = list->filesetAt(f->reqByIds.ids[k]);
      ASSERT_NE(d, nullptr);
      bool external = (d->extMask & 3u) != 0 && std::strcmp(f->token, "JDK") == 0;
      EXPECT_TRUE(external || d->prereqIds.contains(i)) << f->token << " <- " << d->token;
    }
    if (f->languageToken != nullptr) {
      EXPECT_NE(lang(f->languageToken), nullptr);
      EXPECT_NE(enc(f->encodingToken), nullptr);
      EXPECT_NE(f->componentName, nullptr);
    }
  }
  EXPECT_EQ(longest, 8u);
  EXPECT_EQ(depth[281], 8u);
  EXPECT_EQ(fs("BASE_CLIENT")->reqByIds.count, 59u);
}

TEST_F(CatalogueTest, LocalesHoldEachLanguageSpecificFilesetOnce) {
  LanguageEncodingList* locales = LanguageEncodingList::getInstance();
  std::vector<int> seen(filesets()->cData, 0);
  for (uint32_t i = 0; i < locales->cData; ++i) {
    LanguageEncoding& le = locales->pData[i];
    EXPECT_TRUE(inDecimalTextOrder(le.filesetIds)) << le.locale;
    uint32_t n = le.filesetIds.count;
    EXPECT_TRUE(n == 1 || n == 9 || n == 11) << le.locale;
    for (uint32_t k = 0; k < n; ++k) {
      Fileset* f = filesets()->filesetAt(le.filesetIds.ids[k]);
      EXPECT_STREQ(f->languageToken, le.getLanguage()->token) << le.locale;
      EXPECT_STREQ(f->encodingToken, le.getEncoding()->token) << le.locale;
      ++seen[le.filesetIds.ids[k]];
    }
  }
  for (uint32_t i = 0; i < filesets()->cData; ++i)
    EXPECT_EQ(seen[i], filesets()->filesetAt(i)->languageToken != nullptr ? 1 : 0) << i;

  // English has one locale, whose filesets run in decimal text order.
  LanguageEncoding& english = locales->pData[0];
  EXPECT_STREQ(english.locale, "en_US.iso88591");
  std::vector<uint32_t> ids(english.filesetIds.ids, english.filesetIds.ids + english.filesetIds.count);
  EXPECT_EQ(ids, (std::vector<uint32_t>{0, 1, 199, 2, 213, 3, 4, 5, 6, 7, 8}));
  Language* german = lang("DE");
  EXPECT_EQ(german->languageEncodingIds.ids[0], 29u);
  EXPECT_EQ(german->languageEncodingIds.ids[1], 5u);
  EXPECT_EQ(lang("JP")->languageEncodingIds.count, 3u);
  EXPECT_EQ(lang("KR")->languageEncodingIds.count, 2u);
}

TEST_F(CatalogueTest, ProductsKeepTheirInvariants) {
  ProductList* products = ProductList::getInstance();
  std::set<int> ids;
  for (uint32_t i = 0; i < products->cData; ++i) {
    Product& p = products->pData[i];
    EXPECT_TRUE(ids.insert(p.id).second) << p.token;
    ASSERT_EQ(p.prereqIds.count, 1u);
    std::set<uint32_t> components(p.componentIds.ids, p.componentIds.ids + p.componentIds.count);
    EXPECT_TRUE(components.count(p.prereqIds.ids[0])) << p.token;
    EXPECT_FALSE(components.count(282)) << p.token;
    EXPECT_TRUE(std::is_sorted(p.componentIds.ids, p.componentIds.ids + p.componentIds.count));
    for (Product::iterator it = p.begin(); it != p.end(); ++it) {
      for (uint32_t k = 0; k < (*it).count; ++k) {
        EXPECT_TRUE(components.count((*it).ids[k])) << p.token;
        EXPECT_NE((*it).ids[k], p.prereqIds.ids[0]) << p.token;
      }
    }
    if (p.cTypicals == 2) {
      const Typical& warehouse = *p.typicals[0];
      const Typical& typical = *p.typicals[1];
      ASSERT_GT(warehouse.count, typical.count);
      EXPECT_TRUE(std::equal(typical.ids, typical.ids + typical.count, warehouse.ids)) << p.token;
    }
  }
}

// ---------------------------------------------------------------------------
// Selection on the real tables

TEST_F(CatalogueTest, ProductsWithTypicalsSelectTheirClosure) {
  struct Case {
    const char* product;
    const char* typical;
    Tokens expected;
  };
  const Case cases[] = {
      {"VANTRIL", "TYPICAL",
       {"MSG_EN_ISO", "BASE_CLIENT", "CONVERSION_TABLES", "VANTRIL_PRODUCT_SIGNATURE", "CLIENT_APPLICATION_ENABLER"}},
      {"PONTIVA", nullptr,
       {"MSG_EN_ISO", "BASE_CLIENT", "RUNTIME_ENVIRONMENT", "ENGINE", "FEDERATED_CONNECT_COMMON", "PONTIVA_BASE",
        "PONTIVA_PRODUCT_SIGNATURE"}},
      {"QUILLOR", "typical",
       {"MSG_EN_ISO", "BASE_CLIENT", "CONVERSION_TABLES", "APPLICATION_DEVELOPMENT_TOOLS", "JAVA_HELP_EN_ISO",
        "JAVA_COMMON", "GUI_HELP_EN_ISO", "QUILLOR_PRODUCT_SIGNATURE", "DEVELOPMENT_CENTER", "SAMPLE_APPLICATIONS",
        "COMMAND_CENTER", "CONTROL_CENTER", "CLIENT_APPLICATION_ENABLER", "SYSTEM_ADMIN_TOOLS", "VISUAL_EXPLAIN",
        "JDK"}},
      {"ZYB_OVU", "TYPICAL",
       {"MSG_EN_ISO", "BASE_CLIENT", "CONVERSION_TABLES", "JAVA_HELP_EN_ISO", "CONFIGURATION_ASSISTANT",
        "JAVA_COMMON", "GUI_HELP_EN_ISO", "COMMAND_CENTER", "CONTROL_CENTER", "JAVA_SUPPORT",
        "CLIENT_APPLICATION_ENABLER", "SYSTEM_ADMIN_TOOLS", "RUNTIME_ENVIRONMENT", "HOST_CONNECTIVITY",
        "TCPIP_SUPPORT", "ADMINISTRATION_SERVER", "FEDERATED_CONNECT_ZYB", "SAMPLE_DATABASE_SOURCE", "ENGINE",
        "PARALLEL_EXTENSION", "VISUAL_EXPLAIN", "OVU_PRODUCT_SIGNATURE", "JDK"}},
  };
  for (const Case& c : cases) {
    resetCatalogue();
    ProductList* products = ProductList::getInstance();
    ASSERT_TRUE(products->selected(c.product)) << c.product;
    if (c.typical != nullptr) {
      EXPECT_TRUE(products->selectTypical(c.product, c.typical)) << c.product;
    }
    EXPECT_EQ(selectedTokens(), c.expected) << c.product;
    EXPECT_TRUE(products->isSelected(*products->getProductByToken(c.product)));
    EXPECT_TRUE(filesets()->selectionOk);
  }
}

TEST_F(CatalogueTest, DataWarehouseTypicalAddsItsComponents) {
  ProductList* products = ProductList::getInstance();
  products->selected("MORVENT");
  ASSERT_TRUE(products->selectTypical("MORVENT", "DATA_WAREHOUSE"));
  Tokens selected = selectedTokens();
  for (const char* token : {"INFORMATION_CATALOGUE_WEB", "INFORMATION_CATALOGUE_MANAGER", "PERFORMANCE_MONITOR"})
    EXPECT_NE(std::find(selected.begin(), selected.end(), token), selected.end()) << token;
  EXPECT_EQ(std::find(selected.begin(), selected.end(), "DATA_WAREHOUSE_CENTER"), selected.end());
}

TEST_F(CatalogueTest, TypicalThatTheProductLacksSelectsNothing) {
  ProductList* products = ProductList::getInstance();
  const char* cases[][2] = {{"QUAV_HUB", "TYPICAL"}, {"MERIDIX", "TYPICAL"}, {"PONTIVA", "TYPICAL"},
                            {"PONTIVA_HELIX", "TYPICAL"}, {"ZYB_HTML_DOCUMENTATION", "TYPICAL"},
                            {"VANTRIL", "DATA_WAREHOUSE"}, {"ZYB_OVU", "NO_SUCH_SET"}};
  for (auto& c : cases) {
    EXPECT_FALSE(products->selectTypical(c[0], c[1])) << c[0];
    EXPECT_TRUE(selectedTokens().empty()) << c[0];
  }
}

TEST_F(CatalogueTest, SelectAllSelectsEveryComponent) {
  Product* pontiva = ProductList::getInstance()->getProductByToken("PONTIVA");
  pontiva->selectAll();
  for (uint32_t i = 0; i < pontiva->componentIds.count; ++i)
    EXPECT_TRUE(filesets()->filesetAt(pontiva->componentIds.ids[i])->isSelected());
}

TEST_F(CatalogueTest, LanguagesBringTheirVariants) {
  struct Case {
    Tokens languages;
    const char* encoding;
    Tokens messages;   // the message filesets expected besides the English one
  };
  const Case cases[] = {
      {{}, nullptr, {}},
      {{"DE"}, nullptr, {"MSG_DE_UTF8", "MSG_DE_ISO"}},
      {{"DE"}, "ISO", {"MSG_DE_ISO"}},
      // EUC restricts the languages that have an EUC locale only.
      {{"DE", "JP"}, "EUC", {"MSG_DE_UTF8", "MSG_DE_ISO", "MSG_JP_EUC"}},
      {{"JP"}, "NON-EUC", {"MSG_JP_NONEUC"}},
      {{"KR"}, "NONEUC", {"MSG_KR_UTF8", "MSG_KR_EUC"}},
      // English has no UTF-8 locale: its one variant still comes.
      {{"EN", "RO"}, "UTF8", {"MSG_RO_UTF8"}},
  };
  for (const Case& c : cases) {
    resetCatalogue();
    if (c.encoding != nullptr) {
      ASSERT_TRUE(enc(c.encoding)->setSelected());
    }
    for (const std::string& l : c.languages) ASSERT_TRUE(lang(l.c_str())->setSelected());
    ASSERT_TRUE(fs("BASE_CLIENT")->setSelected());
    Tokens expected = {"MSG_EN_ISO", "BASE_CLIENT"};
    Tokens selected = selectedTokens();
    Tokens messages;
    for (const std::string& t : selected)
      if (t != "MSG_EN_ISO" && t != "BASE_CLIENT") messages.push_back(t);
    EXPECT_EQ(messages, c.messages) << (c.encoding ? c.encoding : "no encoding");
  }
}

TEST_F(CatalogueTest, VariantsMissingFromTheMediaAreSkipped) {
  fs("MSG_DE_UTF8")->onCD = false;
  lang("DE")->setSelected();
  EXPECT_TRUE(fs("BASE_CLIENT")->setSelected());
  EXPECT_EQ(selectedTokens(), (Tokens{"MSG_EN_ISO", "BASE_CLIENT", "MSG_DE_ISO"}));
  EXPECT_TRUE(filesets()->selectionOk);
}

TEST_F(CatalogueTest, SelectingALanguageLaterAddsVariantsOfChosenComponents) {
  ASSERT_TRUE(fs("CONTROL_CENTER")->setSelected());
  ASSERT_TRUE(lang("FR")->setSelected());
  Tokens selected = selectedTokens();
  for (const char* token : {"MSG_FR_UTF8", "MSG_FR_ISO", "JAVA_HELP_FR_ISO", "GUI_HELP_FR_ISO"})
    EXPECT_NE(std::find(selected.begin(), selected.end(), token), selected.end()) << token;
  EXPECT_EQ(std::find(selected.begin(), selected.end(), "DOC_CORE_FR_ISO"), selected.end());

  // Deselecting the language takes its variants back; the English ones stay.
  ASSERT_TRUE(lang("FR")->resetSelected());
  selected = selectedTokens();
  for (const std::string& t : selected) EXPECT_EQ(t.find("_FR_"), std::string::npos) << t;
  EXPECT_NE(std::find(selected.begin(), selected.end(), "GUI_HELP_EN_ISO"), selected.end());

  // Deselecting the default language only clears its flag.
  lang("EN")->setSelected();
  ASSERT_TRUE(lang("EN")->resetSelected());
  EXPECT_FALSE(lang("EN")->isSelected());
  EXPECT_TRUE(fs("MSG_EN_ISO")->isSelected());
}

TEST_F(CatalogueTest, WalksThroughManyLanguagesEndOnce) {
  // Every help language selected: the Java help variants lead back to the
  // Java common files that are being selected, over and over.
  for (const char* l : {"DE", "ES", "FR", "IT", "JP", "KR", "PL", "BR", "RU", "CN", "TW"})
    lang(l)->setSelected();
  const uint32_t start = Fileset::cSelected;
  ASSERT_TRUE(fs("DEVELOPMENT_CENTER")->setSelected());
  const uint32_t before = Fileset::cSelected;
  // Each fileset is selected by exactly one walk: a walk that comes back to
  // a fileset still being selected stops there, however often it comes back.
  EXPECT_EQ(before - start, selectedTokens().size());
  uint32_t javaHelp = 0;
  for (FilesetList::iterator it = filesets()->begin(); it != filesets()->end(); ++it) {
    EXPECT_FALSE(it->inProgress) << it->token;
    if (it->isSelected() && std::strcmp(it->componentName ? it->componentName : "", "JAVA_HELP") == 0) ++javaHelp;
  }
  EXPECT_EQ(javaHelp, 12u);
  EXPECT_TRUE(fs("JAVA_COMMON")->isSelected());
  // Selecting again changes nothing.
  EXPECT_TRUE(fs("DEVELOPMENT_CENTER")->setSelected());
  EXPECT_EQ(Fileset::cSelected, before);
  // The application development tools still need the Java runtime, so the
  // walk reports a refusal; the Java common files and their variants go.
  EXPECT_FALSE(fs("DEVELOPMENT_CENTER")->resetSelected());
  EXPECT_FALSE(fs("DEVELOPMENT_CENTER")->isSelected());
  EXPECT_FALSE(fs("JAVA_COMMON")->isSelected());
  EXPECT_FALSE(fs("JAVA_HELP_TW_EUC")->isSelected());
  EXPECT_TRUE(fs("JDK")->isSelected());
  for (FilesetList::iterator it = filesets()->begin(); it != filesets()->end(); ++it)
    EXPECT_FALSE(it->inProgress) << it->token;
}

TEST_F(CatalogueTest, InstalledFilesetIsNeverMarkedSelected) {
  Fileset* client = fs("BASE_CLIENT");
  client->setInstalled();
  EXPECT_TRUE(client->setSelected());
  EXPECT_FALSE(client->isSelected());
  EXPECT_FALSE(client->selectionRequested);
  EXPECT_TRUE(client->resetSelected());
  // A dependant still needs nothing from the media for it.
  EXPECT_TRUE(fs("CONVERSION_TABLES")->setSelected());
  EXPECT_EQ(selectedTokens(), (Tokens{"CONVERSION_TABLES"}));
  // An installed language-specific fileset marks its language and encoding.
  fs("MSG_CZ_UTF8")->setInstalled();
  EXPECT_TRUE(lang("CZ")->isInstalled());
  EXPECT_TRUE(enc("UTF8")->isInstalled());
}

TEST_F(CatalogueTest, MissingPrerequisiteFailsTheSelection) {
  Fileset* runtime = fs("RUNTIME_ENVIRONMENT");
  runtime->onCD = false;
  Fileset* server = fs("ADMINISTRATION_SERVER");
  EXPECT_FALSE(server->setSelected());
  EXPECT_FALSE(server->isSelected());
  EXPECT_TRUE(server->selectionRequested);
  EXPECT_TRUE(runtime->selectionRequested);
  EXPECT_FALSE(runtime->isSelected());
  EXPECT_FALSE(filesets()->selectionOk);
  // Prerequisites met before the failing one stay selected.
  EXPECT_TRUE(fs("JAVA_COMMON")->isSelected());
  EXPECT_TRUE(fs("JAVA_SUPPORT")->isSelected());
  PIResetAllSelected();
  EXPECT_TRUE(filesets()->selectionOk);
  EXPECT_TRUE(runtime->selectionRequested);
}

TEST_F(CatalogueTest, JavaRuntimeAbsentFromTheMediaStaysUnselected) {
  fs("JDK")->onCD = false;
  EXPECT_TRUE(fs("JDK")->setSelected());
  EXPECT_TRUE(fs("CONTROL_CENTER")->setSelected());
  EXPECT_FALSE(fs("JDK")->isSelected());
  EXPECT_TRUE(filesets()->selectionOk);

  fs("JDK")->onCD = true;
  EXPECT_TRUE(fs("DEVELOPMENT_CENTER")->setSelected());
  EXPECT_TRUE(fs("JDK")->isSelected());
}

TEST_F(CatalogueTest, SharedPrerequisiteStaysUntilItsLastDependantGoes) {
  ASSERT_TRUE(fs("COMMAND_CENTER")->setSelected());
  ASSERT_TRUE(fs("CONTROL_CENTER")->setSelected());
  EXPECT_FALSE(fs("COMMAND_CENTER")->resetSelected());
  EXPECT_FALSE(fs("COMMAND_CENTER")->isSelected());
  EXPECT_TRUE(fs("JAVA_COMMON")->isSelected());
  EXPECT_TRUE(fs("CONTROL_CENTER")->resetSelected());
  // User-selectable prerequisites stay chosen.
  EXPECT_EQ(selectedTokens(), (Tokens{"MSG_EN_ISO", "BASE_CLIENT"}));

  // A selected language-neutral dependant refuses the deselection.
  ASSERT_TRUE(fs("CONTROL_CENTER")->setSelected());
  EXPECT_FALSE(fs("JAVA_COMMON")->resetSelected());
  EXPECT_TRUE(fs("JAVA_COMMON")->isSelected());
}

TEST_F(CatalogueTest, ResetAllClearsTheWholeSelection) {
  lang("DE")->setSelected();
  enc("ISO")->setSelected();
  ProductList::getInstance()->selected("ZYB_OVU");
  ProductList::getInstance()->selectTypical("ZYB_OVU", "DATA_WAREHOUSE");
  ASSERT_TRUE(fs("JDK")->isSelected());
  Language::bInstalledLanguagesAreSelected = true;
  filesets()->selectionOk = false;
  PIResetAllSelected();
  EXPECT_TRUE(selectedTokens().empty());
  EXPECT_FALSE(lang("DE")->isSelected());
  EXPECT_FALSE(enc("ISO")->isSelected());
  EXPECT_FALSE(Language::bInstalledLanguagesAreSelected);
  EXPECT_TRUE(filesets()->selectionOk);
}

TEST_F(CatalogueTest, ResetAllKeepsAnInstalledLanguage) {
  fs("MSG_PL_UTF8")->setInstalled();
  lang("PL")->setSelected();
  PIResetAllSelected();
  EXPECT_TRUE(lang("PL")->isSelected());
  EXPECT_FALSE(Language::bInstalledLanguagesAreSelected);
}

TEST_F(CatalogueTest, InstalledLanguagesCountAsSelectedOnlyWhileTheRuleHolds) {
  fs("MSG_HU_ISO")->setInstalled();
  Language::bInstalledLanguagesAreSelected = true;
  EXPECT_TRUE(lang("HU")->isSelected());
  EXPECT_TRUE(enc("ISO")->isSelected());
  lang("HU")->onCD = false;
  EXPECT_FALSE(lang("HU")->isSelected());
  lang("HU")->onCD = true;
  Language::bInstalledLanguagesAreSelected = false;
  EXPECT_FALSE(lang("HU")->isSelected());
  EXPECT_FALSE(lang("HU")->resetSelected());
}

TEST_F(CatalogueTest, SizeOfSelectionLeavesOutInstalledFilesets) {
  fs("BASE_CLIENT")->size = 1000;
  fs("MSG_EN_ISO")->size = 20;
  fs("CONVERSION_TABLES")->size = 300;
  fs("CONVERSION_TABLES")->setSelected();
  EXPECT_EQ(filesets()->sizeOfSelectedFilesets(), 1320u);
  fs("BASE_CLIENT")->installed = true;   // selected and installed
  EXPECT_EQ(filesets()->sizeOfSelectedFilesets(), 320u);
}

TEST_F(CatalogueTest, EstimatedTimeFollowsTheSize) {
  const uint32_t cases[][2] = {{0, 3}, {899, 3}, {900, 4}, {4294967295u, 4772188}};
  Fileset* f = fs("SQL_ASSIST");
  for (auto& c : cases) {
    f->size = c[0];
    EXPECT_EQ(f->getEstTime(), c[1]) << c[0];
  }
}

TEST_F(CatalogueTest, ProductStateIsThatOfItsSignature) {
  ProductList* products = ProductList::getInstance();
  Product* meridix = products->getProductByToken("MERIDIX");
  EXPECT_FALSE(products->isInstalled(*meridix));
  EXPECT_TRUE(products->isOnCD(*meridix));
  fs("MERIDIX_PRODUCT_SIGNATURE")->onCD = false;
  EXPECT_FALSE(products->isOnCD(*meridix));
  fs("MERIDIX_PRODUCT_SIGNATURE")->setInstalled();
  EXPECT_TRUE(products->isInstalled(*meridix));
}

// ---------------------------------------------------------------------------
// Item bases and id lists

TEST(CatalogueItems, InstallableDataFlags) {
  Encoding item("TEST", 1);
  EXPECT_FALSE(item.isInstalled());
  EXPECT_FALSE(item.isOnCD());
  EXPECT_FALSE(item.isSelected());
  EXPECT_TRUE(item.setSelected());
  EXPECT_TRUE(item.setSelected());
  EXPECT_TRUE(item.resetSelected());
  EXPECT_FALSE(item.selected);
  item.setInstalled();
  item.setSelected();
  EXPECT_FALSE(item.resetSelected());
  EXPECT_TRUE(item.selected);
}

TEST(CatalogueItems, IdListsCopyDeeply) {
  Components copy;
  {
    Components source(3u, 7u, 8u, 9u);
    copy = source;
  }
  ASSERT_EQ(copy.count, 3u);
  EXPECT_EQ(copy.ids[2], 9u);
  Components empty;
  Components emptyCopy(empty);
  EXPECT_EQ(emptyCopy.count, 0u);
  EXPECT_EQ(emptyCopy.ids, nullptr);

  Prereqs five(5u, 1u, 2u, 3u, 4u, 5u);
  five = Prereqs(3u, 30u, 20u, 10u);
  ASSERT_EQ(five.count, 3u);
  EXPECT_EQ(std::vector<uint32_t>(five.ids, five.ids + 3), (std::vector<uint32_t>{30, 20, 10}));
  EXPECT_TRUE(five.add(40));
  EXPECT_EQ(five.count, 4u);
  EXPECT_EQ(five.ids[3], 40u);
  EXPECT_STREQ(five.Dump_GetToken(9), "BASE_CLIENT");

  LanguageEncodings locales(1u, 13u);
  EXPECT_STREQ(locales.Dump_GetToken(13), "NONEUC");

  Typical typical("TYPICAL", 2u, 1u, 2u);
  EXPECT_TRUE(typical.isCorrectTypical("typical"));
  EXPECT_FALSE(typical.isCorrectTypical("TYPICALS"));
  EXPECT_FALSE(typical.isCorrectTypical(nullptr));
}

TEST(CatalogueItems, LanguageEncodingReportsItsEncoding) {
  LanguageEncoding& le = LanguageEncodingList::getInstance()->pData[13];   // ja_JP.sjis
  Encoding* encoding = le.getEncoding();
  resetFlags(*encoding, false);
  EXPECT_FALSE(le.isInstalled());
  encoding->installed = true;
  EXPECT_TRUE(le.isInstalled());
  EXPECT_FALSE(le.isOnCD());
  EXPECT_STREQ(le.getLanguage()->token, "JP");
  resetFlags(*encoding, true);
}

// ---------------------------------------------------------------------------
// Product manager record

TEST(ProductManager, NewRecordKnowsNoProduct) {
  ZYBProductManager manager;
  int count = -1;
  EXPECT_EQ(manager.getNumAvailableProducts(&count), 0);
  EXPECT_EQ(count, 0);
  int* ids = nullptr;
  EXPECT_EQ(manager.getAvailableProducts(&ids), 0);
  EXPECT_EQ(ids, manager.availableIds);
  EXPECT_EQ(manager.getInstalledProducts(nullptr), 0);
  for (int id = -1; id <= 21; ++id) {
    EXPECT_FALSE(manager.isProductAvailable(id));
    EXPECT_FALSE(manager.isProductInstalled(id));
    EXPECT_FALSE(manager.isProductSelectedForInstall(id));
  }
  manager.availableIds[0] = 7;
  manager.numAvailable = 1;
  EXPECT_TRUE(manager.isProductAvailable(7));
  EXPECT_FALSE(manager.isProductInstalled(7));
  for (int32_t& id : manager.installedIds) id = 0;
  manager.numInstalled = 1000;   // a count beyond the arrays reads no further than they reach
  manager.installedIds[13] = 3;
  EXPECT_TRUE(manager.isProductInstalled(3));
}

TEST(ProductManager, IndexFromProductId) {
  ZYBProductManager manager;
  const int cases[][2] = {{1, 0}, {4, 4}, {5, 3}, {6, 13}, {14, 12}, {0, -1}, {15, -1}, {-1, -1}};
  for (auto& c : cases) EXPECT_EQ(manager.getIndexFromProductID(c[0]), c[1]) << c[0];
}

// ---------------------------------------------------------------------------
// The size file

class SizeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zybcattestXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    runtime = root + "/image/native";
    ASSERT_EQ(std::system(("mkdir -p '" + runtime + "' '" + root + "/common'").c_str()), 0);
  }
  void TearDown() override {
    std::system(("rm -rf '" + root + "'").c_str());
    URE::getInstance()->setRuntimeLocation("");
  }
  void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  // Builds the fileset list again, which reads the size file.
  void reload() {
    URE::getInstance()->setRuntimeLocation(runtime.c_str());
    FilesetList::cleanup();
    FilesetList::getInstance();
  }

  std::string root, runtime;
};

TEST_F(SizeFileTest, LinesSetSizesByTheirRules) {
  fs("CONVERSION_TABLES")->size = 7;
  fs("UNICODE_CONVERSION")->size = 5;
  fs("SQL_ASSIST")->size = 6;
  fs("SYSTEM_BIND_FILES")->size = 8;
  fs("JAVA_COMMON")->size = 9;
  fs("BASE_CLIENT")->size = 10;
  std::string longLine(1100, 'x');
  write(runtime + "/.fsinfo",
        "base_client:120\n"
        "MSG_EN_ISO :5\n"
        "MSG_EN_ISO:12abc\n"
        "CONVERSION_TABLES:\n"
        "UNICODE_CONVERSION:4294967296\n"
        "SQL_ASSIST:-1\n"
        "SYSTEM_BIND_FILES\n" +
            longLine + "JAVA_COMMON:77\n"
        "REPLICATION_TOOLS:  4294967295\n"
        "NO_SUCH_FILESET:3\n"
        "SQLJ_SUPPORT:1\n"
        "sqlj_support:2");
  reload();
  struct Case { const char* token; uint32_t size; };
  const Case cases[] = {
      {"BASE_CLIENT", 120}, {"MSG_EN_ISO", 12}, {"CONVERSION_TABLES", 0}, {"UNICODE_CONVERSION", 5},
      {"SQL_ASSIST", 6}, {"SYSTEM_BIND_FILES", 8}, {"JAVA_COMMON", 9}, {"REPLICATION_TOOLS", 4294967295u},
      {"SQLJ_SUPPORT", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(fs(c.token)->getSize(), c.size) << c.token;
}

TEST_F(SizeFileTest, CommonSizeFileServesWhenTheImageHasNone) {
  write(root + "/common/.fsinfo", "ENGINE:48600\n");
  reload();
  EXPECT_EQ(fs("ENGINE")->getSize(), 48600u);
  // The image's own file comes first when it exists.
  write(runtime + "/.fsinfo", "ENGINE:1\n");
  reload();
  EXPECT_EQ(fs("ENGINE")->getSize(), 1u);
}

TEST_F(SizeFileTest, MissingSizeFileLeavesSizes) {
  fs("ENGINE")->size = 33;
  reload();
  EXPECT_EQ(fs("ENGINE")->getSize(), 33u);
  EXPECT_EQ(filesets()->cData, 283u);
}

}  // namespace
