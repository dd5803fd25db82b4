// Install-path service of the product's platform layer (libzybinstall).
#ifndef ZYBINSTALL_H
#define ZYBINSTALL_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// The product's install directory; 0 when the buffer received it.
int sqloInstallPath(char* buffer, size_t size);

#ifdef __cplusplus
}
#endif

#endif
