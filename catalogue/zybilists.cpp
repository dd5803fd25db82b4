// The language, encoding and language-encoding lists: singletons over
// in-place tables built once per process from the generated rows.
#include "zybilists.h"

#include <cstdio>
#include "zybicatalogue_tables.h"
#include "zybiitemtable.h"
#include "zybitrc.h"
#include "zybiutility.h"

LanguageList* LanguageList::pInstance = nullptr;
EncodingList* EncodingList::pInstance = nullptr;
LanguageEncodingList* LanguageEncodingList::pInstance = nullptr;

namespace {

ItemTable<Language>& languageTable() {
  static ItemTable<Language> table(catalogueLanguageCount, [](Language* slot, uint32_t i) {
    const CatalogueLanguageRow& row = catalogueLanguageRows[i];
    new (slot) Language(row.token, row.locale, LanguageEncodings(row.localeIds, row.cLocaleIds));
  });
  return table;
}

ItemTable<Encoding>& encodingTable() {
  static ItemTable<Encoding> table(catalogueEncodingCount, [](Encoding* slot, uint32_t i) {
    new (slot) Encoding(catalogueEncodingRows[i].token, catalogueEncodingRows[i].code);
  });
  return table;
}

ItemTable<LanguageEncoding>& localeTable() {
  static ItemTable<LanguageEncoding> table(catalogueLocaleCount, [](LanguageEncoding* slot, uint32_t i) {
    const CatalogueLocaleRow& row = catalogueLocaleRows[i];
    new (slot) LanguageEncoding(row.encodingIndex, row.languageIndex, row.locale,
                                Components(row.filesetIds, row.cFilesetIds));
  });
  return table;
}

bool tokenEquals(const char* a, const char* b) { return a != nullptr && b != nullptr && iStricmp(a, b) == 0; }

}  // namespace

LanguageList::LanguageList() : pData(nullptr), cData(0), defaultIndex(0) {
  URETraceScope t("LanguageList::LanguageList");
  pData = languageTable().items;
  cData = languageTable().count;
}

LanguageList* LanguageList::getInstance() {
  if (pInstance == nullptr) {
    pInstance = new LanguageList();
    pInstance->init();
  }
  return pInstance;
}

void LanguageList::init() {
  URETraceScope t("LanguageList::init");
  defaultIndex = cData;
  for (uint32_t i = 0; i < cData; ++i) {
    if (tokenEquals(pData[i].token, "EN")) {
      defaultIndex = i;
      break;
    }
  }
}

Language* LanguageList::getLanguage(const char* token) const {
  URETraceScope t("LanguageList::getLanguage");
  if (token == nullptr) return nullptr;
  for (uint32_t i = 0; i < cData; ++i)
    if (tokenEquals(pData[i].token, token)) return &pData[i];
  return nullptr;
}

Language* LanguageList::languageAt(unsigned int index) const { return index < cData ? &pData[index] : nullptr; }

void LanguageList::Dump() const {
  URETraceScope t("LanguageList::Dump");
  for (uint32_t i = 0; i < cData; ++i)
    std::printf("Language %03u -----------------------------------------\n", i);
}

EncodingList::EncodingList() : pData(nullptr), cData(0) {
  URETraceScope t("EncodingList::EncodingList");
  pData = encodingTable().items;
  cData = encodingTable().count;
}

EncodingList* EncodingList::getInstance() {
  if (pInstance == nullptr) {
    pInstance = new EncodingList();
    pInstance->init();
  }
  return pInstance;
}

void EncodingList::init() {}

Encoding* EncodingList::getEncoding(const char* token) const {
  URETraceScope t("EncodingList::getEncoding");
  if (token == nullptr) return nullptr;
  // The keyword table accepts the non-EUC encoding only as "NON-EUC"; without
  // this that accepted value would select nothing and fail the install.
  if (tokenEquals(token, "NON-EUC")) token = "NONEUC";
  for (uint32_t i = 0; i < cData; ++i)
    if (tokenEquals(pData[i].token, token)) return &pData[i];
  return nullptr;
}

Encoding* EncodingList::encodingAt(unsigned int index) const { return index < cData ? &pData[index] : nullptr; }

LanguageEncodingList::LanguageEncodingList() : pData(nullptr), cData(0) {
  URETraceScope t("LanguageEncodingList::LanguageEncodingList");
  pData = localeTable().items;
  cData = localeTable().count;
}

LanguageEncodingList* LanguageEncodingList::getInstance() {
  if (pInstance == nullptr) {
    pInstance = new LanguageEncodingList();
    pInstance->init();
  }
  return pInstance;
}

void LanguageEncodingList::init() {}

LanguageEncoding* LanguageEncodingList::localeAt(unsigned int index) const {
  return index < cData ? &pData[index] : nullptr;
}
