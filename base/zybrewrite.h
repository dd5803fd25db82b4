// The one way every file the engine and the product's stand-ins rewrite is
// written: the new contents go to a temporary file made exclusively in the
// same directory, get the original's mode and owner, are flushed and synced,
// and are renamed over the original. A crash or a full disk leaves the old
// file or the new one, never half of either, and no temporary file behind
// (where the file system has unnamed files, the temporary gets its name only
// just before the rename).
#ifndef ZYBREWRITE_H
#define ZYBREWRITE_H

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// Replaces `path` with the `size` bytes at `data`. A file that does not exist
// yet is created with `newMode` (less the umask) and the caller's owner; an
// existing one keeps its mode and owner. A symbolic link at `path` is
// refused (ELOOP), as is anything but a regular file. Answers 0, or the errno
// value of the step that failed, with `path` left as it was (but for the
// sync of the directory after the rename: when that fails, the new file
// stands and its error is answered all the same).
int zybRewriteFile(const char* path, const void* data, size_t size, mode_t newMode);

// Called, when set, after the temporary file `tempPath` is complete and
// synced and before it is renamed over `path`; a non-zero answer is taken as
// the rename's failure (an errno value). For tests of the failure paths.
// `tempPath` is a /proc/self/fd path while the temporary has no name yet.
typedef int (*ZybRewriteHook)(const char* tempPath, const char* path);
void zybSetRewriteHook(ZybRewriteHook hook);

// What the directory-relative form may impose on the new contents: with
// `setMode` exactly `mode` (no umask), with `setOwner` the owner `uid` and
// group `gid` ((uid_t)-1 or (gid_t)-1 keeps that part). Anything not imposed
// is as in zybRewriteFile.
typedef struct ZybRewriteAttributes {
  int setMode;
  mode_t mode;
  int setOwner;
  uid_t uid;
  gid_t gid;
} ZybRewriteAttributes;

// The same replacement of the entry `name` (a plain name, no '/') of the
// open directory `dirFd`: the temporary file is made in that directory and
// renamed there, so no path is looked up again between the checks and the
// rename. Mode and owner are set on the open temporary file. For files in
// directories that another account controls; `attributes` may be null.
int zybRewriteFileAt(int dirFd, const char* name, const void* data, size_t size, mode_t newMode,
                     const ZybRewriteAttributes* attributes);

#ifdef __cplusplus
}
#endif

#endif
