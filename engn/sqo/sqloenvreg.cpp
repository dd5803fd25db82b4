/*
 * Keeps the list of registered instances in memory and on disk in step, and hands out the profiles
 * loaded for them. An EnvRegistry owns its instances, each instance owns its profile and node
 * entries, and callers get plain pointers into that tree. Operations that change the list file
 * read it again first, because it may have changed since it was loaded, and that replaces the
 * instance objects. Registering writes the list before the global registry record; unregistering
 * rewrites the list, then removes the record, then the instance's files. Profiles are loaded on
 * first request and kept until their entry is dropped or the registry is closed.
 */
#include "sqloenvreg.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "sqloenvcodes.h"
#include "sqloenvint.h"
#include "sqloireg.h"
#include "zybgenregbin.h"
#include "zybinstall.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybosse.h"

namespace {

const char GLOBAL_NAME[] = SQLO_GLOBAL_PROFILE;
const char REGISTRY_OWNER[] = "root";
const char REGISTRY_GROUP[] = "system";
const mode_t REGISTRY_DIR_MODE = 0755;
const mode_t LIST_MODE = 0644;
const mode_t GLOBAL_PROFILE_MODE = 0664;
const uint64_t INSTANCE_KEY = GENREG_FIELD_INSTANCE;
const uint64_t ADD_MASK = 0xe7;
const char PRODUCT_NAME[] = "ZYB";
const char PRODUCT_VERSION[] = "8.1.0.0";
const unsigned INSTALL_PATH_QUERY_SIZE = 4095;
// The longest home accepted is 1015 characters; with "/sqllib" (7) and the terminator it takes
// 1023 bytes.
const size_t HOME_FOR_RECORD_MAX = 1016;
// Probe numbers of the diagnostic log.
const unsigned PROBE_NUMBER_VERSION = 10;
const unsigned PROBE_NUMBER_INSTALL_PATH = 20;
const unsigned PROBE_NUMBER_ADD = 30;
const unsigned PROBE_NUMBER_DELETE = 10;
const unsigned LOG_KIND = 2;

void logGlobalRegistry(unsigned probe, int code, unsigned probeNumber) {
  ossLogRC(0, SQLO_LOG_FUNCTION, probe, code, code, probeNumber, LOG_KIND, 0);
}

// The names of the instance list, in file order.
std::vector<std::string> parseInstanceList(FILE* in) {
  std::vector<std::string> names;
  std::string line;
  while (EnvReadLine(in, &line)) {
    // Takes the first word only: "  abc def" gives "abc", and a line of blanks leaves at equal to
    // the size and is skipped.
    size_t at = 0;
    while (at < line.size() && isspace(static_cast<unsigned char>(line[at]))) ++at;
    if (at == line.size() || line[at] == '#') continue;
    size_t end = at;
    while (end < line.size() && !isspace(static_cast<unsigned char>(line[end]))) ++end;
    names.push_back(
        line.substr(at, std::min(end - at, static_cast<size_t>(ENV_INSTANCE_SIZE - 1))));
  }
  return names;
}

std::unique_ptr<EnvInstance> newInstance(const std::string& name) {
  std::unique_ptr<EnvInstance> instance(new EnvInstance);
  iCopyBounded(instance->name, name.substr(0, ENV_INSTANCE_SIZE - 1).c_str());
  return instance;
}

// The list read replaces the object's; profiles and nodes loaded for an
// instance of the same name move over, the rest is freed.
void mergeInstances(EnvRegistry* registry, const std::vector<std::string>& names) {
  // Builds the new list aside, so the old entries are still there to take profiles from. An
  // EnvInstance pointer obtained before this call dangles afterwards, while a profile pointer
  // stays good as long as its instance's name is still listed, since only its owner changes.
  std::vector<std::unique_ptr<EnvInstance>> fresh;
  // Lines a, b, c end up as c, b, a in memory; instanceListText relies on this when it walks
  // backwards.
  for (const std::string& name : names) fresh.insert(fresh.begin(), newInstance(name));
  for (std::unique_ptr<EnvInstance>& old : registry->instances) {
    // An entry with nothing loaded has nothing to hand over.
    if (!old->profile && old->nodes.empty()) continue;
    for (std::unique_ptr<EnvInstance>& now : fresh) {
      if (strcmp(now->name, old->name) != 0) continue;
      // If a name is listed twice, the first match in memory, which is the later line of the file,
      // receives the profile and nodes. The new entry's lastNode stays null and is set again by
      // the next node lookup.
      now->profile = std::move(old->profile);
      now->nodes = std::move(old->nodes);
      break;
    }
  }
  registry->instances = std::move(fresh);
  registry->count = static_cast<int32_t>(registry->instances.size());
  // The remembered instance was one of the objects just freed, so it must not outlive the swap.
  registry->lastInstance = nullptr;
  registry->loaded = 1;
}

void forgetInstance(EnvRegistry* registry, EnvInstance* instance) {
  for (auto it = registry->instances.begin(); it != registry->instances.end(); ++it) {
    if (it->get() != instance) continue;
    // Cleared before the erase, which destroys the instance that both pointers refer to.
    if (registry->lastInstance == instance) registry->lastInstance = nullptr;
    registry->instances.erase(it);
    --registry->count;
    return;
  }
}

// Frees the node's entry and its loaded profile in memory only; the node's record on disk is the
// caller's business. A node that has no entry is silently accepted.
void dropNode(EnvInstance* instance, int node) {
  for (auto it = instance->nodes.begin(); it != instance->nodes.end(); ++it) {
    if ((*it)->node != node) continue;
    if (instance->lastNode == it->get()) instance->lastNode = nullptr;
    instance->nodes.erase(it);
    return;
  }
}

// The instance list's text in file order (the reverse of memory order).
std::string instanceListText(const EnvRegistry& registry) {
  // Only names are written, so blank lines and '#' lines do not survive a rewrite. An empty list
  // gives an empty text.
  std::string text;
  for (auto it = registry.instances.rbegin(); it != registry.instances.rend(); ++it)
    text += std::string((*it)->name) + "\n";
  return text;
}

// Owner of the registry's directories and lists: root, with the group
// "system" when the machine has one, else root's primary group.
void registryOwner(uid_t* uid, gid_t* gid) {
  *uid = 0;
  *gid = 0;
  EnvLookupUser(REGISTRY_OWNER, uid, gid);
  struct group* entry = getgrnam(REGISTRY_GROUP);
  // Replaces the primary group found with the user; getgrnam answers null when the machine has no
  // such group.
  if (entry != nullptr) *gid = entry->gr_gid;
}

// Makes the directory when it is missing, with its mode and owner set on
// the new directory; one that exists is left as it is.
void makeRegistryDir(const std::string& path, uid_t uid, gid_t gid) {
  if (mkdir(path.c_str(), REGISTRY_DIR_MODE) != 0) return;
  // Owner and mode are set through a descriptor, so both land on the same directory, and
  // O_NOFOLLOW refuses a symbolic link in its place.
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  if (fchown(fd, uid, gid) != 0) ureTraceText("EnvRegCreate", 10, path.c_str());
  // mkdir's mode is reduced by the process umask, for example 0755 to 0700 under 077; this sets
  // the full mode.
  if (fchmod(fd, REGISTRY_DIR_MODE) != 0) ureTraceText("EnvRegCreate", 20, path.c_str());
  close(fd);
}

// Creates the file, or brings an existing one to the wanted mode and, with setOwner, to the
// registry's owner. The ids become -1 without setOwner, the value chown takes as "leave
// unchanged". A missing result from the creation is reported as SQLO_RC_NO_REGISTRY.
int createRegistryFile(const EnvLocation& where, mode_t mode, bool setOwner, uid_t uid, gid_t gid) {
  bool created = false;
  bool missing = false;
  int rc = EnvCreateFile(where, mode, setOwner ? uid : static_cast<uid_t>(-1),
                         setOwner ? gid : static_cast<gid_t>(-1), &created, &missing);
  if (missing) return SQLO_RC_NO_REGISTRY;
  if (rc != 0) return rc;
  if (!created)
    EnvModifyPathAccess(where, setOwner ? REGISTRY_OWNER : nullptr,
                        setOwner ? REGISTRY_GROUP : nullptr, mode);
  return 0;
}

// Appends the name as a line of its own; a last line without its line
// feed gets one first.
int appendInstanceName(FILE* file, const char* name) {
  if (fseek(file, 0, SEEK_END) != 0) return SQLO_RC_FILE_OP;
  long size = ftell(file);
  // An empty file has no last byte to look at, and seeking to -1 from its end would fail.
  if (size > 0) {
    if (fseek(file, -1, SEEK_END) != 0) return SQLO_RC_FILE_OP;
    int last = fgetc(file);
    // A stream open for update needs a positioning call between a read and a following write. With
    // "a\nb" in the file, adding c then gives "a\nb\nc\n".
    if (fseek(file, 0, SEEK_END) != 0) return SQLO_RC_FILE_OP;
    if (last != '\n' && fputc('\n', file) == EOF) return SQLO_RC_FILE_OP;
  }
  // Flushing here brings a write error out before the caller adds the global registry record.
  if (fprintf(file, "%s\n", name) < 0 || fflush(file) != 0) return SQLO_RC_FILE_OP;
  return 0;
}

void addGlobalRecord(const char* instance) {
  GenRegInstanceRec record;
  EnvRegBuildInstanceRec(instance, true, &record);
  GlobalReg registry;
  int rc = registry.Add(INSTANCE_KEY, &record);
  // A failure is logged but not returned, so the instance counts as registered once its name is in
  // the list.
  if (rc != 0) logGlobalRegistry(SQLO_PROBE_GENREG, rc, PROBE_NUMBER_ADD);
}

void deleteGlobalRecord(const char* instance) {
  GenRegInstanceRec record;
  EnvRegBuildInstanceRec(instance, false, &record);
  GlobalReg registry;
  int rc = registry.Delete(INSTANCE_KEY, &record);
  if (rc != 0) logGlobalRegistry(SQLO_PROBE_GENREG, rc, PROBE_NUMBER_DELETE);
}

// Returns 0 with the path in the buffer, or logs a translated code, empties the buffer and returns
// -1.
int installPathLogged(char* buffer, size_t size) {
  unsigned platformCode = static_cast<unsigned>(sqloInstallPath(static_cast<unsigned int>(size), buffer));
  if (platformCode == 0) return 0;
  unsigned logged = platformCode == SQLO_PLATFORM_NO_PATH     ? SQLO_LOGGED_NO_PATH
                    : platformCode == SQLO_PLATFORM_NO_ACCESS ? SQLO_LOGGED_NO_ACCESS
                                                              : SQLO_LOGGED_PATH_FAILED;
  logGlobalRegistry(SQLO_PROBE_INSTALL_PATH, static_cast<int>(logged), PROBE_NUMBER_INSTALL_PATH);
  buffer[0] = '\0';
  return -1;
}

// The result is that of deleting the profile file; the node list and node directory are removed
// whether or not that deletion succeeded. When the profile's location cannot be built, nothing is
// removed.
int removeInstanceFiles(const char* instance) {
  EnvLocation profile;
  int rc = EnvKeyName(&profile, ENV_KEY_HOME_FILE, instance, -1);
  if (rc != 0) return rc;
  rc = EnvDeleteFile(profile, ENV_FILE_ATTEMPTS);
  sqloIRegDelNodeKey(instance);
  EnvLocation nodes;
  if (EnvKeyName(&nodes, ENV_KEY_HOME_FILE, instance, ENV_KEY_NODE_DIR) == 0)
    EnvDeleteDir(nodes, ENV_FILE_ATTEMPTS);
  return rc;
}

}  // namespace

