// The response file: section declarations are gathered first, so that a
// section may be used before it is declared; then every line becomes a
// keyword, later duplicates replace earlier ones, and the checks across
// keywords run on the result.
#include "zybirspf.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "base/zybrewrite.h"
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybirspline.h"
#include "zybisecret.h"
#include "zybitrc.h"
#include "zybiupper.h"

namespace {

const int kLineBuffer = 1024;
const int kSectionEntry = 81;   // declared sections: at most 80 characters
const int kAddedEntry = 80;     // contacts, databases and nodes added later: 79
const int kEncipheredEntry = 1024;
const int kKeywordStep = 500;  // the least growth of the keyword array
const int kListStep = 5;

void freeList(char**& list, int& count) {
  if (list != nullptr) {
    for (int i = 0; i < count; ++i) std::free(list[i]);
  }
  std::free(list);
  list = nullptr;
  count = 0;
}

// Makes room for one more entry; capacity grows by five.
bool reserveEntry(char*** list, int count, int* capacity) {
  if (*list != nullptr && *capacity >= count + 1) return true;
  int larger = (*list != nullptr ? *capacity : 0) + kListStep;
  while (larger < count + 1) larger += kListStep;
  char** grown = static_cast<char**>(std::calloc(static_cast<size_t>(larger), sizeof(char*)));
  if (grown == nullptr) return false;
  if (*list != nullptr) std::memcpy(grown, *list, sizeof(char*) * static_cast<size_t>(count));
  std::free(*list);
  *list = grown;
  *capacity = larger;
  return true;
}

// Appends a copy of name in its own entry of size bytes (cut to size - 1).
void appendEntry(const char* name, char*** list, int* count, int* capacity, unsigned int size) {
  if (size == 0 || !reserveEntry(list, *count, capacity)) return;
  char* entry = static_cast<char*>(std::calloc(size, 1));
  if (entry == nullptr) return;
  iCopyCut(entry, size, name);
  (*list)[(*count)++] = entry;
}

bool listHolds(char** list, int count, const char* name) {
  for (int i = 0; i < count; ++i) {
    if (list[i] != nullptr && std::strcmp(list[i], name) == 0) return true;
  }
  return false;
}

int compareUpper(const UpperCaseTable& toUpper, unsigned char a, unsigned char b) {
  int ua = toUpper(a), ub = toUpper(b);
  return ua < ub ? -1 : (ua > ub ? 1 : 0);
}

// The words that the declaration passes look for. As a line is first read it
// is marked with the words its name may begin with, so that a later pass
// goes only over the lines it may want; every line has the last mark.
const char* const kDeclarationWords[] = {"ENCRYPTED", "INSTANCE", "TIRV_INSTANCE", "NEW_NODE",
                                         "CONTACT", "DATABASE"};
const size_t kDeclarationWordCount = sizeof(kDeclarationWords) / sizeof(kDeclarationWords[0]);
const unsigned kEveryLine = 1u << kDeclarationWordCount;

unsigned markOf(const char* word) {
  for (size_t w = 0; w < kDeclarationWordCount; ++w) {
    if (std::strcmp(kDeclarationWords[w], word) == 0) return 1u << w;
  }
  return 0;
}

// Whether name begins with word in any letter case.
bool beginsWith(const UpperCaseTable& toUpper, const char* name, const char* word) {
  for (size_t i = 0; word[i] != '\0'; ++i) {
    if (toUpper(static_cast<unsigned char>(name[i])) !=
        toUpper(static_cast<unsigned char>(word[i]))) {
      return false;
    }
  }
  return true;
}

// The marks of a line: whether it can be a declaration of each word at all.
// Its name, which begins at the first non-blank character, must begin with
// the word. Most lines are not, and are not split by the declaration passes.
// The words' first letters are folded once for all the lines of a pass.
class DeclarationMarker {
 public:
  DeclarationMarker() {
    for (size_t w = 0; w < kDeclarationWordCount; ++w) {
      firstLetters[w] = toUpper(static_cast<unsigned char>(kDeclarationWords[w][0]));
    }
  }
  unsigned operator()(const char* line) const {
    const char* name = rspSkipBlanks(line);
    const int first = toUpper(static_cast<unsigned char>(name[0]));
    unsigned marks = kEveryLine;
    for (size_t w = 0; w < kDeclarationWordCount; ++w) {
      if (first == firstLetters[w] && beginsWith(toUpper, name + 1, kDeclarationWords[w] + 1)) {
        marks |= 1u << w;
      }
    }
    return marks;
  }

