// The fileset list: the catalogue's filesets in install order (every
// prerequisite before its dependants). Its first construction builds the
// filesets, reads their sizes from ".fsinfo", links the external
// prerequisites and runs the one-time system scan.
#include "zybilists.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include "zybibuildtime.h"
#include "zybicatalogue_tables.h"
#include "zybitaskpi.h"
#include "zybitrc.h"
#include "zybure.h"
#include "zybiutility.h"

FilesetList* FilesetList::pInstance = nullptr;

namespace {

Fileset* makeFileset(const CatalogueFilesetRow& row) {
  if (row.kind == CATALOGUE_JAVA) return new (std::nothrow) JavaFileset(row.token, row.nameId);
  Prereqs prereqs(row.prereqIds, row.cPrereqIds);
  ReqBys reqBys(row.reqByIds, row.cReqByIds);
  if (row.kind == CATALOGUE_DOC)
    return new (std::nothrow) DocFileset(row.token, row.packageName, row.componentName, row.languageToken,
                                         row.encodingToken, row.nameId, prereqs, reqBys,
                                         row.userSelectable, row.extMask);
  return new (std::nothrow) Fileset(row.token, row.packageName, row.componentName, row.languageToken,
                                    row.encodingToken, row.nameId, prereqs, reqBys, row.userSelectable,
                                    row.extMask);
}

// The heap filesets, built on first use and never freed; null when no
// memory could be had for the table.
Fileset** filesetTable() {
  static Fileset** table = [] {
    Fileset** built = new (std::nothrow) Fileset*[catalogueFilesetCount];
    if (built != nullptr)
      for (uint32_t i = 0; i < catalogueFilesetCount; ++i) built[i] = makeFileset(catalogueFilesetRows[i]);
    return built;
  }();
  return table;
}

// A size in kilobytes by the rules of strtoul (leading blanks, digits up to
// the first other character, 0 without digits); false for a value that does
// not fit 32 bits or is negative, which strtoul would silently wrap.
bool parseKilobytes(const char* text, uint32_t* out) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = *p == '-';
  errno = 0;
  char* end = nullptr;
  unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text) value = 0;
  if (negative && value != 0) return false;
  if (errno == ERANGE || value > 0xFFFFFFFFULL) return false;
  *out = static_cast<uint32_t>(value);
  return true;
}

}  // namespace

Fileset& FilesetList::iterator::operator*() const {
  if (m_pf == nullptr) {
    std::fprintf(stderr, "assertion failed: m_pf != 0\n");
    std::abort();
  }
  return *m_pf[position];
}

FilesetList::FilesetList() : pData(nullptr), cData(0), selectionOk(true) {
  URETraceScope t("FilesetList::FilesetList");
  pData = filesetTable();
  cData = pData != nullptr ? catalogueFilesetCount : 0;
}

FilesetList* FilesetList::getInstance() {
  if (pInstance == nullptr) {
    // The list is the instance before init runs: the system scan that init
    // starts asks for the list again and must get this one.
    pInstance = new FilesetList();
    pInstance->init();
  }
  return pInstance;
}

void FilesetList::cleanup() {
  URETraceScope t("FilesetList::cleanup");
  delete pInstance;
  pInstance = nullptr;
}

void FilesetList::init() {
  URETraceScope t("FilesetList::init");
  ureTraceInt(t.name(), 1, static_cast<int32_t>(build_time));
  selectionOk = true;
  readSizeFile();
  linkExternalPrereqs();
  TaskRunPI::scanSystem();
}

void FilesetList::readSizeFile() {
  URETraceScope t("FilesetList::readSizeFile");
  char runtime[1024];
  URE::getInstance()->getRuntimeLocation(runtime);
  char path[1100];
  std::snprintf(path, sizeof(path), "%s/.fsinfo", runtime);
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) {
    std::snprintf(path, sizeof(path), "%s/../../common/.fsinfo", runtime);
    file = std::fopen(path, "r");
  }
  if (file == nullptr) {
    ureTraceErrorText(t.name(), 100, path);
    return;
  }
  char line[1024];
  // Lines are read whole, so that a NUL byte inside one cannot hide where it
  // ends: such a line is skipped and the next one read.
  char* raw = nullptr;
  size_t rawSize = 0;
  ssize_t got;
  while ((got = getline(&raw, &rawSize, file)) >= 0) {
    size_t length = static_cast<size_t>(got);
    if (length > 0 && raw[length - 1] == '\n') --length;
    if (length >= sizeof(line)) {
      ureTraceErrorText(t.name(), 10, "line too long, skipped");
      continue;
    }
    if (std::memchr(raw, '\0', length) != nullptr) {
      ureTraceErrorText(t.name(), 10, "line with a NUL byte, skipped");
      continue;
    }
    std::memcpy(line, raw, length);
    line[length] = '\0';
    char* colon = std::strchr(line, ':');
    if (colon != nullptr) *colon = '\0';
    Fileset* fileset = getFilesetByToken(line);
    if (fileset == nullptr) {
      ureTraceErrorText(t.name(), 10, line);
      continue;
    }
    if (colon == nullptr) continue;
    uint32_t kilobytes = 0;
    if (!parseKilobytes(colon + 1, &kilobytes)) {
      ureTraceErrorText(t.name(), 10, "size out of range, skipped");
      continue;
    }
    fileset->size = kilobytes;
  }
  std::free(raw);
  std::fclose(file);
}

