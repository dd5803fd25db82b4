// Response-file keywords: the table row a name stands for, the stored value
// (deciphered when declared enciphered) and the verdict of its rules.
#include "zybikeyw.h"

#include <langinfo.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "zybibounded.h"
#include "zybikwrule.h"
#include "zybikwtable.h"
#include "zybirspf.h"
#include "zybirspline.h"
#include "zybirspnametab.h"
#include "zybiscramble.h"
#include "zybisecret.h"
#include "zybitrc.h"
#include "zybiupper.h"

namespace {

// Most values differ from BLANK in their first letter: that is told without
// the call (the same folding as the comparison's).
bool isBlankWord(const char* value) {
  if (value == nullptr) return false;
  const UpperCaseTable toUpper;
  if (toUpper(static_cast<unsigned char>(*value)) != toUpper('B')) return false;
  return strcmp_ci(value, "BLANK") == 0;
}

bool onThisPlatform(const KeywordTableRow& row) { return (row.platforms & KW_PLATFORM_THIS) != 0; }

// The option syntax of ZYBOPTIONS, token by token.
bool optionTokenValid(const char* token, size_t length) {
  if (length < 2 || (token[0] != '-' && token[0] != '+')) return false;
  char letter = token[1];
  if (std::strchr("acopstxvw", letter) != nullptr) {
    return length == 2 || (length == 3 && token[2] == '-');
  }
  if (letter == 'e') {
    if (length != 3 && length != 4) return false;
    if (token[2] != 'c' && token[2] != 's') return false;
    return length == 3 || token[3] == '-';
  }
  if (std::strchr("flrz", letter) != nullptr) return token[0] == '+' || length >= 3;
  return false;
}

bool optionStringValid(const char* value) {
  char text[512];
  iCopyCut(text, sizeof(text), value);
  const char* p = text;
  while (*p != '\0') {
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p == '\0') break;
    const char* end = p;
    while (*end != '\0' && !std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (!optionTokenValid(p, static_cast<size_t>(end - p))) return false;
    p = end;
  }
  return true;
}

// P(): relative names are read beside the response file. The joined name is
// kept here and stored only after the rules have been read to their end.
class KeywordFileResolver : public RuleFileResolver {
 public:
  explicit KeywordFileResolver(const ResponseFile* file) : owner(file) {}
  bool acceptFile(const char* value) override {
    if (value[0] == '/') return ruleFileIsReadable(value);
    if (owner == nullptr) return false;
    const char* path = owner->getPath();
    const char* slash = std::strrchr(path, '/');
    std::string candidate = slash != nullptr ? std::string(path, slash + 1) : std::string();
    candidate += value;
    if (candidate.size() >= 1024 || !ruleFileIsReadable(candidate.c_str())) return false;
    joined = candidate;
    return true;
  }
  const ResponseFile* owner;
  std::string joined;
};

// The value rules of a table row, read once: the table is checked line after
// line with the same few rules. A reading that used the decimal point holds
// only while the locale keeps that decimal point.
struct RowRules {
  CompiledRulesPtr value;
  CompiledRulesPtr excluded;
  bool readsDecimals = false;
  std::string decimalPoint;

  explicit RowRules(const KeywordTableRow& row, const char* point) : decimalPoint(point) {
    if (row.valueRules != nullptr) value = compileRules(row.valueRules);
    if (row.excludedRules != nullptr) excluded = compileRules(row.excludedRules);
    readsDecimals = (value && compiledRulesReadDecimals(*value)) ||
                    (excluded && compiledRulesReadDecimals(*excluded));
  }
  bool holds(const char* point) const { return !readsDecimals || decimalPoint == point; }
};

// The kept reading of a row's rules, or (under another decimal point) a fresh
// one held by oneOff for this check only. Readings once kept stay for the
// process, so a reader on another thread never loses the one it uses.
const RowRules& rowRules(int row, std::unique_ptr<RowRules>& oneOff) {
  static std::atomic<RowRules*>* const kept = new std::atomic<RowRules*>[kwTableSize]();
  RowRules* cached = kept[row].load(std::memory_order_acquire);
  if (cached != nullptr && !cached->readsDecimals) return *cached;
  const char* point = nl_langinfo(RADIXCHAR);
  if (cached != nullptr && cached->holds(point)) return *cached;
  std::unique_ptr<RowRules> fresh(new RowRules(kwTable[row], point));
  if (cached == nullptr && kept[row].compare_exchange_strong(cached, fresh.get(),
                                                               std::memory_order_acq_rel)) {
    return *fresh.release();
  }
  if (cached != nullptr && cached->holds(point)) return *cached;
  oneOff = std::move(fresh);
  return *oneOff;
}

}  // namespace

