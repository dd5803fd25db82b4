// Runs a command as another user: zybiexec USER COMMAND [ARG...]
//
// Only the superuser may use it. It takes the user's primary group and
// supplementary groups, then the user's id, checking every step (and that
// the superuser's rights cannot be taken back), and runs the command
// directly with the given words: no shell sees them again. HOME, USER and
// LOGNAME become the user's, and for an instance owner (a home with
// "sqllib") ZYBINSTANCE names the owner's instance and PATH starts with the
// instance's "sqllib/bin", as the login profile would.
#include <errno.h>
#include <grp.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <string>
#include "zybclpanswer.h"
#include "zybstandin.h"

namespace {

const int EXIT_WRAPPER_FAILED = 125;
const int EXIT_NOT_FOUND = 127;

int fail(const char* what, const char* detail) {
  fprintf(stderr, "zybiexec: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
  return EXIT_WRAPPER_FAILED;
}

int switchToUser(const struct passwd& account) {
  if (setgid(account.pw_gid) != 0) return fail("cannot set the group id", strerror(errno));
  if (initgroups(account.pw_name, account.pw_gid) != 0)
    return fail("cannot set the supplementary groups", strerror(errno));
  if (setuid(account.pw_uid) != 0) return fail("cannot set the user id", strerror(errno));
  if (getuid() != account.pw_uid || geteuid() != account.pw_uid || getgid() != account.pw_gid ||
      getegid() != account.pw_gid)
    return fail("the ids did not change", nullptr);
  if (account.pw_uid != 0 && setuid(0) == 0) return fail("the superuser's rights remain", nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return fail("usage: zybiexec USER COMMAND [ARG...]", nullptr);
  // The user and the program only: the words may hold a password, and the
  // program's own stand-in records what it received.
  standinRecord("zybiexec %s %s", standinEscape(argv[1]).c_str(), standinEscape(argv[2]).c_str());

  if (getuid() != 0) return fail("only the superuser may run commands as another user", nullptr);
  errno = 0;
  struct passwd* entry = getpwnam(argv[1]);
  if (entry == nullptr) return fail("no such user", argv[1]);
  struct passwd account = *entry;
  std::string name = account.pw_name;
  std::string home = account.pw_dir ? account.pw_dir : "/";
  account.pw_name = &name[0];

  int rc = switchToUser(account);
  if (rc != 0) return rc;
  setenv("HOME", home.c_str(), 1);
  setenv("USER", name.c_str(), 1);
  setenv("LOGNAME", name.c_str(), 1);
  // As at a login: an instance owner's profile names the owner's instance.
  // The owner's instance commands come first on the path.
  if (access((home + "/sqllib").c_str(), F_OK) == 0) {
    setenv("ZYBINSTANCE", name.c_str(), 1);
    const char* path = getenv("PATH");
    std::string ownPath = home + "/sqllib/bin";
    if (path != nullptr && path[0] != '\0') ownPath += std::string(":") + path;
    setenv("PATH", ownPath.c_str(), 1);
  }
  execvp(argv[2], argv + 2);
  fprintf(stderr, "zybiexec: cannot run %s: %s\n", argv[2], strerror(errno));
  return EXIT_NOT_FOUND;
}