void FilesetList::linkExternalPrereqs() {
  URETraceScope t("FilesetList::linkExternalPrereqs");
  for (uint32_t i = 0; i < cData; ++i) {
    if (pData[i] == nullptr || pData[i]->extMask == 0) continue;
    for (const ExternalPrereq* row = externalPrereqTable; row->mask != 0; ++row) {
      if ((row->mask & pData[i]->extMask) == 0) continue;
      Fileset* target = getFilesetByToken(row->token);
      // A list built again after cleanup links the same items: add each
      // dependant once.
      if (target != nullptr && !target->reqByIds.contains(i)) target->reqByIds.add(i);
    }
  }
}

Fileset* FilesetList::getFilesetByToken(const char* token) {
  URETraceScope t("FilesetList::getFilesetByToken");
  ureTraceText(t.name(), 11, token != nullptr ? token : "");
  if (token == nullptr) return nullptr;
  for (uint32_t i = 0; i < cData; ++i) {
    if (pData[i] != nullptr && iStricmp(pData[i]->token, token) == 0) {
      ureTraceText(t.name(), 11, "Found.");
      return pData[i];
    }
  }
  return nullptr;
}

Fileset* FilesetList::getFilesetByToken(const char* token) const {
  URETraceScope t("FilesetList::getFilesetByToken");
  if (token == nullptr) return nullptr;
  for (uint32_t i = 0; i < cData; ++i) {
    if (pData[i] != nullptr && iStricmp(pData[i]->token, token) == 0) {
      ureTraceText(t.name(), 11, pData[i]->token);
      return pData[i];
    }
  }
  return nullptr;
}

Fileset* FilesetList::filesetAt(unsigned int index) const { return index < cData ? pData[index] : nullptr; }

unsigned long FilesetList::sizeOfSelectedFilesets() const {
  URETraceScope t("FilesetList::sizeOfSelectedFilesets");
  unsigned long kilobytes = 0;
  for (uint32_t i = 0; i < cData; ++i)
    if (pData[i] != nullptr && pData[i]->isSelected() && !pData[i]->isInstalled()) kilobytes += pData[i]->getSize();
  return kilobytes;
}

void FilesetList::dumpSelection() const {
  URETraceScope t("FilesetList::dumpSelection");
  char line[1100];
  LanguageList* languages = LanguageList::getInstance();
  for (uint32_t i = 0; i < languages->cData; ++i) {
    if (!languages->pData[i].isSelected()) continue;
    std::snprintf(line, sizeof(line), "LANG%02u: %s", i, languages->pData[i].token);
    ureTraceText(t.name(), 10, line);
  }
  for (uint32_t i = 0; i < cData; ++i) {
    if (pData[i] == nullptr || !pData[i]->isSelected()) continue;
    std::snprintf(line, sizeof(line), "FS%03u: %s", i, pData[i]->token);
    ureTraceText(t.name(), 20, line);
  }
}

void FilesetList::Dump() const {}

bool FilesetList::selectedLanguage(const char* component, Language& language) {
  URETraceScope t("FilesetList::selectedLanguage");
  if (component == nullptr) return t.ret(1) != 0;
  // With a locale of this language in a selected encoding, only the
  // variants in the selected encodings come.
  bool restricted = language.isAnyEncodingSelected();
  bool result = true;
  LanguageEncodingList* locales = LanguageEncodingList::getInstance();
  for (uint32_t i = 0; i < language.languageEncodingIds.count; ++i) {
    const LanguageEncoding* locale = locales->localeAt(language.languageEncodingIds.ids[i]);
    if (locale == nullptr || (restricted && !locale->isSelected())) continue;
    for (uint32_t j = 0; j < locale->filesetIds.count; ++j) {
      Fileset* fileset = filesetAt(locale->filesetIds.ids[j]);
      if (fileset == nullptr) continue;
      const char* name = fileset->componentName != nullptr ? fileset->componentName : fileset->token;
      if (iStricmp(name, component) != 0 || !fileset->isOnCD()) continue;
      if (!fileset->setSelected()) result = false;
    }
  }
  return t.ret(result ? 1 : 0) != 0;
}

bool FilesetList::selectedLanguages(const char* component) {
  URETraceScope t("FilesetList::selectedLanguages");
  bool result = true;
  LanguageList* languages = LanguageList::getInstance();
  for (uint32_t i = 0; i < languages->cData; ++i) {
    Language& language = languages->pData[i];
    if (!language.isSelected()) continue;
    ureTraceText(t.name(), 2, language.token);
    if (!selectedLanguage(component, language)) result = false;
  }
  return t.ret(result ? 1 : 0) != 0;
}
