// Response-file text scanning; multi-byte aware so that the second byte of a
// double-byte character is never taken for a blank, "=" or comment marker.
#include "zybirspline.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <cwchar>

#include "zybisecret.h"
#include "zybitrc.h"

size_t rspCharLength(const char* text) {
  // A byte below 0x80 at a character boundary is a character of its own in
  // every multi-byte encoding the scan handles; only others need the locale.
  if (static_cast<unsigned char>(*text) < 0x80) return 1;
  std::mbstate_t state{};
  size_t n = std::mbrlen(text, MB_LEN_MAX, &state);
  if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2) || n == 0) return 1;
  return n;
}

// isspace, without a call for the bytes of ASCII (which every locale reads
// the same way).
static inline bool isBlankByte(unsigned char c) {
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  return std::isspace(c) != 0;
}

bool rspIsBlankChar(const char* text, size_t length) {
  return length == 1 && isBlankByte(static_cast<unsigned char>(*text));
}

const char* rspEndOfNonBlank(const char* text) {
  const char* end = text;
  for (const char* p = text; *p != '\0';) {
    // A byte below 0x80 is a character of its own (see rspCharLength).
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x80) {
      if (!isBlankByte(c)) end = p + 1;
      ++p;
      continue;
    }
    size_t n = rspCharLength(p);
    // A truncated multi-byte sequence at the end must not step past the terminator.
    for (size_t i = 1; i < n; ++i) {
      if (p[i] == '\0') { n = i; break; }
    }
    if (!rspIsBlankChar(p, n)) end = p + n;
    p += n;
  }
  return end;
}

char* rspSkipBlanks(char* text) {
  while (*text != '\0' && isBlankByte(static_cast<unsigned char>(*text))) ++text;
  return text;
}

const char* rspSkipBlanks(const char* text) {
  return rspSkipBlanks(const_cast<char*>(text));
}

// Steps one character, never past the terminator.
static size_t stepLength(const char* p) {
  size_t n = rspCharLength(p);
  for (size_t i = 1; i < n; ++i) {
    if (p[i] == '\0') return i;
  }
  return n;
}

// Bytes at which the comment and "=" scan stops: the terminator, "=", the
// comment markers and every byte that may begin a multi-byte character.
namespace {

struct ScanStops {
  bool stop[256];
  constexpr ScanStops() : stop() {
    stop[0] = stop[static_cast<unsigned char>('=')] = true;
    stop[static_cast<unsigned char>('*')] = stop[static_cast<unsigned char>('#')] = true;
    for (int c = 0x80; c < 256; ++c) stop[c] = true;
  }
};

constexpr ScanStops kScanStops{};

}  // namespace

// The first byte from p on that the scan stops at. Four bytes a step; a byte
// is looked at only when none before it stopped the scan, so nothing past
// the terminator is read.
static inline char* nextScanStop(char* p) {
  for (;; p += 4) {
    if (kScanStops.stop[static_cast<unsigned char>(p[0])]) return p;
    if (kScanStops.stop[static_cast<unsigned char>(p[1])]) return p + 1;
    if (kScanStops.stop[static_cast<unsigned char>(p[2])]) return p + 2;
    if (kScanStops.stop[static_cast<unsigned char>(p[3])]) return p + 3;
  }
}

// Cuts the line at the first "**" or "##" and returns the first "=", if any.
// ascii tells whether the line up to its end (or the cut) is plain ASCII;
// end receives where its text now ends.
static char* cutCommentFindEquals(char* start, bool& ascii, char*& end) {
  char* equals = nullptr;
  ascii = true;
  for (char* p = start;;) {
    p = nextScanStop(p);
    const char c = *p;
    end = p;
    if (c == '\0') break;
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      p += stepLength(p);
      continue;
    }
    if ((c == '*' || c == '#') && p[1] == c) {
      *p = '\0';
      break;
    }
    if (c == '=' && equals == nullptr) equals = p;
    ++p;
  }
  return equals;
}

static void cutTrailingBlanks(char* text) {
  *const_cast<char*>(rspEndOfNonBlank(text)) = '\0';
}

// The same cut for a text of ASCII bytes ending at end: from the back. Answers
// the length left.
static size_t cutTrailingAsciiBlanks(char* text, char* end) {
  while (end > text && isBlankByte(static_cast<unsigned char>(end[-1]))) --end;
  *end = '\0';
  return static_cast<size_t>(end - text);
}

RspLineParts rspSplitLine(char* line) {
  URETraceScope t("rspSplitLine");
  RspLineParts parts{false, nullptr, nullptr, 0, 0};
  if (line == nullptr) return parts;
  char* start = rspSkipBlanks(line);
  if (*start == '\0' || *start == '*' || *start == '#') return parts;
  bool ascii = true;
  char* end = start;
  char* equals = cutCommentFindEquals(start, ascii, end);
  parts.isKeyword = true;
  parts.name = start;
  if (equals == nullptr) {
    if (ascii) {
      parts.nameLength = cutTrailingAsciiBlanks(start, end);
    } else {
      cutTrailingBlanks(start);
      parts.nameLength = std::strlen(start);
    }
    return parts;
  }
  *equals = '\0';
  char* value = rspSkipBlanks(equals + 1);
  size_t valueLength;
  if (ascii) {
    parts.nameLength = cutTrailingAsciiBlanks(start, equals);
    valueLength = cutTrailingAsciiBlanks(value, end);
  } else {
    cutTrailingBlanks(start);
    cutTrailingBlanks(value);
    parts.nameLength = std::strlen(start);
    valueLength = std::strlen(value);
  }
  if (*value != '\0') {
    parts.value = value;
    parts.valueLength = valueLength;
  }
  return parts;
}

bool rspEncipheredDeclaration(const char* line, char* name, size_t size) {
  URETraceScope t("rspEncipheredDeclaration");
  static const char word[] = "ENCRYPTED";
  // Blanks are the blanks of every other line: a declaration that the
  // keyword pass reads as an ENCRYPTED line, whatever blanks surround its
  // word and "=", declares its name, so that the written copy (which has no
  // blanks) reads back with the same values.
  const char* p = rspSkipBlanks(line);
  if (std::strncmp(p, word, sizeof(word) - 1) != 0) return false;
  p = rspSkipBlanks(p + sizeof(word) - 1);
  if (*p != '=') return false;
  p = rspSkipBlanks(p + 1);
  // Any blank ends the name: keyword names never end in one, so a carriage
  // return (CRLF files) or a trailing tab would leave a declaration that can
  // never match and the scrambled digits would be taken as the clear value.
  size_t length = std::strcspn(p, " \t\n\v\f\r#*");
  if (length == 0 || length >= size) return false;
  std::memcpy(name, p, length);
  name[length] = '\0';
  return true;
}

bool rspIsSecretName(const char* name) { return iIsSecretKeyword(name) != 0; }

bool rspLineMentionsSecret(const char* line) { return iIsSecretKeyword(line) != 0; }
