// Java encoding names of the installer's locales.
#include "zyblocale.h"

#include <string.h>

namespace {

struct LocaleEncoding {
  const char* locale;
  const char* encoding;
};

// The codeset each locale of the product uses on this platform, by Java's name.
const LocaleEncoding ENCODINGS[] = {
    {"ar_AA", "ISO8859_6"}, {"bg_BG", "ISO8859_5"}, {"cs_CZ", "ISO8859_2"},
    {"da_DK", "ISO8859_1"}, {"de_DE", "ISO8859_1"}, {"el_GR", "ISO8859_7"},
    {"en_US", "ISO8859_1"}, {"es_ES", "ISO8859_1"}, {"fi_FI", "ISO8859_1"},
    {"fr_FR", "ISO8859_1"}, {"hr_HR", "ISO8859_2"}, {"hu_HU", "ISO8859_2"},
    {"it_IT", "ISO8859_1"}, {"iw_IL", "ISO8859_8"}, {"ja_JP", "EUC_JP"},
    {"ko_KR", "EUC_KR"},    {"nl_NL", "ISO8859_1"}, {"no_NO", "ISO8859_1"},
    {"pl_PL", "ISO8859_2"}, {"pt_BR", "ISO8859_1"}, {"pt_PT", "ISO8859_1"},
    {"ro_RO", "ISO8859_2"}, {"ru_RU", "ISO8859_5"}, {"sl_SI", "ISO8859_2"},
    {"sk_SK", "ISO8859_2"}, {"sv_SE", "ISO8859_1"}, {"tr_TR", "ISO8859_9"},
    {"zh_CN", "EUC_CN"},    {"zh_TW", "Big5"},
};

// A locale the list does not hold uses the encoding of the default locale.
const char* const DEFAULT_ENCODING = "ISO8859_1";

}  // namespace

extern "C" const char* sqloGetJavaEncoding(const char* locale) {
  if (locale == nullptr) return nullptr;
  for (const LocaleEncoding& entry : ENCODINGS) {
    if (strcmp(entry.locale, locale) == 0) return entry.encoding;
  }
  return DEFAULT_ENCODING;
}