keyword::keyword(char* text, int lineNumber, const ResponseFile* file)
    : keyword(text, lineNumber, file, false, nullptr) {}

keyword::keyword(char* text, int lineNumber, const ResponseFile* file, InOwnersStore store)
    : keyword(text, lineNumber, file, file != nullptr, store.upperName) {}

keyword::keyword(char* text, int lineNumber, const ResponseFile* file, bool kept,
                 RspUpperName* upperName)
    : name(nullptr), value(nullptr), owner(file), line(lineNumber), row(-1), status(KW_STATUS_VALID),
      flags{false, false, false, kept} {
  URETraceScope t("keyword::keyword");
  if (upperName != nullptr) upperName->clear();
  RspLineParts parts = rspSplitLine(text);
  if (parts.isKeyword) {
    if (*parts.name == '\0') {
      // "=value": no name at all. Kept under the empty name so that nobody
      // downstream meets a null name; it matches no row and is unknown.
      name = copyText("", 0);
      flags.nameKept = flags.inStore;
    } else {
      setName(parts.name, parts.nameLength, upperName);
    }
    setSplitValue(parts.value, parts.valueLength);
    validate();
  }
  flags.inStore = false;
}

keyword::keyword(const char* prefix, const char* base, const char* text, const ResponseFile* file)
    : name(nullptr), value(nullptr), owner(file), line(-1), row(-1), status(KW_STATUS_VALID),
      flags{false, false, false, false} {
  URETraceScope t("keyword::keyword");
  assignJoinedName(prefix, ".", base);
  setValue(text);
  validate();
}

keyword::keyword(const char* prefix, const char* base, const ResponseFile* file)
    : name(nullptr), value(nullptr), owner(file), line(-1), row(-1), status(KW_STATUS_NOT_VALIDATED),
      flags{false, false, false, false} {
  URETraceScope t("keyword::keyword");
  assignJoinedName(prefix, "", base);
}

keyword::keyword(const char* prefix, const char* base, int rowIndex, const ResponseFile* file)
    : name(nullptr), value(nullptr), owner(file), line(-1), row(static_cast<int16_t>(rowIndex)),
      status(KW_STATUS_NOT_VALIDATED),
      flags{false, false, false, false} {
  URETraceScope t("keyword::keyword");
  std::string joined = prefix != nullptr ? prefix : "";
  if (base != nullptr) joined += base;
  name = iStrDup(joined.c_str());
}

keyword::keyword(const keyword& other)
    : name(nullptr), value(nullptr), owner(nullptr), line(0), row(-1), status(KW_STATUS_UNKNOWN),
      flags{false, false, false, false} {
  copyFrom(other);
}

keyword& keyword::operator=(const keyword& other) {
  URETraceScope t("keyword::operator=");
  if (this != &other) {
    clear();
    copyFrom(other);
  }
  return *this;
}

char* keyword::copyText(const char* text, size_t length) const {
  return flags.inStore ? owner->keptTexts().keepText(text, length) : iStrDup(text, length);
}

// Copies of its own, whatever the other keeps them in.
void keyword::copyFrom(const keyword& other) {
  name = iStrDup(other.name);
  value = iStrDup(other.value);
  status = other.status;
  line = other.line;
  owner = other.owner;
  row = other.row;
  flags.undecipherable = other.flags.undecipherable;
}

