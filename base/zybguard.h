// Opening and reading files that lie where another account can write (/tmp,
// an account's home): the file is opened without following a symbolic link,
// without blocking on a FIFO and without truncation, then checked on the
// open descriptor before anything is read or written: a regular file with
// one link, owned by the running user or by the account it belongs to. Only
// then is it truncated, when the flags ask for it. What fails the check is
// closed again and counts as a file that cannot be opened.
#ifndef ZYBGUARD_H
#define ZYBGUARD_H

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// No account besides the running user may own the file.
#define ZYB_GUARD_NO_ACCOUNT ((uid_t)-1)

// Opens `path` with `flags` (O_RDONLY, O_WRONLY or O_RDWR, with O_CREAT,
// O_EXCL, O_APPEND and O_TRUNC as open takes them; a new file gets
// `createMode` less the umask) and checks it as above. `account` is the
// second owner accepted besides the effective user, or ZYB_GUARD_NO_ACCOUNT.
// Answers the descriptor (close-on-exec, blocking) or -1 with errno: ELOOP
// for a symbolic link, EINVAL for anything but a regular file, EPERM for a
// file of another owner, EMLINK for a file with further names.
int zybOpenGuarded(const char* path, int flags, mode_t createMode, uid_t account);

// The same for the entry `name` of the open directory `dirFd` (a plain name;
// AT_FDCWD takes it as a path).
int zybOpenGuardedAt(int dirFd, const char* name, int flags, mode_t createMode, uid_t account);

// Opens the directory that holds `path` (what stands before its last '/';
// "." for a plain name), without following a link at the directory's own
// last name, and points *name at the file's name within `path`. A
// descriptor (close-on-exec) or -1 with errno: ENOENT for an empty path or
// one that ends in '/'.
int zybOpenDirectoryOf(const char* path, const char** name);

// Checks an open descriptor as above (regular, one link, owner); 0 or -1
// with errno.
int zybCheckGuarded(int fd, uid_t account);

// Reads the whole file `name` of `dirFd`, opened and checked as above, into
// a malloc'ed buffer with a terminating NUL the caller frees. A file of more
// than `maxSize` bytes is refused (EFBIG) without reading it. 0 or an errno
// value; ENOENT when there is no such file.
int zybReadGuardedAt(int dirFd, const char* name, size_t maxSize, uid_t account, char** data,
                     size_t* size);

#ifdef __cplusplus
}
#endif

#endif
