// Directory search, deleting, copying and reading files, file streams and
// temporary files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "base/zybguard.h"
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybifileguard.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybiutilpriv.h"

namespace {

const size_t DELETE_PATH_SIZE = 1023;
const size_t COPY_CHUNK = 100;
const size_t READ_CHUNK = 512;
const size_t FIRST_READ_BUFFER = 1024;

// Changes the mode of the file an O_PATH descriptor stands for; through the
// process's descriptor directory when it is mounted, else by reopening it
// for reading (which needs read permission).
int changeModeOfDescriptor(int pathFd, const char* path, const struct stat& info, mode_t mode) {
  char procName[64];
  snprintf(procName, sizeof procName, "/proc/self/fd/%d", pathFd);
  if (chmod(procName, mode) == 0) return 1;
  if (errno != ENOENT) return 0;
  const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat again;
  const int same = fstat(fd, &again) == 0 && again.st_dev == info.st_dev && again.st_ino == info.st_ino;
  const int changed = same && fchmod(fd, mode) == 0;
  close(fd);
  return changed;
}

// Sets the mode of a regular file or directory without following a symbolic
// link in the last component. Before a deletion only a regular file with no
// further hard link is changed: a directory is not deleted by unlink and
// would keep the mode, and a second name would carry it to a file that lives
// on elsewhere.
int changeModeNoFollow(const char* path, mode_t mode, int beforeDeletion) {
  const int fd = open(path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat info;
  int changed = 0;
  if (fstat(fd, &info) == 0) {
    const int eligible = beforeDeletion ? S_ISREG(info.st_mode) && info.st_nlink == 1
                                        : S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
    if (eligible) changed = changeModeOfDescriptor(fd, path, info, mode);
  }
  close(fd);
  return changed;
}

int isDotEntry(const char* name) { return strcmp(name, ".") == 0 || strcmp(name, "..") == 0; }

// Position of the last "/" found with the multibyte-aware search.
char* lastSlash(char* path) {
  char* last = nullptr;
  for (char* at = DBCS_strchr(path, '/'); at != nullptr; at = DBCS_strchr(at + 1, '/')) last = at;
  return last;
}

// Removes the directory the path names, then every parent that is empty in
// turn, until one cannot be removed or no "/" is left.
void removeEmptyDirectories(char* path) {
  while (DBCS_strchr(path, '/') != nullptr) {
    if (rmdir(path) != 0) break;
    *lastSlash(path) = '\0';
  }
}

int splitPattern(const char* pathPattern, find_buffer* search) {
  const char* slash = strrchr(pathPattern, '/');
  std::string dir = ".";
  std::string pattern = pathPattern;
  if (slash != nullptr) {
    dir = slash == pathPattern ? std::string("/") : std::string(pathPattern, slash);
    pattern = slash + 1;
  }
  if (pattern.empty()) pattern = "*";
  if (iCopyBounded(search->dir, dir.c_str()) != 0) return URE_RC_FILE_OPEN_FAILED;
  if (iCopyBounded(search->pattern, pattern.c_str()) != 0) return URE_RC_FILE_OPEN_FAILED;
  return URE_OK;
}

// True when path names the file that stream reads (also through another
// name, a hard link or a symbolic link).
bool isSameFile(FILE* stream, const std::string& path) {
  struct stat open;
  struct stat named;
  if (fstat(fileno(stream), &open) != 0 || stat(path.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

int writeAll(FILE* target, const char* data, size_t length) {
  return fwrite(data, 1, length, target) == length;
}

// Open flags of an fopen mode; the mode for fdopen lacks the letters that
// only matter at open time.
int openFlagsOfMode(const char* mode, std::string& streamMode) {
  int flags = 0;
  switch (mode[0]) {
    case 'r': flags = 0; break;
    case 'w': flags = O_CREAT | O_TRUNC; break;
    case 'a': flags = O_CREAT | O_APPEND; break;
    default: return -1;
  }
  const int update = strchr(mode, '+') != nullptr;
  flags |= update ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
  if (strchr(mode, 'x') != nullptr) flags |= O_EXCL;
  for (const char* p = mode; *p != '\0'; ++p)
    if (*p != 'x' && *p != 'e') streamMode += *p;
  return flags;
}

}  // namespace

int iFindFirst(const char* pathPattern, find_buffer* search) {
  URETraceScope t("iFindFirst");
  if (search == nullptr) return t.ret(URE_RC_FILE_OPEN_FAILED);
  search->handle = nullptr;
  search->name[0] = '\0';
  if (pathPattern == nullptr || splitPattern(pathPattern, search) != 0)
    return t.ret(URE_RC_FILE_OPEN_FAILED);
  search->handle = opendir(search->dir);
  if (search->handle == nullptr) {
    ureTraceText(t.name(), 10, search->dir);
    return t.ret(URE_RC_FILE_OPEN_FAILED);
  }
  return t.ret(iFindNext(search));
}

int iFindNext(find_buffer* search) {
  URETraceScope t("iFindNext");
  if (search == nullptr || search->handle == nullptr) return t.ret(URE_RC_FILE_OPEN_FAILED);
  while (struct dirent* entry = readdir(search->handle)) {
    if (!iPatternMatch(search->pattern, entry->d_name, 1)) continue;
    const char* slash = strrchr(entry->d_name, '/');
    iSetString(search->name, slash ? slash + 1 : entry->d_name, sizeof search->name);
    return t.ret(0);
  }
  return t.ret(URE_RC_FILE_OPEN_FAILED);
}

int iFindClose(find_buffer* search) {
  URETraceScope t("iFindClose");
  if (search != nullptr && search->handle != nullptr) {
    closedir(search->handle);
    search->handle = nullptr;
  }
  return t.ret(0);
}

int iDeleteFile(const char* filePattern, const char* directory) {
  URETraceScope t("iDeleteFile");
  if (filePattern == nullptr || *filePattern == '\0') return t.ret(-1);
  std::string pattern = directory ? directory : "";
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  pattern += filePattern;
  char path[DELETE_PATH_SIZE];
  if (iCopyBounded(path, pattern.c_str()) != 0) return t.ret(-1);
  ureTraceText(t.name(), 10, path);

  find_buffer search;
  if (iFindFirst(path, &search) != 0) {
    iFindClose(&search);
    return t.ret(-1);
  }
  char* nameAt = lastSlash(path);
  nameAt = nameAt ? nameAt + 1 : path;
  const size_t room = sizeof path - static_cast<size_t>(nameAt - path);
  int deleted = 0;
  do {
    // "." and ".." match "*" but are never touched.
    if (isDotEntry(search.name) || strlen(search.name) >= room) continue;
    iCopyBounded(nameAt, room, search.name);
    changeModeNoFollow(path, 0600, 1);
    unlink(path);
    deleted = 1;
  } while (iFindNext(&search) == 0);
  iFindClose(&search);

  // Only a wildcard search clears the directories it emptied; deleting a
  // file by its name leaves the directories that held it alone.
  if (deleted && strchr(filePattern, '*') != nullptr) {
    if (!iDirectoryExists(path)) {
      char* slash = lastSlash(path);
      if (slash != nullptr) *slash = '\0';
      else path[0] = '\0';
    }
    removeEmptyDirectories(path);
  }
  return t.ret(0);
}

void iDeleteFiles(const char* const* filePatterns, const char* directory) {
  URETraceScope t("iDeleteFiles");
  if (filePatterns == nullptr) return;
  for (const char* const* pattern = filePatterns; *pattern != nullptr; ++pattern) iDeleteFile(*pattern, directory);
}

int iMakeFileWriteable(const char* path) {
  URETraceScope t("iMakeFileWriteable");
  if (path == nullptr) return t.ret(0);
  return t.ret(changeModeNoFollow(iUnquotedPath(path).c_str(), 0600, 0));
}

int iCopyFile(const char* source, const char* target) {
  URETraceScope t("iCopyFile");
  if (source == nullptr || target == nullptr) return t.ret(-1);
  FileGuard in(fopen(iUnquotedPath(source).c_str(), "r"));
  if (!in) return t.ret(-1);
  const std::string targetPath = iUnquotedPath(target);
  if (isSameFile(in.get(), targetPath)) {
    // Opening the target for writing would empty the very file to be copied.
    in.close();
    ureTraceText(t.name(), 20, "source and target are one file");
    return t.ret(0);
  }
  FileGuard out(fopen(targetPath.c_str(), "w"));
  if (!out) return t.ret(-1);
  char chunk[COPY_CHUNK];
  int complete = 1;
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, in.get())) > 0) {
    if (!writeAll(out.get(), chunk, got)) {
      complete = 0;
      break;
    }
  }
  // A read error or a write that is not flushed whole means the copy is
  // incomplete, and that must not pass for success.
  if (ferror(in.get())) complete = 0;
  if (out.close() != 0) complete = 0;
  in.close();
  if (!complete) ureTraceText(t.name(), 10, "copy incomplete");
  return t.ret(complete ? 0 : -1);
}

int iPutFileInBuffer(const char* path, char** out) {
  URETraceScope t("iPutFileInBuffer");
  if (path == nullptr || out == nullptr) return t.ret(URE_RC_FILE_OPEN_FAILED);
  // Only read: the file need not be writable.
  FileGuard file(iFopen(path, "r"), iFclose);
  if (!file) return t.ret(URE_RC_FILE_OPEN_FAILED);
  size_t size = FIRST_READ_BUFFER;
  size_t used = 0;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
  if (!buffer) return t.ret(URE_RC_NO_MEMORY);
  int rc = 0;
  char chunk[READ_CHUNK];
  size_t got;
  while ((got = iFread(chunk, 1, sizeof chunk, file.get())) > 0) {
    if (used + got + 1 > size) {
      // Memory running out part way hands over what was read so far.
      std::unique_ptr<char[]> larger(new (std::nothrow) char[size * 2]);
      if (!larger) {
        rc = URE_RC_NO_MEMORY;
        break;
      }
      memcpy(larger.get(), buffer.get(), used);
      buffer = std::move(larger);
      size *= 2;
    }
    memcpy(buffer.get() + used, chunk, got);
    used += got;
  }
  buffer[used] = '\0';
  if (rc == 0) rc = ferror(file.get());
  file.close();
  *out = buffer.release();
  return t.ret(rc);
}

FILE* iFopen(const char* path, const char* mode) {
  URETraceScope t("iFopen");
  if (path == nullptr || mode == nullptr) return nullptr;
  FILE* stream = fopen(path, mode);
  if (stream == nullptr) ureTraceErrorInt(t.name(), 10, errno);
  return stream;
}

size_t iFread(void* buffer, size_t size, size_t count, FILE* stream) {
  URETraceScope t("iFread");
  if (stream == nullptr) return 0;
  const size_t got = fread(buffer, size, count, stream);
  t.ret(static_cast<int>(got));
  return got;
}

int iFclose(FILE* stream) {
  URETraceScope t("iFclose");
  if (stream == nullptr) return t.ret(EOF);
  return t.ret(fclose(stream));
}

FILE* iFopenGuarded(const char* path, const char* mode, unsigned int createMode) {
  if (path == nullptr || mode == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  std::string streamMode;
  const int flags = openFlagsOfMode(mode, streamMode);
  if (flags < 0) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = zybOpenGuarded(path, flags, static_cast<mode_t>(createMode), ZYB_GUARD_NO_ACCOUNT);
  if (fd < 0) return nullptr;
  FILE* stream = fdopen(fd, streamMode.c_str());
  if (stream == nullptr) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return stream;
}

FILE* iFopenNoFollow(const char* path, const char* mode, unsigned int createMode) {
  URETraceScope t("iFopenNoFollow");
  FILE* stream = iFopenGuarded(path, mode, createMode);
  if (stream == nullptr) ureTraceErrorInt(t.name(), 10, errno);
  return stream;
}

int iMakeTempFile(const char* prefix, char* buffer, size_t size, int* fd) {
  URETraceScope t("iMakeTempFile");
  if (fd != nullptr) *fd = -1;
  std::string name = iGetTempDir(nullptr);
  if (name.empty() || name.back() != '/') name += '/';
  name += prefix ? prefix : "";
  name += "XXXXXX";
  if (iCopyBounded(buffer, size, name.c_str()) != 0) return t.ret(URE_RC_BUFFER_TOO_SMALL);
  const int file = mkostemp(buffer, O_CLOEXEC);
  if (file < 0) {
    ureTraceErrorInt(t.name(), 10, errno);
    buffer[0] = '\0';
    return t.ret(URE_RC_NO_FILE_NAME);
  }
  if (fd != nullptr)
    *fd = file;
  else
    close(file);
  return t.ret(0);
}
