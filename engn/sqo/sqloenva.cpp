// Registry variables: names and indexes, the process's variable cache and
// system-variable cache, the lookups through the environment and the
// profiles, and setting variables in the process environment.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sqloenvcodes.h"
#include "sqloenvint.h"
#include "sqloenvreg.h"
#include "sqloenvtable.h"
#include "zybiexport.h"
#include "zybitrc.h"

namespace {

const char GLOBAL_NAME[] = SQLO_GLOBAL_PROFILE;
const size_t PROCESS_LIST_PART_MAX = 256;

enum : uint8_t {
  SLOT_ENVIRONMENT = 0,  // points into the environment, or nothing cached
  SLOT_UNSET = 1,        // known to be unset
  SLOT_OWNED = 2,        // an upper-cased or profile copy owned by the slot
  SLOT_PROFILE = 4,      // came from a profile
};

struct ProcVar {
  const char* value = nullptr;
  uint8_t state = SLOT_ENVIRONMENT;
  std::string owned;
};

struct SysVar {
  int index;
  size_t size;
  char buffer[256];
  bool fetched;
  bool set;
};

struct EnvState {
  ProcVar slots[ENV_VAR_COUNT];
  bool initialised = false;
  int adminServer = 0;
  EnvRegistry* registry = nullptr;
  // ZYBPATH, ZYBINSTPROF, ZYBINSTDEF, ZYBINSTANCE, ZYBNODE, in fetch order.
  SysVar sys[5] = {{ENV_IDX_ZYBPATH, 256, {}, false, false},
                   {ENV_IDX_ZYBINSTPROF, 256, {}, false, false},
                   {ENV_IDX_ZYBINSTDEF, 12, {}, false, false},
                   {ENV_IDX_ZYBINSTANCE, 12, {}, false, false},
                   {ENV_IDX_ZYBNODE, 8, {}, false, false}};
  bool instanceIsDefault = false;  // ZYBINSTANCE not found: the current instance is ZYBINSTDEF
  int node = -1;
  bool fetching = false;
};

EnvState& state() {
  static EnvState* s = new EnvState;
  return *s;
}

SysVar& sysVar(int index) {
  for (SysVar& v : state().sys)
    if (v.index == index) return v;
  return state().sys[0];
}

bool isNotFound(int rc) {
  return rc == SQLO_RC_NOT_SET || rc == SQLO_RC_NOT_REGISTERED || rc == SQLO_RC_NO_NODE;
}

std::string upperCopy(const char* text) {
  std::string copy(text);
  for (char& c : copy) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return copy;
}

void clearSlot(ProcVar* slot) {
  slot->value = nullptr;
  slot->state = SLOT_ENVIRONMENT;
  slot->owned.clear();
}

void ownSlot(ProcVar* slot, const std::string& text, uint8_t extra) {
  slot->owned = text;
  slot->value = slot->owned.c_str();
  slot->state = static_cast<uint8_t>(SLOT_OWNED | extra);
}

// A cached value answers: "NULL" and "" count as not set.
int answerSlot(const ProcVar& slot, const char** value) {
  if (slot.value[0] == '\0' || strcmp(slot.value, "NULL") == 0) {
    *value = nullptr;
    return SQLO_RC_NOT_SET;
  }
  *value = slot.value;
  return 0;
}

// One profile of the chain: 0 with its value, a not-found code, or a failure.
int profileValue(int index, const char* instance, int node, bool fresh, std::string* value) {
  if (fresh) {
    SEnvProfile* profile = nullptr;
    int rc = EnvPrfOpen(instance, node, &profile);
    if (rc != 0) return rc;
    char* text = nullptr;
    rc = EnvPrfGetValue(profile, index, &text);
    if (rc == 0) *value = text;
    EnvPrfClose(profile);
    return rc;
  }
  SEnvProfile* profile = nullptr;
  int rc = EnvRegGetProfile(state().registry, instance, node, &profile);
  if (rc != 0) return rc;
  char* text = nullptr;
  rc = EnvPrfGetValue(profile, index, &text);
  if (rc == 0) *value = text;
  return rc;
}

// The profile chain of a registry variable: the global profile first for a
// global-only variable, else the current instance's profile of the current
// node; then the instance profile when a node is current; then the global
// profile.
int profileChain(int index, bool fresh, std::string* value) {
  const char* instance = EnvCurrentInstance();
  const int node = EnvCurrentNode();
  const bool globalOnly = envHasFlag(index, ENV_FLAG_GLOBAL_ONLY);
  int rc = globalOnly ? profileValue(index, GLOBAL_NAME, -1, fresh, value)
                      : profileValue(index, instance, node, fresh, value);
  if (isNotFound(rc) && node != -1) rc = profileValue(index, instance, -1, fresh, value);
  if (isNotFound(rc)) rc = profileValue(index, GLOBAL_NAME, -1, fresh, value);
  return rc;
}

void initCache() {
  EnvState& s = state();
  if (s.initialised) return;
  for (ProcVar& slot : s.slots) clearSlot(&slot);
  EnvQueryZYBSystemVariables();
  for (SysVar& v : s.sys) {
    if (v.index == ENV_IDX_ZYBINSTANCE && s.instanceIsDefault) {
      SysVar& def = sysVar(ENV_IDX_ZYBINSTDEF);
      if (def.set) s.slots[v.index].value = def.buffer;
    } else if (v.set) {
      s.slots[v.index].value = v.buffer;
    }
  }
  if (s.registry == nullptr && EnvRegOpen(&s.registry) != 0) s.registry = nullptr;
  s.initialised = true;
  const char* instance = EnvCurrentInstance();
  s.adminServer = (instance != nullptr && EnvIsAdminServerInstance(instance)) ? 1 : 0;
}

// Copies a value found for the uncached and explicit lookups.
void copyOut(char* buffer, unsigned size, const char* text, bool upper) {
  EnvCopyCut(buffer, size, text);
  if (upper) EnvToUpper(buffer);
}

}  // namespace

