// Install-path service of the product's platform layer (libzybinstall).
#ifndef ZYBINSTALL_H
#define ZYBINSTALL_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// The product's install directory (the environment variable ZYB_INSTALL_PATH
// when set, else "/opt/zyb/v81"); 0 when the buffer received it, -1 when it
// does not fit (the buffer then holds an empty text).
int sqloInstallPath(char* buffer, size_t size);

#ifdef __cplusplus
}
#endif

#endif