// Fills a record for the global registry, with the mask telling which fields count. A delete
// record stops after the name; an add record goes on, and a version, home or install path that
// cannot be found does not prevent it from being built.
void EnvRegBuildInstanceRec(const char* instance, bool forAdd, GenRegInstanceRec* record) {
  memset(record, 0, sizeof *record);
  record->type = GENREG_RECORD_INSTANCE;
  iCopyBounded(record->instance,
               std::string(instance).substr(0, sizeof record->instance - 1).c_str());
  if (!forAdd) {
    record->mask = INSTANCE_KEY;
    return;
  }
  record->mask = ADD_MASK;
  iCopyBounded(record->product, PRODUCT_NAME);
  unsigned long long version = 0;
  int rc = ossVersionStringToCode(PRODUCT_VERSION, &version);
  if (rc != 0) {
    logGlobalRegistry(SQLO_PROBE_VERSION, rc, PROBE_NUMBER_VERSION);
    version = 0;
  }
  record->version = version;
  // Both outputs are null because only the user's existence matters. The directory bit joins the
  // mask only when the directory was really filled in.
  if (EnvLookupUser(instance, nullptr, nullptr)) {
    std::string home = EnvGetHomePath(instance);
    if (home.size() < HOME_FOR_RECORD_MAX) {
      iCopyBounded(record->directory, (home + "/sqllib").c_str());
      record->mask |= GENREG_FIELD_DIRECTORY;
    }
  }
  record->kind = 1;
  // One byte more than the size passed to the query.
  char path[INSTALL_PATH_QUERY_SIZE + 1];
  if (installPathLogged(path, INSTALL_PATH_QUERY_SIZE) == 0)
    iCopyBounded(record->installPath,
                 std::string(path).substr(0, sizeof record->installPath - 1).c_str());
}