EnvRegistry*& EnvProcessRegistry() { return state().registry; }

int EnvEnsureRegistry() {
  EnvState& s = state();
  if (s.registry != nullptr) return 0;
  EnvQueryZYBSystemVariables();
  if (s.registry != nullptr) return 0;
  EnvRegistry* opened = nullptr;
  int rc = EnvRegOpen(&opened);
  if (rc != 0) return rc;
  s.registry = opened;
  return 0;
}

void EnvCloseProcessRegistry() {
  EnvRegClose(state().registry);
  state().registry = nullptr;
}

void EnvQueryZYBSystemVariables() {
  EnvState& s = state();
  if (s.fetching) return;
  s.fetching = true;
  for (SysVar& v : s.sys) {
    if (v.fetched) continue;
    v.set = EnvGetZYBSysVar(v.index, v.buffer, static_cast<unsigned>(v.size)) == 1;
    if (!v.set) v.buffer[0] = '\0';
    v.fetched = true;
    if (v.index == ENV_IDX_ZYBINSTANCE) s.instanceIsDefault = !v.set;
    if (v.index == ENV_IDX_ZYBNODE) s.node = v.set ? atoi(v.buffer) : -1;
  }
  s.fetching = false;
}

void EnvClearZYBSystemVariables() {
  EnvState& s = state();
  for (SysVar& v : s.sys) {
    v.fetched = false;
    v.set = false;
    v.buffer[0] = '\0';
  }
  s.instanceIsDefault = false;
  s.node = -1;
}

const char* EnvCurrentInstance() {
  EnvQueryZYBSystemVariables();
  EnvState& s = state();
  const SysVar& v = sysVar(s.instanceIsDefault ? ENV_IDX_ZYBINSTDEF : ENV_IDX_ZYBINSTANCE);
  return v.set ? v.buffer : nullptr;
}

