#include "zybrewrite.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "zybguard.h"

namespace {

ZybRewriteHook g_hook = nullptr;

// Names tried for the temporary before giving up on a crowded directory.
const int NAME_TRIES = 100;

std::string directoryOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What the new file is to carry. An existing file's mode and owner are set
// on the temporary; a new one is made with the mode asked for (the umask
// comes off as it is made) unless the caller imposes an exact mode or owner.
struct Target {
  bool exists = false;
  bool setMode = false;   // fchmod the temporary to `mode`
  bool setOwner = false;  // fchown the temporary to `uid`/`gid`
  mode_t mode = 0;
  uid_t uid = static_cast<uid_t>(-1);
  gid_t gid = static_cast<gid_t>(-1);
};

int inspectTarget(int dirFd, const char* name, mode_t newMode, Target* target) {
  struct stat st;
  if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return errno;
    target->mode = newMode & 07777;
    return 0;
  }
  if (S_ISLNK(st.st_mode)) return ELOOP;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  target->exists = target->setMode = target->setOwner = true;
  target->mode = st.st_mode & 07777;
  target->uid = st.st_uid;
  target->gid = st.st_gid;
  return 0;
}

void imposeAttributes(const ZybRewriteAttributes* attributes, Target* target) {
  if (attributes == nullptr) return;
  if (attributes->setMode) {
    target->setMode = true;
    target->mode = attributes->mode & 07777;
  }
  if (attributes->setOwner) {
    target->setOwner = true;
    if (attributes->uid != static_cast<uid_t>(-1)) target->uid = attributes->uid;
    if (attributes->gid != static_cast<gid_t>(-1)) target->gid = attributes->gid;
  }
}

const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const size_t RANDOM_LETTERS = 6;

// A name for the temporary beside the file: "." + its name + "." + six
// random letters or digits.
std::string candidateName(const std::string& base) {
  static unsigned long counter = 0;
  unsigned char random[RANDOM_LETTERS];
  if (getrandom(random, sizeof(random), GRND_NONBLOCK) != static_cast<ssize_t>(sizeof(random))) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) ^
                             (static_cast<unsigned long long>(getpid()) << 20) ^ ++counter;
    for (unsigned char& byte : random) {
      mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
      byte = static_cast<unsigned char>(mix >> 56);
    }
  }
  std::string name = "." + base + ".";
  for (unsigned char byte : random) name += LETTERS[byte % (sizeof(LETTERS) - 1)];
  return name;
}

// Whether `name` is one that candidateName makes for `base`.
bool isTemporaryName(const char* name, const std::string& base) {
  const size_t length = strlen(name);
  if (length != base.size() + 2 + RANDOM_LETTERS || name[0] != '.' ||
      base.compare(0, base.size(), name + 1, base.size()) != 0 || name[base.size() + 1] != '.')
    return false;
  const char* letters = name + base.size() + 2;
  return strspn(letters, LETTERS) == RANDOM_LETTERS;
}

bool sameFile(int dirFd, const char* name, int fd) {
  struct stat named;
  struct stat open;
  return fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Removes the temporary `name` when it is one a killed rewrite left: a
// regular file with one link, of the writing user or of `account`, that no
// live writer holds locked.
void removeIfStale(int dirFd, const char* name, uid_t account) {
  const int fd = zybOpenGuardedAt(dirFd, name, O_RDONLY, 0, account);
  if (fd < 0) return;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(dirFd, name, fd)) unlinkat(dirFd, name, 0);
  close(fd);
}

// A rewrite killed after naming its temporary and before the rename leaves
// the temporary, complete, beside the file: the next rewrite of the file
// removes every such one whose writer is gone. Its names are gathered first
// so that no removal disturbs the reading of the directory.
void removeStaleTemporaries(int dirFd, const std::string& base, uid_t account) {
  const int listFd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* listing = fdopendir(listFd);
  if (listing == nullptr) {
    close(listFd);
    return;
  }
  std::vector<std::string> found;
  while (struct dirent* entry = readdir(listing))
    if (isTemporaryName(entry->d_name, base)) found.push_back(entry->d_name);
  closedir(listing);
  for (const std::string& name : found) removeIfStale(dirFd, name.c_str(), account);
}

int writeAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

int syncDirectory(int dirFd) {
  int rc = fsync(dirFd) == 0 ? 0 : errno;
  // Some file systems cannot sync a directory; the rename stands all the same.
  return rc == EINVAL ? 0 : rc;
}

// The temporary file of one rewrite, in the directory `dirFd`. Where the file
// system allows it, it has no name while it is written, so a process killed
// before the rename leaves nothing behind; it gets a name only just before it
// is renamed. It is locked (flock) from its creation until the rename, which
// tells a live writer's temporary from one a killed writer left. Whatever
// has not been renamed over the original is removed when it goes.
class Temporary {
 public:
  Temporary(int directory, const std::string& baseName) : dirFd(directory), base(baseName) {}
  ~Temporary() {
    if (fd >= 0) close(fd);
    if (!name.empty()) unlinkat(dirFd, name.c_str(), 0);
    // The lock goes only once the name has.
    if (lockFd >= 0) close(lockFd);
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  int create(mode_t mode);
  int fill(const void* data, size_t size, const Target& target);
  // The path under `shownDir` of the temporary, once it has a name.
  std::string shownPath(const std::string& shownDir) const;
  int giveName();
  int closeFile();
  int replace(const char* original);

 private:
  int createNamed(mode_t mode);
  int lock();
  int link(const std::string& candidate);

  int dirFd;
  std::string base;
  int fd = -1;
  int lockFd = -1;       // holds the lock once fd is closed, until the rename
  std::string name;      // its name in the directory, once it has one
  std::string procPath;  // how an unnamed one is reached without root
};

// Root names an unnamed file through its descriptor alone; anyone else
// through the descriptor's path under /proc.
int Temporary::create(mode_t mode) {
  if (geteuid() == 0 || access("/proc/self/fd", X_OK) == 0) {
    fd = openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
      procPath = "/proc/self/fd/" + std::to_string(fd);
      return lock();
    }
    // Only a file system without unnamed files makes it fall back to a named one.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  }
  return createNamed(mode);
}

// A named temporary is visible before it is locked: when another rewrite
// took it for a stale one and removed it in between, it is made again.
int Temporary::createNamed(mode_t mode) {
  for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
    std::string candidate = candidateName(base);
    if (candidate.size() > NAME_MAX) return ENAMETOOLONG;
    fd = openat(dirFd, candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW,
                mode);
    if (fd < 0) {
      if (errno != EEXIST) return errno;
      continue;
    }
    name = candidate;
    int rc = lock();
    if (rc != 0 || sameFile(dirFd, name.c_str(), fd)) return rc;
    name.clear();
    close(fd);
    fd = -1;
    close(lockFd);
    lockFd = -1;
  }
  return EEXIST;
}

