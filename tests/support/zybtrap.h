// Traps an unprivileged account plants where a root run looks (links,
// FIFOs, foreign and huge files in its home), and what a test checks after
// the run: that the run ended in bounded time and that the files the traps
// point at are as they were.
#ifndef ZYBTRAP_H
#define ZYBTRAP_H

#include <sys/types.h>
#include <functional>
#include <ostream>
#include <string>

// One trap: the account that plants it and the shell words it runs to.
struct ZybTrap {
  const char* account;
  std::string plant;
};

// Runs the shell command as the account (its own uid, gid and groups, never
// root); its exit code.
int zybAsAccount(const std::string& account, const std::string& command);

// What lstat says of a path (not followed) and, for a regular file of up to
// 64 MB, a checksum of its contents; equal states mean the path was left
// alone.
struct ZybFileState {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  nlink_t links = 0;
  off_t size = 0;
  long long modified = 0;
  size_t checksum = 0;

  bool operator==(const ZybFileState& other) const;
  bool operator!=(const ZybFileState& other) const { return !(*this == other); }
  std::string text() const;
};

ZybFileState zybFileState(const std::string& path);
// How a failed comparison shows a state.
void PrintTo(const ZybFileState& state, std::ostream* out);

// Runs `body` in a child process, which is killed after `seconds` and, with
// `addressLimit` (bytes) not 0, may map no more than that. The child's
// answer (body's result, 0 to 255), or 128 + the signal that ended it (an
// exception out of body ends it with SIGABRT, as one that nothing catches
// ends a program).
int zybRunBounded(const std::function<int()>& body, unsigned seconds, size_t addressLimit = 0);

#endif
