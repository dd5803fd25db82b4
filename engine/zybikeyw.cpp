// Response-file keywords: the table row a name stands for, the stored value
// (deciphered when declared enciphered) and the verdict of its rules.
#include "zybikeyw.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zybikwrule.h"
#include "zybikwtable.h"
#include "zybirspf.h"
#include "zybirspline.h"
#include "zybiscramble.h"
#include "zybisecret.h"
#include "zybitrc.h"

namespace {


char* duplicate(const char* text, size_t length) {
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

char* duplicate(const char* text) {
  return text != nullptr ? duplicate(text, std::strlen(text)) : nullptr;
}

bool isBlankWord(const char* value) { return value != nullptr && strcmp_ci(value, "BLANK") == 0; }

// A name is a prefixed form of a row's name with prefix S when it is S, any
// one separator character and the row's name. The separator is deliberately
// not examined; an empty S is no section.
bool isPrefixedForm(const char* name, const char* section, const char* rowName) {
  size_t sectionLength = std::strlen(section);
  if (sectionLength == 0 || std::strlen(name) < sectionLength + 2) return false;
  return strncmp_ci(name, section, static_cast<unsigned int>(sectionLength)) == 0 &&
         strcmp_ci(name + sectionLength + 1, rowName) == 0;
}

bool anyPrefixedForm(const char* name, char** sections, int count, const char* rowName) {
  for (int i = 0; i < count; ++i) {
    if (sections[i] != nullptr && isPrefixedForm(name, sections[i], rowName)) return true;
  }
  return false;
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
  std::snprintf(text, sizeof(text), "%s", value);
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

}  // namespace

keyword::keyword()
    : name(nullptr), value(nullptr), status(KW_STATUS_UNKNOWN), line(0), owner(nullptr), row(-1),
      undecipherable(false) {}

keyword::keyword(char* text, int lineNumber, const ResponseFile* file)
    : name(nullptr), value(nullptr), status(KW_STATUS_VALID), line(lineNumber), owner(file),
      row(-1), undecipherable(false) {
  URETraceScope t("keyword::keyword");
  RspLineParts parts = rspSplitLine(text);
  if (!parts.isKeyword) return;
  if (*parts.name == '\0') {
    // "=value": no name at all. Kept under the empty name so that nobody
    // downstream meets a null name; it matches no row and is unknown.
    name = duplicate("");
  } else {
    setName(parts.name);
  }
  setValue(parts.value);
  validate();
}

keyword::keyword(const char* prefix, const char* base, const char* text, const ResponseFile* file)
    : name(nullptr), value(nullptr), status(KW_STATUS_VALID), line(-1), owner(file), row(-1),
      undecipherable(false) {
  URETraceScope t("keyword::keyword");
  assignJoinedName(prefix, ".", base);
  setValue(text);
  validate();
}

keyword::keyword(const char* prefix, const char* base, const ResponseFile* file)
    : name(nullptr), value(nullptr), status(KW_STATUS_NOT_VALIDATED), line(-1), owner(file),
      row(-1), undecipherable(false) {
  URETraceScope t("keyword::keyword");
  assignJoinedName(prefix, "", base);
}

keyword::keyword(const char* prefix, const char* base, int rowIndex, const ResponseFile* file)
    : name(nullptr), value(nullptr), status(KW_STATUS_NOT_VALIDATED), line(-1), owner(file),
      row(rowIndex), undecipherable(false) {
  URETraceScope t("keyword::keyword");
  std::string joined = prefix != nullptr ? prefix : "";
  if (base != nullptr) joined += base;
  name = duplicate(joined.c_str());
}

keyword::keyword(const keyword& other)
    : name(nullptr), value(nullptr), status(KW_STATUS_UNKNOWN), line(0), owner(nullptr), row(-1),
      undecipherable(false) {
  copyFrom(other);
}

keyword::~keyword() { clear(); }

keyword& keyword::operator=(const keyword& other) {
  URETraceScope t("keyword::operator=");
  if (this != &other) {
    clear();
    copyFrom(other);
  }
  return *this;
}

void keyword::copyFrom(const keyword& other) {
  name = duplicate(other.name);
  value = duplicate(other.value);
  status = other.status;
  line = other.line;
  owner = other.owner;
  row = other.row;
  undecipherable = other.undecipherable;
}

void keyword::swap(keyword& other) {
  std::swap(name, other.name);
  std::swap(value, other.value);
  std::swap(status, other.status);
  std::swap(line, other.line);
  std::swap(owner, other.owner);
  std::swap(row, other.row);
  std::swap(undecipherable, other.undecipherable);
}

void keyword::clear() {
  std::free(name);
  std::free(value);
  name = nullptr;
  value = nullptr;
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
  URETraceScope t("keyword::setName");
  std::free(name);
  name = nullptr;
  row = -1;
  if (text == nullptr || *text == '\0') return *this;
  name = duplicate(text);
  row = name != nullptr ? findRow(name) : -1;
  if (row < 0) status = KW_STATUS_UNKNOWN;
  t.ret(row);
  return *this;
}

int keyword::findRow(const char* candidate) const {
  // The plain name is tried on every row before any prefixed form, so that
  // KIV_UID stays KIV_UID when an instance section happens to be called KIV.
  for (int i = 0; i < kwTableSize; ++i) {
    const KeywordTableRow& r = kwTable[i];
    if (onThisPlatform(r) && r.masks[KW_MASK_PLAIN] != 0 && strcmp_ci(candidate, r.name) == 0)
      return i;
  }
  return owner != nullptr ? findPrefixedRow(candidate) : -1;
}

int keyword::findPrefixedRow(const char* candidate) const {
  for (int i = 0; i < kwTableSize; ++i) {
    if (onThisPlatform(kwTable[i]) && rowMatchesPrefixed(i, candidate)) return i;
  }
  return -1;
}

bool keyword::rowMatchesPrefixed(int index, const char* candidate) const {
  const KeywordTableRow& r = kwTable[index];
  const char* tirv = owner->getTirvInstance();
  bool hasTirv = tirv != nullptr && *tirv != '\0';
  if (r.masks[KW_MASK_FILELINK] != 0 && hasTirv && isPrefixedForm(candidate, tirv, r.name))
    return true;
  if (r.masks[KW_MASK_INSTANCE] != 0 &&
      !(hasTirv && strncmp_ci(candidate, tirv, static_cast<unsigned int>(std::strlen(tirv))) == 0)) {
    for (int i = 0; i < owner->getInstanceCount(); ++i) {
      const char* section = owner->getInstanceName(i);
      if (section != nullptr && isPrefixedForm(candidate, section, r.name)) return true;
    }
  }
  if (r.prefixKinds == nullptr) return false;
  for (const char* kind = r.prefixKinds; *kind != '\0';) {
    size_t length = std::strcspn(kind, " ");
    std::string kindName(kind, length);
    kind += length;
    while (*kind == ' ') ++kind;
    char** sections = nullptr;
    int count = 0;
    if (owner->getListPrefixVals(kindName.c_str(), &sections, &count) == 0 &&
        anyPrefixedForm(candidate, sections, count, r.name))
      return true;
  }
  return false;
}

void keyword::storeValue(const char* text, size_t length) {
  std::free(value);
  value = duplicate(text, length);
}

keyword& keyword::setValue(const char* text) {
  URETraceScope t("keyword::setValue");
  undecipherable = false;
  const char* start = text != nullptr ? rspSkipBlanks(text) : nullptr;
  if (start == nullptr || *start == '\0') {
    std::free(value);
    value = nullptr;
    return *this;
  }
  size_t length = static_cast<size_t>(rspEndOfNonBlank(start) - start);
  storeValue(start, length);
  if (value == nullptr || !isEnciphered()) return *this;
  char* clear = static_cast<char*>(std::malloc(length / 3 + 1));
  if (clear != nullptr && iDecrypt(value, clear, length / 3 + 1) != nullptr) {
    std::free(value);
    value = clear;
  } else {
    // Left as written and judged invalid by validate().
    std::free(clear);
    undecipherable = true;
    t.ret(1);
  }
  return *this;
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
  if (undecipherable) {
    status = KW_STATUS_INVALID;
  } else if (r.valueRules != nullptr && isBlankWord(value)) {
    // BLANK is read as the empty value, so only rules that name it accept it;
    // a length rule such as S(1,14) must not let an empty password through
    // because the five letters happen to fit.
    if (evaluateWordRules(value, r.valueRules) == RuleVerdict::Reject) status = KW_STATUS_INVALID;
  } else if (r.valueRules != nullptr && checkRules(value, r.valueRules) == 0) {
    status = KW_STATUS_INVALID;
  } else if (r.excludedRules != nullptr && checkRules(value, r.excludedRules) == 1) {
    status = KW_STATUS_INVALID;
  } else if (std::strcmp(r.name, "ZYBOPTIONS") == 0 && !isBlankWord(value) &&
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
  URETraceScope t("keyword::checkRules");
  if (text == nullptr || rules == nullptr) return t.ret(1);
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
  if (result != nullptr) {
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
