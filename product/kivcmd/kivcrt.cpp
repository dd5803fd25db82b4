// The administration server's creation command:
//   kivcrt -u USER -d
// Makes the server's directory (the user's home "/sqllib") with its own
// start command "bin/zybadmin", owned by the user, and records the install
// information (directory, user) in place of a stale one whose directory is
// gone. Refuses, changing nothing, when not run by the superuser, when the
// account is missing, or when a server is configured already; refuses too
// when the account planted a link (or anything but a directory or a file)
// where the server's directory, its bin or its command go. Exits 0, 1
// for a refusal, 2 for a wrong command line. ZYB_PRODUCT_FAIL=kivcrt=N makes
// it exit with N first.
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include "zybclpanswer.h"
#include "zybkivstate.h"
#include "zybstandin.h"
#include "zybstandinowned.h"

namespace {

int refuse(const std::string& why) {
  fprintf(stderr, "kivcrt: %s\n", why.c_str());
  printf("DBI1281E  The administration server could not be created: %s.\n", why.c_str());
  return 1;
}

// The install path: this command lives in its "instance" directory.
std::string installPath() {
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (length <= 0) return "";
  std::string path(self, static_cast<size_t>(length));
  for (int up = 0; up < 2; ++up) path = path.substr(0, path.rfind('/'));
  return path;
}

// The server's directory DIRECTORY (the account's home "/sqllib") with its
// bin/zybadmin, each step through the directory above it and handed over to
// the account on its descriptor: a link planted anywhere there is refused.
// 0 or an errno value.
int makeServerDirectory(const StandinAccount& owner) {
  std::string program;
  if (!standinReadInstallFile(installPath() + "/kiv/bin/zybadmin", program)) return ENOENT;
  StandinFd home(standinOpenDirectory(owner.home));
  if (home.fd < 0) return errno;
  StandinFd directory(standinOpenOwnedDir(home.fd, "sqllib", owner));
  if (directory.fd < 0) return errno;
  StandinFd bin(standinOpenOwnedDir(directory.fd, "bin", owner));
  if (bin.fd < 0) return errno;
  return standinWriteOwned(bin.fd, "zybadmin", program, 0755, owner);
}

}  // namespace

int main(int argc, char** argv) {
  std::string user;
  bool haveUser = false;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-u") == 0 && i + 1 < argc) {
      user = argv[++i];
      haveUser = true;
    } else if (strcmp(argv[i], "-d") != 0) {
      fprintf(stderr, "usage: kivcrt -u USER -d\n");
      return 2;
    }
  }
  standinRecord("kivcrt -u %s -d", standinEscape(user).c_str());
  int code = 0;
  if (standinFailure("kivcrt", &code)) {
    printf("kivcrt: failing with %d as asked\n", code);
    return code;
  }
  if (!haveUser || user.empty()) return refuse("no user given");
  if (getuid() != 0) return refuse("only the superuser can create the administration server");
  StandinAccount owner;
  if (!standinFindAccount(user.c_str(), owner)) return refuse("there is no account " + user);
  KivRecord recorded;
  if (kivConfigured(&recorded))
    return refuse("an administration server is configured already (user " + recorded.user +
                  ", directory " + recorded.directory + ")");
  const std::string directory = owner.home + "/sqllib";
  int rc = makeServerDirectory(owner);
  if (rc != 0) return refuse("the directory " + directory + " could not be made: " + strerror(rc));
  rc = kivWriteRecord({directory, user});
  if (rc != 0) return refuse("the install information could not be written: " +
                             std::string(strerror(rc)));
  printf("DBI1070I  The administration server was created in %s.\n", directory.c_str());
  return 0;
}
