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
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "zybilists.h"
#include "zybiobs.h"
#include "zybiprodmgr.h"
#include "zybitrc.h"
#include "zybscratch.h"
#include "zybure.h"

namespace {

FilesetList* filesets() { return FilesetList::getInstance(); }
// An unknown token gives null. Tests that dereference the result at once therefore rely on the
// token being in the table.
Fileset* fs(const char* token) { return filesets()->getFilesetByToken(token); }
Language* lang(const char* token) { return LanguageList::getInstance()->getLanguage(token); }
Encoding* enc(const char* token) { return EncodingList::getInstance()->getEncoding(token); }

// Writes the fields directly instead of calling resetSelected(), which walks to other items and
// can refuse, for example on an installed item. Taking the common base lets one function serve
// filesets, languages and encodings.
void resetFlags(InstallableData& item, bool onMedia) {
  item.installed = false;
  item.onCD = onMedia;
  item.selected = false;
}

// Puts the whole catalogue in a known state: nothing installed, nothing
// selected, everything on the media unless told otherwise.
void resetCatalogue(bool onMedia = true) {
  // The lists are shared by the whole test process, so flags left by one test would reach the
  // next. Sizes are not touched here: a size written by a test stays for the tests after it.
  for (FilesetList::iterator it = filesets()->begin(); it != filesets()->end(); ++it) {
    resetFlags(*it, onMedia);
    // PIResetAllSelected() leaves this flag set, as MissingPrerequisiteFailsTheSelection shows, so
    // it has to be cleared by hand.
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

// Walks the table from start to end, so the tokens come in index order and not in the order of
// selection. Expected lists must be written the same way: MSG_EN_ISO (8) stands before BASE_CLIENT
// (9).
std::vector<std::string> selectedTokens() {
  std::vector<std::string> tokens;
  for (FilesetList::iterator it = filesets()->begin(); it != filesets()->end(); ++it)
    if (it->isSelected()) tokens.push_back(it->token);
  return tokens;
}

// The reset runs before each test and not after it. Tests that change something the reset does not
// cover, such as a token or the trace file, have to put it back themselves.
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

  // Index 282 is the last of the 283 filesets, so 283 below is the first index out of range and
  // must give null. The time of 148 follows from the size: 130637 / 900 is 145 rounded down, plus
  // 3.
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
  // An index of -1 marks a token that must not be found. The trailing space in one of them shows
  // that a token is compared whole and is not trimmed.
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
  // The call through a pointer to const must find the same item as the call through the plain one.
  const FilesetList* constList = filesets();
  EXPECT_EQ(constList->getFilesetByToken("msg_en_iso"), filesets()->filesetAt(8));

  EXPECT_EQ(lang("en"), LanguageList::getInstance()->languageAt(5));
  EXPECT_EQ(lang(nullptr), nullptr);
  EXPECT_EQ(lang("XX"), nullptr);
  EXPECT_EQ(enc("utf8"), EncodingList::getInstance()->encodingAt(1));
  EXPECT_EQ(enc("NONE"), nullptr);
}

// The lookup accepts the spelling with a hyphen although the table holds NONEUC. Both spellings
// must give the same object, in either case of letters.
TEST_F(CatalogueTest, KeywordSpellingOfNonEucNamesTheNonEucEncoding) {
  EXPECT_EQ(enc("NON-EUC"), enc("NONEUC"));
  EXPECT_EQ(enc("non-euc"), EncodingList::getInstance()->encodingAt(2));
  EXPECT_EQ(enc("EUC")->code, 101);
}

TEST_F(CatalogueTest, ProductLookups) {
  ProductList* products = ProductList::getInstance();
  // The position in this array is the product's index in the table, which other tests use
  // directly: 4 for ZYB_OVU, 5 for MERIDIX.
  const char* order[] = {"QUILLOR", "MORVENT", "HALVERD_GRAND", "HALVERD_SOLO", "ZYB_OVU", "MERIDIX",
                         "PONTIVA_HELIX", "ZYB_SOLO", "PONTIVA", "VANTRIL", "QUAV_HUB", "ZYB_IYO",
                         "ZYB_HTML_DOCUMENTATION"};
  for (uint32_t i = 0; i < 13; ++i) EXPECT_STREQ(products->productAt(i)->token, order[i]);
  EXPECT_EQ(products->getProductByToken("zyb_ovu"), products->productAt(4));
  EXPECT_EQ(products->getProductByToken("TIRVEX_SUITE"), nullptr);
  // The token QUAV_HUB is a product, but a longer token that merely begins with it must not match.
  EXPECT_EQ(products->getProductByToken("QUAV_HUB_PORTS"), nullptr);
  EXPECT_FALSE(products->selected("TIRVEX_SUITE"));
  EXPECT_FALSE(products->selectTypical("TIRVEX_SUITE", "TYPICAL"));

  Product* docs = products->getProductByToken("ZYB_HTML_DOCUMENTATION");
  // The 160 components are the ranges 0-7, 39-57 and 62-194: 8 + 19 + 133. Fileset 39, the
  // prerequisite, is DOC_CORE.
  EXPECT_EQ(docs->componentIds.count, 160u);
  EXPECT_EQ(docs->prereqIds.ids[0], 39u);
}

// A cleanup followed by getInstance() must come back to the same product array, so Product
// pointers taken before the cleanup stay usable after it.
TEST_F(CatalogueTest, ProductListAfterCleanupPointsAtTheSameProducts) {
  Product* first = ProductList::getInstance()->pData;
  ProductList::cleanup();
  EXPECT_EQ(ProductList::getInstance()->pData, first);
  EXPECT_EQ(ProductList::getInstance()->cData, 13u);
}

TEST_F(CatalogueTest, FilesetListAfterCleanupKeepsItemsAndLinksOnce) {
  Fileset* jdk = fs("JDK");
  ASSERT_EQ(jdk->reqByIds.count, 3u);
  // Selected before the cleanup to show that the flags live in the items and outlast the list
  // built over them.
  fs("BASE_CLIENT")->setSelected();
  FilesetList::cleanup();
  FilesetList* again = FilesetList::getInstance();
  EXPECT_EQ(again->filesetAt(282), jdk);
  EXPECT_TRUE(again->filesetAt(9)->isSelected());
  // The external dependants are linked once, however often the list is built.
  EXPECT_EQ(jdk->reqByIds.count, 3u);
  // APPLICATION_DEVELOPMENT_TOOLS (196), JAVA_COMMON (212) and DEVELOPMENT_CENTER (217) are
  // entered as dependants of JDK while the list is built. Linking them again on the second build
  // would give a count of 6.
  std::set<uint32_t> dependants(jdk->reqByIds.ids, jdk->reqByIds.ids + jdk->reqByIds.count);
  EXPECT_EQ(dependants, (std::set<uint32_t>{196, 212, 217}));
}

TEST_F(CatalogueTest, LanguageDumpPrintsOneHeadingPerLanguage) {
  testing::internal::CaptureStdout();
  LanguageList::getInstance()->Dump();
  std::string out = testing::internal::GetCapturedStdout();
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // output begins with the first heading.
  EXPECT_EQ(out.rfind("Language 000 ---", 0), 0u);
  EXPECT_NE(out.find("Language 018 -----------------------------------------\n"), std::string::npos);
  // Nineteen line ends for nineteen languages: the dump prints its headings and no further lines.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 19);
}

TEST_F(CatalogueTest, IteratorsWalkTheTable) {
  FilesetList::iterator none;
  EXPECT_EQ(none.m_pf, nullptr);
  EXPECT_EQ(none.position, 0u);
  uint32_t n = 0;
  // Uses the postfix increment on purpose, since the other loops over the filesets use the prefix
  // form.
  for (FilesetList::iterator it = filesets()->begin(); it != filesets()->end(); it++) ++n;
  EXPECT_EQ(n, 283u);
  FilesetList::iterator last = filesets()->end();
  // Stepping back from end() must land on the last fileset, index 282.
  --last;
  EXPECT_STREQ((*last).token, "JDK");

  Product* ovu = ProductList::getInstance()->getProductByToken("ZYB_OVU");
  std::vector<std::string> names;
  // A product's iterator runs over its typical sets in stored order, which puts DATA_WAREHOUSE
  // before TYPICAL.
  for (Product::iterator it = ovu->begin(); it != ovu->end(); ++it) names.push_back((*it).name);
  EXPECT_EQ(names, (Tokens{"DATA_WAREHOUSE", "TYPICAL"}));
}

// ---------------------------------------------------------------------------
// Invariants of the compiled tables

bool inDecimalTextOrder(const ListOfIDs& list) {
  // The ids are compared as text, so 1, 199, 2, 213, 3 is in order although the numbers are not.
  // Equal neighbours fail, which rules out duplicates, and a list of no ids or one id passes.
  for (uint32_t i = 1; i < list.count; ++i)
    if (std::to_string(list.ids[i - 1]) >= std::to_string(list.ids[i])) return false;
  return true;
}

TEST_F(CatalogueTest, FilesetLinksMirrorAndPrecede) {
  FilesetList* list = filesets();
  uint32_t longest = 0;
  // Holds, for each fileset, the length of its longest chain of prerequisites. One pass is enough
  // because prerequisites have lower indexes, so their depth is final by the time a dependant
  // reads it.
  std::vector<uint32_t> depth(list->cData, 0);
  for (uint32_t i = 0; i < list->cData; ++i) {
    Fileset* f = list->filesetAt(i);
    EXPECT_TRUE(inDecimalTextOrder(f->prereqIds)) << f->token;
    EXPECT_LE(f->prereqIds.count, 8u);
    EXPECT_LE(f->reqByIds.count, 59u);
    for (uint32_t k = 0; k < f->prereqIds.count; ++k) {
      uint32_t p = f->prereqIds.ids[k];
      // Asserted, not just expected, because the next two lines use p as an index and read a depth
      // that must already be computed.
      ASSERT_LT(p, i) << f->token;
      EXPECT_TRUE(list->filesetAt(p)->reqByIds.contains(i)) << f->token;
      depth[i] = std::max(depth[i], depth[p] + 1);
    }
    longest = std::max(longest, depth[i]);
    for (uint32_t k = 0; k < f->reqByIds.count; ++k) {
      Fileset* d = list->filesetAt(f->reqByIds.ids[k]);
      ASSERT_NE(d, nullptr);
      // The links must mirror each other with one exception. A fileset with either of the two low
      // bits of extMask set is listed as a dependant of JDK without naming JDK among its own
      // prerequisites.
      bool external = (d->extMask & 3u) != 0 && std::strcmp(f->token, "JDK") == 0;
      EXPECT_TRUE(external || d->prereqIds.contains(i)) << f->token << " <- " << d->token;
    }
    // A fileset with a language must also name a known encoding and a component. Filesets without
    // a language are not held to this, and JDK, for one, has no component name.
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
  // Counts how often each fileset turns up in the locales. At the end the count must be 1 for a
  // fileset with a language and 0 for one without, so a variant can be neither forgotten nor
  // listed under two locales.
  std::vector<int> seen(filesets()->cData, 0);
  for (uint32_t i = 0; i < locales->cData; ++i) {
    LanguageEncoding& le = locales->pData[i];
    EXPECT_TRUE(inDecimalTextOrder(le.filesetIds)) << le.locale;
    uint32_t n = le.filesetIds.count;
    // A locale comes in three sizes: its message fileset alone, that with the documentation sets,
    // or that with the help filesets too. The rows in LanguageTablesHoldTheirRows give the size of
    // each locale.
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
  // Locale 29 (ISO) stands before locale 5 (UTF-8) because these lists are in text order too, and
  // "29" sorts before "5".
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
    // Inserting an id that is already in the set reports false, so two products sharing an id fail
    // here.
    EXPECT_TRUE(ids.insert(p.id).second) << p.token;
    // The single prerequisite is the product's signature fileset. It must be one of the components
    // but, as checked below, must not appear in a typical set.
    ASSERT_EQ(p.prereqIds.count, 1u);
    std::set<uint32_t> components(p.componentIds.ids, p.componentIds.ids + p.componentIds.count);
    EXPECT_TRUE(components.count(p.prereqIds.ids[0])) << p.token;
    // JDK (282) is in no product's component list. It enters a selection as a dependency of the
    // Java filesets.
    EXPECT_FALSE(components.count(282)) << p.token;
    // Component ids ascend as numbers, unlike the prerequisite and locale lists, which are in text
    // order.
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
      // The comparison below reads as many ids from the warehouse set as the typical set has, so
      // the warehouse set has to be the longer one. Its first ids must then be the whole typical
      // set in the same order.
      ASSERT_GT(warehouse.count, typical.count);
      EXPECT_TRUE(std::equal(typical.ids, typical.ids + typical.count, warehouse.ids)) << p.token;
    }
  }
}

// "8-10,15" -> 8, 9, 10, 15.
std::vector<uint32_t> idsOf(const std::string& text) {
  std::vector<uint32_t> ids;
  std::istringstream parts(text);
  for (std::string part; std::getline(parts, part, ',');) {
    // For "8-10" the dash is at position 1, giving low 8 and high 10. Without a dash the position
    // is npos, the first substring is the whole part, and high equals low, so the loop adds a
    // single id.
    size_t dash = part.find('-');
    uint32_t low = std::stoul(part.substr(0, dash));
    uint32_t high = dash == std::string::npos ? low : std::stoul(part.substr(dash + 1));
    for (uint32_t id = low; id <= high; ++id) ids.push_back(id);
  }
  return ids;
}

// Turns a stored list into a vector so that it can be compared with the expanded text form. The
// order counts in that comparison.
std::vector<uint32_t> idsOf(const ListOfIDs& list) { return std::vector<uint32_t>(list.ids, list.ids + list.count); }

TEST_F(CatalogueTest, LanguageTablesHoldTheirRows) {
  struct LanguageRow { const char* token; const char* locale; const char* localeIds; };
  // The third column holds positions in the locale table further down, in stored order: German is
  // "29,5", its ISO locale and then its UTF-8 one.
  const LanguageRow languages[] = {
      {"BG", "bg_BG", "1,2"},       {"BR", "pt_BR", "17,36"},  {"CN", "zh_CN", "25,26,38"},
      {"CZ", "cs_CZ", "3,4"},       {"DE", "de_DE", "29,5"},   {"EN", "en_US", "0"},
      {"ES", "es_ES", "30,6"},      {"FR", "fr_FR", "31,7"},   {"HR", "hr_HR", "8,9"},
      {"HU", "hu_HU", "10,11"},     {"IT", "it_IT", "12,32"},  {"JP", "ja_JP", "13,14,33"},
      {"KR", "ko_KR", "15,34"},     {"PL", "pl_PL", "16,35"},  {"RO", "ro_RO", "18,19"},
      {"RU", "ru_RU", "20,37"},     {"SK", "sk_SK", "21,22"},  {"SL", "sl_SI", "23,24"},
      {"TW", "zh_TW", "27,28,39"},
  };
  LanguageList* list = LanguageList::getInstance();
  // Asserted before the loop because the loop indexes the expected rows by the table's own count.
  // The same guard stands before the other row comparisons.
  ASSERT_EQ(list->cData, sizeof(languages) / sizeof(languages[0]));
  for (uint32_t i = 0; i < list->cData; ++i) {
    EXPECT_STREQ(list->pData[i].token, languages[i].token) << i;
    EXPECT_STREQ(list->pData[i].locale, languages[i].locale) << i;
    EXPECT_EQ(idsOf(list->pData[i].languageEncodingIds), idsOf(languages[i].localeIds)) << languages[i].token;
  }

  const char* encodings[][2] = {{"ISO", "102"}, {"UTF8", "107"}, {"NONEUC", "103"}, {"EUC", "101"}};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_STREQ(EncodingList::getInstance()->pData[i].token, encodings[i][0]);
    EXPECT_EQ(EncodingList::getInstance()->pData[i].code, std::atoi(encodings[i][1]));
  }

  // Message fileset only (1), with the documentation sets (9), with the help too (11).
  struct LocaleRow { const char* locale; const char* encoding; const char* language; uint32_t filesets; };
  // A row's position is the locale's id, so rows must not be moved: row 13 is ja_JP.sjis, which
  // LanguageEncodingReportsItsEncoding relies on.
  const LocaleRow locales[] = {
      {"en_US.iso88591", "ISO", "EN", 11}, {"bg_BG.iso88595", "ISO", "BG", 9}, {"bg_BG.utf8", "UTF8", "BG", 1},
      {"cs_CZ.iso88592", "ISO", "CZ", 9},  {"cs_CZ.utf8", "UTF8", "CZ", 1},    {"de_DE.utf8", "UTF8", "DE", 1},
      {"es_ES.utf8", "UTF8", "ES", 1},     {"fr_FR.utf8", "UTF8", "FR", 1},    {"hr_HR.iso88592", "ISO", "HR", 9},
      {"hr_HR.utf8", "UTF8", "HR", 1},     {"hu_HU.iso88592", "ISO", "HU", 9}, {"hu_HU.utf8", "UTF8", "HU", 1},
      {"it_IT.utf8", "UTF8", "IT", 1},     {"ja_JP.sjis", "NONEUC", "JP", 1},  {"ja_JP.utf8", "UTF8", "JP", 1},
      {"ko_KR.utf8", "UTF8", "KR", 1},     {"pl_PL.utf8", "UTF8", "PL", 1},    {"pt_BR.utf8", "UTF8", "BR", 1},
      {"ro_RO.iso88592", "ISO", "RO", 9},  {"ro_RO.utf8", "UTF8", "RO", 1},    {"ru_RU.utf8", "UTF8", "RU", 1},
      {"sk_SK.iso88592", "ISO", "SK", 9},  {"sk_SK.utf8", "UTF8", "SK", 1},    {"sl_SI.iso88592", "ISO", "SL", 9},
      {"sl_SI.utf8", "UTF8", "SL", 1},     {"zh_CN.gbk", "NONEUC", "CN", 1},   {"zh_CN.utf8", "UTF8", "CN", 1},
      {"zh_TW.big5", "NONEUC", "TW", 1},   {"zh_TW.utf8", "UTF8", "TW", 1},    {"de_DE.iso88591", "ISO", "DE", 11},
      {"es_ES.iso88591", "ISO", "ES", 11}, {"fr_FR.iso88591", "ISO", "FR", 11}, {"it_IT.iso88591", "ISO", "IT", 11},
      {"ja_JP.eucJP", "EUC", "JP", 11},    {"ko_KR.eucKR", "EUC", "KR", 11},   {"pl_PL.iso88592", "ISO", "PL", 11},
      {"pt_BR.iso88591", "ISO", "BR", 11}, {"ru_RU.iso88595", "ISO", "RU", 11}, {"zh_CN.eucCN", "EUC", "CN", 11},
      {"zh_TW.eucTW", "EUC", "TW", 11},
  };
  LanguageEncodingList* les = LanguageEncodingList::getInstance();
  ASSERT_EQ(les->cData, sizeof(locales) / sizeof(locales[0]));
  for (uint32_t i = 0; i < les->cData; ++i) {
    const LanguageEncoding& le = les->pData[i];
    EXPECT_STREQ(le.locale, locales[i].locale) << i;
    EXPECT_STREQ(le.getEncoding()->token, locales[i].encoding) << locales[i].locale;
    EXPECT_STREQ(le.getLanguage()->token, locales[i].language) << locales[i].locale;
    EXPECT_EQ(le.filesetIds.count, locales[i].filesets) << locales[i].locale;
  }
}

TEST_F(CatalogueTest, ProductsHoldTheirRows) {
  // Shared by HALVERD_GRAND, ZYB_OVU, ZYB_SOLO and ZYB_IYO. The ids are in stored order, not
  // sorted, and the test compares them in that order.
  const char* kServerTypical = "223,239,264,211,224,245,238,59";
  // One product as it must stand in the table. A null set is left out of the expected list, so a
  // product that stores a set marked null here fails the comparison.
  struct Row {
    const char* token;
    int id;
    uint32_t signature;
    const char* components;
    const char* typical;   // null: no typical sets
    const char* warehouse; // null: no "DATA_WAREHOUSE" set
  };
  const Row rows[] = {
      {"QUILLOR", 11, 216,
       "8-10,15-17,22-25,27,35-38,58-59,195-196,198-205,207,209-210,212-213,215-221,223-230,232,234-239,264-265,"
       "267-273,275,277-278",
       "223,217,239,264,220,224,238,196", "223,217,239,264,220,224,238,196,265,10,267"},
      {"MORVENT", 10, 60,
       "8-10,15-17,22-25,27,35-38,58-60,195,198-205,207,209-210,212-213,219,221,223-230,232,234-239,264-265,"
       "268-273,275,277-278",
       "223,239,264,236,224,238", "223,239,264,236,224,238,265,10"},
      {"HALVERD_GRAND", 8, 247,
       "8-10,15-17,22-25,27,35-38,58-59,195-205,207,209-213,215,217-221,223-230,232,234-241,243-247,249-250,"
       "264-265,267-273,275,277-278",
       kServerTypical, "223,239,264,211,224,245,238,59,265,10,267"},
      {"HALVERD_SOLO", 9, 242,
       "8-10,15-17,22-25,27,35-38,58-59,195-196,198-205,207,209-213,215,217-221,223-230,232,234-242,264-265,"
       "267-273,275,277-278",
       "223,239,264,211,224,238,59", "223,239,264,211,224,238,59,265,10,267"},
      {"ZYB_OVU", 1, 279,
       "8-10,15-17,22-27,30,35-38,58-59,195-213,215,217-221,223-241,243-246,248-250,261,264-265,267-279",
       kServerTypical, "223,239,264,211,224,245,238,59,265,10,267"},
      {"MERIDIX", 6, 256, "195-196,255-256", nullptr, nullptr},
      {"PONTIVA_HELIX", 13, 257, "257-259", nullptr, nullptr},
      {"ZYB_SOLO", 3, 260,
       "8-10,15-17,22-27,35-38,58-59,195-207,209-213,215,217-221,223-232,234-240,244-246,248-250,260,264-265,"
       "267-275,277-278",
       kServerTypical, "223,239,264,211,224,245,238,59,265,10,267"},
      {"PONTIVA", 7, 262, "249,251-254,262", nullptr, nullptr},
      {"VANTRIL", 12, 61, "8-9,11-38,58-59,61,200-210,238", "238", nullptr},
      {"QUAV_HUB", 4, 214,
       "8-10,15-17,22-25,27,37-38,58-59,199-205,207,210,212-214,219,221-222,224-230,232,235,238-239,264-273,275,"
       "278,280-281",
       nullptr, nullptr},
      {"ZYB_IYO", 2, 263,
       "8-10,15-17,22-27,30,35-38,58-59,195-213,215,217-221,223-240,243-246,248-250,263-265,267-278",
       kServerTypical, "223,239,264,211,224,245,238,59,265,10,267"},
      {"ZYB_HTML_DOCUMENTATION", 20, 39, "0-7,39-57,62-194", nullptr, nullptr},
  };
  ProductList* products = ProductList::getInstance();
  ASSERT_EQ(products->cData, sizeof(rows) / sizeof(rows[0]));
  for (uint32_t i = 0; i < products->cData; ++i) {
    const Product& p = products->pData[i];
    const Row& row = rows[i];
    EXPECT_STREQ(p.token, row.token) << i;
    EXPECT_EQ(p.id, row.id) << row.token;
    EXPECT_EQ(idsOf(p.prereqIds), std::vector<uint32_t>{row.signature}) << row.token;
    EXPECT_EQ(idsOf(p.componentIds), idsOf(row.components)) << row.token;
    // Stored order: "DATA_WAREHOUSE" before "TYPICAL".
    std::vector<std::pair<std::string, std::vector<uint32_t>>> expected, actual;
    if (row.warehouse != nullptr) expected.push_back({"DATA_WAREHOUSE", idsOf(row.warehouse)});
    if (row.typical != nullptr) expected.push_back({"TYPICAL", idsOf(row.typical)});
    for (Product::iterator it = p.begin(); it != p.end(); ++it) actual.push_back({(*it).name, idsOf(*it)});
    EXPECT_EQ(actual, expected) << row.token;
  }
  // The documentation product offers exactly the documentation sets.
  std::vector<uint32_t> documentation;
  // The loop collects indexes in ascending order, and the component text of row 12 expands in
  // ascending order as well, so the two vectors can be compared directly.
  for (uint32_t i = 0; i < filesets()->cData; ++i)
    if (dynamic_cast<DocFileset*>(filesets()->filesetAt(i)) != nullptr) documentation.push_back(i);
  EXPECT_EQ(documentation, idsOf(rows[12].components));
}

// Lookups over tables with a repeated token: a fileset lookup answers the
// first match, a product lookup the last.
TEST_F(CatalogueTest, RepeatedTokensFindFirstFilesetAndLastProduct) {
  // Gives fileset 195 the token of fileset 198 for a moment. The lookup must stop at 195, the
  // earlier of the two.
  Fileset* later = filesets()->filesetAt(195);
  const char* savedFileset = later->token;
  later->token = "sql_assist";   // the same token as fileset 198, in another case
  EXPECT_EQ(fs("SQL_ASSIST"), filesets()->filesetAt(195));
  // Tokens are shared state that the fixture's reset does not restore. The check above is an
  // EXPECT, not an ASSERT, so that this line is reached even when it fails.
  later->token = savedFileset;

  ProductList* products = ProductList::getInstance();
  Product* later2 = products->productAt(7);
  const char* savedProduct = later2->token;
  later2->token = "Meridix";   // also product 5's
  // Products 5 and 7 both answer to the token now, and the later one must win. Once the token is
  // restored, the same lookup gives product 5 again.
  EXPECT_EQ(products->getProductByToken("MERIDIX"), later2);
  later2->token = savedProduct;
  EXPECT_EQ(products->getProductByToken("MERIDIX"), products->productAt(5));
}

// The product's state is derived from its prerequisites. With none of them to fail a condition,
// the three questions are all answered true, and with no typical sets the iteration is empty.
TEST_F(CatalogueTest, ProductWithoutPrerequisitesCountsAsInstalledOnMediaAndSelected) {
  Product bare("BARE", 99, Prereqs(), Components(), 0);
  ProductList* products = ProductList::getInstance();
  EXPECT_TRUE(products->isInstalled(bare));
  EXPECT_TRUE(products->isOnCD(bare));
  EXPECT_TRUE(products->isSelected(bare));
  EXPECT_FALSE(bare.selectTypical("TYPICAL"));
  EXPECT_EQ(bare.begin(), bare.end());
}

// ---------------------------------------------------------------------------
// Selection on the real tables

TEST_F(CatalogueTest, ProductsWithTypicalsSelectTheirClosure) {
  // A null typical means that only the product itself is selected, which brings its signature and
  // what that requires.
  struct Case {
    const char* product;
    const char* typical;
    Tokens expected;
  };
  // QUILLOR traced: its typical set gives 8 filesets and selected() gives the signature, 216.
  // Their prerequisites and the English variants add MSG_EN_ISO, BASE_CLIENT, CONVERSION_TABLES,
  // JAVA_HELP_EN_ISO, JAVA_COMMON, GUI_HELP_EN_ISO and JDK, which makes 16. The set name is given
  // in lower case to show that its case is ignored.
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
    // Despite its name, selected() is an action: it selects the product's signature and returns
    // whether that worked.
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
  // MORVENT's warehouse set is its typical set plus 265 and 10. Prerequisites are pulled in as
  // well, so the test looks for single tokens instead of comparing the whole list.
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
  // No reset is needed between the cases: a refused set must leave the selection empty, without
  // even the product's signature.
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
  // The encoding is chosen first, then the languages, then BASE_CLIENT. The message variants
  // arrive with BASE_CLIENT.
  struct Case {
    Tokens languages;
    const char* encoding;
    Tokens messages;   // the message filesets expected besides the English one
  };
  // A chosen encoding narrows a language only if the language has a locale in it. With EUC,
  // Japanese keeps just MSG_JP_EUC, while German, which has only ISO and UTF-8, brings both
  // variants. Korean has no NONEUC locale, so that choice does not narrow it either.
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
    // Drops the two filesets that come in every case, so that the rest can be compared with the
    // case's message filesets in table order.
    for (const std::string& t : selected)
      if (t != "MSG_EN_ISO" && t != "BASE_CLIENT") messages.push_back(t);
    EXPECT_EQ(messages, c.messages) << (c.encoding ? c.encoding : "no encoding");
  }
}

