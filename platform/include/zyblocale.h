// Locale services of the product's platform layer (libzyblocale).
#ifndef ZYBLOCALE_H
#define ZYBLOCALE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Locale name for a language code ("en" gives the English locale).
const char* sqloGetLocaleFromLanguage(const char* language);
// Territory code of a locale into a 12-byte buffer.
int sqloGetISOTerritory(const char* locale, char* territory);
// Normalized directory name of a language ("ll_CC"); see the stand-in.
const char* sqloNormalizedLocaleDir(const char* language, int flags);

#ifdef __cplusplus
}
#endif

#endif
