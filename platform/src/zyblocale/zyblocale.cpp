// Locale services: locale names, territories and catalogue directories.
#include "zyblocale.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

namespace {

const char* const DEFAULT_LOCALE = "en_US";

struct LanguageLocale {
  const char* language;
  const char* locale;
};

// Languages whose territory is not simply the language in capitals.
const LanguageLocale languageLocales[] = {
    {"en", "en_US"}, {"ja", "ja_JP"}, {"ko", "ko_KR"}, {"zh", "zh_CN"}, {"sv", "sv_SE"},
    {"da", "da_DK"}, {"cs", "cs_CZ"}, {"el", "el_GR"}, {"nb", "nb_NO"}, {"pt", "pt_BR"},
};

bool isLetters(const char* text, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    if (!isalpha(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Length of the "ll_CC" part of a locale name, or 0 when it has none: two or
// three letters, "_", two or three letters, then the end, "." or "@".
size_t localeStemLength(const char* name) {
  if (name == nullptr) return 0;
  const char* underscore = strchr(name, '_');
  if (underscore == nullptr) return 0;
  size_t language = static_cast<size_t>(underscore - name);
  if (language < 2 || language > 3 || !isLetters(name, 0, language)) return 0;
  size_t end = language + 1;
  while (isalpha(static_cast<unsigned char>(name[end]))) ++end;
  size_t territory = end - language - 1;
  if (territory < 2 || territory > 3) return 0;
  if (name[end] != '\0' && name[end] != '.' && name[end] != '@') return 0;
  return end;
}

}  // namespace

extern "C" {

const char* sqloGetLocaleFromLanguage(const char* language) {
  static char locale[16];
  if (language == nullptr || language[0] == '\0') return DEFAULT_LOCALE;
  size_t stem = localeStemLength(language);
  if (stem != 0) {
    snprintf(locale, sizeof locale, "%.*s", static_cast<int>(stem), language);
    return locale;
  }
  for (const LanguageLocale& entry : languageLocales) {
    if (strcmp(entry.language, language) == 0) return entry.locale;
  }
  size_t length = strlen(language);
  if (length < 2 || length > 3 || !isLetters(language, 0, length)) return DEFAULT_LOCALE;
  char territory[4] = {0};
  for (size_t i = 0; i < 2; ++i) territory[i] = static_cast<char>(toupper(static_cast<unsigned char>(language[i])));
  snprintf(locale, sizeof locale, "%s_%s", language, territory);
  return locale;
}

int sqloGetISOTerritory(const char* locale, char* territory) {
  if (territory == nullptr) return -1;
  const char* name = sqloNormalizedLocaleDir(locale, 1);
  snprintf(territory, SQLO_TERRITORY_SIZE, "%s", strchr(name, '_') + 1);
  return 0;
}

const char* sqloNormalizedLocaleDir(const char* language, int flags) {
  static char directory[16];
  size_t stem = localeStemLength(language);
  if (stem == 0) return DEFAULT_LOCALE;
  snprintf(directory, sizeof directory, "%.*s", static_cast<int>(stem), language);
  return directory;
}

}  // extern "C"
