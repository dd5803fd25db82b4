// The registry value service: reading, setting, deleting and enumerating the
// variables of a named profile.
#include <cstring>
#include <string>

#include "sqloenvcodes.h"
#include "sqloenvint.h"
#include "sqloenvreg.h"
#include "sqloenvtable.h"
#include "zybitrc.h"

namespace {

const char GLOBAL_NAME[] = SQLO_GLOBAL_PROFILE;
// Buffers that receive a variable name hold at least this many bytes.
const size_t NAME_BUFFER = 31;

struct NameEnumeration {
  int next = 0;
  bool all = false;
};

NameEnumeration& names() {
  static NameEnumeration e;
  return e;
}

EnvRegistry* registry() { return EnvProcessRegistry(); }

int resolveVariable(const SQLO_ENV_INDEX* index, const char* name, int* out) {
  if (index != nullptr)
    *out = *index;
  else if (name != nullptr)
    *out = sqloEnvNameToIndex(name);
  else
    return SQLO_RC_BAD_ARGUMENT;
  return envIndexValid(*out) ? 0 : SQLO_RC_BAD_ARGUMENT;
}

// The profile, with one re-read of the instance list when the instance or
// the node was not found.
int profileWithReread(const char* instance, int node, SEnvProfile** out) {
  int rc = EnvRegGetProfile(registry(), instance, node, out);
  if (rc == SQLO_RC_NOT_REGISTERED || rc == SQLO_RC_NO_NODE) {
    EnvRegRefresh(registry());
    rc = EnvRegGetProfile(registry(), instance, node, out);
  }
  return rc;
}

int profileForVariable(int index, const char* instance, int node, SEnvProfile** out) {
  if (envHasFlag(index, ENV_FLAG_GLOBAL_ONLY))
    return EnvRegGetProfile(registry(), GLOBAL_NAME, -1, out);
  return profileWithReread(instance, node, out);
}

// In the administration server other processes' changes count: a profile
// is read again unless it is the global one, the server's own or new.
void refreshInAdminServer(SEnvProfile* profile) {
  if (!EnvInAdminServer()) return;
  if (profile->flags & (ENV_PRF_GLOBAL | ENV_PRF_ADMIN | ENV_PRF_JUST_LOADED)) return;
  EnvPrfRefresh(profile);
}

int registerTarget(const char* instance, int node) {
  std::string name = instance;
  return sqloPRegProfilePE(SQLO_PROF_ADD_INSTANCE, &name[0], node);
}

void copyName(char* name, int index) {
  if (name != nullptr) EnvCopyCut(name, NAME_BUFFER, EnvVarList[index].name);
}

void copyValue(char* value, char* stored, int index) {
  if (envHasFlag(index, ENV_FLAG_UPPER)) EnvToUpper(stored);
  if (value != nullptr) EnvCopyCut(value, ENV_VALUE_SIZE, stored);
}

int nextValue(SEnvProfile* profile, SQLO_ENV_INDEX* index, char* name, char* value) {
  for (;;) {
    int found = -1;
    char* stored = nullptr;
    int rc = EnvPrfGetValue(profile, profile->cursor, &found, &stored);
    if (rc != 0) return rc;
    ++profile->cursor;
    if (envHasFlag(found, ENV_FLAG_HIDDEN_VALUE)) continue;
    copyName(name, found);
    if (index != nullptr) *index = found;
    copyValue(value, stored, found);
    return 0;
  }
}

// The variable of the index or name, when the registry keeps it
// (SQLO_RC_BAD_ARGUMENT for one it does not).
int resolveRegistryVariable(const SQLO_ENV_INDEX* index, const char* name, int* var) {
  int rc = resolveVariable(index, name, var);
  if (rc != 0) return rc;
  return envHasFlag(*var, ENV_FLAG_REGISTRY) ? 0 : SQLO_RC_BAD_ARGUMENT;
}

// The registry variable and the profile that keeps its value.
int registryProfile(const SQLO_ENV_INDEX* index, const char* name, const char* instance, int node,
                    int* var, SEnvProfile** profile) {
  int rc = resolveRegistryVariable(index, name, var);
  if (rc != 0) return rc;
  return profileForVariable(*var, instance, node, profile);
}

int getValue(SQLO_ENV_INDEX* index, char* name, char* value, const char* instance, int node) {
  int var = -1;
  SEnvProfile* profile = nullptr;
  int rc = registryProfile(index, name, instance, node, &var, &profile);
  if (rc != 0) return rc;
  // A read writes nothing: an instance or node whose profile file is
  // missing stays as it is until a value is set.
  refreshInAdminServer(profile);
  char* stored = nullptr;
  rc = EnvPrfGetValue(profile, var, &stored);
  if (rc != 0) return rc;
  if (value == nullptr) return SQLO_RC_BAD_ARGUMENT;
  copyValue(value, stored, var);
  return 0;
}

int deleteValue(SQLO_ENV_INDEX* index, char* name, const char* instance, int node, int batch) {
  int var = -1;
  SEnvProfile* profile = nullptr;
  int rc = registryProfile(index, name, instance, node, &var, &profile);
  if (rc != 0) return rc;
  return EnvPrfDelValue(profile, var, batch);
}

int setValue(SQLO_ENV_INDEX* index, char* name, const char* value, const char* instance, int node,
             int batch) {
  if (value == nullptr || value[0] == '\0') return deleteValue(index, name, instance, node, batch);
  int var = -1;
  int rc = resolveRegistryVariable(index, name, &var);
  if (rc != 0) return rc;
  const bool global = envHasFlag(var, ENV_FLAG_GLOBAL_ONLY);
  SEnvProfile* profile = nullptr;
  rc = profileForVariable(var, instance, node, &profile);
  if (rc == SQLO_RC_NO_NODE && !global) {
    rc = registerTarget(instance, node);
    if (rc == 0) rc = EnvRegGetProfile(registry(), instance, node, &profile);
  }
  if (rc != 0) return rc;
  if ((profile->flags & ENV_PRF_FILE_MISSING) && !(profile->flags & ENV_PRF_GLOBAL)) {
    profile->flags &= ~ENV_PRF_FILE_MISSING;
    rc = registerTarget(instance, node);
    if (rc != 0) return rc;
  }
  std::string stored = value;
  if (envHasFlag(var, ENV_FLAG_UPPER)) EnvToUpper(&stored[0]);
  rc = EnvPrfSetValue(profile, var, stored.c_str(), batch, 1);
  if (!global && ((rc == SQLO_RC_NOT_REGISTERED && node >= 0) || rc == SQLO_RC_NO_NODE)) {
    if (registerTarget(instance, node) == 0)
      rc = EnvPrfSetValue(profile, var, stored.c_str(), batch, 1);
  }
  return rc;
}

int valueAt(SQLO_ENV_INDEX* index, char* name, char* value, const char* instance, int node) {
  if (index == nullptr) return SQLO_RC_BAD_ARGUMENT;
  const int position = *index;
  SEnvProfile* profile = nullptr;
  int rc = profileWithReread(instance, node, &profile);
  if (rc != 0) return rc;
  if (position == 0) refreshInAdminServer(profile);
  int found = -1;
  char* stored = nullptr;
  rc = EnvPrfGetValue(profile, position, &found, &stored);
  if (rc != 0) return rc;
  if (envHasFlag(found, ENV_FLAG_HIDDEN_VALUE)) return SQLO_RC_NOT_SET;
  *index = found;
  copyName(name, found);
  copyValue(value, stored, found);
  return 0;
}

int nextName(SQLO_ENV_INDEX* index, char* name) {
  NameEnumeration& e = names();
  for (int i = e.next; i < ENV_VAR_COUNT; ++i) {
    if (!envHasFlag(i, ENV_FLAG_REGISTRY)) continue;
    if (!e.all && envHasFlag(i, ENV_FLAG_HIDDEN_NAME)) continue;
    copyName(name, i);
    if (index != nullptr) *index = i;
    e.next = i + 1;
    return 0;
  }
  e.next = ENV_VAR_COUNT;
  return SQLO_RC_NO_MORE;
}

int runAction(int action, SQLO_ENV_INDEX* index, char* name, char* value, const char* instance,
              int node) {
  const bool batched = action == SQLO_PREG_SET_BATCHED || action == SQLO_PREG_DELETE_BATCHED;
  SEnvProfile* profile = nullptr;
  int rc;
  switch (action) {
    case SQLO_PREG_FIRST_VALUE:
      rc = profileWithReread(instance, node, &profile);
      if (rc != 0) return rc;
      profile->cursor = 0;
      refreshInAdminServer(profile);
      return nextValue(profile, index, name, value);
    case SQLO_PREG_NEXT_VALUE:
      rc = EnvRegGetProfile(registry(), instance, node, &profile);
      return rc != 0 ? rc : nextValue(profile, index, name, value);
    case SQLO_PREG_GET:
      return getValue(index, name, value, instance, node);
    case SQLO_PREG_SET:
    case SQLO_PREG_SET_BATCHED:
      return setValue(index, name, value, instance, node, batched ? 1 : 0);
    case SQLO_PREG_DELETE:
    case SQLO_PREG_DELETE_BATCHED:
      return deleteValue(index, name, instance, node, batched ? 1 : 0);
    case SQLO_PREG_WRITE_BATCH:
      rc = EnvRegGetProfile(registry(), instance, node, &profile);
      return rc != 0 ? rc : EnvPrfExecBatch(profile);
    case SQLO_PREG_VALUE_AT:
      return valueAt(index, name, value, instance, node);
    case SQLO_PREG_FIRST_NAME_ALL:
      names().all = true;
      names().next = 0;
      return nextName(index, name);
    case SQLO_PREG_FIRST_NAME:
      names().next = 0;
      return nextName(index, name);
    case SQLO_PREG_NEXT_NAME:
      return nextName(index, name);
    case SQLO_PREG_CURRENT_NODE:
      if (index != nullptr) *index = node;
      return 0;
    default:
      return SQLO_RC_BAD_ARGUMENT;
  }
}

bool answersValue(int action) {
  return action == SQLO_PREG_FIRST_VALUE || action == SQLO_PREG_NEXT_VALUE ||
         action == SQLO_PREG_GET || action == SQLO_PREG_VALUE_AT;
}

}  // namespace

void EnvResetNameEnumeration() { names() = NameEnumeration(); }

extern "C" {

int sqloPRegValuePE(int action, SQLO_ENV_INDEX* index, char* name, char* value,
                    const char* instance, int node) {
  URETraceScope t("sqloPRegValuePE");
  int rc = EnvEnsureRegistry();
  if (rc != 0) return t.ret(rc);
  if (node == SQLO_NODE_CURRENT) node = EnvCurrentNode();
  if (instance == nullptr) instance = EnvCurrentInstance();
  // Without a current instance only the global profile can be reached.
  rc = runAction(action, index, name, value, instance != nullptr ? instance : "", node);
  if (rc == 0 && answersValue(action) && value != nullptr && strcmp(value, "NULL") == 0)
    value[0] = '\0';
  return t.ret(rc);
}

int sqloPRegValue(int action, SQLO_ENV_INDEX* index, char* name, char* value,
                  const char* instance) {
  return sqloPRegValuePE(action, index, name, value, instance, -1);
}

}  // extern "C"
