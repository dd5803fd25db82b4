#include "zybstandinowned.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include "zybrewrite.h"

namespace {

const int DIRECTORY_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

StandinFd::~StandinFd() {
  if (fd >= 0) close(fd);
}

bool standinFindAccount(const char* name, StandinAccount& account) {
  if (name == nullptr || name[0] == '\0') return false;
  struct passwd* entry = getpwnam(name);
  if (entry == nullptr) return false;
  account.name = entry->pw_name;
  account.home = entry->pw_dir ? entry->pw_dir : "";
  account.uid = entry->pw_uid;
  account.gid = entry->pw_gid;
  return true;
}

int standinOpenDirectory(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  return open(path.c_str(), DIRECTORY_FLAGS);
}

int standinOpenOwnedDir(int parent, const char* name, const StandinAccount& owner) {
  if (mkdirat(parent, name, 0755) != 0 && errno != EEXIST) return -1;
  int fd = openat(parent, name, DIRECTORY_FLAGS);
  if (fd < 0) return -1;
  if (fchown(fd, owner.uid, owner.gid) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int standinWriteOwned(int dir, const char* name, const std::string& data, mode_t mode,
                      const StandinAccount& owner) {
  ZybRewriteAttributes attributes = {1, mode, 1, owner.uid, owner.gid};
  return zybRewriteFileAt(dir, name, data.data(), data.size(), mode, &attributes);
}

bool standinReadInstallFile(const std::string& path, std::string& data) {
  StandinFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd < 0) return false;
  char buffer[8192];
  ssize_t n;
  while ((n = read(file.fd, buffer, sizeof buffer)) > 0)
    data.append(buffer, static_cast<size_t>(n));
  return n == 0;
}