// On success the caller owns the registry and must give it to EnvRegClose. On failure the object
// is freed and *out is not written.
int EnvRegOpen(EnvRegistry** out) {
  URETraceScope t("EnvRegOpen");
  std::unique_ptr<EnvRegistry> registry(new EnvRegistry);
  EnvKeyName(&registry->listPath, ENV_KEY_INSTANCE_LIST, nullptr, -1);
  int rc = EnvRegRefresh(registry.get());
  if (rc != 0) return t.ret(rc);
  *out = registry.release();
  return t.ret(0);
}

int EnvRegRefresh(EnvRegistry* registry) {
  URETraceScope t("EnvRegRefresh");
  FILE* in = nullptr;
  int rc = EnvOpenFile(&in, registry->listPath, "r", ENV_FILE_ATTEMPTS);
  if (rc != 0) return t.ret(rc);
  // A null stream with result 0 means that the file does not exist. The list in memory is left as
  // it was on either failure.
  if (in == nullptr) return t.ret(SQLO_RC_NO_REGISTRY);
  mergeInstances(registry, parseInstanceList(in));
  fclose(in);
  return t.ret(0);
}

int EnvRegClose(EnvRegistry* registry) {
  delete registry;
  return 0;
}

EnvInstance* EnvRegFind(EnvRegistry* registry, const char* instance) {
  if (registry == nullptr || instance == nullptr) return nullptr;
  for (std::unique_ptr<EnvInstance>& entry : registry->instances)
    if (strcmp(entry->name, instance) == 0) return entry.get();
  return nullptr;
}

