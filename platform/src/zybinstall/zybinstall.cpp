// Install-path service: ZYB_INSTALL_PATH names the install directory, else
// the product's default one.
#include "zybinstall.h"

#include <stdlib.h>
#include <string.h>

extern "C" int sqloInstallPath(char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return -1;
  const char* path = getenv("ZYB_INSTALL_PATH");
  if (path == nullptr || path[0] == '\0') path = "/opt/zyb/v81";
  size_t length = strlen(path);
  if (length >= size) {
    buffer[0] = '\0';
    return -1;
  }
  memcpy(buffer, path, length + 1);
  return 0;
}
