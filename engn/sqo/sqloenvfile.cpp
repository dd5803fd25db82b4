/*
 * Turns a kind of registry file, an instance and a node into a base directory plus entries below
 * it, and carries out file operations on such locations. The operations go through openParent,
 * which walks to the directory of the last entry, and then act on that entry relative to the
 * directory's descriptor. Helpers pass errno values upward, and the public functions turn them
 * into registry codes. Opening, rewriting, deleting and moving run in a retry loop that walks the
 * path afresh each time, while creation and ownership changes get one try. The one state kept
 * between calls is the test root.
 */
#include "sqloenvfile.h"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cstring>

#include "sqloenvcodes.h"
#include "zybitrc.h"

namespace {

const char REGISTRY_DIR[] = "/var/zyb/v81";
const char NO_ACCOUNT_HOME[] = "/u/";

// Built on the first call, so it is ready even when a static initializer elsewhere asks for a
// path.
std::string& registryRoot() {
  static std::string root;
  return root;
}

// An open descriptor, closed when the holder ends.
class EnvFd {
 public:
  EnvFd() = default;
  explicit EnvFd(int fd) : fd_(fd) {}
  ~EnvFd() { reset(-1); }
  // Two holders of one number would close it twice, and the second close could hit a descriptor
  // opened in between; hence no copies.
  EnvFd(const EnvFd&) = delete;
  EnvFd& operator=(const EnvFd&) = delete;
  // Takes over `fd` after closing the one held. openParent relies on this order: the next
  // directory is opened relative to the held one before that one is closed.
  void reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  int get() const { return fd_; }
  // Hands the descriptor to the caller, who must close it; the holder's destructor then finds -1
  // and does nothing.
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// Not an errno value: the entry is there but is not a regular file.
const int NOT_REGULAR = -1000;

// Errors that can pass when the operation is tried again.
bool canPass(int error) { return error == EBUSY || error == EINTR; }

// A refusal rather than a failure: invalid names, links where a file or a
// directory was expected, and what is neither.
bool isRefusal(int error) {
  return error == EINVAL || error == ELOOP || error == ENOTDIR || error == EISDIR ||
         error == ENAMETOOLONG || error == NOT_REGULAR;
}

// SQLO_RC_RETRIES_USED is also the code for errors that were not tried again, such as EACCES, and
// for the EAGAIN of a used-up loop.
int codeOf(int error) { return isRefusal(error) ? SQLO_RC_FILE_OP : SQLO_RC_RETRIES_USED; }

// Runs `op` (answering 0 or an errno value) up to `attempts` times while it
// fails with an error that can pass; answers 0, the error that cannot pass,
// or EAGAIN when every attempt failed (or none was made).
template <class Op>
int attempt(int attempts, Op op) {
  for (int i = 0; i < attempts; ++i) {
    int error = op();
    if (error == 0 || !canPass(error)) return error;
    // Gives up the processor between tries but does not sleep, so many attempts can still pass
    // quickly.
    sched_yield();
  }
  return EAGAIN;
}

// Opens the directory that holds the location's last entry: the base by its
// path, each entry between without following links. 0 or an errno value.
int openParent(const EnvLocation& where, EnvFd* dir) {
  // leafOf takes the last entry without a test, so callers use it only after this function has
  // answered 0.
  if (where.below.empty()) return EINVAL;
  int fd = open(where.base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  dir->reset(fd);
  // Stops before the last entry: for "sqllib", "nodes", "3.env" it opens the first two, and for a
  // single entry just the base.
  for (size_t i = 0; i + 1 < where.below.size(); ++i) {
    int next = openat(dir->get(), where.below[i].c_str(),
                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return errno;
    dir->reset(next);
  }
  return 0;
}

const std::string& leafOf(const EnvLocation& where) { return where.below.back(); }

// Any mode but these two answers -1, which EnvOpenFile turns into a refusal before it touches the
// file system.
int openFlags(const char* mode) {
  if (strcmp(mode, "r") == 0) return O_RDONLY;
  if (strcmp(mode, "r+") == 0) return O_RDWR;
  return -1;
}

// Opens an existing regular file without following a link and without
// blocking on a pipe; 0 with the descriptor, or an errno value.
int openRegular(int dirFd, const std::string& name, int flags, int* out) {
  int fd = openat(dirFd, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  // From here on each early return closes the descriptor. The errno value of a failed fstat is
  // taken before that close can change it.
  EnvFd holder(fd);
  struct stat info;
  if (fstat(fd, &info) != 0) return errno;
  // The type is read from the open descriptor, so it belongs to the file that will be used even if
  // the name is replaced meanwhile.
  if (!S_ISREG(info.st_mode)) return NOT_REGULAR;
  int fl = fcntl(fd, F_GETFL);
  // Non-blocking mode was needed for the open alone; the stream made from this descriptor should
  // read and write normally.
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  *out = holder.release();
  return 0;
}

}  // namespace

std::string EnvLocation::text() const {
  // Base "/u/abc" with "sqllib" and "nodes.reg" gives "/u/abc/sqllib/nodes.reg".
  std::string path = base;
  for (const std::string& entry : below) path += "/" + entry;
  return path;
}

void EnvSetRegistryRootForTests(const char* root) { registryRoot() = root != nullptr ? root : ""; }
const std::string& EnvRegistryRoot() { return registryRoot(); }

std::string EnvRegistryDir() { return registryRoot() + REGISTRY_DIR; }

bool EnvIsPlainName(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
  for (const char* p = name; *p != '\0'; ++p) {
    // isspace and iscntrl are defined for unsigned char values and EOF, so a negative char must be
    // converted first.
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '/' || isspace(c) || iscntrl(c)) return false;
  }
  return true;
}

// The ids are copied out at once because getpwnam may reuse its result on the next call. On false
// neither output is written, so callers may preset defaults.
bool EnvLookupUser(const char* user, uid_t* uid, gid_t* gid) {
  if (user == nullptr || user[0] == '\0') return false;
  struct passwd* entry = getpwnam(user);
  if (entry == nullptr) return false;
  if (uid != nullptr) *uid = entry->pw_uid;
  if (gid != nullptr) *gid = entry->pw_gid;
  return true;
}

// For an unknown user the zero-initialised setOwner stays 0, and only the mode is asked for.
ZybRewriteAttributes EnvAccountAttributes(const char* user, mode_t mode) {
  ZybRewriteAttributes attributes{};
  attributes.setMode = 1;
  attributes.mode = mode;
  uid_t uid;
  gid_t gid;
  if (EnvLookupUser(user, &uid, &gid)) {
    attributes.setOwner = 1;
    attributes.uid = uid;
    attributes.gid = gid;
  }
  return attributes;
}

std::string EnvGetHomePath(const char* user) {
  struct passwd* entry = (user != nullptr && user[0] != '\0') ? getpwnam(user) : nullptr;
  if (entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  // Without an account, "abc" gives "/u/abc", placed below the test root when one is set; an
  // account's own directory is not moved there.
  return registryRoot() + NO_ACCOUNT_HOME + (user != nullptr ? user : "");
}

// Both global kinds ignore the instance and node. For home files node -1 is the instance profile,
// the two special numbers the node directory and node list, and a node such as 3 gives
// "sqllib/nodes/3.env".
int EnvKeyName(EnvLocation* out, int kind, const char* instance, int node) {
  if (kind == ENV_KEY_GLOBAL_PROFILE || kind == ENV_KEY_INSTANCE_LIST) {
    out->base = EnvRegistryDir();
    out->below = {kind == ENV_KEY_GLOBAL_PROFILE ? "default.env" : "profiles.reg"};
    return 0;
  }
  if (kind != ENV_KEY_HOME_FILE) return 0;
  // Tested before the name goes into a path, since the "/u/" fallback appends it as it is.
  if (!EnvIsPlainName(instance)) return SQLO_RC_BAD_ARGUMENT;
  out->base = EnvGetHomePath(instance);
  if (node == -1)
    out->below = {"sqllib", "profile.env"};
  else if (node == ENV_KEY_NODE_DIR)
    out->below = {"sqllib", "nodes"};
  else if (node == ENV_KEY_NODE_LIST)
    out->below = {"sqllib", "nodes.reg"};
  else
    out->below = {"sqllib", "nodes", std::to_string(node) + ".env"};
  return 0;
}

int EnvInstanceFile(EnvLocation* out, const char* instance, const std::string& name) {
  // `name` must be a single entry: with a '/' in it, O_NOFOLLOW would guard just the last part of
  // what it names.
  if (!EnvIsPlainName(instance) || !EnvIsPlainName(name.c_str())) return SQLO_RC_BAD_ARGUMENT;
  out->base = EnvGetHomePath(instance);
  out->below = {"sqllib", name};
  return 0;
}

int EnvOpenFile(FILE** out, const EnvLocation& where, const char* mode, int attempts) {
  URETraceScope t("EnvOpenFile");
  *out = nullptr;
  const int flags = mode != nullptr ? openFlags(mode) : -1;
  if (flags < 0) return t.ret(SQLO_RC_FILE_OP);
  int fd = -1;
  int error = attempt(attempts, [&]() {
    EnvFd dir;
    int rc = openParent(where, &dir);
    return rc != 0 ? rc : openRegular(dir.get(), leafOf(where), flags, &fd);
  });
  // A missing file is not an error here, so callers must test the stream as well as the code.
  if (error == ENOENT) return t.ret(0);
  if (error != 0) {
    ureTraceText("EnvOpenFile", 10, where.text().c_str());
    return t.ret(codeOf(error));
  }
  *out = fdopen(fd, flags == O_RDONLY ? "r" : "r+");
  if (*out == nullptr) {
    // A failed fdopen does not close the descriptor, so it is closed here.
    close(fd);
    return t.ret(SQLO_RC_NO_MEMORY);
  }
  return t.ret(0);
}

// Makes one attempt. When setting the owner or mode fails, the new file stays in place and
// *created is true beside the error code.
int EnvCreateFile(const EnvLocation& where, mode_t mode, uid_t uid, gid_t gid, bool* created,
                  bool* missing) {
  URETraceScope t("EnvCreateFile");
  *created = false;
  *missing = false;
  EnvFd dir;
  int error = openParent(where, &dir);
  if (error == 0) {
    // O_EXCL makes creation and the test for an existing entry one step. The mode is narrowed at
    // first: 0644 starts as 0600, so group and others have no access until the owner is set.
    int fd = openat(dir.get(), leafOf(where).c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0600);
    if (fd >= 0) {
      EnvFd file(fd);
      *created = true;
      // fchown leaves an id of -1 unchanged, so a uid or a gid can be given alone.
      if ((uid != static_cast<uid_t>(-1) || gid != static_cast<gid_t>(-1)) &&
          fchown(fd, uid, gid) != 0)
        error = errno;
      // Sets the full mode after the owner, and unlike the mode given to openat it is not reduced
      // by the umask.
      if (error == 0 && fchmod(fd, mode) != 0) error = errno;
      return t.ret(error == 0 ? 0 : codeOf(error));
    }
    error = errno;
    if (error == EEXIST) {
      struct stat info;
      // The existing entry is examined without following it, so a link, even one to a regular
      // file, is refused.
      if (fstatat(dir.get(), leafOf(where).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISREG(info.st_mode))
        return t.ret(0);
      return t.ret(SQLO_RC_FILE_OP);
    }
  }
  if (error == ENOENT) *missing = true;
  return t.ret(codeOf(error));
}

int EnvRewriteFile(const EnvLocation& where, const std::string& data, mode_t newMode,
                   const ZybRewriteAttributes* attributes, int attempts, bool* missing) {
  URETraceScope t("EnvRewriteFile");
  *missing = false;
  // The lambda answers errno values, not registry codes, because the loop decides by them whether
  // to try again.
  int error = attempt(attempts, [&]() {
    EnvFd dir;
    int rc = openParent(where, &dir);
    return rc != 0 ? rc
                   : zybRewriteFileAt(dir.get(), leafOf(where).c_str(), data.data(), data.size(),
                                      newMode, attributes);
  });
  if (error == 0) return t.ret(0);
  ureTraceText("EnvRewriteFile", 10, where.text().c_str());
  if (error == ENOENT) *missing = true;
  return t.ret(codeOf(error));
}

int EnvCreateDir(const EnvLocation& where, mode_t mode) {
  URETraceScope t("EnvCreateDir");
  EnvFd dir;
  int error = openParent(where, &dir);
  if (error != 0) return t.ret(SQLO_RC_FILE_OP);
  const char* name = leafOf(where).c_str();
  if (mkdirat(dir.get(), name, mode) != 0) {
    struct stat info;
    bool exists = fstatat(dir.get(), name, &info, AT_SYMLINK_NOFOLLOW) == 0;
    return t.ret(exists ? 0 : SQLO_RC_FILE_OP);
  }
  // mkdirat's mode is cut by the umask: 0775 under umask 022 becomes 0755. Opening the new
  // directory and using fchmod restores 0775.
  EnvFd made(openat(dir.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (made.get() < 0 || fchmod(made.get(), mode) != 0) return t.ret(SQLO_RC_FILE_OP);
  return t.ret(0);
}

int EnvModifyPathAccess(const EnvLocation& where, const char* user, const char* group,
                        mode_t mode) {
  URETraceScope t("EnvModifyPathAccess");
  // Ids that stay -1 are left unchanged by fchown, so a known group with an unknown user changes
  // just the group.
  uid_t uid = static_cast<uid_t>(-1);
  gid_t gid = static_cast<gid_t>(-1);
  bool found = EnvLookupUser(user, &uid, &gid);
  struct group* entry = (group != nullptr && group[0] != '\0') ? getgrnam(group) : nullptr;
  if (entry != nullptr) {
    // A group that exists replaces the user's primary group found above.
    gid = entry->gr_gid;
    found = true;
  }
  EnvFd dir;
  if (openParent(where, &dir) != 0) return t.ret(0);
  EnvFd file(openat(dir.get(), leafOf(where).c_str(),
                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return t.ret(0);
  if (found && fchown(file.get(), uid, gid) != 0)
    ureTraceText("EnvModifyPathAccess", 10, where.text().c_str());
  if (mode != 0 && fchmod(file.get(), mode) != 0)
    ureTraceText("EnvModifyPathAccess", 20, where.text().c_str());
  return t.ret(0);
}

void EnvHandOverDir(const EnvLocation& where, uid_t uid, gid_t gid, mode_t mode) {
  URETraceScope t("EnvHandOverDir");
  EnvFd dir;
  if (openParent(where, &dir) != 0) return;
  EnvFd made(openat(dir.get(), leafOf(where).c_str(),
                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info;
  // A directory not owned by root counts as handed over already and keeps its owner and mode.
  if (made.get() < 0 || fstat(made.get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != 0)
    return;
  // The owner comes first; if that fails, the mode is not changed either.
  if (fchown(made.get(), uid, gid) != 0 || fchmod(made.get(), mode) != 0)
    ureTraceText(t.name(), 10, where.text().c_str());
}

namespace {

// The flags choose between removing a file (0) and an empty directory (AT_REMOVEDIR). An entry
// that is a link is itself removed, not its target.
int removeEntry(const EnvLocation& where, int attempts, int flags) {
  int error = attempt(attempts, [&]() {
    EnvFd dir;
    int rc = openParent(where, &dir);
    if (rc != 0) return rc;
    return unlinkat(dir.get(), leafOf(where).c_str(), flags) == 0 ? 0 : errno;
  });
  // A missing entry, or a missing directory above it, counts as removed, so deleting twice
  // succeeds.
  if (error == 0 || error == ENOENT) return 0;
  return codeOf(error);
}

}  // namespace

int EnvDeleteFile(const EnvLocation& where, int attempts) {
  URETraceScope t("EnvDeleteFile");
  return t.ret(removeEntry(where, attempts, 0));
}

int EnvDeleteDir(const EnvLocation& where, int attempts) {
  URETraceScope t("EnvDeleteDir");
  // A directory that still holds files answers SQLO_RC_RETRIES_USED.
  return t.ret(removeEntry(where, attempts, AT_REMOVEDIR));
}

// renameat replaces an existing target file in one step. A missing directory on either side gives
// the same code as a missing source.
int EnvMoveFile(const EnvLocation& from, const EnvLocation& to, int attempts) {
  URETraceScope t("EnvMoveFile");
  int error = attempt(attempts, [&]() {
    EnvFd source;
    EnvFd target;
    int rc = openParent(from, &source);
    if (rc == 0) rc = openParent(to, &target);
    if (rc != 0) return rc;
    return renameat(source.get(), leafOf(from).c_str(), target.get(), leafOf(to).c_str()) == 0
               ? 0
               : errno;
  });
  if (error == 0) return t.ret(0);
  if (error == ENOENT) return t.ret(SQLO_RC_NODE_FILE_MISSING);
  return t.ret(codeOf(error));
}

// A last line without a line feed is still returned: "a\n\nb" gives "a", "" and "b", then false.
// An empty string with true is therefore an empty line, not the end.
bool EnvReadLine(FILE* in, std::string* line) {
  line->clear();
  // An int, so that the byte 0xFF stays distinct from EOF.
  int c;
  bool any = false;
  while ((c = fgetc(in)) != EOF) {
    any = true;
    if (c == '\n') return true;
    line->push_back(static_cast<char>(c));
  }
  return any;
}
