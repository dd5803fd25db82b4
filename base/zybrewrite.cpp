#include "zybrewrite.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

namespace {

ZybRewriteHook g_hook = nullptr;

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

// The mode and owner the new file is to carry; 0 with *exists set when the
// file is there, 0 with *exists clear when it is not.
int targetAttributes(int dirFd, const char* name, mode_t newMode, struct stat* want,
                     bool* exists) {
  struct stat st;
  if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return errno;
    *exists = false;
    mode_t mask = umask(0);
    umask(mask);
    want->st_mode = newMode & ~mask & 07777;
    want->st_uid = geteuid();
    want->st_gid = getegid();
    return 0;
  }
  if (S_ISLNK(st.st_mode)) return ELOOP;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  *exists = true;
  want->st_mode = st.st_mode & 07777;
  want->st_uid = st.st_uid;
  want->st_gid = st.st_gid;
  return 0;
}

void imposeAttributes(const ZybRewriteAttributes* attributes, struct stat* want, bool* chownIt) {
  if (attributes == nullptr) return;
  if (attributes->setMode) want->st_mode = attributes->mode & 07777;
  if (attributes->setOwner) {
    if (attributes->uid != static_cast<uid_t>(-1)) want->st_uid = attributes->uid;
    if (attributes->gid != static_cast<gid_t>(-1)) want->st_gid = attributes->gid;
    *chownIt = true;
  }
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

// Fills the temporary file: contents, mode, owner, then flushed to disk.
int fillTemporary(int fd, const void* data, size_t size, const struct stat& want, bool chownIt) {
  int rc = writeAll(fd, data, size);
  if (rc == 0 && fchmod(fd, want.st_mode) != 0) rc = errno;
  if (rc == 0 && chownIt && fchown(fd, want.st_uid, want.st_gid) != 0 &&
      (want.st_uid != geteuid() || errno != EPERM))
    rc = errno;
  // fchown may clear set-id bits; the mode asked for stands.
  if (rc == 0 && chownIt && fchmod(fd, want.st_mode) != 0) rc = errno;
  if (rc == 0 && fsync(fd) != 0) rc = errno;
  return rc;
}

// A new, exclusively created temporary entry ".NAME.XXXXXX" of the directory.
int createTemporary(int dirFd, const std::string& name, std::string* temp) {
  static unsigned counter = 0;
  const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long seed = static_cast<unsigned long>(now.tv_nsec) ^
                       (static_cast<unsigned long>(getpid()) << 16) ^ (++counter * 2654435761u);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = "." + name + ".";
    for (int i = 0; i < 6; ++i) {
      seed = seed * 6364136223846793005ul + 1442695040888963407ul;
      candidate += letters[(seed >> 33) % (sizeof letters - 1)];
    }
    if (candidate.size() > NAME_MAX) return ENAMETOOLONG;
    int fd = openat(dirFd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0600);
    if (fd >= 0) {
      *temp = candidate;
      return -fd - 1;  // a descriptor, told apart from an errno value by its sign
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int rewriteAt(int dirFd, const char* name, const void* data, size_t size, mode_t newMode,
              const ZybRewriteAttributes* attributes, const std::string& shownDir) {
  if (name == nullptr || *name == '\0' || strchr(name, '/') != nullptr ||
      (data == nullptr && size > 0))
    return EINVAL;
  struct stat want {};
  bool exists = false;
  int rc = targetAttributes(dirFd, name, newMode, &want, &exists);
  if (rc != 0) return rc;
  bool chownIt = exists;
  imposeAttributes(attributes, &want, &chownIt);

  std::string temp;
  int made = createTemporary(dirFd, name, &temp);
  if (made >= 0) return made;
  int fd = -made - 1;

  rc = fillTemporary(fd, data, size, want, chownIt);
  if (close(fd) != 0 && rc == 0) rc = errno;
  if (rc == 0 && g_hook != nullptr) {
    std::string prefix = shownDir.empty() ? "" : shownDir + "/";
    rc = g_hook((prefix + temp).c_str(), (prefix + name).c_str());
  }
  if (rc == 0 && renameat(dirFd, temp.c_str(), dirFd, name) != 0) rc = errno;
  if (rc != 0) {
    unlinkat(dirFd, temp.c_str(), 0);
    return rc;
  }
  return syncDirectory(dirFd);
}

}  // namespace

extern "C" void zybSetRewriteHook(ZybRewriteHook hook) { g_hook = hook; }

extern "C" int zybRewriteFileAt(int dirFd, const char* name, const void* data, size_t size,
                                mode_t newMode, const ZybRewriteAttributes* attributes) {
  return rewriteAt(dirFd, name, data, size, newMode, attributes, std::string());
}

extern "C" int zybRewriteFile(const char* path, const void* data, size_t size, mode_t newMode) {
  if (path == nullptr || *path == '\0' || (data == nullptr && size > 0)) return EINVAL;
  std::string dir = directoryOf(path);
  std::string name = baseNameOf(path);
  if (dir.size() + name.size() + 9 >= PATH_MAX) return ENAMETOOLONG;
  int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return errno;
  int rc = rewriteAt(dirFd, name.c_str(), data, size, newMode, nullptr, dir);
  close(dirFd);
  return rc;
}