TEST_F(CatalogueTest, VariantsMissingFromTheMediaAreSkipped) {
  // A variant that is not on the media is passed over, and the selection still succeeds. A
  // prerequisite that is not on the media makes it fail, as MissingPrerequisiteFailsTheSelection
  // shows.
  fs("MSG_DE_UTF8")->onCD = false;
  lang("DE")->setSelected();
  EXPECT_TRUE(fs("BASE_CLIENT")->setSelected());
  EXPECT_EQ(selectedTokens(), (Tokens{"MSG_EN_ISO", "BASE_CLIENT", "MSG_DE_ISO"}));
  EXPECT_TRUE(filesets()->selectionOk);
}

TEST_F(CatalogueTest, SelectingALanguageLaterAddsVariantsOfChosenComponents) {
  // The component comes first and the language second here, so the language itself has to look for
  // variants of what is already chosen.
  ASSERT_TRUE(fs("CONTROL_CENTER")->setSelected());
  ASSERT_TRUE(lang("FR")->setSelected());
  Tokens selected = selectedTokens();
  for (const char* token : {"MSG_FR_UTF8", "MSG_FR_ISO", "JAVA_HELP_FR_ISO", "GUI_HELP_FR_ISO"})
    EXPECT_NE(std::find(selected.begin(), selected.end(), token), selected.end()) << token;
  // No documentation set was chosen, so the language must not bring the French one.
  EXPECT_EQ(std::find(selected.begin(), selected.end(), "DOC_CORE_FR_ISO"), selected.end());

  // Deselecting the language takes its variants back; the English ones stay.
  ASSERT_TRUE(lang("FR")->resetSelected());
  selected = selectedTokens();
  for (const std::string& t : selected) EXPECT_EQ(t.find("_FR_"), std::string::npos) << t;
  EXPECT_NE(std::find(selected.begin(), selected.end(), "GUI_HELP_EN_ISO"), selected.end());

  // Deselecting the default language only clears its flag.
  lang("EN")->setSelected();
  // Succeeds although MSG_EN_ISO stays selected: for English the variants are not taken back.
  ASSERT_TRUE(lang("EN")->resetSelected());
  EXPECT_FALSE(lang("EN")->isSelected());
  EXPECT_TRUE(fs("MSG_EN_ISO")->isSelected());
}

