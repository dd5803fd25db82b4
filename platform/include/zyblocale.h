// Locale services of the product's platform layer (libzyblocale).
#ifndef ZYBLOCALE_H
#define ZYBLOCALE_H

#include <jni.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Size of the territory buffer of sqloGetISOTerritory.
#define SQLO_TERRITORY_SIZE 12

// Locale name for a language code ("en" gives "en_US"); a text of the
// library's own, valid until the next call.
const char* sqloGetLocaleFromLanguage(const char* language);
// Territory code of a locale ("de_DE.UTF-8" gives "DE") into a 12-byte
// buffer; 0, or non-zero for a null buffer.
int sqloGetISOTerritory(const char* locale, char* territory);
// Directory name of a language under which the message catalogues lie:
// "ll_CC[.codeset][@modifier]" gives "ll_CC"; "C", "POSIX", an empty or any
// other unusable name gives "en_US". Never holds "/" or "..". A text of the
// library's own, valid until the next call.
const char* sqloNormalizedLocaleDir(const char* language, int flags);

// A Java string of the C text, decoded in the process's locale encoding (its
// LC_CTYPE); null for a null environment or text, for bytes that are no text
// in that encoding, or when the virtual machine cannot make the string (its
// exception is then left pending for the caller).
jstring createJavaString(JNIEnv* env, const char* text);

// Java's name of the encoding a normalised locale ("ll_CC") uses on this
// platform, as the Java classes name charsets ("ISO8859_1", "EUC_JP" ...);
// null for a null locale. A text of the library's own, never changed.
const char* sqloGetJavaEncoding(const char* locale);

#ifdef __cplusplus
}
#endif

#endif
