// The services file's lines: parsed, matched, written and handed over in a
// services record.
#include "zybgenregsrvline.h"

#include <arpa/inet.h>
#include <string.h>

#include <algorithm>

namespace genreg {

namespace {

const char BLANKS[] = " \t\r\v\f";

bool isBlank(char c) { return c != '\0' && strchr(BLANKS, c) != nullptr; }

// A name, protocol or alias the format can hold: one word without a
// comment sign.
bool isWord(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (isBlank(c) || c == '\n' || c == '#') return false;
  return true;
}

std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && isBlank(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !isBlank(text[end])) ++end;
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

std::string trimmed(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// "port/protocol" with a port of 1 to 65535 digits' worth.
bool parsePortProtocol(const std::string& word, ServiceFields& fields) {
  size_t slash = word.find('/');
  if (slash == 0 || slash == std::string::npos || slash > 5 || slash + 1 >= word.size())
    return false;
  unsigned int port = 0;
  for (size_t i = 0; i < slash; ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    port = port * 10 + static_cast<unsigned int>(word[i] - '0');
  }
  if (port == 0 || port > 65535) return false;
  fields.port = port;
  fields.protocol = word.substr(slash + 1);
  fields.hasProtocol = true;
  return true;
}

void parseEntry(ServiceLine& line) {
  std::string text = line.raw;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  size_t hash = text.find('#');
  std::string body = hash == std::string::npos ? text : text.substr(0, hash);
  std::vector<std::string> words = splitWords(body);
  if (words.size() < 2 || !parsePortProtocol(words[1], line.fields)) return;
  line.isEntry = true;
  line.fields.name = words[0];
  line.fields.hasName = true;
  line.fields.aliases.assign(words.begin() + 2, words.end());
  line.fields.hasAliases = !line.fields.aliases.empty();
  if (hash != std::string::npos) {
    line.fields.comment = trimmed(text.substr(hash + 1));
    line.fields.hasComment = !line.fields.comment.empty();
  }
}

const char* textOrNull(const char* text) {
  return text != nullptr && text[0] != '\0' ? text : nullptr;
}

}  // namespace

bool ServiceFields::sameEntry(const ServiceFields& other) const {
  return name == other.name && port == other.port && protocol == other.protocol &&
         aliases == other.aliases && comment == other.comment;
}

std::vector<ServiceLine> parseServices(const std::string& contents) {
  std::vector<ServiceLine> lines;
  size_t at = 0;
  while (at < contents.size()) {
    size_t end = contents.find('\n', at);
    end = end == std::string::npos ? contents.size() : end + 1;
    ServiceLine line;
    line.raw = contents.substr(at, end - at);
    parseEntry(line);
    lines.push_back(line);
    at = end;
  }
  return lines;
}

std::string joinLines(const std::vector<ServiceLine>& lines) {
  std::string contents;
  for (const ServiceLine& line : lines) contents += line.raw;
  return contents;
}

std::string formatEntry(const ServiceFields& fields) {
  std::string text = fields.name + "\t" + std::to_string(fields.port) + "/" + fields.protocol;
  if (!fields.aliases.empty()) {
    text += "\t";
    for (size_t i = 0; i < fields.aliases.size(); ++i) text += (i ? " " : "") + fields.aliases[i];
  }
  if (!fields.comment.empty()) text += "\t# " + fields.comment;
  return text;
}

int fieldsFromRecord(const ServicesRec* record, bool forWriting, ServiceFields& fields) {
  fields = ServiceFields();
  if (const char* name = textOrNull(record->entry.s_name)) {
    fields.name = name;
    fields.hasName = true;
  }
  fields.port = ntohs(static_cast<uint16_t>(record->entry.s_port & 0xffff));
  if (const char* protocol = textOrNull(record->entry.s_proto)) {
    fields.protocol = protocol;
    fields.hasProtocol = true;
  }
  if (record->entry.s_aliases != nullptr) {
    fields.hasAliases = true;
    size_t count = 0;
    for (char** slot = record->entry.s_aliases; *slot != nullptr; ++slot) {
      if (++count >= SERVICES_REC_ALIAS_SLOTS) return GENREG_RC_BAD_RECORD;
      fields.aliases.push_back(*slot);
    }
  }
  if ((record->flags & SERVICES_REC_FLAG_COMMENT) != 0 && textOrNull(record->comment)) {
    fields.comment = record->comment;
    fields.hasComment = true;
  }
  if (!forWriting) return 0;
  if (fields.hasName && !isWord(fields.name)) return GENREG_RC_BAD_RECORD;
  if (fields.hasProtocol && !isWord(fields.protocol)) return GENREG_RC_BAD_RECORD;
  for (const std::string& alias : fields.aliases)
    if (!isWord(alias)) return GENREG_RC_BAD_RECORD;
  if (fields.comment.find('\n') != std::string::npos) return GENREG_RC_BAD_RECORD;
  // The file gives a comment back without its surrounding blanks.
  fields.comment = trimmed(fields.comment);
  fields.hasComment = !fields.comment.empty();
  return 0;
}

bool entryMatches(const ServiceFields& entry, uint64_t mask, const ServiceFields& key,
                  NameRule rule) {
  if (mask & GENREG_MASK_NAME) {
    const std::vector<std::string>& aliases = entry.aliases;
    const bool named = entry.name == key.name ||
                       (rule == NameRule::NameOrAlias &&
                        std::find(aliases.begin(), aliases.end(), key.name) != aliases.end());
    if (!key.hasName || !named) return false;
  }
  if ((mask & GENREG_MASK_PORT) && (key.port == 0 || entry.port != key.port)) return false;
  if (key.hasProtocol && entry.protocol != key.protocol) return false;
  return true;
}

int fillRecord(const ServiceFields& entry, ServicesRec* record) {
  memset(record, 0, sizeof *record);
  char* at = record->pool;
  char* const end = record->pool + sizeof record->pool;
  // Places a text whole and answers its copy, or null when it does not fit.
  auto place = [&at, end](const std::string& text) -> char* {
    if (text.size() >= static_cast<size_t>(end - at)) return nullptr;
    char* copy = at;
    memcpy(copy, text.c_str(), text.size() + 1);
    at += text.size() + 1;
    return copy;
  };
  char* name = place(entry.name);
  char* protocol = name != nullptr ? place(entry.protocol) : nullptr;
  if (protocol == nullptr) {
    memset(record, 0, sizeof *record);
    return GENREG_RC_ENTRY_TOO_LARGE;
  }
  record->flags = SERVICES_REC_FLAG_ENTRY;
  record->entry.s_name = name;
  record->entry.s_port = static_cast<int>(htons(static_cast<uint16_t>(entry.port)));
  record->entry.s_proto = protocol;
  // The slot after the last alias stays null.
  size_t placed = 0;
  while (placed < entry.aliases.size() && placed + 1 < SERVICES_REC_ALIAS_SLOTS) {
    char* alias = place(entry.aliases[placed]);
    if (alias == nullptr) break;
    record->aliasSlots[placed++] = alias;
  }
  if (placed > 0) record->entry.s_aliases = record->aliasSlots;
  if (!entry.comment.empty() && (record->comment = place(entry.comment)) != nullptr)
    record->flags |= SERVICES_REC_FLAG_COMMENT;
  return 0;
}

}  // namespace genreg