TEST_F(CatalogueTest, WalksThroughManyLanguagesEndOnce) {
  // Every help language selected: the Java help variants lead back to the
  // Java common files that are being selected, over and over.
  for (const char* l : {"DE", "ES", "FR", "IT", "JP", "KR", "PL", "BR", "RU", "CN", "TW"})
    lang(l)->setSelected();
  // The counter is static and runs on across tests, so only its growth during this test says
  // anything.
  const uint32_t start = Fileset::cSelected;
  ASSERT_TRUE(fs("DEVELOPMENT_CENTER")->setSelected());
  const uint32_t before = Fileset::cSelected;
  // Each fileset is selected by exactly one walk: a walk that comes back to
  // a fileset still being selected stops there, however often it comes back.
  EXPECT_EQ(before - start, selectedTokens().size());
  uint32_t javaHelp = 0;
  for (FilesetList::iterator it = filesets()->begin(); it != filesets()->end(); ++it) {
    EXPECT_FALSE(it->inProgress) << it->token;
    // The component name can be null, as it is for JDK, and strcmp must not be given a null
    // pointer.
    if (it->isSelected() && std::strcmp(it->componentName ? it->componentName : "", "JAVA_HELP") == 0) ++javaHelp;
  }
  // Twelve variants: the eleven languages selected above plus English, which comes without being
  // selected.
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
  // The marks must be gone after a walk that met a refusal too. A mark left behind would make
  // later walks stop at that fileset.
  for (FilesetList::iterator it = filesets()->begin(); it != filesets()->end(); ++it)
    EXPECT_FALSE(it->inProgress) << it->token;
}

