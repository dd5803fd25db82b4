/*
 * Opens first and judges afterwards: the checks look at the open descriptor, not the name, so
 * replacing the directory entry after the open cannot change what was checked. zybOpenGuarded goes
 * through zybOpenGuardedAt, which runs zybCheckGuarded and then finishOpen; zybReadGuardedAt adds
 * a bounded read on top. Functions that answer a descriptor report failure as -1 with errno, while
 * the reading ones return the error value itself.
 */
#include "zybguard.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// O_TRUNC is not among these, so a file that fails the check keeps its contents; finishOpen
// truncates later. Flags known to neither place are dropped without an error.
const int OPEN_TIME_FLAGS = O_ACCMODE | O_CREAT | O_EXCL | O_APPEND;

int failWith(int fd, int error) {
  // close may overwrite errno, so the error comes in as a value and is stored last.
  if (fd >= 0) close(fd);
  errno = error;
  return -1;
}

// Drops the non-blocking mode the open needed once the file is known to be
// a regular one, and truncates it when the caller asked for that.
int finishOpen(int fd, int flags) {
  const int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return failWith(fd, errno);
  if ((flags & O_TRUNC) != 0 && (flags & O_ACCMODE) != O_RDONLY && ftruncate(fd, 0) != 0)
    return failWith(fd, errno);
  return fd;
}

}  // namespace

int zybCheckGuarded(int fd, uid_t account) {
  struct stat st;
  if (fstat(fd, &st) != 0) return -1;
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  if (st.st_uid != geteuid() && (account == ZYB_GUARD_NO_ACCOUNT || st.st_uid != account)) {
    errno = EPERM;
    return -1;
  }
  // With a second hard link, a write here would also change a file known under another name. A
  // count of 0, a file already unlinked, is refused too.
  if (st.st_nlink != 1) {
    errno = EMLINK;
    return -1;
  }
  return 0;
}

int zybOpenDirectoryOf(const char* path, const char** name) {
  const char* slash = path == nullptr ? nullptr : strrchr(path, '/');
  // Set before the path is checked, so the caller gets a value on failure as well: null for a null
  // path.
  if (name != nullptr) *name = slash != nullptr ? slash + 1 : path;
  if (path == nullptr || *path == '\0' || (slash != nullptr && slash[1] == '\0'))
    return failWith(-1, ENOENT);
  // "a" gives ".", "/a" gives "/" and "/tmp/a" gives "/tmp"; without the middle case "/a" would
  // yield an empty directory name.
  const std::string directory = slash == nullptr ? std::string(".")
                                : slash == path  ? std::string("/")
                                                 : std::string(path, slash);
  return open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int zybOpenGuardedAt(int dirFd, const char* name, int flags, mode_t createMode, uid_t account) {
  if (name == nullptr || *name == '\0') return failWith(-1, ENOENT);
  const int openFlags =
      (flags & OPEN_TIME_FLAGS) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = openat(dirFd, name, openFlags, createMode);
  if (fd < 0) return -1;
  if (zybCheckGuarded(fd, account) != 0) return failWith(fd, errno);
  return finishOpen(fd, flags);
}

int zybOpenGuarded(const char* path, int flags, mode_t createMode, uid_t account) {
  return zybOpenGuardedAt(AT_FDCWD, path, flags, createMode, account);
}

namespace {

// Reads what the descriptor holds, at most one byte more than `maxSize`
// (which shows a file too large). The buffer starts at the size seen and
// grows while the file does.
int readBounded(int fd, size_t sizeSeen, size_t maxSize, char** data, size_t* size) {
  // The spare byte lets the read that meets end of file happen without growing the buffer;
  // malloc's further byte is for the NUL.
  size_t capacity = sizeSeen + 1;
  char* buffer = static_cast<char*>(malloc(capacity + 1));
  if (buffer == nullptr) return ENOMEM;
  size_t length = 0;
  while (length <= maxSize) {
    if (length == capacity) {
      // Doubles without passing maxSize + 1: with maxSize 100 and 40 bytes seen, capacity goes 41,
      // 82, 101.
      const size_t grown = capacity > maxSize / 2 ? maxSize + 1 : capacity * 2;
      char* larger = static_cast<char*>(realloc(buffer, grown + 1));
      if (larger == nullptr) {
        free(buffer);
        return ENOMEM;
      }
      buffer = larger;
      capacity = grown;
    }
    const ssize_t got = read(fd, buffer + length, capacity - length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      free(buffer);
      return error;
    }
    if (got == 0) break;
    length += static_cast<size_t>(got);
  }
  if (length > maxSize) {
    free(buffer);
    return EFBIG;
  }
  buffer[length] = '\0';
  *data = buffer;
  *size = length;
  return 0;
}

}  // namespace

int zybReadGuardedAt(int dirFd, const char* name, size_t maxSize, uid_t account, char** data,
                     size_t* size) {
  if (data == nullptr || size == nullptr) return EINVAL;
  *data = nullptr;
  *size = 0;
  const int fd = zybOpenGuardedAt(dirFd, name, O_RDONLY, 0, account);
  if (fd < 0) return errno;
  struct stat st;
  int rc = fstat(fd, &st) != 0 ? errno : 0;
  // Also keeps readBounded's starting capacity within maxSize + 1.
  if (rc == 0 && static_cast<unsigned long long>(st.st_size) > maxSize) rc = EFBIG;
  if (rc == 0) rc = readBounded(fd, static_cast<size_t>(st.st_size), maxSize, data, size);
  close(fd);
  return rc;
}
