// Evaluation of the keyword table's value rules. One parser per rule form
// serves both the value check and the syntax check of the table's tests, so
// the two cannot disagree on what is malformed.
#include "zybikwrule.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "zybitrc.h"
#include "zybiupper.h"

namespace {

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

const char* skipBlanks(const char* p) {
  while (*p != '\0' && isBlank(*p)) ++p;
  return p;
}

bool readDouble(const char*& p, double& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtod(p, &end);
  if (end == p || errno == ERANGE) return false;
  p = end;
  return true;
}

// Integer rules work on 32-bit signed integers whatever the width of long.
bool readInt32(const char*& p, int base, long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtol(p, &end, base);
  if (end == p || errno == ERANGE || out < INT32_MIN || out > INT32_MAX) return false;
  p = end;
  return true;
}

// After a number: optional blanks, then sep.
bool expect(const char*& p, char sep) {
  p = skipBlanks(p);
  if (*p != sep) return false;
  ++p;
  return true;
}

// After a number: optional blanks, then one of "," or ")"; returns it or 0.
char expectCommaOrClose(const char*& p) {
  p = skipBlanks(p);
  if (*p != ',' && *p != ')') return 0;
  return *p++;
}

// The quoted string that starts at p; p moves past its closing quote.
bool readQuoted(const char*& p, std::string& out) {
  char* text = nullptr;
  int close = ruleQuotedString(p, &text);
  if (close < 0) return false;
  out = text != nullptr ? text : "";
  std::free(text);
  p += close + 1;
  return true;
}

struct RangeRule { double lo, hi; };
struct PairRule { long lo, hi; std::string seps; };
struct LengthRule { long min, max; std::string set, first; };
struct ListRule { long min, max; std::string seps, subRules; };

bool parseRange(const char*& p, RangeRule& r) {
  return readDouble(p, r.lo) && expect(p, ',') && readDouble(p, r.hi) && expect(p, ')');
}

bool parsePair(const char*& p, PairRule& r) {
  if (!readInt32(p, 10, r.lo) || !expect(p, ',') || !readInt32(p, 10, r.hi) || !expect(p, ','))
    return false;
  return readQuoted(p, r.seps) && expect(p, ')');
}

bool parseLength(const char*& p, LengthRule& r) {
  r.max = INT32_MAX;
  if (!readInt32(p, 0, r.min)) return false;
  char c = expectCommaOrClose(p);
  if (c != ',') return c == ')';
  if (!readInt32(p, 0, r.max)) return false;
  c = expectCommaOrClose(p);
  if (c != ',') return c == ')';
  if (!readQuoted(p, r.set)) return false;
  c = expectCommaOrClose(p);
  if (c != ',') return c == ')';
  return readQuoted(p, r.first) && expect(p, ')');
}

// Sub-rules of L(): up to the matching ")", nested parentheses and quoted
// strings skipped.
bool readSubRules(const char*& p, std::string& out) {
  const char* start = p;
  int depth = 0;
  while (*p != '\0') {
    if (*p == '\'') {
      int close = ruleQuotedString(p, nullptr);
      if (close < 0) return false;
      p += close + 1;
      continue;
    }
    if (*p == '(') ++depth;
    if (*p == ')') {
      if (depth == 0) break;
      --depth;
    }
    ++p;
  }
  if (*p != ')') return false;
  out.assign(start, static_cast<size_t>(p - start));
  ++p;
  return *skipBlanks(out.c_str()) != '\0';
}

bool parseList(const char*& p, ListRule& r) {
  if (!readInt32(p, 0, r.min) || !expect(p, ',') || !readInt32(p, 0, r.max) || !expect(p, ','))
    return false;
  if (!readQuoted(p, r.seps) || r.seps.empty()) return false;
  if (!expect(p, ',')) return false;
  p = skipBlanks(p);
  return readSubRules(p, r.subRules);
}

// A value of one to nine decimal digits and nothing else, as most integer
// values are: read without strtol, with the same result (it fits, and no
// sign, blank or grouping is involved).
bool plainDecimal(const char* value, long& out) {
  long number = 0;
  size_t i = 0;
  for (; i < 10 && value[i] >= '0' && value[i] <= '9'; ++i) number = number * 10 + (value[i] - '0');
  if (i == 0 || i > 9 || value[i] != '\0') return false;
  errno = 0;
  out = number;
  return true;
}

bool wholeInt32(const char* value, long& out) {
  if (plainDecimal(value, out)) return true;
  const char* p = value;
  return readInt32(p, 10, out) && *p == '\0';
}

bool acceptInteger(const char* value, const RangeRule& r) {
  long v = 0;
  return wholeInt32(value, v) && !(v < r.lo) && !(v > r.hi);
}

bool acceptFloat(const char* value, const RangeRule& r) {
  const char* p = value;
  double v = 0;
  // NaN compares false with both bounds and would pass any range.
  if (!readDouble(p, v) || *p != '\0' || std::isnan(v)) return false;
  return !(v < r.lo) && !(v > r.hi);
}

bool acceptPair(const char* value, const PairRule& r) {
  const char* p = value;
  long a = 0, b = 0;
  if (!readInt32(p, 10, a) || *p == '\0' || a < r.lo || a > r.hi) return false;
  const char* afterA = p;
  p = skipBlanks(p);
  if (!r.seps.empty()) {
    if (*p == '\0' || r.seps.find(*p) == std::string::npos) return false;
    p = skipBlanks(p + 1);
  } else if (p == afterA) {
    return false;
  }
  if (!wholeInt32(p, b)) return false;
  return b >= r.lo && b <= r.hi && b >= a;
}

// Character c against a set; a set beginning with "!" lists forbidden ones.
bool inSet(char c, const std::string& set) {
  if (!set.empty() && set[0] == '!') return set.find(c, 1) == std::string::npos;
  return set.find(c) != std::string::npos;
}

bool acceptLength(const char* value, const LengthRule& r) {
  long length = static_cast<long>(std::strlen(value));
  if (length < r.min || length > r.max) return false;
  if (length == 0) return true;
  const std::string& firstSet = !r.first.empty() ? r.first : r.set;
  if (!firstSet.empty() && !inSet(value[0], firstSet)) return false;
  if (r.set.empty()) return true;
  for (const char* p = value + 1; *p != '\0'; ++p) {
    if (!inSet(*p, r.set)) return false;
  }
  return true;
}

// Evaluate: the full check. SyntaxOnly: read every form, accept nothing.
// WordsOnly: only word alternatives can accept; forms are read and skipped.
enum class RunMode { Evaluate, SyntaxOnly, WordsOnly };

// Equal in any letter case, as toupper compares them.
bool same(const UpperCaseTable& up, char a, char b) {
  return up(static_cast<unsigned char>(a)) == up(static_cast<unsigned char>(b));
}

// Case-insensitive leftmost search of needle in text from start.
const char* findNoCase(const char* text, const std::string& needle, const UpperCaseTable& up) {
  for (const char* p = text; *p != '\0'; ++p) {
    size_t i = 0;
    while (i < needle.size() && p[i] != '\0' && same(up, p[i], needle[i])) ++i;
    if (i == needle.size()) return p;
  }
  return nullptr;
}

// Next literal character of a word at w ("**" is one "*"); false at a single
// "*" or the end.
bool nextLiteral(const char*& w, const char* end, char& out) {
  if (w >= end) return false;
  if (*w == '*') {
    if (w + 1 < end && w[1] == '*') {
      out = '*';
      w += 2;
      return true;
    }
    return false;
  }
  out = *w++;
  return true;
}

bool matchWord(const char* word, const char* end, const char* value) {
  const UpperCaseTable up;
  const char* v = value;
  char c = 0;
  while (nextLiteral(word, end, c)) {
    if (*v == '\0' || !same(up, *v, c)) return false;
    ++v;
  }
  while (word < end) {
    ++word;  // the wildcard
    std::string segment;
    while (nextLiteral(word, end, c)) {
      if (segment.size() < 255) segment.push_back(c);
    }
    if (segment.empty()) {
      if (word >= end) return true;
      continue;
    }
    const char* found = findNoCase(v, segment, up);
    if (found == nullptr) return false;
    v = found + segment.size();
  }
  return *v == '\0';
}

bool startsForm(const char* p, char letter) {
  return upper(p[0]) == letter && p[1] == '(';
}

}  // namespace

