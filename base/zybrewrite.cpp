#include "zybrewrite.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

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

// What the new file is to carry: an existing file's mode and owner, or for a
// new one the mode asked for (the umask comes off as the temporary is made).
struct Target {
  bool exists = false;
  mode_t mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
};

int inspectTarget(const char* path, mode_t newMode, Target* target) {
  struct stat st;
  if (lstat(path, &st) != 0) {
    if (errno != ENOENT) return errno;
    target->mode = newMode & 07777;
    return 0;
  }
  if (S_ISLNK(st.st_mode)) return ELOOP;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  target->exists = true;
  target->mode = st.st_mode & 07777;
  target->uid = st.st_uid;
  target->gid = st.st_gid;
  return 0;
}

// A name for the temporary beside the file: "." + its name + "." + six
// random letters or digits.
std::string candidateName(const std::string& dir, const std::string& base) {
  static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static unsigned long counter = 0;
  unsigned char random[6];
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
  std::string name = dir + "/." + base + ".";
  for (unsigned char byte : random) name += LETTERS[byte % (sizeof(LETTERS) - 1)];
  return name;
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

int syncDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int rc = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  // Some file systems cannot sync a directory; the rename stands all the same.
  return rc == EINVAL ? 0 : rc;
}

// The temporary file of one rewrite. Where the file system allows it, it has
// no name while it is written, so a process killed before the rename leaves
// nothing behind; it gets a name only just before it is renamed. Whatever
// has not been renamed over the original is removed when it goes.
class Temporary {
 public:
  Temporary(const std::string& directory, const std::string& baseName)
      : dir(directory), base(baseName) {}
  ~Temporary() {
    if (fd >= 0) close(fd);
    if (!name.empty()) unlink(name.c_str());
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  int create(mode_t mode);
  int fill(const void* data, size_t size, const Target& target);
  // The path the temporary is reached by now.
  const char* path() const { return name.empty() ? procPath.c_str() : name.c_str(); }
  int giveName();
  int closeFile();
  int replace(const char* original);

 private:
  std::string dir;
  std::string base;
  int fd = -1;
  std::string name;      // its name in the directory, once it has one
  std::string procPath;  // how an unnamed one is reached
};

int Temporary::create(mode_t mode) {
  if (access("/proc/self/fd", X_OK) == 0) {
    fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
      procPath = "/proc/self/fd/" + std::to_string(fd);
      return 0;
    }
    // Only a file system without unnamed files makes it fall back to a named one.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  }
  for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
    std::string candidate = candidateName(dir, base);
    fd = open(candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0) {
      name = candidate;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// Contents, then the owner and the mode (in that order: a change of owner
// clears the set-id bits), then flushed to disk.
int Temporary::fill(const void* data, size_t size, const Target& target) {
  int rc = writeAll(fd, data, size);
  if (rc == 0 && target.exists && fchown(fd, target.uid, target.gid) != 0 &&
      (target.uid != geteuid() || errno != EPERM))
    rc = errno;
  if (rc == 0 && target.exists && fchmod(fd, target.mode) != 0) rc = errno;
  if (rc == 0 && fsync(fd) != 0) rc = errno;
  return rc;
}

int Temporary::giveName() {
  if (!name.empty()) return 0;
  for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
    std::string candidate = candidateName(dir, base);
    if (linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      name = candidate;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int Temporary::closeFile() {
  int rc = close(fd) == 0 ? 0 : errno;
  fd = -1;
  return rc;
}

int Temporary::replace(const char* original) {
  if (rename(name.c_str(), original) != 0) return errno;
  name.clear();
  return 0;
}

}  // namespace

extern "C" void zybSetRewriteHook(ZybRewriteHook hook) { g_hook = hook; }

extern "C" int zybRewriteFile(const char* path, const void* data, size_t size, mode_t newMode) {
  if (path == nullptr || *path == '\0' || (data == nullptr && size > 0)) return EINVAL;
  Target target;
  int rc = inspectTarget(path, newMode, &target);
  const std::string dir = directoryOf(path);
  const std::string base = baseNameOf(path);
  if (rc == 0 && dir.size() + base.size() + 9 >= PATH_MAX) rc = ENAMETOOLONG;

  Temporary temporary(dir, base);
  // An existing file's mode is set once its owner is; a new one is made with its own.
  if (rc == 0) rc = temporary.create(target.exists ? 0600 : target.mode);
  if (rc == 0) rc = temporary.fill(data, size, target);
  if (rc == 0 && g_hook != nullptr) rc = g_hook(temporary.path(), path);
  if (rc == 0) rc = temporary.giveName();
  if (rc == 0) rc = temporary.closeFile();
  if (rc == 0) rc = temporary.replace(path);
  if (rc == 0) rc = syncDirectory(dir);
  return rc;
}
