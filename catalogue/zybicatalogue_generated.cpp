// Placeholder until the generator output lands.
#include "zybicatalogue_tables.h"
#include "zybilists.h"
const uint32_t build_time = 0;
// Standard C++ has no zero-length arrays, so each table holds one zeroed row, which the count of 0
// keeps out of loops bounded by that count.
const CatalogueLanguageRow catalogueLanguageRows[1] = {};
const uint32_t catalogueLanguageCount = 0;
const CatalogueEncodingRow catalogueEncodingRows[1] = {};
const uint32_t catalogueEncodingCount = 0;
const CatalogueLocaleRow catalogueLocaleRows[1] = {};
const uint32_t catalogueLocaleCount = 0;
const CatalogueFilesetRow catalogueFilesetRows[1] = {};
const uint32_t catalogueFilesetCount = 0;
const CatalogueProductRow catalogueProductRows[1] = {};
const uint32_t catalogueProductCount = 0;