TEST_F(CatalogueTest, InstalledFilesetIsNeverMarkedSelected) {
  Fileset* client = fs("BASE_CLIENT");
  client->setInstalled();
  // Selecting an installed fileset reports success but sets neither the selected flag nor the
  // requested one.
  EXPECT_TRUE(client->setSelected());
  EXPECT_FALSE(client->isSelected());
  EXPECT_FALSE(client->selectionRequested);
  EXPECT_TRUE(client->resetSelected());
  // A dependant still needs nothing from the media for it.
  EXPECT_TRUE(fs("CONVERSION_TABLES")->setSelected());
  // The walk stops at the installed BASE_CLIENT, so MSG_EN_ISO is not pulled in either.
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
  // The request is recorded on the server and on the prerequisite that failed, although neither
  // ends up selected. This keeps what was asked for apart from what could be done.
  EXPECT_TRUE(server->selectionRequested);
  EXPECT_TRUE(runtime->selectionRequested);
  EXPECT_FALSE(runtime->isSelected());
  EXPECT_FALSE(filesets()->selectionOk);
  // Prerequisites met before the failing one stay selected.
  EXPECT_TRUE(fs("JAVA_COMMON")->isSelected());
  EXPECT_TRUE(fs("JAVA_SUPPORT")->isSelected());
  PIResetAllSelected();
  EXPECT_TRUE(filesets()->selectionOk);
  // The general reset restores selectionOk but keeps the record of the request.
  EXPECT_TRUE(runtime->selectionRequested);
}

