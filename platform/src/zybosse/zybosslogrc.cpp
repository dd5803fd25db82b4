// The diagnostic log of failed return codes: one line per call, appended to
// the file named by ZYB_DIAG_LOG (default /tmp/zybdiag.log), which is opened
// without following a symbolic link and only when it is a regular file.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "zybosse.h"

namespace {

const char DEFAULT_DIAG_LOG[] = "/tmp/zybdiag.log";

}  // namespace

extern "C" int ossLogRC(unsigned int flags, unsigned int function, unsigned int probe, int code,
                        int codeLogged, unsigned int probeNumber, unsigned int kind,
                        unsigned int reserved) {
  const char* path = getenv("ZYB_DIAG_LOG");
  if (path == nullptr || path[0] == '\0') path = DEFAULT_DIAG_LOG;
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return OSS_ERR_SYSTEM;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return OSS_ERR_SYSTEM;
  }
  char stamp[32] = "";
  time_t now = time(nullptr);
  struct tm parts;
  if (gmtime_r(&now, &parts) != nullptr)
    strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
  char line[256];
  int n = snprintf(line, sizeof line,
                   "%s pid=%d ossLogRC flags=%u function=0x%08x probe=0x%08x rc=0x%08x "
                   "logged=0x%08x probeNumber=%u kind=%u reserved=%u\n",
                   stamp, static_cast<int>(getpid()), flags, function, probe,
                   static_cast<unsigned>(code), static_cast<unsigned>(codeLogged), probeNumber,
                   kind, reserved);
  int rc = (n > 0 && write(fd, line, static_cast<size_t>(n)) == n) ? 0 : OSS_ERR_SYSTEM;
  close(fd);
  return rc;
}