int EnvCurrentNode() {
  EnvQueryZYBSystemVariables();
  return state().node;
}

const char* EnvCachedInstDef() {
  EnvQueryZYBSystemVariables();
  const SysVar& v = sysVar(ENV_IDX_ZYBINSTDEF);
  return v.set ? v.buffer : nullptr;
}

void EnvSetSystemPath(int index, const char* text) {
  SysVar& v = sysVar(index);
  EnvCopyCut(v.buffer, v.size, text != nullptr ? text : "");
  v.fetched = true;
  v.set = true;
}

int EnvGetZYBSysVar(int index, char* buffer, unsigned size) {
  if (!envIndexValid(index) || buffer == nullptr || size == 0) return 0;
  const char* text = getenv(EnvVarList[index].name);
  if (text != nullptr) {
    copyOut(buffer, size, text, envHasFlag(index, ENV_FLAG_UPPER));
    return 1;
  }
  char value[ENV_VALUE_SIZE];
  if (sqloPRegQueryDefaultValue(index, value, nullptr) != 0) return 0;
  EnvCopyCut(buffer, size, value);
  return 1;
}

int EnvIsAdminServerInstance(const char* instance) {
  if (instance == nullptr) return 0;
  const char* name = getenv(EnvVarList[ENV_IDX_ZYBADMINSERVER].name);
  char value[ENV_VALUE_SIZE];
  if (name == nullptr) {
    if (sqloPRegQueryDefaultValue(ENV_IDX_ZYBADMINSERVER, value, nullptr) != 0) return 0;
    name = value;
  }
  return strcmp(name, instance) == 0 ? 1 : 0;
}

int EnvInAdminServer() { return state().adminServer; }

bool EnvCachedFromProfile(int index) {
  return envIndexValid(index) && (state().slots[index].state & SLOT_PROFILE) != 0;
}

void EnvRefreshCachedProfiles(const char* instance, int node) {
  EnvRegistry* registry = state().registry;
  if (registry == nullptr) return;
  if (SEnvProfile* global = EnvRegCachedProfile(registry, GLOBAL_NAME, -1)) EnvPrfRefresh(global);
  const char* target =
      (instance != nullptr && instance[0] != '\0') ? instance : EnvCurrentInstance();
  if (target == nullptr || strcmp(target, GLOBAL_NAME) == 0) return;
  if (SEnvProfile* profile = EnvRegCachedProfile(registry, target, node < 0 ? -1 : node))
    EnvPrfRefresh(profile);
}

void EnvResetForTests() {
  sqloCleanupEnvironment(-1);
  EnvCloseProcessRegistry();
  EnvClearZYBSystemVariables();
  EnvResetNameEnumeration();
  EnvResetInstanceEnumeration();
  EnvEmptyProcessBlock();
}

extern "C" {

SQLO_ENV_INDEX sqloEnvNameToIndex(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < ENV_VAR_COUNT; ++i)
    if (strcmp(EnvVarList[i].name, name) == 0) return i;
  return -1;
}

int sqloGetEnvName(SQLO_ENV_INDEX index, const char** name) {
  if (!envIndexValid(index) || name == nullptr) return SQLO_RC_BAD_ARGUMENT;
  *name = EnvVarList[index].name;
  return 0;
}

int sqloPRegQueryDefaultValue(SQLO_ENV_INDEX index, char* buffer, const char*) {
  if (!envIndexValid(index) || buffer == nullptr) return SQLO_RC_BAD_ARGUMENT;
  buffer[0] = '\0';
  int rc = EnvEnsureRegistry();
  if (rc != 0) return rc;
  SEnvProfile* global = nullptr;
  rc = EnvRegGetProfile(state().registry, GLOBAL_NAME, -1, &global);
  if (rc != 0) return rc;
  char* value = nullptr;
  rc = EnvPrfGetValue(global, index, &value);
  if (rc != 0) return rc;
  copyOut(buffer, ENV_VALUE_SIZE, value, envHasFlag(index, ENV_FLAG_UPPER));
  return 0;
}