// Directories are made parent first, as mkdir creates one level only. Only the instance list gets
// the registry's owner; the global profile is created with its mode alone.
int EnvRegCreate() {
  URETraceScope t("EnvRegCreate");
  uid_t uid;
  gid_t gid;
  registryOwner(&uid, &gid);
  const std::string root = EnvRegistryRoot();
  for (const char* dir : {"/var", "/var/zyb", "/var/zyb/v81"})
    makeRegistryDir(root + dir, uid, gid);
  EnvLocation list;
  EnvKeyName(&list, ENV_KEY_INSTANCE_LIST, nullptr, -1);
  int rc = createRegistryFile(list, LIST_MODE, true, uid, gid);
  if (rc != 0) return t.ret(rc);
  EnvLocation global;
  EnvKeyName(&global, ENV_KEY_GLOBAL_PROFILE, nullptr, -1);
  return t.ret(createRegistryFile(global, GLOBAL_PROFILE_MODE, false, uid, gid));
}

int EnvRegDelete() {
  URETraceScope t("EnvRegDelete");
  EnvRegistry* registry = nullptr;
  int rc = EnvRegOpen(&registry);
  // No registry means there is nothing to delete, which counts as success.
  if (rc == SQLO_RC_NO_REGISTRY) return t.ret(0);
  if (rc != 0) return t.ret(rc);
  while (rc == 0 && !registry->instances.empty()) {
    // A copy, because EnvRegDelInstance reads the list again and frees the object that holds this
    // name. The first failure ends the loop and leaves the list file and global profile in place.
    std::string name = registry->instances.front()->name;
    rc = EnvRegDelInstance(registry, name.c_str(), -1);
  }
  EnvRegClose(registry);
  if (rc != 0) return t.ret(rc);
  EnvLocation list;
  EnvLocation global;
  EnvKeyName(&list, ENV_KEY_INSTANCE_LIST, nullptr, -1);
  EnvKeyName(&global, ENV_KEY_GLOBAL_PROFILE, nullptr, -1);
  rc = EnvDeleteFile(list, ENV_FILE_ATTEMPTS);
  if (rc == 0) rc = EnvDeleteFile(global, ENV_FILE_ATTEMPTS);
  return t.ret(rc);
}

