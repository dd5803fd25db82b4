// The product list: the catalogue's products in one in-place table built
// once per process; a product's state is that of its signature fileset.
#include "zybilists.h"

#include "zybicatalogue_tables.h"
#include "zybiitemtable.h"
#include "zybitrc.h"
#include "zybiutility.h"

ProductList* ProductList::pInstance = nullptr;

namespace {

ItemTable<Product>& productTable() {
  static ItemTable<Product> table(catalogueProductCount, [](Product* slot, uint32_t i) {
    const CatalogueProductRow& row = catalogueProductRows[i];
    Prereqs prereqs(1, row.signatureId);
    Components components(row.componentIds, row.cComponentIds);
    // Products hold at most two typicals ("DATA_WAREHOUSE", then "TYPICAL").
    Typical* typicals[2] = {nullptr, nullptr};
    uint32_t n = row.cTypicals < 2 ? row.cTypicals : 2;
    for (uint32_t k = 0; k < n; ++k)
      typicals[k] = new Typical(row.typicals[k].name, row.typicals[k].ids, row.typicals[k].cIds);
    new (slot) Product(row.token, row.id, prereqs, components, n, typicals[0], typicals[1]);
  });
  return table;
}

// Every fileset of the product's prerequisite list answers true to query;
// true for an empty list.
template <class Query>
bool allPrereqs(const Product& product, Query query) {
  FilesetList* filesets = FilesetList::getInstance();
  for (uint32_t i = 0; i < product.prereqIds.count; ++i) {
    const Fileset* fileset = filesets->filesetAt(product.prereqIds.ids[i]);
    if (fileset == nullptr || !query(*fileset)) return false;
  }
  return true;
}

}  // namespace

ProductList::ProductList() : pData(nullptr), cData(0) {
  URETraceScope t("ProductList::ProductList");
  pData = productTable().items;
  cData = productTable().count;
}

ProductList* ProductList::getInstance() {
  if (pInstance == nullptr) {
    pInstance = new ProductList();
    pInstance->init();
  }
  return pInstance;
}

void ProductList::cleanup() {
  URETraceScope t("ProductList::cleanup");
  delete pInstance;
  pInstance = nullptr;
}

void ProductList::init() {}

Product* ProductList::getProductByToken(const char* token) {
  return static_cast<const ProductList*>(this)->getProductByToken(token);
}

Product* ProductList::getProductByToken(const char* token) const {
  URETraceScope t("ProductList::getProductByToken");
  ureTraceText(t.name(), 1, token != nullptr ? token : "");
  if (token == nullptr) return nullptr;
  Product* found = nullptr;
  for (uint32_t i = 0; i < cData; ++i) {
    if (pData[i].token != nullptr && iStricmp(pData[i].token, token) == 0) {
      ureTraceText(t.name(), 11, pData[i].token);
      found = &pData[i];
    }
  }
  return found;
}

Product* ProductList::productAt(unsigned int index) const { return index < cData ? &pData[index] : nullptr; }

void ProductList::selected(Product& product) {
  URETraceScope t("ProductList::selected");
  FilesetList* filesets = FilesetList::getInstance();
  for (uint32_t i = 0; i < product.prereqIds.count; ++i) {
    Fileset* fileset = filesets->filesetAt(product.prereqIds.ids[i]);
    if (fileset != nullptr) fileset->setSelected();
  }
}

bool ProductList::selected(const char* productToken) {
  URETraceScope t("ProductList::selected");
  Product* product = getProductByToken(productToken);
  if (product == nullptr) return t.ret(0) != 0;
  selected(*product);
  return t.ret(1) != 0;
}

bool ProductList::selectTypical(Product& product, const char* typicalName) {
  URETraceScope t("ProductList::selectTypical");
  ureTraceText(t.name(), 1, product.token);
  ureTraceText(t.name(), 2, typicalName != nullptr ? typicalName : "");
  return t.ret(product.selectTypical(typicalName) ? 1 : 0) != 0;
}

bool ProductList::selectTypical(const char* productToken, const char* typicalName) {
  URETraceScope t("ProductList::selectTypical");
  Product* product = getProductByToken(productToken);
  if (product == nullptr) return t.ret(0) != 0;
  return t.ret(selectTypical(*product, typicalName) ? 1 : 0) != 0;
}

bool ProductList::isInstalled(const Product& product) const {
  URETraceScope t("ProductList::isInstalled");
  return t.ret(allPrereqs(product, [](const Fileset& f) { return f.isInstalled(); }) ? 1 : 0) != 0;
}

bool ProductList::isOnCD(const Product& product) const {
  URETraceScope t("ProductList::isOnCD");
  return t.ret(allPrereqs(product, [](const Fileset& f) { return f.isOnCD(); }) ? 1 : 0) != 0;
}

bool ProductList::isSelected(const Product& product) const {
  URETraceScope t("ProductList::isSelected");
  return t.ret(allPrereqs(product, [](const Fileset& f) { return f.isSelected(); }) ? 1 : 0) != 0;
}

void ProductList::Dump() const {}