TEST_F(CatalogueTest, JavaRuntimeAbsentFromTheMediaStaysUnselected) {
  fs("JDK")->onCD = false;
  // JDK is treated differently from RUNTIME_ENVIRONMENT in the test before: when it is not on the
  // media, selecting it succeeds without marking it, and its dependants can still be selected.
  EXPECT_TRUE(fs("JDK")->setSelected());
  EXPECT_TRUE(fs("CONTROL_CENTER")->setSelected());
  EXPECT_FALSE(fs("JDK")->isSelected());
  EXPECT_TRUE(filesets()->selectionOk);

  fs("JDK")->onCD = true;
  // DEVELOPMENT_CENTER is one of JDK's three direct dependants, so selecting it asks for JDK
  // again, which is now on the media.
  EXPECT_TRUE(fs("DEVELOPMENT_CENTER")->setSelected());
  EXPECT_TRUE(fs("JDK")->isSelected());
}

TEST_F(CatalogueTest, SharedPrerequisiteStaysUntilItsLastDependantGoes) {
  ASSERT_TRUE(fs("COMMAND_CENTER")->setSelected());
  ASSERT_TRUE(fs("CONTROL_CENTER")->setSelected());
  // COMMAND_CENTER goes, but JAVA_COMMON is still needed by CONTROL_CENTER and refuses. That
  // refusal makes the result false. Once CONTROL_CENTER goes as well, nothing holds JAVA_COMMON
  // and the result is true.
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
  // Makes sure that the selection reached as far as JDK, so that the empty result after the reset
  // means something.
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
  // The rule that counts installed languages as selected is off, as the next line checks, so this
  // answer comes from the language's own flag, which the reset left alone.
  EXPECT_TRUE(lang("PL")->isSelected());
  EXPECT_FALSE(Language::bInstalledLanguagesAreSelected);
}

