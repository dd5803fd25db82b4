// The one way every file the engine and the product's stand-ins rewrite is
// written: the new contents go to a temporary file made exclusively in the
// same directory, get the original's mode and owner, are flushed and synced,
// and are renamed over the original. A crash or a full disk leaves the old
// file or the new one, never half of either.
//
// Where the file system has unnamed files, the temporary gets its name
// (".NAME.XXXXXX", six random letters or digits) only just before the
// rename: root names it through its descriptor, anyone else through /proc,
// and without /proc a user other than root writes a named temporary from the
// start. The writer holds an flock on its temporary from its creation to the
// rename. What remains: a process killed between the naming and the rename
// (or, with a named temporary, at any point of the write) leaves that
// temporary beside the file. The next rewrite of the same file removes each
// such temporary of the file's own pattern that is a regular file with one
// link, is owned by the writing user or by the file's owner, and can be
// locked (so no live writer holds it); it leaves links, other owners' files
// and concurrent writers' temporaries alone. A file that is never rewritten
// again keeps what its last killed rewrite left.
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

// Called, when set, after the temporary file `tempPath` is complete, synced
// and named, just before it is renamed over `path`; a non-zero answer is
// taken as the rename's failure (an errno value). For tests of the failure
// paths.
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