void keyword::assignJoinedName(const char* prefix, const char* separator, const char* base) {
  if (prefix == nullptr) {
    setName(base);
    return;
  }
  std::string joined = std::string(prefix) + separator + (base != nullptr ? base : "");
  setName(joined.c_str());
}

keyword& keyword::setName(const char* text) {
  return setName(text, text != nullptr ? std::strlen(text) : 0, nullptr);
}

// length: the bytes of text up to its terminator.
keyword& keyword::setName(const char* text, size_t length, RspUpperName* upperName) {
  URETraceScope t("keyword::setName");
  dropName();
  row = -1;
  if (text == nullptr || length == 0) return *this;
  name = copyText(text, length);
  flags.nameKept = flags.inStore;
  row = static_cast<int16_t>(name != nullptr ? findRow(name, length, upperName) : -1);
  if (row < 0) status = KW_STATUS_UNKNOWN;
  t.ret(row);
  return *this;
}

namespace {

// The rows of this platform by upper-case name, in table order, with the
// section kinds each row's prefix list names.
struct RowIndex {
  RspNameTable names;
  std::vector<std::vector<int>> byName;  // the rows of each name's number
  std::vector<unsigned> kinds;  // bit per RspSectionKind
  // Whether a row's name holds a dot: when none does, a name with a section
  // and its dot can match no row by the plain test.
  bool dotInNames = false;

  RowIndex() : kinds(static_cast<size_t>(kwTableSize), 0u) {
    for (int i = 0; i < kwTableSize; ++i) {
      if (!onThisPlatform(kwTable[i])) continue;
      RspUpperName upper(kwTable[i].name);
      if (upper.view().find('.') != std::string_view::npos) dotInNames = true;
      const size_t number = static_cast<size_t>(names.add(upper.view()));
      if (number == byName.size()) byName.emplace_back();
      byName[number].push_back(i);
      kinds[static_cast<size_t>(i)] = kindsOf(kwTable[i].prefixKinds);
    }
  }

  static unsigned kindsOf(const char* list) {
    static const struct {
      const char* word;
      RspSectionKind kind;
    } words[] = {{"NEW_NODE", RSP_SECTION_NODE}, {"CONTACT", RSP_SECTION_CONTACT},
                 {"DATABASE", RSP_SECTION_DATABASE}};
    unsigned bits = 0;
    for (const char* p = list; p != nullptr && *p != '\0';) {
      size_t length = std::strcspn(p, " ");
      for (const auto& w : words) {
        if (std::strlen(w.word) == length && std::strncmp(p, w.word, length) == 0)
          bits |= 1u << w.kind;
      }
      p += length;
      while (*p == ' ') ++p;
    }
    return bits;
  }