// One alternative of a rule text as read, ready to be checked against values.
struct RuleAlternative {
  enum Kind { Word, Integer, Float, Pair, Length, List, File } kind = Word;
  std::string word;  // Word: as written, with its wildcards
  RangeRule range{};
  PairRule pair{};
  LengthRule length{};
  ListRule list{};
  CompiledRulesPtr items;  // List: its sub-rules
};

// The alternatives in their order; when the text cannot be read from some
// alternative on, the ones before it and the mark that the rest is malformed.
struct CompiledRules {
  std::vector<RuleAlternative> alternatives;
  bool malformedAfter = false;
  bool readsDecimals = false;  // a range form was read with the locale's decimal point
};

namespace {

// Reads rules as the checks walk them: alternative after alternative, up to
// the first that cannot be read.
void compileInto(const char* rules, CompiledRules& out) {
  const char* p = skipBlanks(rules);
  while (*p != '\0') {
    RuleAlternative alt;
    bool ok = true;
    if (startsForm(p, 'I') || startsForm(p, 'F')) {
      alt.kind = upper(*p) == 'I' ? RuleAlternative::Integer : RuleAlternative::Float;
      p += 2;
      out.readsDecimals = true;
      ok = parseRange(p, alt.range);
    } else if (startsForm(p, 'R')) {
      alt.kind = RuleAlternative::Pair;
      p += 2;
      ok = parsePair(p, alt.pair);
    } else if (startsForm(p, 'S')) {
      alt.kind = RuleAlternative::Length;
      p += 2;
      ok = parseLength(p, alt.length);
    } else if (startsForm(p, 'L')) {
      alt.kind = RuleAlternative::List;
      p += 2;
      ok = parseList(p, alt.list);
      if (ok) {
        alt.items.reset(new CompiledRules());
        compileInto(alt.list.subRules.c_str(), *alt.items);
        out.readsDecimals = out.readsDecimals || alt.items->readsDecimals;
      }
    } else if (startsForm(p, 'P') && p[2] == ')') {
      alt.kind = RuleAlternative::File;
      p += 3;
    } else {
      const char* end = p;
      while (*end != '\0' && !isBlank(*end)) ++end;
      alt.kind = RuleAlternative::Word;
      alt.word.assign(p, static_cast<size_t>(end - p));
      p = end;
    }
    if (!ok) {
      out.malformedAfter = true;
      return;
    }
    out.alternatives.push_back(std::move(alt));
    p = skipBlanks(p);
  }
}

RuleVerdict run(const char* value, const CompiledRules& rules, RuleFileResolver* files,
                RunMode mode);

RuleVerdict acceptList(const char* value, const ListRule& r, const CompiledRules& items) {
  std::string text(skipBlanks(value));
  long count = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find_first_of(r.seps, pos);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(pos, end - pos);
    pos = end + 1;
    const char* first = skipBlanks(item.c_str());
    size_t last = item.size();
    while (last > 0 && isBlank(item[last - 1])) --last;
    size_t offset = static_cast<size_t>(first - item.c_str());
    if (offset >= last) continue;
    item = item.substr(offset, last - offset);
    if (++count > r.max) return RuleVerdict::Reject;
    // P() inside a list only tests the item; the keyword's value stays as it is.
    RuleVerdict v = run(item.c_str(), items, nullptr, RunMode::Evaluate);
    if (v != RuleVerdict::Accept) return v;
  }
  return count < r.min || count > r.max ? RuleVerdict::Reject : RuleVerdict::Accept;
}

