// Text utilities: comparison and search without regard to case, token and
// pattern matching, replacement, list editing, quoting, bounded copies,
// error texts and dotted version texts.
#include <cctype>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zybibounded.h"
#include "zybicodes.h"
#include "zybitrc.h"
#include "zybiupper.h"
#include "zybiutility.h"

namespace {

// Upper-cased byte as a signed 8-bit value, so that bytes from 0x80 upwards
// sort before all ASCII characters.
int foldedByte(char c) {
  return static_cast<signed char>(toupper(static_cast<unsigned char>(c)));
}

int sameIgnoringCase(char a, char b, int caseSensitive) {
  return caseSensitive ? a == b : foldedByte(a) == foldedByte(b);
}

// Shared loop of iStricmp and iStrincmp: at most limit characters.
int compareFolded(const char* a, const char* b, long limit) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  const UpperCaseTable toUpper;
  for (long i = 0; i < limit; ++i) {
    const int ca = static_cast<signed char>(toUpper(static_cast<unsigned char>(a[i])));
    const int cb = static_cast<signed char>(toUpper(static_cast<unsigned char>(b[i])));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (a[i] == '\0') break;
  }
  return 0;
}

int isDelimiter(char c, const char* delimiters) {
  return c != '\0' && strchr(delimiters, c) != nullptr;
}

int isBlank(char c) { return c == ' ' || c == '\t'; }

// An item stands as a whole list entry when only blanks lie between it and
// the list's start or a separator, on both sides. The separator is looked
// for before blanks are skipped, so that blank-separated lists work too.
int isWholeItem(const char* source, const char* at, size_t length, char separator) {
  const char* before = at;
  while (before > source && before[-1] != separator && isBlank(before[-1])) --before;
  if (before > source && before[-1] != separator) return 0;
  const char* after = at + length;
  while (*after != separator && isBlank(*after)) ++after;
  return *after == '\0' || *after == separator;
}

const char* findWholeItem(const char* source, const char* item, char separator) {
  const size_t length = strlen(item);
  for (const char* at = iStristr(source, item); at != nullptr && *at != '\0';
       at = iStristr(at + 1, item)) {
    if (isWholeItem(source, at, length, separator)) return at;
  }
  return nullptr;
}

// Matching of iPatternMatch; "*.*" as the whole rest of a pattern stands for
// "*" so that it also matches names without a dot. The pattern is only read.
int matchPattern(const char* pattern, const char* name, int caseSensitive) {
  if (strcmp(pattern, "*.*") == 0) pattern = "*";
  for (; *pattern != '*'; ++pattern, ++name) {
    if (*pattern == '\0') return *name == '\0';
    if (!sameIgnoringCase(*pattern, *name, caseSensitive)) return 0;
  }
  const char c = pattern[1];
  if (c == '\0') return 1;
  for (; *name != '\0'; ++name) {
    if (sameIgnoringCase(*name, c, caseSensitive) && matchPattern(pattern + 2, name + 1, caseSensitive))
      return 1;
  }
  return 0;
}

const uint32_t VERSION_NULL_TEXT = 0x9000025c;
const uint32_t VERSION_BAD_TEXT = 0x9000025f;

}  // namespace

int iStricmp(const char* a, const char* b) {
  URETraceScope t("iStricmp");
  return t.ret(compareFolded(a, b, LONG_MAX));
}

int iStrincmp(const char* a, const char* b, int n) {
  URETraceScope t("iStrincmp");
  return t.ret(n <= 0 ? 0 : compareFolded(a, b, n));
}

char* iStristr(const char* text, const char* part) {
  URETraceScope t("iStristr");
  if (text == nullptr) return nullptr;
  if (part == nullptr) return const_cast<char*>(text);
  if (*text == '\0') return nullptr;
  const size_t length = strlen(part);
  if (length == 0) return const_cast<char*>(text);
  for (const char* at = text; *at != '\0'; ++at) {
    if (compareFolded(at, part, static_cast<long>(length)) == 0) return const_cast<char*>(at);
  }
  return nullptr;
}

char* iStristrfirst(const char* text, const char* prefix) {
  URETraceScope t("iStristrfirst");
  if (text == nullptr) return nullptr;
  if (prefix == nullptr || *prefix == '\0') return const_cast<char*>(text);
  for (size_t i = 0; prefix[i] != '\0'; ++i) {
    if (tolower(static_cast<unsigned char>(text[i])) != tolower(static_cast<unsigned char>(prefix[i])))
      return nullptr;
  }
  return const_cast<char*>(text);
}

