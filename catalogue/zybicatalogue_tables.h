// Row layouts of the generated catalogue tables (written by
// tools/gen_catalogue.py from catalogue/catalogue.data). The list
// constructors build their items from these rows once per process.
#ifndef ZYBICATALOGUE_TABLES_H
#define ZYBICATALOGUE_TABLES_H

#include <cstdint>

// The row holds a bare pointer, so the length of its list travels beside it; the other rows pair
// their id lists with counts in the same way.
struct CatalogueLanguageRow {
  const char* token;
  const char* locale;
  const uint32_t* localeIds;   // language-encoding indexes
  uint32_t cLocaleIds;
};

struct CatalogueEncodingRow {
  const char* token;
  int32_t code;
};

struct CatalogueLocaleRow {
  uint32_t encodingIndex;
  uint32_t languageIndex;
  const char* locale;
  const uint32_t* filesetIds;
  uint32_t cFilesetIds;
};

enum CatalogueFilesetKind : uint8_t {
  CATALOGUE_RPM = 0,
  CATALOGUE_DOC = 1,
  CATALOGUE_JAVA = 2,
};

// Fileset treats a null languageToken as language-neutral, takes prerequisite and dependant ids as
// positions for filesetAt, and matches extMask bitwise against externalPrereqTable, where 0 names
// no external prerequisite.
struct CatalogueFilesetRow {
  CatalogueFilesetKind kind;
  const char* token;
  const char* packageName;
  const char* componentName;
  const char* languageToken;
  const char* encodingToken;
  int32_t nameId;
  const uint32_t* prereqIds;
  uint32_t cPrereqIds;
  const uint32_t* reqByIds;
  uint32_t cReqByIds;
  bool userSelectable;
  uint32_t extMask;
};

struct CatalogueTypicalRow {
  const char* name;
  const uint32_t* ids;
  uint32_t cIds;
};

struct CatalogueProductRow {
  const char* token;
  int32_t id;
  uint32_t signatureId;
  const uint32_t* componentIds;
  uint32_t cComponentIds;
  // Each typical carries its own ids and count, so this is a list of lists.
  const CatalogueTypicalRow* typicals;
  uint32_t cTypicals;
};

// A namespace-scope const has internal linkage in C++ unless first declared extern, so the file
// defining these tables must include this header to link. The bounds are open, so users need the
// counts.
extern const CatalogueLanguageRow catalogueLanguageRows[];
extern const uint32_t catalogueLanguageCount;
extern const CatalogueEncodingRow catalogueEncodingRows[];
extern const uint32_t catalogueEncodingCount;
extern const CatalogueLocaleRow catalogueLocaleRows[];
extern const uint32_t catalogueLocaleCount;
extern const CatalogueFilesetRow catalogueFilesetRows[];
extern const uint32_t catalogueFilesetCount;
extern const CatalogueProductRow catalogueProductRows[];
extern const uint32_t catalogueProductCount;

#endif