// The buffer must hold ENV_INSTANCE_SIZE bytes; it is set to the empty string when the position is
// out of range. Position 0 is the last name of the file.
int EnvRegGetInstance(EnvRegistry* registry, int position, char* name) {
  name[0] = '\0';
  if (position < 0 || position >= registry->count ||
      static_cast<size_t>(position) >= registry->instances.size())
    return SQLO_RC_NO_MORE;
  iCopyBounded(name, ENV_INSTANCE_SIZE, registry->instances[static_cast<size_t>(position)]->name);
  return 0;
}

// With node -1 the instance itself is registered; any other number adds a node to an instance that
// must already be registered. Adding what is already there succeeds in both cases.
int EnvRegAddInstance(EnvRegistry* registry, const char* instance, int node) {
  URETraceScope t("EnvRegAddInstance");
  if (instance != nullptr && strcmp(instance, GLOBAL_NAME) == 0) return t.ret(SQLO_RC_FILE_OP);
  if (!EnvIsPlainName(instance)) return t.ret(SQLO_RC_BAD_ARGUMENT);
  EnvInstance* found = EnvRegFind(registry, instance);
  if (node != -1) {
    if (found == nullptr) return t.ret(SQLO_RC_NOT_REGISTERED);
    char number[16];
    snprintf(number, sizeof number, "%d", node);
    sqlo_ireg record{number, nullptr, nullptr, nullptr, nullptr};
    int rc = sqloIRegAddNode(instance, &record, nullptr);
    // The first node of an instance may find no node list yet, so the list is made and the add
    // tried once more.
    if (rc == SQLO_RC_NO_NODE_LIST) {
      rc = sqloIRegCreateNodeKey(instance);
      if (rc == 0) rc = sqloIRegAddNode(instance, &record, nullptr);
    }
    return t.ret(rc == SQLO_RC_NODE_EXISTS ? 0 : rc);
  }
  if (found != nullptr) return t.ret(0);

  // Another process may have registered it meanwhile: read the list again.
  FILE* file = nullptr;
  // Opened with "r+" so that the names are read and the new one appended through the same stream.
  int rc = EnvOpenFile(&file, registry->listPath, "r+", ENV_FILE_ATTEMPTS);
  if (rc != 0) return t.ret(rc);
  if (file == nullptr) return t.ret(SQLO_RC_NO_REGISTRY);
  mergeInstances(registry, parseInstanceList(file));
  if (EnvRegFind(registry, instance) != nullptr) {
    fclose(file);
    return t.ret(0);
  }
  rc = appendInstanceName(file, instance);
  if (rc == 0) addGlobalRecord(instance);
  if (fclose(file) != 0 && rc == 0) rc = SQLO_RC_FILE_OP;
  if (rc != 0) return t.ret(rc);
  // The name was appended as the file's last line, so it goes to the front to keep memory in
  // reverse file order.
  registry->instances.insert(registry->instances.begin(), newInstance(instance));
  ++registry->count;
  return t.ret(0);
}