  const std::vector<int>* rows(std::string_view upperName) const {
    const int number = names.find(upperName);
    return number >= 0 ? &byName[static_cast<size_t>(number)] : nullptr;
  }
};

const RowIndex& rowIndex() {
  static const RowIndex index;
  return index;
}

// The first row named upperRowName that the test accepts, when it comes
// before best.
template <typename Accepts>
void firstRow(const RowIndex& index, std::string_view upperRowName, Accepts accepts, int& best) {
  const std::vector<int>* rows = index.rows(upperRowName);
  if (rows == nullptr) return;
  for (int row : *rows) {
    if (row >= best) return;
    if (accepts(row)) {
      best = row;
      return;
    }
  }
}

// The first row in table order that the name is a prefixed form of: with the
// file-link section, an instance section or a section of a kind the row
// names. Only the rows named by what follows a section and its separator are
// looked at.
int prefixedRow(const ResponseFile* owner, const RowIndex& index, const char* candidate,
                std::string_view upper) {
  int best = kwTableSize;
  const char* tirv = owner->getTirvInstance();
  size_t tirvLength = tirv != nullptr && *tirv != '\0' ? std::strlen(tirv) : 0;
  bool beginsWithTirv =
      tirvLength > 0 && strncmp_ci(candidate, tirv, static_cast<unsigned int>(tirvLength)) == 0;
  if (beginsWithTirv && upper.size() >= tirvLength + 2) {
    firstRow(index, upper.substr(tirvLength + 1),
             [](int row) { return kwTable[row].masks[KW_MASK_FILELINK] != 0; }, best);
  }
  const RspSectionIndex& sections = owner->getSectionIndex();
  if (!beginsWithTirv) {
    sections.eachPrefixLength(RSP_SECTION_INSTANCE, upper, [&](size_t length) {
      firstRow(index, upper.substr(length + 1),
               [](int row) { return kwTable[row].masks[KW_MASK_INSTANCE] != 0; }, best);
    });
  }
  for (int kind = RSP_SECTION_NODE; kind < RSP_SECTION_KINDS; ++kind) {
    unsigned bit = 1u << kind;
    sections.eachPrefixLength(static_cast<RspSectionKind>(kind), upper, [&](size_t length) {
      firstRow(index, upper.substr(length + 1),
               [&](int row) { return (index.kinds[static_cast<size_t>(row)] & bit) != 0; },
               best);
    });
  }
  return best < kwTableSize ? best : -1;
}

}  // namespace

int keyword::findRow(const char* candidate, size_t length, RspUpperName* upperName) const {
  // The plain name is tried on every row before any prefixed form, so that
  // KIV_UID stays KIV_UID when an instance section happens to be called KIV.
  RspUpperName local;
  RspUpperName& upperCase = upperName != nullptr ? *upperName : local;
  upperCase.assign(candidate, length);
  const std::string_view upper = upperCase.view();
  const RowIndex& index = rowIndex();
  int best = kwTableSize;
  if (index.dotInNames || upper.find('.') == std::string_view::npos) {
    firstRow(index, upper, [](int row) { return kwTable[row].masks[KW_MASK_PLAIN] != 0; }, best);
    if (best < kwTableSize) return best;
  }
  return owner != nullptr ? prefixedRow(owner, index, candidate, upper) : -1;
}

void keyword::storeValue(const char* text, size_t length) {
  dropValue();
  value = copyText(text, length);
  flags.valueKept = flags.inStore;
}

keyword& keyword::setValue(const char* text) {
  URETraceScope t("keyword::setValue");
  const char* start = text != nullptr ? rspSkipBlanks(text) : nullptr;
  const size_t length = start != nullptr ? static_cast<size_t>(rspEndOfNonBlank(start) - start) : 0;
  if (!storeTrimmedValue(start, length)) t.ret(1);
  return *this;
}

// The value of a split line has lost its blanks in the split already; length
// is its length (0 without a value).
keyword& keyword::setSplitValue(const char* text, size_t length) {
  URETraceScope t("keyword::setValue");
  if (!storeTrimmedValue(text, text != nullptr ? length : 0)) t.ret(1);
  return *this;
}

// Stores length bytes of start (none: no value), deciphered when the value
// is declared enciphered; false when it cannot be deciphered.
bool keyword::storeTrimmedValue(const char* start, size_t length) {
  flags.undecipherable = false;
  if (start == nullptr || length == 0) {
    dropValue();
    return true;
  }
  storeValue(start, length);
  if (value == nullptr || !isEnciphered()) return true;
  char* clear = new (std::nothrow) char[length / 3 + 1];
  if (clear != nullptr && iDecrypt(value, clear, length / 3 + 1) != nullptr) {
    dropValue();
    value = clear;
    return true;
  }
  // Left as written and judged invalid by validate().
  delete[] clear;
  flags.undecipherable = true;
  return false;
}

int keyword::isEnciphered() const {
  URETraceScope t("keyword::isEnciphered");
  if (owner == nullptr || row < 0 || name == nullptr) return t.ret(0);
  if ((kwTable[row].attributes & KW_ATTR_ENCIPHERABLE) == 0) return t.ret(0);
  return t.ret(owner->IsEncrypted(name));
}