 private:
  const UpperCaseTable toUpper;
  int firstLetters[kDeclarationWordCount];
};

}  // namespace

// The file as the first pass read it, and where each of its buffer-fulls
// begins, its length up to a terminator and its marks, so that the later
// passes need not read the file again.
struct RspLineCache {
  struct Line {
    size_t at;
    uint32_t length;  // less than the line buffer
    uint32_t marks;
  };
  std::string text;
  std::vector<Line> lines;
  bool complete = false;

  void clear() {
    text.clear();
    lines.clear();
  }
};

namespace {

// Reads the rest of the stream into text, in one read when it fits the room
// text has; false after a read error.
bool readRest(FILE* file, std::string& text) {
  size_t step = text.capacity() > text.size() ? text.capacity() - text.size() : 65536;
  for (;;) {
    const size_t used = text.size();
    text.resize(used + step);
    const size_t got = std::fread(&text[used], 1, step, file);
    text.resize(used + got);
    if (got < step) return std::ferror(file) == 0;
    step = 65536;
  }
}

// The length of the buffer-full that a line read (fgets into the line
// buffer) takes from data: up to and with the next line feed, at most one
// byte less than the buffer.
size_t bufferFull(const char* data, size_t left, bool& ended) {
  const size_t most = static_cast<size_t>(kLineBuffer) - 1;
  const size_t room = left < most ? left : most;
  const void* feed = std::memchr(data, '\n', room);
  ended = feed != nullptr || room == most;
  return feed != nullptr ? static_cast<size_t>(static_cast<const char*>(feed) - data) + 1 : room;
}

// One pass over the whole file, one buffer-full at a time. The first pass
// reads the file and keeps what it read; a later pass goes over the kept
// pieces from the start of the file, as a read from there would give them.
// A stream that cannot go back to its start (a pipe) gives a later pass
// nothing, as reading it again would. Only the pieces with one of the wanted
// marks reach handle (as a buffer of their own, which it may change). The
// first pass reads the whole file at once and cuts it as line reads would:
// after a read error the piece it cut short is not handled, as a line read
// would not give it.
template <typename Handler>
bool eachLine(FILE* file, RspLineCache* cache, unsigned wanted, Handler handle) {
  char buffer[kLineBuffer];
  int lineNumber = 0;
  if (cache != nullptr && cache->complete) {
    const bool atStart = std::fseek(file, 0, SEEK_SET) == 0;
    std::clearerr(file);
    if (!atStart) return true;
    for (const RspLineCache::Line& line : cache->lines) {
      ++lineNumber;
      if ((line.marks & wanted) == 0) continue;
      std::memcpy(buffer, cache->text.data() + line.at, line.length);
      buffer[line.length] = '\0';
      handle(buffer, lineNumber);
    }
    return true;
  }
  std::rewind(file);
  const DeclarationMarker declarationMarks;
  if (cache == nullptr) {
    while (std::fgets(buffer, sizeof(buffer), file) != nullptr) {
      ++lineNumber;
      if ((wanted & kEveryLine) != 0 || (declarationMarks(buffer) & wanted) != 0) {
        handle(buffer, lineNumber);
      }
    }
    return std::ferror(file) == 0;
  }
  cache->clear();
  const bool readWhole = readRest(file, cache->text);
  const char* data = cache->text.data();
  const size_t size = cache->text.size();
  for (size_t at = 0; at < size;) {
    bool ended = false;
    const size_t full = bufferFull(data + at, size - at, ended);
    if (!readWhole && !ended && at + full == size) break;
    std::memcpy(buffer, data + at, full);
    buffer[full] = '\0';
    const size_t length = std::strlen(buffer);
    const uint32_t marks = declarationMarks(buffer);
    cache->lines.push_back(RspLineCache::Line{at, static_cast<uint32_t>(length), marks});
    at += full;
    ++lineNumber;
    if ((marks & wanted) != 0) handle(buffer, lineNumber);
  }
  cache->complete = readWhole;
  if (!readWhole) cache->clear();
  return readWhole;
}

bool isDeclaration(const RspLineParts& parts, const char* kind) {
  return parts.isKeyword && parts.value != nullptr && strcmp_ci(parts.name, kind) == 0;
}

long numberOf(keyword* k) {
  const char* v = k->getValue();
  return v != nullptr ? std::atol(v) : 0;
}

}  // namespace