int EnvRegDelInstance(EnvRegistry* registry, const char* instance, int node) {
  URETraceScope t("EnvRegDelInstance");
  // The file is rewritten from memory below, so a stale list would drop names registered since it
  // was loaded. It also replaces the instance objects, which is why the lookup comes after it.
  int rc = EnvRegRefresh(registry);
  if (rc != 0) return t.ret(rc);
  EnvInstance* found = EnvRegFind(registry, instance);
  if (found == nullptr) return t.ret(SQLO_RC_NOT_REGISTERED);
  if (node != -1) {
    dropNode(found, node);
    return t.ret(sqloIRegDelNode(instance, std::to_string(node).c_str(), nullptr));
  }
  // forgetInstance frees the entry, and the instance argument may itself point into it, so the
  // later steps use this copy.
  std::string name = found->name;
  forgetInstance(registry, found);
  bool missing = false;
  // The list goes first: if it cannot be rewritten, the global record and the instance's files are
  // still untouched.
  rc = EnvRewriteFile(registry->listPath, instanceListText(*registry), LIST_MODE, nullptr,
                      ENV_FILE_ATTEMPTS, &missing);
  if (missing) return t.ret(SQLO_RC_NO_REGISTRY);
  if (rc != 0) return t.ret(rc);
  deleteGlobalRecord(name.c_str());
  return t.ret(removeInstanceFiles(name.c_str()));
}

// Empties a profile while keeping its registration. For a node, the record is read, deleted and
// added again with the same fields; for the instance, its profile values are dropped and the file
// is written without them.
int EnvRegClrInstance(EnvRegistry* registry, const char* instance, int node) {
  URETraceScope t("EnvRegClrInstance");
  EnvInstance* found = EnvRegFind(registry, instance);
  if (found == nullptr) return t.ret(SQLO_RC_NOT_REGISTERED);
  if (node != -1) {
    dropNode(found, node);
    const std::string number = std::to_string(node);
    char fields[5][ENV_VALUE_SIZE] = {};
    sqlo_ireg record{fields[0], fields[1], fields[2], fields[3], fields[4]};
    // Read before the delete, since these fields are what puts the node back. Each step runs only
    // if the one before it succeeded.
    int rc = sqloIRegQryNode(instance, number.c_str(), &record, nullptr);
    if (rc == 0) rc = sqloIRegDelNode(instance, number.c_str(), nullptr);
    if (rc == 0) rc = sqloIRegAddNode(instance, &record, nullptr);
    return t.ret(rc);
  }
  if (!found->profile) {
    SEnvProfile* loaded = nullptr;
    int rc = EnvPrfOpen(instance, -1, &loaded);
    if (rc != 0) return t.ret(rc);
    found->profile.reset(loaded);
  }
  // Writes out any changes still pending before the values are dropped. With three values and
  // nothing pending, this call writes nothing, the drop counts one pending delete, and the second
  // batch writes the empty file once. A profile already empty is not written again.
  int rc = EnvPrfExecBatch(found->profile.get());
  if (rc != 0) return t.ret(rc);
  EnvPrfDropAllValues(found->profile.get());
  return t.ret(EnvPrfExecBatch(found->profile.get()));
}

// A pure lookup: unlike EnvRegGetProfile it leaves lastInstance, lastNode and the just-loaded flag
// alone. The node number is ignored for the global profile.
SEnvProfile* EnvRegCachedProfile(EnvRegistry* registry, const char* instance, int node) {
  if (registry == nullptr || instance == nullptr) return nullptr;
  if (strcmp(instance, GLOBAL_NAME) == 0) return registry->global.get();
  EnvInstance* found = EnvRegFind(registry, instance);
  if (found == nullptr) return nullptr;
  if (node == -1) return found->profile.get();
  for (std::unique_ptr<EnvNode>& entry : found->nodes)
    if (entry->node == node) return entry->profile.get();
  return nullptr;
}

