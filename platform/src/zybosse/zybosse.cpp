// Operating-system services: thin wrappers over the system library.
#include "zybosse.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

bool statPath(const char* path, struct stat* info) {
  return path != nullptr && path[0] != '\0' && stat(path, info) == 0;
}

int copyOut(const std::string& text, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return OSS_ERR_INVALID_PARAMETER;
  if (text.size() >= size) {
    buffer[0] = '\0';
    return OSS_ERR_BUFFER_TOO_SMALL;
  }
  memcpy(buffer, text.c_str(), text.size() + 1);
  return 0;
}

const char* fileSystemName(long magic) {
  switch (static_cast<unsigned long>(magic)) {
    case 0xEF53: return "ext4";
    case 0x01021994: return "tmpfs";
    case 0x794C7630: return "overlay";
    case 0x58465342: return "xfs";
    case 0x9123683E: return "btrfs";
    case 0x6969: return "nfs";
    default: return nullptr;
  }
}

}  // namespace

extern "C" {

void ossOneTimeOnly(void) {}

int ossGetDiskInfo(const char* path, OSSDiskInfo* info) {
  if (path == nullptr || info == nullptr) return OSS_ERR_INVALID_PARAMETER;
  struct statvfs vfs;
  if (statvfs(path, &vfs) != 0) return errno == ENOENT ? OSS_ERR_NOT_FOUND : OSS_ERR_SYSTEM;
  memset(info, 0, sizeof *info);
  uint64_t unit = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
  info->blockSize = static_cast<uint32_t>(unit);
  info->totalBytes = static_cast<uint64_t>(vfs.f_blocks) * unit;
  info->freeBytes = static_cast<uint64_t>(vfs.f_bavail) * unit;
  struct statfs fs;
  if (statfs(path, &fs) == 0) {
    const char* name = fileSystemName(fs.f_type);
    if (name != nullptr)
      snprintf(info->fsType, sizeof info->fsType, "%s", name);
    else
      snprintf(info->fsType, sizeof info->fsType, "0x%lx", static_cast<unsigned long>(fs.f_type));
  }
  return 0;
}

int ossPathExists(const char* path) {
  struct stat info;
  return statPath(path, &info) ? 1 : 0;
}

int ossIsFile(const char* path) {
  struct stat info;
  return statPath(path, &info) && S_ISREG(info.st_mode) ? 1 : 0;
}

int ossIsDirectory(const char* path) {
  struct stat info;
  return statPath(path, &info) && S_ISDIR(info.st_mode) ? 1 : 0;
}

int ossDirectoryName(const char* path, char* buffer, size_t size) {
  if (path == nullptr) return OSS_ERR_INVALID_PARAMETER;
  std::string text(path);
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  size_t slash = text.find_last_of('/');
  if (slash == std::string::npos) return copyOut(".", buffer, size);
  text.erase(slash);
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return copyOut(text.empty() ? "/" : text, buffer, size);
}

int ossDirectoryGetCurrent(char* buffer, size_t* size) {
  if (buffer == nullptr || size == nullptr || *size == 0) return OSS_ERR_INVALID_PARAMETER;
  if (getcwd(buffer, *size) == nullptr) {
    buffer[0] = '\0';
    return errno == ERANGE ? OSS_ERR_BUFFER_TOO_SMALL : OSS_ERR_SYSTEM;
  }
  *size = strlen(buffer);
  return 0;
}

int ossDirectorySetCurrent(const char* path) {
  if (path == nullptr || path[0] == '\0') return OSS_ERR_INVALID_PARAMETER;
  if (chdir(path) != 0) return errno == ENOENT ? OSS_ERR_NOT_FOUND : OSS_ERR_SYSTEM;
  return 0;
}

int _ossMemAlloc(void** memory, int pool, size_t size, int flags, const char* source, int line) {
  if (memory == nullptr || size == 0) return OSS_ERR_INVALID_PARAMETER;
  *memory = calloc(1, size);
  return *memory != nullptr ? 0 : OSS_ERR_NO_MEMORY;
}

int _ossMemFree(void** memory, int pool, int flags, const char* source, int line) {
  if (memory == nullptr) return OSS_ERR_INVALID_PARAMETER;
  free(*memory);
  *memory = nullptr;
  return 0;
}

int ossProcessID(void) { return static_cast<int>(getpid()); }

}  // extern "C"
