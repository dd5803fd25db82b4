// Install-path service: ZYB_INSTALL_PATH names the install directory, else
// the product's default one.
#include "zybinstall.h"

#include <stdlib.h>
#include <string.h>

extern "C" int sqloInstallPath(unsigned int size, char* buffer) {
  if (buffer == nullptr || size == 0) return SQLO_RC_BUFFER_TOO_SMALL;
  buffer[0] = '\0';
  const char* path = getenv("ZYB_INSTALL_PATH");
  if (path == nullptr || path[0] == '\0') path = "/opt/zyb/v81";
  if (path[0] != '/' || strchr(path, '\n') != nullptr) return SQLO_RC_NO_INSTALL_PATH;
  size_t length = strlen(path);
  if (length >= size) return SQLO_RC_BUFFER_TOO_SMALL;
  memcpy(buffer, path, length + 1);
  return 0;
}