int Temporary::lock() {
  lockFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (lockFd < 0) return errno;
  while (flock(lockFd, LOCK_EX) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

// Contents, then the owner and the mode (in that order: a change of owner
// clears the set-id bits), then flushed to disk.
int Temporary::fill(const void* data, size_t size, const Target& target) {
  int rc = writeAll(fd, data, size);
  if (rc == 0 && target.setOwner) {
    // A new file keeps the mode it was made with across the change of owner.
    struct stat made;
    mode_t mode = target.mode;
    if (!target.setMode) mode = fstat(fd, &made) == 0 ? (made.st_mode & 07777) : target.mode;
    if (fchown(fd, target.uid, target.gid) != 0) {
      // Only the group may stay unkept, and only for a file that is ours anyway.
      bool ours = target.uid == static_cast<uid_t>(-1) || target.uid == geteuid();
      if (errno != EPERM || !ours) rc = errno;
    }
    if (rc == 0 && !target.setMode && fchmod(fd, mode) != 0) rc = errno;
  }
  if (rc == 0 && target.setMode && fchmod(fd, target.mode) != 0) rc = errno;
  if (rc == 0 && fsync(fd) != 0) rc = errno;
  return rc;
}

std::string Temporary::shownPath(const std::string& shownDir) const {
  return shownDir.empty() ? name : shownDir + "/" + name;
}

int Temporary::link(const std::string& candidate) {
  if (linkat(fd, "", dirFd, candidate.c_str(), AT_EMPTY_PATH) == 0) return 0;
  // Without the privilege that takes, the kernel answers as if there were no file.
  if (errno != ENOENT || procPath.empty()) return errno;
  return linkat(AT_FDCWD, procPath.c_str(), dirFd, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0
             ? 0
             : errno;
}

int Temporary::giveName() {
  if (!name.empty()) return 0;
  for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
    std::string candidate = candidateName(base);
    if (candidate.size() > NAME_MAX) return ENAMETOOLONG;
    int rc = link(candidate);
    if (rc == 0) {
      name = candidate;
      return 0;
    }
    if (rc != EEXIST) return rc;
  }
  return EEXIST;
}

int Temporary::closeFile() {
  int rc = close(fd) == 0 ? 0 : errno;
  fd = -1;
  return rc;
}

int Temporary::replace(const char* original) {
  if (renameat(dirFd, name.c_str(), dirFd, original) != 0) return errno;
  name.clear();
  close(lockFd);
  lockFd = -1;
  return 0;
}

int rewriteAt(int dirFd, const char* name, const void* data, size_t size, mode_t newMode,
              const ZybRewriteAttributes* attributes, const std::string& shownDir) {
  if (name == nullptr || *name == '\0' || strchr(name, '/') != nullptr ||
      (data == nullptr && size > 0))
    return EINVAL;
  Target target;
  int rc = inspectTarget(dirFd, name, newMode, &target);
  if (rc != 0) return rc;
  imposeAttributes(attributes, &target);
  // A killed rewrite's temporary was given the file's owner before it was left.
  removeStaleTemporaries(dirFd, name, target.setOwner ? target.uid : ZYB_GUARD_NO_ACCOUNT);

  Temporary temporary(dirFd, name);
  // A mode that is set later starts owner-only; a new one is made with its own.
  rc = temporary.create(target.setMode ? 0600 : target.mode);
  if (rc == 0) rc = temporary.fill(data, size, target);
  if (rc == 0) rc = temporary.giveName();
  if (rc == 0) rc = temporary.closeFile();
  if (rc == 0 && g_hook != nullptr) {
    std::string shownName = shownDir.empty() ? name : shownDir + "/" + name;
    rc = g_hook(temporary.shownPath(shownDir).c_str(), shownName.c_str());
  }
  if (rc == 0) rc = temporary.replace(name);
  if (rc == 0) rc = syncDirectory(dirFd);
  return rc;
}

}  // namespace

extern "C" void zybSetRewriteHook(ZybRewriteHook hook) { g_hook = hook; }

extern "C" int zybRewriteFileAt(int dirFd, const char* name, const void* data, size_t size,
                                mode_t newMode, const ZybRewriteAttributes* attributes) {
  return rewriteAt(dirFd, name, data, size, newMode, attributes, std::string());
}

extern "C" int zybRewriteFile(const char* path, const void* data, size_t size, mode_t newMode) {
  if (path == nullptr || *path == '\0' || (data == nullptr && size > 0)) return EINVAL;
  const std::string dir = directoryOf(path);
  const std::string base = baseNameOf(path);
  if (dir.size() + base.size() + 9 >= PATH_MAX) return ENAMETOOLONG;
  int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return errno;
  int rc = rewriteAt(dirFd, base.c_str(), data, size, newMode, nullptr, dir);
  close(dirFd);
  return rc;
}