char* iStristrlast(const char* text, const char* suffix) {
  URETraceScope t("iStristrlast");
  if (text == nullptr) return nullptr;
  const size_t length = strlen(text);
  if (suffix == nullptr) return length == 0 ? nullptr : const_cast<char*>(text + length - 1);
  const size_t suffixLength = strlen(suffix);
  if (suffixLength > length) return nullptr;
  const char* at = text + length - suffixLength;
  return compareFolded(at, suffix, LONG_MAX) == 0 ? const_cast<char*>(at) : nullptr;
}

char* iFindToken(const char* text, const char* token, const char* delimiters) {
  URETraceScope t("iFindToken");
  if (text == nullptr) return nullptr;
  if (token == nullptr || *token == '\0') return const_cast<char*>(text);
  if (delimiters == nullptr) delimiters = "";
  const size_t length = strlen(token);
  for (const char* at = strstr(text, token); at != nullptr; at = strstr(at + length, token)) {
    const int endsWord = at[length] == '\0' || isDelimiter(at[length], delimiters);
    const int startsWord = at == text || isDelimiter(at[-1], delimiters);
    if (endsWord && startsWord) return const_cast<char*>(at);
  }
  return nullptr;
}

int iPatternMatch(const char* pattern, const char* name, int caseSensitive) {
  URETraceScope t("iPatternMatch");
  if (pattern == nullptr || name == nullptr) return t.ret(0);
  return t.ret(matchPattern(pattern, name, caseSensitive));
}

char* DBCS_strchr(const char* text, int c) {
  URETraceScope t("DBCS_strchr");
  if (text == nullptr || *text == '\0') return nullptr;
  const size_t maxLength = MB_CUR_MAX;
  mblen(nullptr, 0);
  for (const char* at = text; *at != '\0';) {
    const int length = mblen(at, maxLength);
    if (length > 1) {
      at += length;
      continue;
    }
    if (length < 0) mblen(nullptr, 0);
    if (*at == static_cast<char>(c)) return const_cast<char*>(at);
    ++at;
  }
  return nullptr;
}

char* iReplaceString(char* text, const char* oldText, const char* newText) {
  URETraceScope t("iReplaceString");
  if (text == nullptr || oldText == nullptr || *oldText == '\0') return text;
  if (newText == nullptr) newText = "";
  char* at = strstr(text, oldText);
  if (at == nullptr) return text;
  const size_t oldLength = strlen(oldText);
  const size_t newLength = strlen(newText);
  memmove(at + newLength, at + oldLength, strlen(at + oldLength) + 1);
  memcpy(at, newText, newLength);
  return text;
}

char* iReplaceStringNoModify(const char* text, const char* oldText, const char* newText) {
  URETraceScope t("iReplaceStringNoModify");
  static char* result = nullptr;
  delete[] result;
  result = nullptr;
  if (text == nullptr) text = "";
  const size_t size = strlen(text) + (newText ? strlen(newText) : 0) + (oldText ? strlen(oldText) : 0) + 1;
  result = new char[size];
  memcpy(result, text, strlen(text) + 1);
  return iReplaceString(result, oldText, newText);
}

int iRemoveFromString(const char* source, char* target, const char* item, char separator) {
  URETraceScope t("iRemoveFromString");
  if (source == nullptr || target == nullptr || item == nullptr || *item == '\0') return t.ret(0);
  const char* at = findWholeItem(source, item, separator);
  if (at == nullptr) return t.ret(0);
  std::string result(source, at);
  const char* rest = at + strlen(item);
  const size_t lastSeparator = result.rfind(separator);
  if (lastSeparator != std::string::npos) {
    result.erase(lastSeparator);
  } else {
    while (isBlank(*rest) || *rest == separator) ++rest;
  }
  result += rest;
  memcpy(target, result.c_str(), result.size() + 1);
  return t.ret(1);
}

int iRemoveQuotes(char* target, const char* source) {
  URETraceScope t("iRemoveQuotes");
  if (target == nullptr) return t.ret(0);
  if (source == nullptr) source = "";
  if (*source == '"') ++source;
  size_t length = strlen(source);
  if (length > 0 && source[length - 1] == '"') --length;
  memmove(target, source, length);
  target[length] = '\0';
  return t.ret(0);
}

