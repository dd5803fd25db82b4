// Where the profile registry's files lie and the file operations on them.
//
// Files below an account's home directory are reached without following
// symbolic links: the home directory is opened by its path, each directory
// beneath it ("sqllib", "nodes") is opened relative to its parent with
// O_NOFOLLOW, and the file itself is opened, created, replaced, deleted or
// renamed relative to the last one. A link planted by the account owner is
// refused and what it points to stays untouched. Owner and mode are set on
// open descriptors.
#ifndef SQLOENVFILE_H
#define SQLOENVFILE_H

#include <sys/types.h>
#include <cstdio>
#include <string>
#include <vector>

#include "base/zybrewrite.h"

// Attempts every file operation of the registry is given.
enum : int { ENV_FILE_ATTEMPTS = 100 };

struct EnvLocation {
  std::string base;                // a directory reached by its path
  std::vector<std::string> below;  // entries under it; the last is the file itself
  std::string text() const;        // the whole path, for traces and comparisons
};

// Kinds of EnvKeyName.
enum : int { ENV_KEY_HOME_FILE = 0, ENV_KEY_GLOBAL_PROFILE = 1, ENV_KEY_INSTANCE_LIST = 2 };
// Node numbers of EnvKeyName's home files beside the instance profile (-1).
enum : int { ENV_KEY_NODE_DIR = -3, ENV_KEY_NODE_LIST = -4 };

// Tests point the registry's fixed directories (the registry directory and
// the "/u" fallback for instances without an account) below a root of their
// own; null or "" restores the real ones.
void EnvSetRegistryRootForTests(const char* root);
const std::string& EnvRegistryRoot();

// The registry directory ("/var/zyb/v81").
std::string EnvRegistryDir();
// An instance name that can stand as a file-name part: not empty, no '/',
// no white space or control character, not "." or "..".
bool EnvIsPlainName(const char* name);
// The home directory of the account, else "/u/NAME" (below the test root).
std::string EnvGetHomePath(const char* user);
// The location of a registry file (see the kinds above); 0, or
// SQLO_RC_BAD_ARGUMENT for an instance name that is not plain.
int EnvKeyName(EnvLocation* out, int kind, const char* instance, int node);
// The instance directory's file `name` (a plain file name) of the instance.
int EnvInstanceFile(EnvLocation* out, const char* instance, const std::string& name);

// Opens for reading ("r") or reading and writing ("r+"): 0 with a stream, 0
// with null when the file or a directory above it does not exist,
// SQLO_RC_FILE_OP for a link or anything but a regular file, or
// SQLO_RC_RETRIES_USED.
int EnvOpenFile(FILE** out, const EnvLocation& where, const char* mode, int attempts);
// Creates the file when it does not exist, with exactly `mode` and, for a uid
// or gid other than -1, that owner; an existing file is left as it is.
// 0 with *created telling which; *missing when its directory does not exist.
int EnvCreateFile(const EnvLocation& where, mode_t mode, uid_t uid, gid_t gid, bool* created,
                  bool* missing);
// Replaces the file's contents through the directory-relative rewriter; 0,
// or a code with *missing set when its directory does not exist.
int EnvRewriteFile(const EnvLocation& where, const std::string& data, mode_t newMode,
                   const ZybRewriteAttributes* attributes, int attempts, bool* missing);
// mkdir with the mode, then the mode set exactly; 0 when it exists.
int EnvCreateDir(const EnvLocation& where, mode_t mode);
// Owner (the user's id and primary group, then the group's id) and, when not
// 0, mode of the entry; never reported.
int EnvModifyPathAccess(const EnvLocation& where, const char* user, const char* group, mode_t mode);
// Gives the directory to `uid` and `gid` with exactly `mode` when root owns
// it; a link or anything but a directory is left alone. Never reported.
void EnvHandOverDir(const EnvLocation& where, uid_t uid, gid_t gid, mode_t mode);
int EnvDeleteFile(const EnvLocation& where, int attempts);
int EnvDeleteDir(const EnvLocation& where, int attempts);
// Renames within the directories of both; -303 when the source is missing.
int EnvMoveFile(const EnvLocation& from, const EnvLocation& to, int attempts);

// What a file written for an account carries: exactly `mode` and, when
// `user` names an account, that account as owner with its primary group.
ZybRewriteAttributes EnvAccountAttributes(const char* user, mode_t mode);
// The user's id and primary group; false when there is no such user.
bool EnvLookupUser(const char* user, uid_t* uid, gid_t* gid);
// One whole line without its line feed; false at the end.
bool EnvReadLine(FILE* in, std::string* line);

#endif
