#include "sqloenvprf.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "sqloenvcodes.h"
#include "sqloenvint.h"
#include "sqloenvtable.h"
#include "zybibounded.h"
#include "zybitrc.h"

namespace {

const mode_t PROFILE_MODE = 0664;
const char GLOBAL_NAME[] = SQLO_GLOBAL_PROFILE;

bool isBlank(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

// Position of the variable's value: the last of its lines.
int findValue(const SEnvProfile& profile, int index) {
  int found = -1;
  for (size_t i = 0; i < profile.values.size(); ++i) {
    if (profile.values[i].index == index)
      found = static_cast<int>(i);
    else if (profile.values[i].index < index)
      break;
  }
  return found;
}

// One line of a profile into the list: 0 when it holds no value, else the
// insertion's result, with *inserted set.
int parseLine(const std::string& line, std::vector<EnvValue>* list, bool* inserted) {
  *inserted = false;
  const char* cursor = line.c_str();
  while (isBlank(*cursor)) ++cursor;
  if (*cursor == '\0' || *cursor == '#') return 0;
  int index = EnvParseValName(&cursor);
  if (index < 0) return 0;
  char value[ENV_VALUE_SIZE];
  int length = sizeof value;
  EnvParseValData(cursor, envHasFlag(index, ENV_FLAG_UPPER), value, &length);
  *inserted = true;
  return EnvPrfAddToList(index, value, list);
}

bool holdsBlank(const std::string& value) {
  for (char c : value)
    if (isBlank(c)) return true;
  return false;
}

// How a value is written so that it reads back the same: between single
// quotes, between double quotes when it holds a single quote, and bare when
// it holds both (only a hand-edited file holds such a value; bare, it reads
// back whole as long as it holds no blank and does not begin with a quote).
// False when it cannot be written so.
bool quotedValue(const std::string& value, std::string* out) {
  const bool single = value.find('\'') != std::string::npos;
  const bool doubled = value.find('"') != std::string::npos;
  if (value.find('\n') != std::string::npos) return false;
  if (!single || !doubled) {
    const char quote = single ? '"' : '\'';
    *out = quote + value + quote;
    return true;
  }
  if (holdsBlank(value) || value[0] == '\'' || value[0] == '"') return false;
  *out = value;
  return true;
}

// The file's text; false when a value cannot be written in the format (a
// rewrite never changes a value it was not asked to change).
bool profileText(const SEnvProfile& profile, std::string* text) {
  text->clear();
  std::string written;
  for (const EnvValue& v : profile.values) {
    if (!envIndexValid(v.index)) continue;
    if (!quotedValue(v.value, &written)) return false;
    *text += EnvVarList[v.index].name;
    *text += '=';
    *text += written;
    *text += '\n';
  }
  return true;
}

// Rewrites the file from the value list. A set write gives the file mode
// 0664 and, for an instance or node profile, the instance's user and that
// user's primary group; a delete write keeps owner and mode.
int writeProfile(SEnvProfile* profile, bool setWrite) {
  URETraceScope t("EnvPrfWrite");
  const ZybRewriteAttributes attributes = EnvAccountAttributes(
      (profile->flags & ENV_PRF_GLOBAL) == 0 ? profile->instance : nullptr, PROFILE_MODE);
  std::string text;
  if (!profileText(*profile, &text)) {
    ureTraceText(t.name(), 10, profile->path);
    return t.ret(SQLO_RC_BAD_ARGUMENT);
  }
  bool missing = false;
  int rc = EnvRewriteFile(profile->location, text, PROFILE_MODE, setWrite ? &attributes : nullptr,
                          ENV_FILE_ATTEMPTS, &missing);
  if (missing) return t.ret(SQLO_RC_NOT_REGISTERED);
  if (rc == 0) profile->flags &= ~ENV_PRF_FILE_MISSING;
  return t.ret(rc);
}

}  // namespace

char* EnvToUpper(char* text) {
  if (text == nullptr) return nullptr;
  for (char* p = text; *p != '\0'; ++p)
    *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
  return text;
}

int EnvParseValName(const char** cursor) {
  const char* p = *cursor;
  std::string name;
  while (*p != '\0' && *p != '=') {
    if (name.size() < ENV_VALUE_MAX)
      name += static_cast<char>(toupper(static_cast<unsigned char>(*p)));
    ++p;
  }
  if (*p == '=') ++p;
  *cursor = p;
  return sqloEnvNameToIndex(name.c_str());
}

void EnvParseValData(const char* text, int upper, char* out, int* length) {
  const int size = *length;
  if (out == nullptr || size <= 0) {
    *length = 0;
    return;
  }
  const char* p = text;
  while (isBlank(*p)) ++p;
  char quote = (*p == '\'' || *p == '"') ? *p : '\0';
  if (quote != '\0') ++p;
  int n = 0;
  while (*p != '\0' && n < size - 1 && n < ENV_VALUE_MAX) {
    if (quote != '\0' ? *p == quote : isBlank(*p)) break;
    out[n++] = upper ? static_cast<char>(toupper(static_cast<unsigned char>(*p))) : *p;
    ++p;
  }
  out[n] = '\0';
  *length = n + 1;
}

bool EnvPrfValueWritable(const char* value) {
  if (value == nullptr) return true;
  // A longer value would read back cut.
  if (strlen(value) > static_cast<size_t>(ENV_VALUE_MAX)) return false;
  if (strchr(value, '\n') != nullptr) return false;
  return strchr(value, '\'') == nullptr || strchr(value, '"') == nullptr;
}

int EnvPrfAddToList(int index, const char* value, std::vector<EnvValue>* list) {
  // After every value of a higher or the same index: lines of one variable
  // stay in the order they were read or added.
  size_t at = 0;
  while (at < list->size() && (*list)[at].index >= index) ++at;
  list->insert(list->begin() + static_cast<long>(at),
               EnvValue{index, value != nullptr ? value : ""});
  return 0;
}

int EnvPrfRefresh(SEnvProfile* profile) {
  URETraceScope t("EnvPrfRefresh");
  profile->values.clear();
  profile->count = 0;
  FILE* in = nullptr;
  int rc = EnvOpenFile(&in, profile->location, "r", ENV_FILE_ATTEMPTS);
  if (rc != 0) return t.ret(rc);
  if (in == nullptr) {
    profile->flags |= ENV_PRF_FILE_MISSING;
    return t.ret(0);
  }
  profile->flags &= ~ENV_PRF_FILE_MISSING;
  std::string line;
  while (EnvReadLine(in, &line)) {
    bool inserted = false;
    int added = parseLine(line, &profile->values, &inserted);
    if (inserted) {
      rc = added;
      if (added == 0) ++profile->count;
    }
  }
  fclose(in);
  return t.ret(rc);
}

int EnvPrfOpen(const char* instance, int node, SEnvProfile** out) {
  URETraceScope t("EnvPrfOpen");
  *out = nullptr;
  if (instance == nullptr || instance[0] == '\0') return t.ret(SQLO_RC_BAD_ARGUMENT);
  std::unique_ptr<SEnvProfile> profile(new SEnvProfile);
  int rc;
  if (strcmp(instance, GLOBAL_NAME) == 0) {
    profile->flags = ENV_PRF_GLOBAL;
    rc = EnvKeyName(&profile->location, ENV_KEY_GLOBAL_PROFILE, instance, node);
  } else {
    rc = EnvKeyName(&profile->location, ENV_KEY_HOME_FILE, instance, node < 0 ? -1 : node);
  }
  if (rc != 0) return t.ret(rc);
  iCopyBounded(profile->path, profile->location.text().c_str());
  iCopyBounded(profile->instance, std::string(instance).substr(0, ENV_INSTANCE_SIZE - 1).c_str());
  rc = EnvPrfRefresh(profile.get());
  if (rc != 0) return t.ret(rc);
  if ((profile->flags & ENV_PRF_GLOBAL) == 0 && EnvIsAdminServerInstance(profile->instance))
    profile->flags |= ENV_PRF_ADMIN;
  *out = profile.release();
  return t.ret(0);
}

int EnvPrfGetValue(SEnvProfile* profile, int index, char** value) {
  *value = nullptr;
  int at = findValue(*profile, index);
  if (at < 0) return SQLO_RC_NOT_SET;
  *value = &profile->values[static_cast<size_t>(at)].value[0];
  return 0;
}

int EnvPrfGetValue(SEnvProfile* profile, int position, int* index, char** value) {
  if (position < 0 || position >= profile->count ||
      static_cast<size_t>(position) >= profile->values.size()) {
    if (index != nullptr) *index = -1;
    if (value != nullptr) *value = nullptr;
    return SQLO_RC_NO_MORE;
  }
  EnvValue& v = profile->values[static_cast<size_t>(position)];
  if (index != nullptr) *index = v.index;
  if (value != nullptr) *value = &v.value[0];
  return 0;
}

int EnvPrfSetValue(SEnvProfile* profile, int index, const char* value, int batch, int write) {
  URETraceScope t("EnvPrfSetValue");
  if (!envIndexValid(index) || !EnvPrfValueWritable(value)) return t.ret(SQLO_RC_BAD_ARGUMENT);
  int at = findValue(*profile, index);
  if (at >= 0) {
    profile->values[static_cast<size_t>(at)].value = value != nullptr ? value : "";
  } else {
    EnvPrfAddToList(index, value, &profile->values);
    ++profile->count;
  }
  if (write == 0) return t.ret(0);
  if (batch != 0) {
    ++profile->pendingSets;
    return t.ret(0);
  }
  return t.ret(EnvPrfExecSetList(profile));
}

int EnvPrfDelValue(SEnvProfile* profile, int index, int batch) {
  URETraceScope t("EnvPrfDelValue");
  int at = findValue(*profile, index);
  if (at < 0) return t.ret(SQLO_RC_NOT_SET);
  profile->values.erase(profile->values.begin() + at);
  --profile->count;
  if (batch != 0) {
    ++profile->pendingDeletes;
    return t.ret(0);
  }
  return t.ret(EnvPrfExecDelList(profile));
}

void EnvPrfDropAllValues(SEnvProfile* profile) {
  if (!profile->values.empty()) ++profile->pendingDeletes;
  profile->values.clear();
  profile->count = 0;
}

int EnvPrfExecSetList(SEnvProfile* profile) { return writeProfile(profile, true); }
int EnvPrfExecDelList(SEnvProfile* profile) { return writeProfile(profile, false); }

int EnvPrfExecBatch(SEnvProfile* profile) {
  URETraceScope t("EnvPrfExecBatch");
  int first = 0;
  int second = 0;
  if (profile->pendingSets > 0) {
    first = EnvPrfExecSetList(profile);
    profile->pendingSets = 0;
  }
  if (profile->pendingDeletes > 0) {
    second = EnvPrfExecDelList(profile);
    profile->pendingDeletes = 0;
  }
  return t.ret(first != 0 ? first : second);
}

void EnvProfileFree(SEnvProfile* profile) { delete profile; }

int EnvPrfClose(SEnvProfile* profile) {
  EnvProfileFree(profile);
  return 0;
}
