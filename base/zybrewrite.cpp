#include "zybrewrite.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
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
// file is there, ENOENT-free 0 with *exists clear when it is not.
int targetAttributes(const char* path, mode_t newMode, struct stat* want, bool* exists) {
  struct stat st;
  if (lstat(path, &st) != 0) {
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

// Fills the temporary file: contents, mode, owner, then flushed to disk.
int fillTemporary(int fd, const void* data, size_t size, const struct stat& want, bool exists) {
  int rc = writeAll(fd, data, size);
  if (rc == 0 && fchmod(fd, want.st_mode) != 0) rc = errno;
  if (rc == 0 && exists && fchown(fd, want.st_uid, want.st_gid) != 0 &&
      (want.st_uid != geteuid() || errno != EPERM))
    rc = errno;
  if (rc == 0 && fsync(fd) != 0) rc = errno;
  return rc;
}

}  // namespace

extern "C" void zybSetRewriteHook(ZybRewriteHook hook) { g_hook = hook; }

extern "C" int zybRewriteFile(const char* path, const void* data, size_t size, mode_t newMode) {
  if (path == nullptr || *path == '\0' || (data == nullptr && size > 0)) return EINVAL;
  struct stat want {};
  bool exists = false;
  int rc = targetAttributes(path, newMode, &want, &exists);
  if (rc != 0) return rc;

  std::string dir = directoryOf(path);
  std::string temp = dir + "/." + baseNameOf(path) + ".XXXXXX";
  if (temp.size() >= PATH_MAX) return ENAMETOOLONG;
  int fd = mkostemp(&temp[0], O_CLOEXEC);
  if (fd < 0) return errno;

  rc = fillTemporary(fd, data, size, want, exists);
  if (close(fd) != 0 && rc == 0) rc = errno;
  if (rc == 0 && g_hook != nullptr) rc = g_hook(temp.c_str(), path);
  if (rc == 0 && rename(temp.c_str(), path) != 0) rc = errno;
  if (rc != 0) {
    unlink(temp.c_str());
    return rc;
  }
  return syncDirectory(dir);
}
