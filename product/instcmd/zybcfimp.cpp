// The product's client-profile import: zybcfimp PROFILE.
// Imports a readable regular file into the current instance (ZYBINSTANCE,
// which the engine's switch sets): the profile is kept as cfg/zybcfimp.prf
// in the instance directory, owned by the owner. Refuses anything else, an
// unset current instance and one the profile registry does not list.
// ZYB_PRODUCT_FAIL=zybcfimp=N makes it exit with N before it changes anything.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include "instcommon.h"
#include "zybrewrite.h"
#include "zybstandin.h"

int main(int argc, char** argv) {
  standinRecordArgs(argc, argv, "zybcfimp");
  if (argc != 2) {
    fprintf(stderr, "usage: zybcfimp PROFILE\n");
    return 2;
  }
  int code = 0;
  if (standinCommandFails("zybcfimp", nullptr, &code)) return code;
  int in = open(argv[1], O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info;
  if (in < 0 || fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    fprintf(stderr, "zybcfimp: %s is no readable profile\n", argv[1]);
    if (in >= 0) close(in);
    return 1;
  }
  std::string profile;
  char buffer[8192];
  ssize_t n;
  while ((n = read(in, buffer, sizeof buffer)) > 0) profile.append(buffer, static_cast<size_t>(n));
  close(in);
  if (n < 0) {
    fprintf(stderr, "zybcfimp: %s: %s\n", argv[1], strerror(errno));
    return 1;
  }
  const char* instance = getenv("ZYBINSTANCE");
  StandinAccount owner;
  if (instance == nullptr || !standinIsRegistered(instance) ||
      !standinFindAccount(instance, owner)) {
    fprintf(stderr, "zybcfimp: no current instance to import into\n");
    return 1;
  }
  int dir = -1;
  if (standinOpenInstanceDir(owner, &dir) != 0) return 1;
  if (mkdirat(dir, "cfg", 0755) != 0 && errno != EEXIST) return 1;
  int cfg = openat(dir, "cfg", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  close(dir);
  ZybRewriteAttributes attributes = {1, 0644, 1, owner.uid, owner.gid};
  int rc = cfg < 0 ? errno
                   : zybRewriteFileAt(cfg, "zybcfimp.prf", profile.data(), profile.size(), 0644,
                                      &attributes);
  if (cfg >= 0) close(cfg);
  if (rc != 0) {
    fprintf(stderr, "zybcfimp: the profile cannot be kept: %s\n", strerror(rc));
    return 1;
  }
  printf("zybcfimp: %s imported into %s\n", argv[1], instance);
  return 0;
}