keyword& keyword::validate() {
  URETraceScope t("keyword::validate");
  if (row < 0) {
    status = KW_STATUS_UNKNOWN;
    return *this;
  }
  status = KW_STATUS_VALID;
  if (value == nullptr || *value == '\0') return *this;
  const KeywordTableRow& r = kwTable[row];
  std::unique_ptr<RowRules> oneOff;
  const RowRules* rules =
      r.valueRules != nullptr || r.excludedRules != nullptr ? &rowRules(row, oneOff) : nullptr;
  if (flags.undecipherable) {
    status = KW_STATUS_INVALID;
  } else if (r.valueRules != nullptr && isBlankWord(value)) {
    // BLANK is read as the empty value, so only rules that name it accept it;
    // a length rule such as S(1,14) must not let an empty password through
    // because the five letters happen to fit.
    if (evaluateWordRules(value, *rules->value) == RuleVerdict::Reject) status = KW_STATUS_INVALID;
  } else if (r.valueRules != nullptr && checkRules(value, *rules->value) == 0) {
    status = KW_STATUS_INVALID;
  } else if (r.excludedRules != nullptr && checkRules(value, *rules->excluded) == 1) {
    status = KW_STATUS_INVALID;
  } else if (r.name[0] == 'Z' && std::strcmp(r.name, "ZYBOPTIONS") == 0 && !isBlankWord(value) &&
             !optionStringValid(value)) {
    status = KW_STATUS_INVALID;
  }
  t.ret(status);
  return *this;
}

keyword& keyword::invalidate() {
  URETraceScope t("keyword::invalidate");
  if (status == KW_STATUS_VALID) status = KW_STATUS_INVALID;
  return *this;
}

int keyword::checkRules(const char* text, const char* rules) {
  if (text == nullptr || rules == nullptr) {
    URETraceScope t("keyword::checkRules");
    return t.ret(1);
  }
  return checkRules(text, *compileRules(rules));
}

int keyword::checkRules(const char* text, const CompiledRules& rules) {
  URETraceScope t("keyword::checkRules");
  KeywordFileResolver files(owner);
  RuleVerdict verdict = evaluateRules(text, rules, &files);
  if (verdict == RuleVerdict::Accept && !files.joined.empty()) {
    storeValue(files.joined.c_str(), files.joined.size());
  }
  return t.ret(verdict == RuleVerdict::Reject ? 0 : 1);
}

int keyword::getQuotedString(const char* text, char** out) {
  URETraceScope t("keyword::getQuotedString");
  return t.ret(ruleQuotedString(text, out));
}

const char* keyword::getValue() const {
  URETraceScope t("keyword::getValue");
  const char* result = value;
  if (status == KW_STATUS_VALID && isBlankWord(value)) result = "";
  if (result != nullptr && URETrace::isActive()) {
    ureTraceText("keyword::getValue", 10, rspIsSecretName(name) ? URE_MASKED_VALUE : result);
  }
  return result;
}

int keyword::allowMultiple() const {
  URETraceScope t("keyword::allowMultiple");
  return t.ret(row >= 0 ? kwTable[row].several : 0);
}

int keyword::appendToOutputFile(FILE* file) {
  URETraceScope t("keyword::appendToOutputFile");
  if (status != KW_STATUS_VALID) return t.ret(status);
  if (file == nullptr) {
    status = KW_STATUS_NOT_WRITTEN;
    return t.ret(status);
  }
  const char* held = value != nullptr ? value : "";
  std::string written = held;
  if (value != nullptr && isEnciphered()) {
    std::string buffer(3 * std::strlen(value) + 1, '\0');
    if (iEncrypt(value, &buffer[0], buffer.size()) != nullptr) written = buffer.c_str();
  }
  if (std::fprintf(file, "%s=%s\n", name != nullptr ? name : "", written.c_str()) < 0 ||
      std::ferror(file)) {
    status = KW_STATUS_NOT_WRITTEN;
  }
  return t.ret(status);
}
