// What the stand-ins make for an account in its home while they run as the
// superuser: each directory and file is reached through a descriptor of the
// directory above it, never through a symbolic link, and handed over to the
// account on its own descriptor, so that a link the account plants in its
// home leads nowhere.
#ifndef ZYBSTANDINOWNED_H
#define ZYBSTANDINOWNED_H

#include <sys/types.h>
#include <string>

struct StandinAccount {
  std::string name;
  std::string home;
  uid_t uid = 0;
  gid_t gid = 0;
};

// false when no account has the name.
bool standinFindAccount(const char* name, StandinAccount& account);

// A descriptor, closed when it goes out of scope.
struct StandinFd {
  int fd;
  explicit StandinFd(int f) : fd(f) {}
  ~StandinFd();
  StandinFd(const StandinFd&) = delete;
  StandinFd& operator=(const StandinFd&) = delete;
};

// The directory at `path`, not following a link at its last name (the
// directories above it are the superuser's): a descriptor, or -1 with errno.
int standinOpenDirectory(const std::string& path);

// Opens, making it when missing, the directory `name` under `parent`, and
// gives it to the account: a descriptor, or -1 with errno (ENOTDIR or ELOOP
// for a link or anything but a directory there).
int standinOpenOwnedDir(int parent, const char* name, const StandinAccount& owner);

// Rewrites the file `name` of `dir` with `data`, with exactly `mode`, owned
// by the account; 0 or an errno value.
int standinWriteOwned(int dir, const char* name, const std::string& data, mode_t mode,
                      const StandinAccount& owner);

// The whole of a file of the install path (the superuser's); false when it
// cannot be read.
bool standinReadInstallFile(const std::string& path, std::string& data);

#endif
