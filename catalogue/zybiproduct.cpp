// Products (editions): a signature fileset, the components offered with the
// product and its named typical subsets.
#include <cstdarg>
#include <new>
#include "zybifilesetinfo.h"
#include "zybilists.h"
#include "zybitrc.h"

namespace {

// setSelected on every fileset of an id list, in list order; answers ignored.
void selectEach(const ListOfIDs& ids) {
  FilesetList* list = FilesetList::getInstance();
  for (uint32_t i = 0; i < ids.count; ++i) {
    Fileset* fileset = list->filesetAt(ids.ids[i]);
    if (fileset != nullptr) fileset->setSelected();
  }
}

}  // namespace

Product::Product(const char* token, int id, const Prereqs& prereqs, const Components& components,
                 unsigned int cTypicals, ...)
    : token(token), id(id), prereqIds(prereqs), componentIds(components), cTypicals(0), typicals(nullptr) {
  URETraceScope t("Product::Product");
  ureTraceText(t.name(), 1, token != nullptr ? token : "");
  va_list args;
  va_start(args, cTypicals);
  if (cTypicals > 0) typicals = new (std::nothrow) Typical*[cTypicals];
  if (typicals != nullptr) this->cTypicals = cTypicals;
  for (unsigned int i = 0; i < cTypicals; ++i) {
    Typical* typical = va_arg(args, Typical*);
    if (typicals != nullptr) typicals[i] = typical;
    else delete typical;   // nothing can hold it
  }
  va_end(args);
}

Product::~Product() {
  for (uint32_t i = 0; i < cTypicals; ++i) delete typicals[i];
  delete[] typicals;
}

void Product::selectAll() {
  URETraceScope t("Product::selectAll");
  selectEach(componentIds);
}

void Product::selectTypical(Typical& typical) {
  URETraceScope t("Product::selectTypical");
  selectEach(typical);
}

bool Product::selectTypical(const char* name) {
  URETraceScope t("Product::selectTypical");
  for (iterator it = begin(); it != end(); ++it) {
    if (it.typicals[it.position] == nullptr) continue;
    if ((*it).isCorrectTypical(name)) {
      selectTypical(*it);
      return t.ret(1) != 0;
    }
  }
  return t.ret(0) != 0;
}

void Product::Dump() const {}