bool accepts(const char* value, const RuleAlternative& alt, RuleFileResolver* files,
             RunMode mode, RuleVerdict& listVerdict) {
  const bool formsAccept = mode == RunMode::Evaluate;
  switch (alt.kind) {
    case RuleAlternative::Integer:
      return formsAccept && acceptInteger(value, alt.range);
    case RuleAlternative::Float:
      return formsAccept && acceptFloat(value, alt.range);
    case RuleAlternative::Pair:
      return formsAccept && acceptPair(value, alt.pair);
    case RuleAlternative::Length:
      return formsAccept && acceptLength(value, alt.length);
    case RuleAlternative::List:
      listVerdict = RuleVerdict::Reject;
      if (mode == RunMode::SyntaxOnly) listVerdict = run(nullptr, *alt.items, nullptr, mode);
      if (mode == RunMode::Evaluate) listVerdict = acceptList(value, alt.list, *alt.items);
      return listVerdict == RuleVerdict::Accept;
    case RuleAlternative::File:
      if (!formsAccept) return false;
      return files != nullptr ? files->acceptFile(value)
                              : value[0] == '/' && ruleFileIsReadable(value);
    case RuleAlternative::Word:
      break;
  }
  const char* word = alt.word.c_str();
  return mode != RunMode::SyntaxOnly && matchWord(word, word + alt.word.size(), value);
}

