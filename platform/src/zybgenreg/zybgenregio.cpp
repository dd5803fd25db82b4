// File access shared by the registries of this library.
#include "zybgenregio.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zybgenreg.h"
#include "zybrewrite.h"

namespace genreg {

int checkReadable(const std::string& path) {
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return GENREG_RC_FILE_MISSING;
  return access(path.c_str(), R_OK) == 0 ? 0 : GENREG_RC_READ_FAILED;
}

int readWholeFile(const std::string& path, std::string& contents) {
  int rc = checkReadable(path);
  if (rc != 0) return rc;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return GENREG_RC_READ_FAILED;
  contents.clear();
  char chunk[8192];
  for (;;) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      return GENREG_RC_READ_FAILED;
    }
    if (got == 0) break;
    contents.append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  return 0;
}

int rewriteWholeFile(const std::string& path, const std::string& contents) {
  return zybRewriteFile(path.c_str(), contents.data(), contents.size(), 0644) == 0
             ? 0
             : GENREG_RC_WRITE_FAILED;
}

void keepFirstCode(unsigned int* result, int code) {
  if (result != nullptr && *result == 0 && code != 0) *result = static_cast<unsigned int>(code);
}

}  // namespace genreg