namespace {

// Tries the instance found last before searching the list. This holds only because mergeInstances
// and forgetInstance clear lastInstance whenever its object goes away.
EnvInstance* instanceForGet(EnvRegistry* registry, const char* instance) {
  if (registry->lastInstance != nullptr && strcmp(registry->lastInstance->name, instance) == 0)
    return registry->lastInstance;
  EnvInstance* found = EnvRegFind(registry, instance);
  if (found != nullptr) registry->lastInstance = found;
  return found;
}

// The node's entry, made (with its profile loaded) when there is none;
// *loaded tells whether this call loaded it.
int nodeForGet(EnvInstance* instance, int node, EnvNode** out, bool* loaded) {
  *loaded = false;
  // dropNode clears lastNode when it frees that entry, so the pointer can be followed here.
  if (instance->lastNode != nullptr && instance->lastNode->node == node) {
    *out = instance->lastNode;
    return 0;
  }
  for (std::unique_ptr<EnvNode>& entry : instance->nodes) {
    if (entry->node != node) continue;
    instance->lastNode = entry.get();
    *out = entry.get();
    return 0;
  }
  SEnvProfile* profile = nullptr;
  // Whatever the reason the profile could not be opened, the caller sees SQLO_RC_NO_NODE, and no
  // entry is added.
  if (EnvPrfOpen(instance->name, node, &profile) != 0) return SQLO_RC_NO_NODE;
  std::unique_ptr<EnvNode> entry(new EnvNode);
  entry->node = node;
  entry->profile.reset(profile);
  // The plain pointers are taken before the move empties entry. They stay valid as the vector
  // grows, because it moves the owning pointers and not the nodes.
  instance->lastNode = entry.get();
  *out = entry.get();
  instance->nodes.insert(instance->nodes.begin(), std::move(entry));
  *loaded = true;
  return 0;
}

}  // namespace

// Finds the slot that owns the wanted profile, loads it if empty, and returns a pointer that the
// registry still owns; the caller must not free it.
int EnvRegGetProfile(EnvRegistry* registry, const char* instance, int node, SEnvProfile** out) {
  URETraceScope t("EnvRegGetProfile");
  *out = nullptr;
  if (registry == nullptr) return t.ret(SQLO_RC_NO_REGISTRY);
  if (instance == nullptr || instance[0] == '\0') return t.ret(SQLO_RC_BAD_ARGUMENT);
  std::unique_ptr<SEnvProfile>* slot = nullptr;
  bool loadedHere = false;
  if (strcmp(instance, GLOBAL_NAME) == 0) {
    slot = &registry->global;
  } else {
    EnvInstance* found = instanceForGet(registry, instance);
    if (found == nullptr) return t.ret(SQLO_RC_NOT_REGISTERED);
    if (node == -1) {
      slot = &found->profile;
    } else {
      EnvNode* entry = nullptr;
      int rc = nodeForGet(found, node, &entry, &loadedHere);
      if (rc != 0) return t.ret(rc);
      slot = &entry->profile;
    }
  }
  // Serves the global and instance profiles, since a node entry from nodeForGet arrives with its
  // profile loaded.
  if (!*slot) {
    SEnvProfile* loaded = nullptr;
    int rc = EnvPrfOpen(instance, node, &loaded);
    if (rc != 0) return t.ret(rc);
    slot->reset(loaded);
    loadedHere = true;
  }
  SEnvProfile* profile = slot->get();
  // The flag describes this call alone: the get that loads a profile sets it, and the next get of
  // the same profile clears it.
  if (loadedHere)
    profile->flags |= ENV_PRF_JUST_LOADED;
  else
    profile->flags &= ~ENV_PRF_JUST_LOADED;
  *out = profile;
  return t.ret(0);
}