int sqloInitEnvironment(void) {
  initCache();
  return 0;
}

int sqloCleanupEnvironment(int how) {
  EnvState& s = state();
  if (s.initialised) {
    s.initialised = false;
    for (ProcVar& slot : s.slots) clearSlot(&slot);
    EnvClearZYBSystemVariables();
    s.adminServer = 0;
    EnvEmptyProcessBlock();
  }
  if (how == -1) EnvCloseProcessRegistry();
  return 0;
}

int sqloGetEnvInternal(SQLO_ENV_INDEX index, const char** value) {
  URETraceScope t("sqloGetEnvInternal");
  if (value != nullptr) *value = nullptr;
  if (!envIndexValid(index) || value == nullptr) return t.ret(SQLO_RC_BAD_ARGUMENT);
  initCache();
  ProcVar& slot = state().slots[index];
  if (slot.value != nullptr) return t.ret(answerSlot(slot, value));
  if (slot.state == SLOT_UNSET) return t.ret(SQLO_RC_NOT_SET);
  const bool upper = envHasFlag(index, ENV_FLAG_UPPER);
  const char* text = getenv(EnvVarList[index].name);
  if (text != nullptr) {
    if (upper)
      ownSlot(&slot, upperCopy(text), 0);
    else
      slot.value = text;
    return t.ret(answerSlot(slot, value));
  }
  if (envHasFlag(index, ENV_FLAG_REGISTRY) && state().registry != nullptr) {
    std::string found;
    if (profileChain(index, false, &found) == 0) {
      // Always a copy: the profile it came from may be read again or freed.
      ownSlot(&slot, upper ? upperCopy(found.c_str()) : found, SLOT_PROFILE);
      return t.ret(answerSlot(slot, value));
    }
  }
  slot.state = SLOT_UNSET;
  return t.ret(SQLO_RC_NOT_SET);
}

int sqloGetEnvUnCached(SQLO_ENV_INDEX index, unsigned size, char* buffer) {
  URETraceScope t("sqloGetEnvUnCached");
  if (!envIndexValid(index) || buffer == nullptr || size == 0) return t.ret(SQLO_RC_BAD_ARGUMENT);
  initCache();
  if (state().slots[index].state == SLOT_UNSET) return t.ret(SQLO_RC_NOT_SET);
  const bool upper = envHasFlag(index, ENV_FLAG_UPPER);
  const char* text = getenv(EnvVarList[index].name);
  std::string found;
  if (text != nullptr) {
    found = text;
  } else if (!envHasFlag(index, ENV_FLAG_REGISTRY) || state().registry == nullptr ||
             profileChain(index, true, &found) != 0) {
    return t.ret(SQLO_RC_NOT_SET);
  }
  copyOut(buffer, size, found.c_str(), upper);
  return t.ret(strcmp(buffer, "NULL") == 0 ? SQLO_RC_NOT_SET : 0);
}

