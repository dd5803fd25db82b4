// Install-path service of the product's platform layer (libzybinstall).
#ifndef ZYBINSTALL_H
#define ZYBINSTALL_H

#ifdef __cplusplus
extern "C" {
#endif

// Failures of sqloInstallPath.
#define SQLO_RC_NO_INSTALL_PATH ((int)0x870f00b6)   // no usable install path is set
#define SQLO_RC_BUFFER_TOO_SMALL ((int)0x800f003b)  // the path does not fit the buffer

// The product's install directory (the environment variable ZYB_INSTALL_PATH
// when set, else "/opt/zyb/v81") into a buffer of `size` bytes; 0 when the
// buffer received it. SQLO_RC_NO_INSTALL_PATH when ZYB_INSTALL_PATH is not an
// absolute path of one line, SQLO_RC_BUFFER_TOO_SMALL when the path does not
// fit (or there is no buffer); the buffer then holds an empty text.
int sqloInstallPath(unsigned int size, char* buffer);

#ifdef __cplusplus
}
#endif

#endif
