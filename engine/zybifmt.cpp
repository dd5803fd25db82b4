// Word wrapping of message texts for the install log and the console, with
// the lead-byte rules of the double-byte code pages.
#include <cstring>
#include <new>
#include <string>
#include "zybiexp.h"
#include "zybure.h"
#include "zybitrc.h"

namespace {

const int FORMAT_NO_MEMORY = static_cast<int>(0x8B0F0000u);

const char* const DOUBLE_BYTE_LANGUAGES[] = {"Ja_JP", "ja_JP", "ko_KR", "zh_TW", "zh_CN", "Db_TS"};

struct LeadRange {
  unsigned char low;
  unsigned char high;
  int trailing;
};

struct DatastreamRules {
  unsigned int datastream;
  LeadRange ranges[3];
  int rangeCount;
};

const DatastreamRules DATASTREAM_RULES[] = {
    {1, {{0x81, 0x9F, 1}, {0xE0, 0xFC, 1}, {0, 0, 0}}, 2},
    {2, {{0x8E, 0x8E, 1}, {0x8F, 0x8F, 2}, {0xA1, 0xFE, 1}}, 3},
    {3, {{0x8F, 0xFE, 1}, {0, 0, 0}, {0, 0, 0}}, 1},
    {6, {{0x8E, 0x8E, 3}, {0xA1, 0xFE, 1}, {0, 0, 0}}, 2},
};

void engineLanguage(char* language) {
  URETraceScope t("engineLanguage");
  URE::getInstance()->getLanguage(language);
}

bool isBlank(char c) {
  URETraceScope t("isBlank");
  return c == ' ';
}

void deleteLeadingBlanks(std::string& text, size_t start) {
  URETraceScope t("deleteLeadingBlanks");
  size_t end = start;
  while (end < text.size() && isBlank(text[end])) ++end;
  text.erase(start, end - start);
}

// Steps common to both modes before the wrap: line ends within the first
// length bytes become blanks (trailing bytes of characters are skipped),
// trailing blanks go.
void prepare(std::string& text, long length, int datastream) {
  URETraceScope t("prepare");
  size_t limit = length < 0 ? 0 : static_cast<size_t>(length);
  if (limit > text.size()) limit = text.size();
  for (size_t i = 0; i < limit;) {
    int trailing = iDbrg(static_cast<unsigned int>(datastream), text[i]);
    if (trailing == 0 && (text[i] == '\n' || text[i] == '\r')) text[i] = ' ';
    i += 1 + trailing;
  }
  while (!text.empty() && isBlank(text.back())) text.pop_back();
}

void wrapSingleByte(std::string& text, int width) {
  URETraceScope t("wrapSingleByte");
  if (width <= 0 || text.size() < static_cast<size_t>(width)) return;
  size_t start = 0;
  const size_t w = static_cast<size_t>(width);
  while (text.size() - start >= w) {
    size_t brk = start + w - 1;
    for (size_t p = start + w - 1; p >= start + 1; --p) {
      if (text[p] == ' ' || text[p] == ',') {
        brk = p + 1;
        break;
      }
    }
    // A line keeps at least one character, and no break is put after the
    // last one; otherwise a width of 1 would never get past the text.
    if (brk < start + 1) brk = start + 1;
    if (brk >= text.size()) break;
    text.insert(brk, 1, '\n');
    start = brk + 1;
    deleteLeadingBlanks(text, start);
  }
}

bool isBreakPunctuation(char c) {
  URETraceScope t("isBreakPunctuation");
  return c == '@' || c == '.' || c == ',' || c == ';' || c == ':';
}

// Offset of the break in the line at the given start (width W).
long doubleByteBreak(const std::string& text, size_t start, int width, int datastream) {
  URETraceScope t("doubleByteBreak");
  const char* line = text.c_str() + start;
  const long lineLength = static_cast<long>(text.size() - start);
  auto at = [&](long i) -> char { return i < lineLength ? line[i] : '\0'; };
  long lastBlank = -1, lastMulti = -1, afterMulti = -1, i = 0;
  int k = 0;
  bool stoppedAtLastColumn = false;
  while (i < width) {
    k = iDbrg(datastream, at(i));
    if (k > 0) {
      lastMulti = i;
      i += k + 1;
    } else if (i + 1 == width && lastMulti > 0) {
      stoppedAtLastColumn = true;
      break;
    } else {
      if (isBlank(at(i))) lastBlank = i;
      i += 1;
    }
  }
  if (stoppedAtLastColumn) {
    afterMulti = lastMulti + iDbrg(datastream, at(lastMulti)) + 1;
    if (afterMulti <= width && iDbrg(datastream, at(afterMulti)) == 0) {
      for (long j = afterMulti; j <= width && iDbrg(datastream, at(j)) == 0; ++j) {
        if (isBlank(at(j))) afterMulti = lastBlank = j;
      }
    }
  }
  long b;
  if (lastBlank >= 0 && lastBlank > width / 5) {
    b = lastBlank;
  } else if (stoppedAtLastColumn && !isBreakPunctuation(at(afterMulti))) {
    b = afterMulti;
  } else if (i == width + 1 && lastMulti != -1 && k != 1) {
    b = i - k - 1;
  } else {
    b = i;
  }
  // A break at the line's start would repeat forever (a character wider
  // than the line): the character then stays on its line.
  if (b <= 0) b = i;
  if (b > lineLength) b = lineLength;
  return b;
}

void wrapDoubleByte(std::string& text, int width, int datastream) {
  URETraceScope t("wrapDoubleByte");
  if (width <= 0 || text.size() <= static_cast<size_t>(width)) return;
  size_t start = 0;
  while (text.size() - start > static_cast<size_t>(width)) {
    size_t brk = start + static_cast<size_t>(doubleByteBreak(text, start, width, datastream));
    if (brk >= text.size()) break;  // nothing left to put on a next line
    text.insert(brk, 1, '\n');
    start = brk + 1;
    deleteLeadingBlanks(text, start);
  }
}

// Copies the wrapped result back into the caller's buffer of size bytes,
// cutting it when it does not fit.
void copyBack(char* out, const std::string& text, int size, bool doubleByte, int datastream) {
  URETraceScope t("copyBack");
  const size_t m = text.size();
  if (m + 1 <= static_cast<size_t>(size)) {
    memcpy(out, text.c_str(), m + 1);
    return;
  }
  if (size < 2) {
    out[0] = '\0';
    return;
  }
  memcpy(out, text.data(), static_cast<size_t>(size));
  if (doubleByte) {
    long j = 0;
    const long limit = size - 2;
    while (j < limit) j += 1 + iDbrg(datastream, text[static_cast<size_t>(j)]);
    if (j == size - 1) j = size - 3;
    if (j >= 0 && j <= size - 2) {
      out[j] = '\n';
      out[j + 1] = '\0';
    }
  }
  out[size - 2] = '\n';
  out[size - 1] = '\0';
}

int formatText(char* text, short size, short width, long length, bool doubleByte,
               int datastream) {
  URETraceScope t("formatText");
  if (!text || size <= 0) return FORMAT_NO_MEMORY;
  try {
    std::string work(text, strnlen(text, static_cast<size_t>(size)));
    prepare(work, length, datastream);
    if (doubleByte) {
      wrapDoubleByte(work, width, datastream);
    } else {
      wrapSingleByte(work, width);
    }
    work.push_back('\n');
    copyBack(text, work, size, doubleByte, datastream);
    return static_cast<int>(work.size());
  } catch (const std::bad_alloc&) {
    return FORMAT_NO_MEMORY;
  }
}

}  // namespace