int sqloLookupVariableEx(const char* name, char* buffer, unsigned size, const char* instance,
                         int node, unsigned sources) {
  URETraceScope t("sqloLookupVariableEx");
  if (name == nullptr || buffer == nullptr || size == 0) return t.ret(SQLO_RC_BAD_ARGUMENT);
  initCache();
  int rc = SQLO_RC_NOT_SET;
  const int index = sqloEnvNameToIndex(name);
  const bool upper = envHasFlag(index, ENV_FLAG_UPPER);
  bool fromEnvironment = false;
  if (sources & 0x1) {
    const char* text = getenv(name);
    if (text != nullptr) {
      copyOut(buffer, size, text, upper);
      rc = 0;
      fromEnvironment = true;
    } else {
      buffer[0] = '\0';
    }
  }
  if (!fromEnvironment) {
    if (index < 0) return t.ret(SQLO_RC_NOT_SET);
    const char* target = instance != nullptr ? instance : EnvCurrentInstance();
    const int wanted = node == -1 ? EnvCurrentNode() : node;
    std::string found;
    int last = SQLO_RC_NOT_SET;
    const char* consulted = nullptr;
    int consultedNode = -1;
    auto consult = [&](const char* who, int which) {
      last = profileValue(index, who, which, false, &found);
      consulted = who;
      consultedNode = which;
    };
    if ((sources & 0x2) && wanted != -1) consult(target, wanted);
    if ((sources & 0x4) && isNotFound(last)) consult(target, -1);
    if ((sources & 0x8) && isNotFound(last)) consult(GLOBAL_NAME, -1);
    if (isNotFound(last) && index == ENV_IDX_ZYBINSTANCE && consulted != nullptr)
      last = profileValue(ENV_IDX_ZYBINSTDEF, consulted, consultedNode, false, &found);
    if (last == 0) {
      copyOut(buffer, size, found.c_str(), upper);
      rc = 0;
    } else if (!isNotFound(last)) {
      return t.ret(last);
    }
  }
  if (strcmp(buffer, "NULL") == 0) {
    buffer[0] = '\0';
    rc = SQLO_RC_NOT_SET;
  }
  return t.ret(rc);
}

int sqloPutEnv(SQLO_ENV_INDEX index, const char* value) {
  URETraceScope t("sqloPutEnv");
  if (!envIndexValid(index) || value == nullptr) return t.ret(SQLO_RC_BAD_ARGUMENT);
  EnvState& s = state();
  ProcVar& slot = s.slots[index];
  if (s.initialised && slot.value != nullptr && strcmp(slot.value, value) == 0) return t.ret(0);
  clearSlot(&slot);
  // putenv keeps the text: it is never freed.
  std::string assignment = std::string(EnvVarList[index].name) + "=" + value;
  char* text = strdup(assignment.c_str());
  if (text == nullptr) return t.ret(SQLO_RC_NO_MEMORY);
  putenv(text);
  if (envHasFlag(index, ENV_FLAG_RESETS_CACHE)) sqloCleanupEnvironment(index);
  return t.ret(0);
}

int sqloPutSysEnv(const char* name, const char* value) {
  URETraceScope t("sqloPutSysEnv");
  if (name == nullptr || value == nullptr) return t.ret(SQLO_RC_BAD_ARGUMENT);
  if (getenv(name) != nullptr) return t.ret(SQLO_RC_ALREADY_SET);
  std::string assignment = std::string(name) + "=" + value;
  char* text = strdup(assignment.c_str());
  if (text == nullptr) return t.ret(SQLO_RC_NO_MEMORY);
  if (putenv(text) != 0) {
    free(text);
    return t.ret(SQLO_RC_FILE_OP);
  }
  return t.ret(0);
}

int sqloProcessEnvString(const char* list) {
  URETraceScope t("sqloProcessEnvString");
  if (list == nullptr) return t.ret(SQLO_RC_BAD_ARGUMENT);
  int rc = 0;
  const char* rest = list;
  while (*rest != '\0') {
    const char* equals = strchr(rest, '=');
    if (equals == nullptr) break;
    std::string name(rest, std::min(static_cast<size_t>(equals - rest), PROCESS_LIST_PART_MAX));
    const char* comma = strchr(equals + 1, ',');
    const size_t length =
        comma != nullptr ? static_cast<size_t>(comma - equals - 1) : strlen(equals + 1);
    std::string value(equals + 1, std::min(length, PROCESS_LIST_PART_MAX));
    rc = sqloPutEnv(sqloEnvNameToIndex(name.c_str()), value.c_str());
    if (comma == nullptr) break;
    rest = comma + 1;
  }
  return t.ret(rc);
}

}  // extern "C"