TEST_F(CatalogueTest, InstalledLanguagesCountAsSelectedOnlyWhileTheRuleHolds) {
  fs("MSG_HU_ISO")->setInstalled();
  // HU was never selected itself. While this switch is on, being installed and on the media is
  // enough to count as selected, and losing either the media flag or the switch ends it.
  Language::bInstalledLanguagesAreSelected = true;
  EXPECT_TRUE(lang("HU")->isSelected());
  EXPECT_TRUE(enc("ISO")->isSelected());
  lang("HU")->onCD = false;
  EXPECT_FALSE(lang("HU")->isSelected());
  lang("HU")->onCD = true;
  Language::bInstalledLanguagesAreSelected = false;
  EXPECT_FALSE(lang("HU")->isSelected());
  // An installed item that was never selected refuses to be deselected.
  EXPECT_FALSE(lang("HU")->resetSelected());
}

TEST_F(CatalogueTest, SizeOfSelectionLeavesOutInstalledFilesets) {
  fs("BASE_CLIENT")->size = 1000;
  fs("MSG_EN_ISO")->size = 20;
  fs("CONVERSION_TABLES")->size = 300;
  // Brings BASE_CLIENT and MSG_EN_ISO along, so the sum is 300 + 1000 + 20 = 1320. Leaving out the
  // installed BASE_CLIENT gives 320.
  fs("CONVERSION_TABLES")->setSelected();
  EXPECT_EQ(filesets()->sizeOfSelectedFilesets(), 1320u);
  fs("BASE_CLIENT")->installed = true;   // selected and installed
  EXPECT_EQ(filesets()->sizeOfSelectedFilesets(), 320u);
}

