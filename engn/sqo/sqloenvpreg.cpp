// The profile service: enumerating, registering and unregistering instances
// and nodes, creating, clearing and deleting the registry.
#include <cstring>

#include "sqloenvcodes.h"
#include "sqloenvint.h"
#include "sqloenvreg.h"
#include "sqloenvtable.h"
#include "zybitrc.h"

namespace {

// Next position of the instance enumeration (actions 1 and 2).
int g_nextInstance = 0;

// Actions that write an instance name into `name`, and actions that read one.
bool namesOutput(int action) {
  // Actions in this group need a buffer to write to, but its contents on entry do not matter.
  return action == SQLO_PROF_FIRST_INSTANCE || action == SQLO_PROF_NEXT_INSTANCE ||
         action == SQLO_PROF_INSTANCE_AT;
}

bool namesInput(int action) {
  switch (action) {
    case SQLO_PROF_IS_REGISTERED:
    case SQLO_PROF_ADD_INSTANCE:
    case SQLO_PROF_DEL_INSTANCE:
    case SQLO_PROF_ADD_NODE:
    case SQLO_PROF_DEL_NODE:
    case SQLO_PROF_CLEAR:
      return true;
    default:
      return false;
  }
}

bool listed(EnvRegistry* registry, const char* name) {
  return EnvRegFind(registry, name) != nullptr;
}

// The registry object for every action but 10, 11 and 14; *opened tells
// whether this call opened it.
int openForAction(int action, bool* opened) {
  *opened = false;
  // A reference to the global pointer, so the assignment below publishes the object and the second
  // test sees a registry opened during the query.
  EnvRegistry*& registry = EnvProcessRegistry();
  if (registry != nullptr) return 0;
  EnvQueryZYBSystemVariables();
  if (registry != nullptr) return 0;
  EnvRegistry* made = nullptr;
  int rc = EnvRegOpen(&made);
  // A missing registry is created just for the two adding actions; others, such as a registration
  // test, pass the code on.
  if (rc == SQLO_RC_NO_REGISTRY &&
      (action == SQLO_PROF_ADD_INSTANCE || action == SQLO_PROF_ADD_NODE)) {
    rc = EnvRegCreate();
    if (rc == 0) rc = EnvRegOpen(&made);
  }
  if (rc != 0) return rc;
  registry = made;
  *opened = true;
  return 0;
}

// Uses the list in memory when there is one; callers that need the file's present state call
// EnvRegRefresh instead.
int readIfNotLoaded(EnvRegistry* registry) {
  return registry->loaded ? 0 : EnvRegRefresh(registry);
}

int isRegistered(EnvRegistry* registry, const char* name) {
  int rc = readIfNotLoaded(registry);
  if (rc != 0) return rc;
  if (listed(registry, name)) return 0;
  // Another process may have registered the name since the list was read, so a miss is looked up
  // once more after a fresh read. The refresh's own code is dropped, and the list decides.
  EnvRegRefresh(registry);
  return listed(registry, name) ? 0 : SQLO_RC_NOT_REGISTERED;
}

int unregister(EnvRegistry* registry, const char* name, int node) {
  int rc = EnvRegDelInstance(registry, name, node);
  // Removing any node but -1 or 0 leaves the default instance alone.
  if (rc != 0 || (node != -1 && node != 0)) return rc;
  const char* def = EnvCachedInstDef();
  // When the instance removed was the default one, ZYBINSTDEF is deleted too; the result of that
  // deletion does not change the answer.
  if (def != nullptr && strcmp(def, name) == 0) {
    SQLO_ENV_INDEX index = ENV_IDX_ZYBINSTDEF;
    sqloPRegValuePE(SQLO_PREG_DELETE, &index, nullptr, nullptr, nullptr, -1);
  }
  return rc;
}

}  // namespace

// The position is shared by the whole process, so two interleaved enumerations advance each other.
// From 0, a "next" without a "first" starts at the first instance.
void EnvResetInstanceEnumeration() { g_nextInstance = 0; }

extern "C" {

int sqloPRegProfilePE(int action, char* name, int node) {
  URETraceScope t("sqloPRegProfilePE");
  // Checked before anything is opened, so a bad call cannot create a registry.
  if ((namesOutput(action) && name == nullptr) ||
      (namesInput(action) && (name == nullptr || name[0] == '\0')))
    return t.ret(SQLO_RC_BAD_ARGUMENT);
  // These actions return before openForAction, so they work without an open registry.
  switch (action) {
    case SQLO_PROF_SET_PATH:
      EnvSetSystemPath(ENV_IDX_ZYBPATH, name);
      return t.ret(0);
    case SQLO_PROF_SET_INSTPROF:
      EnvSetSystemPath(ENV_IDX_ZYBINSTPROF, name);
      return t.ret(0);
    case SQLO_PROF_CREATE_REGISTRY:
      return t.ret(EnvRegCreate());
    default:
      break;
  }
  bool opened = false;
  int rc = openForAction(action, &opened);
  if (rc != 0) return t.ret(rc);
  EnvRegistry* registry = EnvProcessRegistry();
  if (node == SQLO_NODE_CURRENT) node = EnvCurrentNode();

  switch (action) {
    case SQLO_PROF_FIRST_INSTANCE:
      // A registry that was already open is read again so that the enumeration starts from the
      // current list; one this call opened is not.
      if (!opened && (rc = EnvRegRefresh(registry)) != 0) return t.ret(rc);
      g_nextInstance = 1;
      return t.ret(EnvRegGetInstance(registry, 0, name));
    case SQLO_PROF_NEXT_INSTANCE:
      rc = EnvRegGetInstance(registry, g_nextInstance, name);
      // Moves on only after success, so calls past the end keep asking for the same position.
      if (rc == 0) ++g_nextInstance;
      return t.ret(rc);
    case SQLO_PROF_IS_REGISTERED:
      return t.ret(isRegistered(registry, name));
    case SQLO_PROF_ADD_INSTANCE:
    case SQLO_PROF_ADD_NODE:
      return t.ret(EnvRegAddInstance(registry, name, node));
    case SQLO_PROF_DEL_INSTANCE:
    case SQLO_PROF_DEL_NODE:
      return t.ret(unregister(registry, name, node));
    case SQLO_PROF_DELETE_REGISTRY:
      // Closing comes first and ends the life of the object `registry` points to, so it must not
      // be used after this.
      EnvCloseProcessRegistry();
      return t.ret(EnvRegDelete());
    case SQLO_PROF_COUNT:
      if ((rc = readIfNotLoaded(registry)) != 0) return t.ret(rc);
      // The count travels as the return value; error codes are negative, so the sign tells them
      // apart.
      return t.ret(registry->count);
    case SQLO_PROF_NOTHING:
      return t.ret(0);
    case SQLO_PROF_INSTANCE_AT:
      if ((rc = readIfNotLoaded(registry)) != 0) return t.ret(rc);
      // Here `node` is a position in the instance list, counted from 0, not a node number.
      return t.ret(EnvRegGetInstance(registry, node, name));
    case SQLO_PROF_CLEAR:
      return t.ret(EnvRegClrInstance(registry, name, node));
    default:
      return t.ret(SQLO_RC_BAD_ARGUMENT);
  }
}

int sqloPRegProfile(int action, char* name) { return sqloPRegProfilePE(action, name, -1); }

}  // extern "C"