RuleVerdict run(const char* value, const CompiledRules& rules, RuleFileResolver* files,
                RunMode mode) {
  for (const RuleAlternative& alt : rules.alternatives) {
    RuleVerdict listVerdict = RuleVerdict::Reject;
    if (accepts(value, alt, files, mode, listVerdict)) return RuleVerdict::Accept;
    if (listVerdict == RuleVerdict::Malformed) return listVerdict;
  }
  return rules.malformedAfter ? RuleVerdict::Malformed : RuleVerdict::Reject;
}

}  // namespace

int ruleQuotedString(const char* text, char** out) {
  if (out != nullptr) *out = nullptr;
  if (text == nullptr || *text == '\0') return -1;
  std::string content;
  int i = 1;
  while (text[i] != '\0') {
    if (text[i] == '\'') {
      if (text[i + 1] != '\'') break;
      ++i;
    }
    content.push_back(text[i]);
    ++i;
  }
  if (text[i] == '\0') return -1;
  if (out != nullptr && !content.empty()) {
    *out = static_cast<char*>(std::malloc(content.size() + 1));
    if (*out != nullptr) std::memcpy(*out, content.c_str(), content.size() + 1);
  }
  return i;
}

CompiledRulesPtr compileRules(const char* rules) {
  CompiledRulesPtr compiled(new CompiledRules());
  if (rules != nullptr) compileInto(rules, *compiled);
  return compiled;
}

void CompiledRulesDeleter::operator()(CompiledRules* rules) const { delete rules; }

bool compiledRulesReadDecimals(const CompiledRules& rules) { return rules.readsDecimals; }

RuleVerdict evaluateRules(const char* value, const char* rules, RuleFileResolver* files) {
  URETraceScope t("evaluateRules");
  if (value == nullptr || rules == nullptr) return RuleVerdict::Accept;
  RuleVerdict v = run(value, *compileRules(rules), files, RunMode::Evaluate);
  t.ret(static_cast<int>(v));
  return v;
}

RuleVerdict evaluateRules(const char* value, const CompiledRules& rules, RuleFileResolver* files) {
  URETraceScope t("evaluateRules");
  if (value == nullptr) return RuleVerdict::Accept;
  RuleVerdict v = run(value, rules, files, RunMode::Evaluate);
  t.ret(static_cast<int>(v));
  return v;
}

RuleVerdict evaluateWordRules(const char* value, const char* rules) {
  URETraceScope t("evaluateWordRules");
  if (value == nullptr || rules == nullptr) return RuleVerdict::Accept;
  RuleVerdict v = run(value, *compileRules(rules), nullptr, RunMode::WordsOnly);
  t.ret(static_cast<int>(v));
  return v;
}

RuleVerdict evaluateWordRules(const char* value, const CompiledRules& rules) {
  URETraceScope t("evaluateWordRules");
  if (value == nullptr) return RuleVerdict::Accept;
  RuleVerdict v = run(value, rules, nullptr, RunMode::WordsOnly);
  t.ret(static_cast<int>(v));
  return v;
}

RuleVerdict checkRuleSyntax(const char* rules) {
  URETraceScope t("checkRuleSyntax");
  if (rules == nullptr) return RuleVerdict::Reject;
  RuleVerdict v = run(nullptr, *compileRules(rules), nullptr, RunMode::SyntaxOnly);
  t.ret(static_cast<int>(v));
  return v;
}

bool ruleFileIsReadable(const char* path) {
  URETraceScope t("ruleFileIsReadable");
  // Non-blocking, so that a FIFO without a writer cannot stall the install.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  t.ret(regular ? 1 : 0);
  return regular;
}
