// Catalogue items: filesets (rpm packages, documentation sets, the Java
// runtime), languages, encodings, language-encodings and products. Every item
// knows whether it is installed, on the install media and selected; items
// refer to each other by catalogue index (position in the owning list).
// Items are created once by the generated catalogue and never destroyed
// while the process runs.
#ifndef ZYBIFILESETINFO_H
#define ZYBIFILESETINFO_H

#include <cstdint>
#include "zybiidlist.h"

class Installable {
 public:
  virtual ~Installable();
  virtual bool isInstalled() const = 0;
  virtual bool isOnCD() const = 0;
  virtual bool isSelected() const = 0;
};

class InstallableData : public Installable {
 public:
  InstallableData();
  ~InstallableData() override;
  bool isInstalled() const override;
  bool isOnCD() const override;
  bool isSelected() const override;
  virtual bool setInstalled();
  virtual bool setOnCD();
  virtual bool setSelected();
  // False and no change for an installed item.
  virtual bool resetSelected();

  bool installed;
  bool onCD;
  bool selected;
};

// Rows of externalPrereqTable: a fileset whose extMask shares a bit with
// mask also needs the fileset with token. Ended by a row whose mask is 0.
struct ExternalPrereq {
  uint32_t mask;
  const char* token;
};
extern const ExternalPrereq externalPrereqTable[];

class Fileset : public InstallableData {
 public:
  Fileset(const char* token, const char* packageName, const char* componentName,
          const char* languageToken, const char* encodingToken, int nameId,
          const Prereqs& prereqs, const ReqBys& reqBys, bool userSelectable,
          unsigned long extMask);
  ~Fileset() override;

  // Also mark the fileset's language and encoding.
  bool setInstalled() override;
  bool setOnCD() override;
  // Selects the fileset with its prerequisites and the language variants
  // they bring; false when something needed is neither installed nor on the
  // media.
  bool setSelected() override;
  // Deselects the fileset and the prerequisites no other selected fileset
  // needs; false when a selected dependant refuses.
  bool resetSelected() override;

  virtual unsigned long getEstTime() const;
  // Package-tool checks and actions (the package-tool driver's code).
  virtual bool checkInstalled();
  virtual bool checkOnCD(const char* location);
  virtual int install(const char* location);
  virtual int remove();
  // Kilobytes.
  virtual unsigned long getSize() const;

  // Selects the variants of this fileset's component in all selected languages.
  bool setSelectedLanguages();
  void Dump() const;

  const char* packageName;
  Prereqs prereqIds;
  ReqBys reqByIds;
  const char* token;
  const char* componentName;   // null for the Java runtime
  const char* languageToken;   // null unless language-specific
  const char* encodingToken;   // null unless language-specific
  bool selectionRequested;     // a selection reached it while not installed; never cleared
  int32_t nameId;              // display-name message number, -1 for none
  uint32_t size;               // kilobytes, from the size file
  uint32_t extMask;            // rows of externalPrereqTable
  bool inProgress;             // re-entry guard of the selection walks
  bool userSelectable;

  // Process-wide count of selections.
  static uint32_t cSelected;

 protected:
  // Marks the fileset's language and encoding the same way (installed or on media).
  void markLanguageAndEncoding(bool installedFlag);
};

// A documentation set: packageName is the set's directory name; nameId is 0.
class DocFileset : public Fileset {
 public:
  DocFileset(const char* token, const char* packageName, const char* componentName,
             const char* languageToken, const char* encodingToken, int nameId,
             const Prereqs& prereqs, const ReqBys& reqBys, bool userSelectable,
             unsigned long extMask);
  ~DocFileset() override;
  bool checkInstalled() override;
  bool checkOnCD(const char* location) override;
  int install(const char* location) override;
  int remove() override;
  // The directory that holds the target of the documentation link
  // /var/zyb/v81/doc (read as at most `size` characters); false when the link
  // cannot be read or the directory not formed.
  static bool getDocInstallDir(char* buffer, int size);
};

// The Java runtime: selected without following any link; absent from the
// media it answers true and stays unselected.
class JavaFileset : public Fileset {
 public:
  JavaFileset(const char* token, int nameId);
  ~JavaFileset() override;
  bool setSelected() override;
  bool checkInstalled() override;
  bool checkOnCD(const char* location) override;
  int install(const char* location) override;
  unsigned long getSize() const override;
};

class Language : public InstallableData {
 public:
  Language(const char* token, const char* locale, const LanguageEncodings& languageEncodings);
  ~Language() override;
  // (selected, or installed while installed languages count as selected) and on the media.
  bool isSelected() const override;
  // Adds, for every component chosen or installed in the default language,
  // its variants in the selected languages.
  bool setSelected() override;
  bool resetSelected() override;
  // Some locale of the language is in a selected encoding.
  bool isAnyEncodingSelected() const;
  void Dump() const;

  const char* token;
  const char* locale;
  LanguageEncodings languageEncodingIds;

  static bool bInstalledLanguagesAreSelected;
};

class Encoding : public InstallableData {
 public:
  Encoding(const char* token, int code);
  ~Encoding() override;
  bool isSelected() const override;
  static bool areInstalledEncodingsSelected();

  const char* token;
  int32_t code;   // message number of the encoding's label
};

class LanguageEncoding : public Installable {
 public:
  LanguageEncoding(unsigned int encodingIndex, unsigned int languageIndex, const char* locale,
                   const Components& filesets);
  ~LanguageEncoding() override;
  // The state of its encoding.
  bool isInstalled() const override;
  bool isOnCD() const override;
  bool isSelected() const override;
  Encoding* getEncoding() const;
  Language* getLanguage() const;

  uint32_t encodingIndex;
  uint32_t languageIndex;
  const char* locale;
  Components filesetIds;
};

// A product (edition): its state is that of its signature fileset (prereqIds).
class Product {
 public:
  // Token, id, prerequisites, components, the number of typicals, then that
  // many Typical* made with new; the product takes them over.
  Product(const char* token, int id, const Prereqs& prereqs, const Components& components,
          unsigned int cTypicals, ...);
  ~Product();
  Product(const Product&) = delete;
  Product& operator=(const Product&) = delete;

  void selectAll();
  void selectTypical(Typical& typical);
  // Selects the first typical named so (any case); false when none is.
  bool selectTypical(const char* name);
  void Dump() const;

  class iterator {
   public:
    iterator() : typicals(nullptr), position(0) {}
    iterator(Typical** typicals, unsigned int position) : typicals(typicals), position(position) {}
    Typical& operator*() const { return *typicals[position]; }
    iterator& operator++() { ++position; return *this; }
    iterator& operator--() { --position; return *this; }
    bool operator==(const iterator& o) const { return typicals == o.typicals && position == o.position; }
    bool operator!=(const iterator& o) const { return !(*this == o); }

    Typical** typicals;
    uint32_t position;
  };
  iterator begin() const { return iterator(typicals, 0); }
  iterator end() const { return iterator(typicals, cTypicals); }

  const char* token;
  int32_t id;               // product id, also the message number of its display name
  Prereqs prereqIds;        // the signature fileset
  Components componentIds;  // filesets offered with the product
  uint32_t cTypicals;
  Typical** typicals;
};

#endif