int iMaxCharWidth() {
  URETraceScope t("iMaxCharWidth");
  char language[100] = {0};
  engineLanguage(language);
  for (const char* name : DOUBLE_BYTE_LANGUAGES) {
    if (strcmp(language, name) == 0) return t.ret(2);
  }
  return t.ret(1);
}

int iGetDatastream() {
  URETraceScope t("iGetDatastream");
  char language[100] = {0};
  engineLanguage(language);
  if (strcmp(language, "Ja_JP") == 0 || strcmp(language, "ja_JP") == 0) return t.ret(1);
  if (strcmp(language, "zh_CN") == 0) return t.ret(2);
  if (strcmp(language, "ko_KR") == 0) return t.ret(3);
  if (strcmp(language, "zh_TW") == 0) return t.ret(6);
  return t.ret(0);
}

int iDbrg(unsigned int datastream, char byte) {
  URETraceScope t("iDbrg");
  const unsigned char value = static_cast<unsigned char>(byte);
  for (const DatastreamRules& rules : DATASTREAM_RULES) {
    if (rules.datastream != datastream) continue;
    for (int r = 0; r < rules.rangeCount; ++r) {
      if (value >= rules.ranges[r].low && value <= rules.ranges[r].high) {
        return t.ret(rules.ranges[r].trailing);
      }
    }
    return t.ret(0);
  }
  return t.ret(0);
}

int iFormatSBCS(char* text, short size, short width, long length) {
  URETraceScope t("iFormatSBCS");
  return t.ret(formatText(text, size, width, length, false, 0));
}

int iFormatDBCS(char* text, short size, short width, long length, int datastream) {
  URETraceScope t("iFormatDBCS");
  return t.ret(formatText(text, size, width, length, true, datastream));
}

int iFormatString(char* text, short size, short width, long length) {
  URETraceScope t("iFormatString");
  if (iMaxCharWidth() == 2) {
    return t.ret(iFormatDBCS(text, size, width, length, iGetDatastream()));
  }
  return t.ret(iFormatSBCS(text, size, width, length));
}