int iAddEscapeToStr(const char* text, char* target, int size) {
  URETraceScope t("iAddEscapeToStr");
  if (text == nullptr) text = "";
  std::string word = "\"";
  for (const char* p = text; *p != '\0'; ++p) {
    if (strchr("\"\\$`", *p) != nullptr) word += '\\';
    word += *p;
  }
  word += '"';
  // A quoted word that does not fit leaves the target as it was.
  if (target == nullptr || size <= 0 || word.size() >= static_cast<size_t>(size))
    return t.ret(URE_RC_BUFFER_TOO_SMALL);
  return t.ret(iCopyBounded(target, static_cast<size_t>(size), word.c_str()));
}

void iStripBlanks(char* field, int length) {
  URETraceScope t("iStripBlanks");
  if (field == nullptr) return;
  // A text that already ends inside the field is trimmed from its own end:
  // nothing behind its terminator is read, and the terminator is never moved
  // past the caller's buffer.
  int end = length > 0 ? static_cast<int>(strnlen(field, static_cast<size_t>(length))) : 0;
  while (end > 0 && field[end - 1] == ' ') --end;
  field[end] = '\0';
}

void strToUpper(char* target, const char* source) {
  URETraceScope t("strToUpper");
  if (target == nullptr) return;
  if (source == nullptr) source = "";
  size_t i = 0;
  for (; source[i] != '\0'; ++i) target[i] = static_cast<char>(toupper(static_cast<unsigned char>(source[i])));
  target[i] = '\0';
}

void iSetString(char* target, const char* source, int n) {
  URETraceScope t("iSetString");
  if (n > 0) iCopyCut(target, static_cast<size_t>(n), source);
}

char* iCopyOut(char* buffer, char* own, size_t size, const char* text) {
  URETraceScope t("iCopyOut");
  char* out = buffer ? buffer : own;
  iSetString(out, text, size > INT_MAX ? INT_MAX : static_cast<int>(size));
  return out;
}

void iSafeDeleteString(char** text) {
  URETraceScope t("iSafeDeleteString");
  if (text == nullptr) return;
  delete[] *text;
  *text = nullptr;
}

char* getFormattedErrno(int error, char* buffer) {
  URETraceScope t("getFormattedErrno");
  // Callers' buffers are taken to hold at least this much; system texts are
  // far shorter.
  static const size_t CALLER_BUFFER_SIZE = 256;
  static char own[1024];
  const size_t size = buffer ? CALLER_BUFFER_SIZE : sizeof own;
  char* out = buffer ? buffer : own;
  const char* text = strerror(error);
  if (text != nullptr && *text != '\0')
    snprintf(out, size, "%d (%s)", error, text);
  else
    snprintf(out, size, "%d", error);
  return out;
}

int ossVersionStringToCode(const char* text, unsigned long long* code) {
  URETraceScope t("ossVersionStringToCode");
  if (text == nullptr) return t.ret(static_cast<int>(VERSION_NULL_TEXT));
  char copy[24];
  snprintf(copy, sizeof copy, "%s", text);
  unsigned long long parts[4] = {0, 0, 0, 0};
  int part = 0;
  for (const char* p = copy; *p != '\0'; ++p) {
    if (*p == '.') {
      if (++part > 3) return t.ret(static_cast<int>(VERSION_BAD_TEXT));
    } else if (*p >= '0' && *p <= '9') {
      // Only the low 16 bits of each part count, so keep it reduced.
      parts[part] = (parts[part] * 10 + static_cast<unsigned>(*p - '0')) & 0xffff;
    } else {
      return t.ret(static_cast<int>(VERSION_BAD_TEXT));
    }
  }
  if (code != nullptr) *code = (parts[0] << 48) | (parts[1] << 32) | (parts[2] << 16) | parts[3];
  return t.ret(0);
}

int ossVersionStringToCode(const char* text, unsigned long* code) {
  URETraceScope t("ossVersionStringToCode");
  unsigned long long wide = 0;
  const int rc = ossVersionStringToCode(text, &wide);
  if (rc == 0 && code != nullptr) *code = static_cast<unsigned long>(wide);
  return t.ret(rc);
}