TEST_F(CatalogueTest, SelectionDumpGoesToTheTrace) {
  char pattern[] = "/tmp/zybcattrace.XXXXXX";
  int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  // mkstemp has created the file and written its real name into the pattern. The trace takes the
  // file by name, so the descriptor is not needed.
  close(fd);
  URETrace* trace = URETrace::getInstance();
  UtilityObserver writer;
  ASSERT_EQ(trace->setTraceFile(pattern), 0);
  trace->addObserver(writer);
  lang("DE")->setSelected();
  fs("CONVERSION_TABLES")->setSelected();
  testing::internal::CaptureStdout();
  // Enabled just around the dump, so that the walks of the two selections above leave nothing in
  // the file.
  trace->setEnabled(1);
  filesets()->dumpSelection();
  trace->setEnabled(0);
  std::string printed = testing::internal::GetCapturedStdout();
  // The writer is a local object, so it has to be taken off the shared trace before the test ends.
  // Otherwise the trace would be left with a pointer to a dead object.
  trace->deleteObserver(writer);
  trace->setTraceFile("");
  std::ifstream in(pattern);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  unlink(pattern);

  EXPECT_TRUE(printed.empty());   // the trace only
  // The numbers are table indexes, with two digits for languages and three for filesets: German is
  // language 4 and CONVERSION_TABLES is fileset 59.
  for (const char* line : {"LANG04: DE", "FS008: MSG_EN_ISO", "FS009: BASE_CLIENT", "FS059: CONVERSION_TABLES",
                           "FS015: MSG_DE_UTF8", "FS200: MSG_DE_ISO"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.find("LANG05"), std::string::npos);   // English is not selected
  EXPECT_EQ(text.find("FS058"), std::string::npos);
}

TEST_F(CatalogueTest, EstimatedTimeFollowsTheSize) {
  // The time is the size divided by 900, rounded down, plus 3. So 899 still gives 3 and 900 gives
  // 4. The largest 32-bit size gives 4772185 + 3, which shows that the sum does not overflow.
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
  // Only the signature's flags are changed here, and the product's answers follow them.
  fs("MERIDIX_PRODUCT_SIGNATURE")->onCD = false;
  EXPECT_FALSE(products->isOnCD(*meridix));
  fs("MERIDIX_PRODUCT_SIGNATURE")->setInstalled();
  EXPECT_TRUE(products->isInstalled(*meridix));
}

// ---------------------------------------------------------------------------
// Item bases and id lists

TEST(CatalogueItems, InstallableDataFlags) {
  // An Encoding is used as a plain item. It is selected below without being on the media, so that
  // check is not part of the common behaviour.
  Encoding item("TEST", 1);
  EXPECT_FALSE(item.isInstalled());
  EXPECT_FALSE(item.isOnCD());
  EXPECT_FALSE(item.isSelected());
  EXPECT_TRUE(item.setSelected());
  EXPECT_TRUE(item.setSelected());
  EXPECT_TRUE(item.resetSelected());
  EXPECT_FALSE(item.selected);
  item.setInstalled();
  EXPECT_FALSE(item.resetSelected());   // installed and never selected: nothing changes
  EXPECT_FALSE(item.selected);
  item.setSelected();
  // Being installed blocks the deselection even when the item was selected, and the flag stays
  // set.
  EXPECT_FALSE(item.resetSelected());
  EXPECT_TRUE(item.selected);
}

TEST(CatalogueItems, JavaRuntimeActsOnlyUnderItsOwnToken) {
  struct Case { const char* token; unsigned long size; unsigned long minutes; };
  // The size is filled in for the exact token JDK alone. In lower case, or under another name, it
  // stays 0, and the time is then the minimum of 3.
  const Case cases[] = {{"JDK", 130637, 148}, {"jdk", 0, 3}, {"JRE", 0, 3}};
  for (const Case& c : cases) {
    JavaFileset java(c.token, 111);
    EXPECT_STREQ(java.packageName, c.token);
    EXPECT_EQ(java.componentName, nullptr);
    EXPECT_EQ(java.languageToken, nullptr);
    EXPECT_EQ(java.encodingToken, nullptr);
    EXPECT_EQ(java.prereqIds.count, 0u);
    EXPECT_EQ(java.reqByIds.count, 0u);
    EXPECT_FALSE(java.userSelectable);
    EXPECT_EQ(java.extMask, 0u);
    EXPECT_EQ(java.getSize(), c.size) << c.token;
    EXPECT_EQ(java.getEstTime(), c.minutes) << c.token;
  }
}

TEST(CatalogueItems, IdListsCopyDeeply) {
  Components copy;
  {
    Components source(3u, 7u, 8u, 9u);
    // The source is destroyed at the end of the block, so the reads below are valid only if the
    // copy has an array of its own.
    copy = source;
  }
  ASSERT_EQ(copy.count, 3u);
  EXPECT_EQ(copy.ids[2], 9u);
  Components empty;
  Components emptyCopy(empty);
  EXPECT_EQ(emptyCopy.count, 0u);
  EXPECT_EQ(emptyCopy.ids, nullptr);

  Prereqs five(5u, 1u, 2u, 3u, 4u, 5u);
  // Assigns a shorter list over a longer one. The count must drop from 5 to 3, and the ids keep
  // the order they were given in.
  five = Prereqs(3u, 30u, 20u, 10u);
  ASSERT_EQ(five.count, 3u);
  EXPECT_EQ(std::vector<uint32_t>(five.ids, five.ids + 3), (std::vector<uint32_t>{30, 20, 10}));
  EXPECT_TRUE(five.add(40));
  EXPECT_EQ(five.count, 4u);
  EXPECT_EQ(five.ids[3], 40u);
  // The list type decides what an id means. Here 9 is a fileset index, while for the locale list
  // below 13 is a locale, answered with the token of its encoding.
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
  // The locale has no state of its own to ask: both answers come from the encoding's flags, and
  // the media flag is still false.
  EXPECT_FALSE(le.isOnCD());
  EXPECT_STREQ(le.getLanguage()->token, "JP");
  // The encoding is shared by the whole process, and this test has no fixture to reset it, so it
  // is put back to the state that resetCatalogue() gives.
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
  // The caller receives a pointer to the record's own array, not a copy, so it must not be freed
  // and is valid only as long as the record.
  EXPECT_EQ(ids, manager.availableIds);
  EXPECT_EQ(manager.getInstalledProducts(nullptr), 0);
  // The range reaches past both ends of the ids in the product table, which run from 1 to 20.
  for (int id = -1; id <= 21; ++id) {
    EXPECT_FALSE(manager.isProductAvailable(id));
    EXPECT_FALSE(manager.isProductInstalled(id));
    EXPECT_FALSE(manager.isProductSelectedForInstall(id));
  }
  manager.availableIds[0] = 7;
  manager.numAvailable = 1;
  EXPECT_TRUE(manager.isProductAvailable(7));
  EXPECT_FALSE(manager.isProductInstalled(7));
  // Clears every slot first, so that the id 3 can be found in slot 13 and nowhere else.
  for (int32_t& id : manager.installedIds) id = 0;
  manager.numInstalled = 1000;   // a count beyond the arrays reads no further than they reach
  manager.installedIds[13] = 3;
  EXPECT_TRUE(manager.isProductInstalled(3));
}

TEST(ProductManager, IndexFromProductId) {
  ZYBProductManager manager;
  // The index is not simply the id less one: 4 gives 4, but 5 gives 3. The ids 0 and 15 lie just
  // outside the accepted ones and give -1, as a negative id does.
  const int cases[][2] = {{1, 0}, {4, 4}, {5, 3}, {6, 13}, {14, 12}, {0, -1}, {15, -1}, {-1, -1}};
  for (auto& c : cases) EXPECT_EQ(manager.getIndexFromProductID(c[0]), c[1]) << c[0];
}

// ---------------------------------------------------------------------------
// The size file

class SizeFileTest : public ZybScratchTest {
 protected:
  void SetUp() override {
    ZybScratchTest::SetUp();
    if (HasFatalFailure()) return;
    root = scratch;
    // The depth matters: the common directory is looked for two levels above the runtime location,
    // next to image.
    runtime = root + "/image/native";
    ASSERT_EQ(std::system(("mkdir -p '" + runtime + "' '" + root + "/common'").c_str()), 0);
  }
  void TearDown() override {
    // The location is shared by the process and must not go on pointing into the scratch
    // directory.
    URE::getInstance()->setRuntimeLocation("");
    ZybScratchTest::TearDown();
  }
  void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  // Builds the fileset list again, which reads the size file.
  void reload() {
    URE::getInstance()->setRuntimeLocation(runtime.c_str());
    // Without the cleanup, getInstance() would return the existing list and read nothing. The
    // location must be set before the rebuild. Sizes that the file does not mention keep their old
    // values, because the items survive.
    FilesetList::cleanup();
    FilesetList::getInstance();
  }

  std::string root, runtime;
};

TEST_F(SizeFileTest, LinesSetSizesByTheirRules) {
  // Every fileset whose line should be ignored gets a size of its own first, so that an untouched
  // value can be told from one that was set.
  fs("CONVERSION_TABLES")->size = 7;
  fs("UNICODE_CONVERSION")->size = 5;
  fs("SQL_ASSIST")->size = 6;
  fs("SYSTEM_BIND_FILES")->size = 8;
  fs("JAVA_COMMON")->size = 9;
  fs("BASE_CLIENT")->size = 10;
  std::string longLine(1100, 'x');
  // A line of exactly the read buffer's 1023 characters is read whole; one
  // character more and it is skipped.
  std::string fullLine = "ENGINE:" + std::string(1023 - 9, '0') + "42";
  std::string overLine = "PARALLEL_EXTENSION:" + std::string(1024 - 21, '0') + "42";
  fs("ENGINE")->size = 1;
  fs("PARALLEL_EXTENSION")->size = 2;
  // The token's case is ignored, leading spaces before a number are allowed, and reading stops at
  // the first character that is not a digit, so "12abc" gives 12. No digits at all gives 0. A
  // number above 4294967295, a negative one and a line without a colon leave the size alone.
  // JAVA_COMMON:77 is the tail of the overlong line and goes with it. Of two lines for one fileset
  // the later wins.
  write(runtime + "/.fsinfo",
        "base_client:120\n"
        "MSG_EN_ISO :5\n"
        "MSG_EN_ISO:12abc\n"
        "CONVERSION_TABLES:\n"
        "UNICODE_CONVERSION:4294967296\n"
        "SQL_ASSIST:-1\n"
        "SYSTEM_BIND_FILES\n" +
            longLine + "JAVA_COMMON:77\n" + fullLine + "\n" + overLine + "\n" +
            "REPLICATION_TOOLS:  4294967295\n"
            "NO_SUCH_FILESET:3\n"
            "SQLJ_SUPPORT:1\n"
            "sqlj_support:2");   // the last line has no line end
  reload();
  struct Case { const char* token; uint32_t size; };
  const Case cases[] = {
      {"BASE_CLIENT", 120}, {"MSG_EN_ISO", 12}, {"CONVERSION_TABLES", 0}, {"UNICODE_CONVERSION", 5},
      {"SQL_ASSIST", 6}, {"SYSTEM_BIND_FILES", 8}, {"JAVA_COMMON", 9}, {"REPLICATION_TOOLS", 4294967295u},
      {"SQLJ_SUPPORT", 2}, {"ENGINE", 42}, {"PARALLEL_EXTENSION", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(fs(c.token)->getSize(), c.size) << c.token;
}

// A NUL byte inside a line makes that line unreadable, not the next one.
TEST_F(SizeFileTest, ALineWithANulByteIsSkippedAndTheNextOneRead) {
  fs("ENGINE")->size = 1;
  fs("SQL_ASSIST")->size = 2;
  fs("BASE_CLIENT")->size = 3;
  // The length is passed explicitly because the text contains NUL bytes, and without it the string
  // would end at the first one. The four lines have 14 + 14 + 15 + 15 = 58 characters, so the
  // number has to change with the text.
  write(runtime + "/.fsinfo", std::string("ENGINE:7\0junk\nSQL_ASSIST:55\nBASE_CLIENT\0:9\n"
                                          "BASE_CLIENT:66\n", 58));
  reload();
  // The 7 before the NUL is not used either: the line is dropped whole.
  EXPECT_EQ(fs("ENGINE")->getSize(), 1u);
  EXPECT_EQ(fs("SQL_ASSIST")->getSize(), 55u);
  EXPECT_EQ(fs("BASE_CLIENT")->getSize(), 66u);
}

TEST_F(SizeFileTest, CommonSizeFileServesWhenTheImageHasNone) {
  // No file exists in the image directory yet, so the common one is read.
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
  // Neither place has a size file in this fresh scratch directory. The list must still be built in
  // full, with the sizes it had.
  reload();
  EXPECT_EQ(fs("ENGINE")->getSize(), 33u);
  EXPECT_EQ(filesets()->cData, 283u);
}

}  // namespace
