// The catalogue's five process-wide lists. Each is a lazily created
// singleton over a table of the generated catalogue; the tables (and the
// items in them) live until the process ends, a list object only refers to
// its table. The first FilesetList::getInstance reads the size file and runs
// the system scan of the package install task.
#ifndef ZYBILISTS_H
#define ZYBILISTS_H

#include <cstdint>
#include "zybiexport.h"
#include "zybifilesetinfo.h"

class LanguageList {
 public:
  static LanguageList* getInstance();
  // First language whose token matches without regard to case; null for a
  // null token or none.
  Language* getLanguage(const char* token) const;
  // The language at a catalogue index; null outside the list.
  Language* languageAt(unsigned int index) const;
  Language* getDefaultLanguage() const { return languageAt(defaultIndex); }
  void Dump() const;

  Language* pData;
  uint32_t cData;
  uint32_t defaultIndex;   // first language "EN", cData when none

 private:
  LanguageList();
  void init();
  static LanguageList* pInstance;
};

class EncodingList {
 public:
  static EncodingList* getInstance();
  // Without regard to case; "NON-EUC", the keyword table's spelling, names
  // the "NONEUC" encoding as well.
  Encoding* getEncoding(const char* token) const;
  Encoding* encodingAt(unsigned int index) const;

  Encoding* pData;
  uint32_t cData;

 private:
  EncodingList();
  void init();
  static EncodingList* pInstance;
};

class LanguageEncodingList {
 public:
  static LanguageEncodingList* getInstance();
  LanguageEncoding* localeAt(unsigned int index) const;

  LanguageEncoding* pData;
  uint32_t cData;

 private:
  LanguageEncodingList();
  void init();
  static LanguageEncodingList* pInstance;
};

class FilesetList {
 public:
  class iterator {
   public:
    iterator() : m_pf(nullptr), position(0) {}
    iterator(Fileset** pf, unsigned int position) : m_pf(pf), position(position) {}
    Fileset& operator*() const;
    Fileset* operator->() const { return &**this; }
    iterator& operator++() { ++position; return *this; }
    iterator operator++(int) { iterator old = *this; ++position; return old; }
    iterator& operator--() { --position; return *this; }
    iterator operator--(int) { iterator old = *this; --position; return old; }
    bool operator==(const iterator& o) const { return m_pf == o.m_pf && position == o.position; }
    bool operator!=(const iterator& o) const { return !(*this == o); }

    Fileset** m_pf;
    uint32_t position;
  };

  // The first call builds the catalogue: sizes, external links, system scan.
  static FilesetList* getInstance();
  // Destroys the list object only; the items and their flags stay.
  static void cleanup();

  // First fileset whose token matches without regard to case; null for none.
  Fileset* getFilesetByToken(const char* token);
  Fileset* getFilesetByToken(const char* token) const;
  // The fileset at a catalogue index; null outside the list.
  Fileset* filesetAt(unsigned int index) const;
  // Kilobytes the current selection needs (selected and not installed).
  unsigned long sizeOfSelectedFilesets() const;
  void dumpSelection() const;
  void Dump() const;

  // Selection walks over language variants of a component.
  bool selectedLanguage(const char* component, Language& language);
  bool selectedLanguages(const char* component);

  iterator begin() const { return iterator(pData, 0); }
  iterator end() const { return iterator(pData, cData); }

  Fileset** pData;
  uint32_t cData;
  bool selectionOk;   // false after a selection met a fileset neither installed nor on the media

 private:
  FilesetList();
  void init();
  void readSizeFile();
  void linkExternalPrereqs();
  static FilesetList* pInstance;
};

class ProductList {
 public:
  static ProductList* getInstance();
  static void cleanup();

  // The last product whose token matches without regard to case; null for none.
  Product* getProductByToken(const char* token);
  Product* getProductByToken(const char* token) const;
  Product* productAt(unsigned int index) const;

  // Selects the product's signature fileset(s).
  void selected(Product& product);
  bool selected(const char* productToken);
  bool selectTypical(Product& product, const char* typicalName);
  bool selectTypical(const char* productToken, const char* typicalName);
  bool isInstalled(const Product& product) const;
  bool isOnCD(const Product& product) const;
  bool isSelected(const Product& product) const;
  void Dump() const;

  Product* pData;
  uint32_t cData;

 private:
  ProductList();
  void init();
  static ProductList* pInstance;
};


// Clears the whole selection: filesets (dependants first), languages and
// encodings; installed items keep their flags.
extern "C" URE_EXPORT void PIResetAllSelected();

#endif