namespace {

// The keyword array's slots are made one by one in storage of their own, so
// that a growth makes only the free slots it adds and the keywords move over
// without leaving cleared slots behind to be destroyed.
keyword* makeSlots(int capacity, const keyword* from, int count) {
  void* storage = ::operator new(sizeof(keyword) * static_cast<size_t>(capacity), std::nothrow);
  if (storage == nullptr) return nullptr;
  keyword* slots = static_cast<keyword*>(storage);
  for (int i = 0; i < count; ++i) new (&slots[i]) keyword(from[i], keyword::Relocated{});
  for (int i = count; i < capacity; ++i) new (&slots[i]) keyword();
  return slots;
}

// The keyword array grows by half of what it holds, and by at least one step,
// so that every keyword moves a bounded number of times however long the
// file is. 0 when the array cannot grow any further.
int grownCapacity(int capacity) {
  const int limit = std::numeric_limits<int>::max();
  const int step = capacity / 2 > kKeywordStep ? capacity / 2 : kKeywordStep;
  return capacity > limit - step ? 0 : capacity + step;
}

void releaseSlots(keyword* slots, int capacity) {
  if (slots == nullptr) return;
  for (int i = 0; i < capacity; ++i) slots[i].~keyword();
  ::operator delete(slots);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

ResponseFile::ResponseFile() {
  URETraceScope t("ResponseFile::ResponseFile");
  initEmpty();
}

ResponseFile::ResponseFile(const char* filePath) {
  URETraceScope t("ResponseFile::ResponseFile");
  initEmpty();
  if (filePath == nullptr) {
    status = RSP_STATUS_CANNOT_OPEN;
    t.ret(status);
    return;
  }
  iCopyCut(path, sizeof(path), filePath);
  ureTraceText("ResponseFile::ResponseFile", 10, path);
  FILE* file = std::fopen(filePath, "re");
  if (file == nullptr) {
    status = RSP_STATUS_CANNOT_OPEN;
    t.ret(status);
    return;
  }
  readStream(file);
  std::fclose(file);
  t.ret(status);
}

ResponseFile::ResponseFile(FILE* file) {
  URETraceScope t("ResponseFile::ResponseFile");
  initEmpty();
  readStream(file);
  t.ret(status);
}

ResponseFile::~ResponseFile() {
  URETraceScope t("ResponseFile::~ResponseFile");
  releaseSlots(keywords, keywordCapacity);
  freeList(instances, instanceCount);
  freeList(nodes, nodeCount);
  freeList(contacts, contactCount);
  freeList(databases, databaseCount);
  freeList(encrypted, encryptedCount);
}

void ResponseFile::initEmpty() {
  keywordCount = 0;
  keywordCapacity = 0;
  status = RSP_STATUS_OK;
  keywords = nullptr;
  path[0] = '\0';
  tirvInstance[0] = '\0';
  instances = nullptr;
  instanceCount = instanceCapacity = 0;
  contactCapacity = databaseCapacity = nodeCapacity = 0;
  nodes = contacts = databases = nullptr;
  nodeCount = contactCount = databaseCount = 0;
  encrypted = nullptr;
  encryptedCount = encryptedCapacity = 0;
  passLines = nullptr;
}

void ResponseFile::readStream(FILE* file) {
  RspLineCache lines;
  // Room for the whole file, so that it is read at once and not copied
  // again and again while it grows.
  struct stat info {};
  if (file != nullptr && fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) &&
      info.st_size > 0 && info.st_size < (1 << 26)) {
    const size_t size = static_cast<size_t>(info.st_size);
    lines.text.reserve(size + 1);
    lines.lines.reserve(size / 16 + 16);
  }
  passLines = &lines;
  RetrieveEncrypted(file);
  ParseResponseFile(file);
  passLines = nullptr;
  // The stream is left where a last pass over it would have left it.
  if (file != nullptr && lines.complete) std::fseek(file, 0, SEEK_END);
}

void ResponseFile::markInvalid() {
  // A worse status (read error, no memory) is not hidden behind "invalid".
  if (status == RSP_STATUS_OK) status = RSP_STATUS_INVALID;
}

// ---------------------------------------------------------------------------
// Passes over the file

void ResponseFile::RetrieveEncrypted(FILE* file) {
  URETraceScope t("ResponseFile::RetrieveEncrypted");
  if (file == nullptr) {
    status = RSP_STATUS_READ_ERROR;
    return;
  }
  // A line that cannot begin with the word declares nothing; it is looked
  // at all only for a trace, which records every look.
  const unsigned wanted = URETrace::isActive() ? kEveryLine : markOf("ENCRYPTED");
  bool ok = eachLine(file, passLines, wanted, [this](char* line, int) {
    char name[kEncipheredEntry];
    if (rspEncipheredDeclaration(line, name, sizeof(name))) AddEncryptedEntry(name);
  });
  if (!ok) status = RSP_STATUS_READ_ERROR;
  t.ret(status);
}

void ResponseFile::AddEncryptedEntry(const char* name) {
  URETraceScope t("ResponseFile::AddEncryptedEntry");
  if (name == nullptr) return;
  appendEntry(name, &encrypted, &encryptedCount, &encryptedCapacity, kEncipheredEntry);
  ureTraceText("ResponseFile::AddEncryptedEntry", 10, name);
}

void ResponseFile::ParseResponseFile(FILE* file) {
  URETraceScope t("ResponseFile::ParseResponseFile");
  if (file == nullptr) {
    status = RSP_STATUS_READ_ERROR;
    t.ret(status);
    return;
  }
  RetrieveInstances(file);
  RetrievePrefixInfo(file, "NEW_NODE", kSectionEntry, &nodeCount, &nodes, &nodeCapacity);
  RetrievePrefixInfo(file, "CONTACT", kSectionEntry, &contactCount, &contacts, &contactCapacity);
  RetrievePrefixInfo(file, "DATABASE", kSectionEntry, &databaseCount, &databases,
                     &databaseCapacity);
  if (!runKeywordPass(file)) {
    t.ret(status);
    return;
  }
  CheckDirectoryNames();
  CheckBackupTarget();
  for (int set = 1; set <= 3; ++set) CheckAgentKeywords(set);
  t.ret(status);
}

void ResponseFile::RetrieveInstances(FILE* file) {
  URETraceScope t("ResponseFile::RetrieveInstances");
  const unsigned wanted = markOf("INSTANCE") | markOf("TIRV_INSTANCE");
  bool ok = eachLine(file, passLines, wanted, [this](char* line, int) {
    RspLineParts parts = rspSplitLine(line);
    if (isDeclaration(parts, "INSTANCE")) {
      appendEntry(parts.value, &instances, &instanceCount, &instanceCapacity, kSectionEntry);
      sectionsChanged();
    } else if (isDeclaration(parts, "TIRV_INSTANCE")) {
      iCopyCut(tirvInstance, sizeof(tirvInstance), parts.value);
    }
  });
  if (!ok) status = RSP_STATUS_READ_ERROR;
  t.ret(instanceCount);
}

void ResponseFile::RetrievePrefixInfo(FILE* file, const char* kind, int size, int* count,
                                      char*** list, int* capacity) {
  URETraceScope t("ResponseFile::RetrievePrefixInfo");
  freeList(*list, *count);
  *capacity = 0;
  sectionsChanged();
  bool ok = eachLine(file, passLines, markOf(kind), [&](char* line, int) {
    RspLineParts parts = rspSplitLine(line);
    if (isDeclaration(parts, kind)) {
      appendEntry(parts.value, list, count, capacity, static_cast<unsigned int>(size));
      sectionsChanged();
    }
  });
  if (!ok) status = RSP_STATUS_READ_ERROR;
  t.ret(*count);
}

bool ResponseFile::runKeywordPass(FILE* file) {
  URETraceScope t("ResponseFile::runKeywordPass");
  int invalidCount = 0;
  // A name a line at most: the index is made that large at once.
  if (passLines != nullptr && passLines->complete) keywordIndex.reserve(passLines->lines.size());
  bool ok = eachLine(file, passLines, kEveryLine, [&](char* line, int lineNumber) {
    addKeyword(line, lineNumber, invalidCount);
  });
  if (!ok) {
    dropAllKeywords();
    status = RSP_STATUS_READ_ERROR;
    return false;
  }
  if (invalidCount > 0) markInvalid();
  t.ret(invalidCount);
  return true;
}

// ---------------------------------------------------------------------------
// Keywords

int ResponseFile::ExpandListIfRequired() {
  URETraceScope t("ResponseFile::ExpandListIfRequired");
  if (keywordCount < keywordCapacity) return t.ret(1);
  const int larger = grownCapacity(keywordCapacity);
  if (larger <= keywordCapacity) {
    dropAllKeywords();
    status = RSP_STATUS_NO_MEMORY;
    return t.ret(0);
  }
  keyword* grown = makeSlots(larger, keywords, keywordCount);
  if (grown == nullptr) {
    dropAllKeywords();
    status = RSP_STATUS_NO_MEMORY;
    return t.ret(0);
  }
  // Every slot of the full array held a keyword, and each has moved: the
  // storage goes without destroying them.
  ::operator delete(keywords);
  keywords = grown;
  keywordCapacity = larger;
  return t.ret(1);
}

void ResponseFile::dropAllKeywords() {
  keywordIndex.clear();
  releaseSlots(keywords, keywordCapacity);
  keywords = nullptr;
  keywordCount = 0;
  keywordCapacity = 0;
}

void ResponseFile::addKeyword(char* line, int lineNumber, int& invalidCount) {
  URETraceScope t("ResponseFile::addKeyword");
  if (line == nullptr || status == RSP_STATUS_NO_MEMORY) return;
  // Looking for a secret in every line costs more than the rest of the
  // line's work: only a trace that records it needs to know.
  if (URETrace::isActive()) {
    ureTraceText("ResponseFile::addKeyword", 10,
                 rspLineMentionsSecret(line) ? URE_MASKED_VALUE : line);
  }
  if (!ExpandListIfRequired()) return;
  keyword parsed(line, lineNumber, this, keyword::InOwnersStore{&parsedUpperName});
  keyword& slot = keywords[keywordCount];
  slot.swap(parsed);
  if (slot.getStatus() == KW_STATUS_UNKNOWN) {
    ++invalidCount;
  } else if (slot.getValue() == nullptr) {
    keyword empty;
    slot.swap(empty);
    return;
  } else if (slot.getStatus() != KW_STATUS_VALID) {
    ++invalidCount;
  }
  ++keywordCount;
  int first = indexParsedKeyword(keywordCount - 1);
  if (slot.allowMultiple() == 0 && first < keywordCount - 1) {
    removeEarlierDuplicate(first, invalidCount);
  }
}

// Adds the keyword at index (the last one, just parsed: the table match has
// put its name in upper case already) to the index; answers the first
// position that holds its name.
int ResponseFile::indexParsedKeyword(int index) {
  if (keywords[index].getName() == nullptr) return index;
  return keywordIndex.addUpper(parsedUpperName.view(), index);
}

// Drops the keyword at index from the index; every later one moves down.
void ResponseFile::unindexKeyword(int index) {
  const char* name = keywords[index].getName();
  keywordIndex.remove(name != nullptr ? name : "", index);
}

// The later line wins: the earlier keyword of the same name goes, with
// message 5009 naming it.
void ResponseFile::removeEarlierDuplicate(int i, int& invalidCount) {
  URETraceScope t("ResponseFile::removeEarlierDuplicate");
  const char* earlier = keywords[i].getName();
  char shown[KEYWORD_NAME_SHOWN_SIZE];
  MsgTokenHolder tokens(iShownKeywordName(earlier, shown, sizeof(shown)));
  ureSendInfo(URE_TYPE_LOG_ERROR, "ResponseFile::addKeyword", 20, URE_RC_ALREADY_REGISTERED,
              URE_RC_ALREADY_REGISTERED, &tokens, 0, 1);
  if (keywords[i].getStatus() != KW_STATUS_VALID) --invalidCount;
  unindexKeyword(i);
  for (int j = i; j + 1 < keywordCount; ++j) keywords[j].swap(keywords[j + 1]);
  keyword empty;
  keywords[keywordCount - 1].swap(empty);
  --keywordCount;
  t.ret(i);
}

keyword* ResponseFile::getKeyword(int i) {
  URETraceScope t("ResponseFile::getKeyword");
  if (i < 0 || i >= keywordCount) return nullptr;
  return &keywords[i];
}

int ResponseFile::getKeywordIndex(const char* name, int start) const {
  URETraceScope t("ResponseFile::getKeywordIndex");
  if (name == nullptr) return t.ret(-1);
  return t.ret(keywordIndex.find(name, start < 0 ? 0 : start));
}

keyword* ResponseFile::getKeyword(const char* name, int start) {
  return getKeyword(getKeywordIndex(name, start));
}

int ResponseFile::numberOfKeywords(const char* name, int start) const {
  URETraceScope t("ResponseFile::numberOfKeywords");
  int found = 0;
  for (int i = getKeywordIndex(name, start); i >= 0; i = getKeywordIndex(name, i + 1)) ++found;
  return t.ret(found);
}

// ---------------------------------------------------------------------------
// Section names and enciphered names

void ResponseFile::addInstance(const char* name) {
  URETraceScope t("ResponseFile::addInstance");
  iAppendToList(name, &instances, &instanceCount, &instanceCapacity, kSectionEntry);
  sectionsChanged();
}

void ResponseFile::addContact(const char* name) {
  URETraceScope t("ResponseFile::addContact");
  iAppendToList(name, &contacts, &contactCount, &contactCapacity, kAddedEntry);
  sectionsChanged();
}

void ResponseFile::addDatabase(const char* name) {
  URETraceScope t("ResponseFile::addDatabase");
  iAppendToList(name, &databases, &databaseCount, &databaseCapacity, kAddedEntry);
  sectionsChanged();
}

void ResponseFile::addNode(const char* name) {
  URETraceScope t("ResponseFile::addNode");
  iAppendToList(name, &nodes, &nodeCount, &nodeCapacity, kAddedEntry);
  sectionsChanged();
}

const RspSectionIndex& ResponseFile::getSectionIndex() const {
  if (!sectionIndex) {
    std::unique_ptr<RspSectionIndex> index(new RspSectionIndex());
    for (int i = 0; i < instanceCount; ++i) index->add(RSP_SECTION_INSTANCE, instances[i]);
    for (int i = 0; i < nodeCount; ++i) index->add(RSP_SECTION_NODE, nodes[i]);
    for (int i = 0; i < contactCount; ++i) index->add(RSP_SECTION_CONTACT, contacts[i]);
    for (int i = 0; i < databaseCount; ++i) index->add(RSP_SECTION_DATABASE, databases[i]);
    sectionIndex = std::move(index);
  }
  return *sectionIndex;
}

const char* ResponseFile::getInstanceName(int i) const {
  return i >= 0 && i < instanceCount ? instances[i] : nullptr;
}

int ResponseFile::IsEncrypted(const char* name) const {
  URETraceScope t("ResponseFile::IsEncrypted");
  if (name == nullptr) return t.ret(0);
  return t.ret(listHolds(encrypted, encryptedCount, name) ? 1 : 0);
}

int ResponseFile::getListPrefixVals(const char* kind, char*** list, int* count) const {
  URETraceScope t("ResponseFile::getListPrefixVals");
  if (kind == nullptr || list == nullptr || count == nullptr) return t.ret(1);
  char** found = nullptr;
  int n = 0;
  if (std::strcmp(kind, "NEW_NODE") == 0) {
    found = nodes;
    n = nodeCount;
  } else if (std::strcmp(kind, "CONTACT") == 0) {
    found = contacts;
    n = contactCount;
  } else if (std::strcmp(kind, "DATABASE") == 0) {
    found = databases;
    n = databaseCount;
  } else {
    return t.ret(1);
  }
  *list = found;
  *count = n;
  return t.ret(0);
}

// ---------------------------------------------------------------------------
// Checks across keywords

void ResponseFile::CheckDirectoryNames() {
  URETraceScope t("ResponseFile::CheckDirectoryNames");
  keyword* object = getKeyword("ZYB.DIR_OBJ_NAME", 0);
  keyword* dirPath = getKeyword("ZYB.DIR_PATH_NAME", 0);
  if (object == nullptr || dirPath == nullptr) return;
  const char* a = object->getValue();
  const char* b = dirPath->getValue();
  size_t total = (a != nullptr ? std::strlen(a) : 0) + (b != nullptr ? std::strlen(b) : 0);
  if (total > 255) {
    object->invalidate();
    dirPath->invalidate();
    markInvalid();
  }
}

void ResponseFile::CheckBackupTarget() {
  URETraceScope t("ResponseFile::CheckBackupTarget");
  keyword* target = getKeyword("TIRV.TIRV_BACKUP_TARGET", 0);
  keyword* dirName = getKeyword("TIRV.TIRV_BACKUP_DIR_NAME", 0);
  if (target == nullptr || dirName == nullptr) return;
  const char* kind = target->getValue();
  const char* dir = dirName->getValue();
  if (kind == nullptr || (strcmp_ci(kind, "WEND") != 0 && strcmp_ci(kind, "OSWEND") != 0)) return;
  if (dir == nullptr || *dir == '\0') return;
  dirName->invalidate();
  markInvalid();
}

namespace {

enum AgentKeyword {
  FCM_NUM_ANCHORS, FCM_NUM_CONNECT, FCM_NUM_RQB, MAXAGENTS, MAXCAGENTS, MAXDARI,
  MAX_COORDAGENTS, NUM_INITAGENTS, NUM_POOLAGENTS, MAX_LOGICAGENTS, AGENT_KEYWORDS
};

const char* const kAgentNames[AGENT_KEYWORDS] = {
  "FCM_NUM_ANCHORS", "FCM_NUM_CONNECT", "FCM_NUM_RQB", "MAXAGENTS", "MAXCAGENTS", "MAXDARI",
  "MAX_COORDAGENTS", "NUM_INITAGENTS", "NUM_POOLAGENTS", "MAX_LOGICAGENTS",
};

struct AgentValues {
  keyword* kw[AGENT_KEYWORDS];
  long value[AGENT_KEYWORDS];
  bool has(int i) const { return kw[i] != nullptr; }
};

}  // namespace

void ResponseFile::CheckAgentKeywords(int set) {
  URETraceScope t("ResponseFile::CheckAgentKeywords");
  static const char* const prefixes[] = {"ZYB.", "TIRV.", "ZYBCTLSV."};
  if (set < 1 || set > 3) return;
  AgentValues a{};
  for (int i = 0; i < AGENT_KEYWORDS; ++i) {
    std::string full = std::string(prefixes[set - 1]) + kAgentNames[i];
    keyword* k = getKeyword(full.c_str(), 0);
    // Present means found and valid; its number is read from its value.
    if (k != nullptr && k->getStatus() == KW_STATUS_VALID) {
      a.kw[i] = k;
      a.value[i] = numberOf(k);
    }
  }
  auto fail = [&](int x, int y) {
    a.kw[x]->invalidate();
    a.kw[y]->invalidate();
    markInvalid();
  };
  if (a.has(FCM_NUM_RQB)) {
    for (int x : {FCM_NUM_ANCHORS, FCM_NUM_CONNECT}) {
      if (a.has(x) && a.value[x] > a.value[FCM_NUM_RQB]) fail(x, FCM_NUM_RQB);
    }
  }
  if (a.has(MAXAGENTS)) {
    for (int x : {MAXCAGENTS, MAXDARI, MAX_COORDAGENTS, NUM_INITAGENTS, NUM_POOLAGENTS}) {
      if (a.has(x) && a.value[x] > a.value[MAXAGENTS]) fail(x, MAXAGENTS);
    }
    if (a.has(MAX_COORDAGENTS) && a.has(NUM_INITAGENTS) && a.value[MAX_COORDAGENTS] != -1 &&
        a.value[MAXAGENTS] < a.value[MAX_COORDAGENTS] + a.value[NUM_INITAGENTS]) {
      fail(MAX_COORDAGENTS, NUM_INITAGENTS);
      a.kw[MAXAGENTS]->invalidate();
    }
  }
  if (a.has(MAX_COORDAGENTS)) {
    long coord = a.value[MAX_COORDAGENTS];
    long limit = coord;
    if (limit == -1) {
      limit = a.has(MAXAGENTS) && a.has(NUM_INITAGENTS)
                  ? a.value[MAXAGENTS] - a.value[NUM_INITAGENTS] : -1;
    }
    for (int x : {MAXCAGENTS, MAXDARI}) {
      if (a.has(x) && a.value[x] > limit) fail(x, MAX_COORDAGENTS);
    }
    if (a.has(MAX_LOGICAGENTS)) {
      long logical = a.value[MAX_LOGICAGENTS] == -1 ? coord : a.value[MAX_LOGICAGENTS];
      if (logical < coord) fail(MAX_LOGICAGENTS, MAX_COORDAGENTS);
    }
  }
  t.ret(status);
}

// ---------------------------------------------------------------------------
// Writer

int ResponseFile::outputToFile(const char* outPath) {
  URETraceScope t("ResponseFile::outputToFile");
  // The lines are gathered first and the file is replaced as a whole, so a
  // failure leaves the file that was there before.
  char* text = nullptr;
  size_t size = 0;
  FILE* lines = outPath != nullptr ? open_memstream(&text, &size) : nullptr;
  if (lines == nullptr) {
    status = RSP_STATUS_WRITE_ERROR;
    return t.ret(status);
  }
  bool written = true;
  for (int i = 0; i < keywordCount && written; ++i) {
    if (keywords[i].getStatus() != KW_STATUS_VALID) continue;
    written = keywords[i].appendToOutputFile(lines) == KW_STATUS_VALID;
  }
  written = std::fclose(lines) == 0 && written;
  // The copy may hold passwords: a new file is readable by its owner only.
  if (!written || zybRewriteFile(outPath, text, size, 0600) != 0) status = RSP_STATUS_WRITE_ERROR;
  std::free(text);
  return t.ret(status);
}

// ---------------------------------------------------------------------------
// The fileless form

FilelessResponseFile::FilelessResponseFile() : FilelessResponseFile(0u, 0u) {}

FilelessResponseFile::FilelessResponseFile(unsigned int first) : FilelessResponseFile(first, 0u) {}

// The two values are kept for the wizard; no operation consults them.
FilelessResponseFile::FilelessResponseFile(unsigned int first, unsigned int second)
    : ResponseFile(), firstValue(first), secondValue(second) {
  URETraceScope t("FilelessResponseFile::FilelessResponseFile");
}

void FilelessResponseFile::setTirvInstance(const char* name) {
  URETraceScope t("FilelessResponseFile::setTirvInstance");
  iCopyCut(tirvInstance, sizeof(tirvInstance), name);
}

// ---------------------------------------------------------------------------
// Free functions

int IsValueOk(const char* prefix, const char* name, const char* value, ResponseFile* file) {
  URETraceScope t("IsValueOk");
  if (name == nullptr || value == nullptr) return t.ret(0);
  ureTraceText("IsValueOk", 10, name);
  ureTraceText("IsValueOk", 20, rspIsSecretName(name) ? URE_MASKED_VALUE : value);
  if (*rspSkipBlanks(value) == '\0' || strcmp_ci(value, "BLANK") == 0) return t.ret(0);
  keyword probe(prefix, name, value, file);
  return t.ret(probe.getStatus() == KW_STATUS_VALID ? 1 : 0);
}

int isBoolValueTrue(const char* value) {
  URETraceScope t("isBoolValueTrue");
  static const char* const yes[] = {"yes", "true", "1", "on", "y", "t", "ACCEPT"};
  if (value == nullptr) return t.ret(0);
  for (const char* word : yes) {
    if (strcmp_ci(value, word) == 0) return t.ret(1);
  }
  return t.ret(0);
}

int strcmp_ci(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
  const UpperCaseTable toUpper;
  for (;; ++a, ++b) {
    int c = compareUpper(toUpper, static_cast<unsigned char>(*a), static_cast<unsigned char>(*b));
    if (c != 0 || *a == '\0') return c;
  }
}

int strncmp_ci(const char* a, const char* b, unsigned int n) {
  if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
  const UpperCaseTable toUpper;
  for (unsigned int i = 0; i < n; ++i) {
    int c =
        compareUpper(toUpper, static_cast<unsigned char>(a[i]), static_cast<unsigned char>(b[i]));
    if (c != 0 || a[i] == '\0') return c;
  }
  return 0;
}

int trimTrailingSpaceAndNewline(char* dst, const char* src) {
  URETraceScope t("trimTrailingSpaceAndNewline");
  if (dst == nullptr) return t.ret(0);
  if (src == nullptr) {
    *dst = '\0';
    return t.ret(0);
  }
  size_t length = static_cast<size_t>(rspEndOfNonBlank(src) - src);
  std::memmove(dst, src, length);
  dst[length] = '\0';
  return t.ret(0);
}

void iAppendToList(const char* name, char*** list, int* count, int* capacity, unsigned int size) {
  URETraceScope t("iAppendToList");
  if (name == nullptr || list == nullptr || count == nullptr || capacity == nullptr) return;
  if (*list != nullptr && listHolds(*list, *count, name)) return;
  appendEntry(name, list, count, capacity, size);
}
