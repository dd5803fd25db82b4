// The product's instance-update command:
//   zybiupdt -k NAME          keeps the instance's node type
//   zybiupdt -u FENCED NAME   takes the installed edition's type, with FENCED
// Refuses an instance the profile registry does not list, one that runs, a
// FENCED account that does not exist, and an unknown option; otherwise links
// the instance directory's lib and bin to the install path's again.
// ZYB_PRODUCT_FAIL=zybiupdt=N makes it exit with N before it changes anything.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <string>
#include "instcommon.h"
#include "zybstandin.h"

namespace {

int usage(const char* why) {
  fprintf(stderr, "zybiupdt: %s\nusage: zybiupdt -k NAME | -u FENCED NAME\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  standinRecordArgs(argc, argv, "zybiupdt");
  std::string fenced;
  const char* name = nullptr;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "-k") {
      keep = true;
    } else if (word == "-u") {
      if (i + 1 >= argc) return usage("no value for -u");
      fenced = argv[++i];
    } else if (!word.empty() && word[0] == '-') {
      return usage(("unknown option " + word).c_str());
    } else if (name == nullptr) {
      name = argv[i];
    } else {
      return usage("more than one instance name");
    }
  }
  if (name == nullptr || keep == !fenced.empty()) return usage("give -k or -u FENCED, and NAME");
  int code = 0;
  if (standinCommandFails("zybiupdt", nullptr, &code)) return code;
  StandinAccount owner, fencedAccount;
  if (!standinIsRegistered(name) || !standinFindAccount(name, owner)) {
    fprintf(stderr, "zybiupdt: %s is no instance of this machine\n", name);
    return 1;
  }
  if (standinInstanceRunning(name)) {
    fprintf(stderr, "zybiupdt: the instance %s is running\n", name);
    return 1;
  }
  if (!keep && !standinFindAccount(fenced.c_str(), fencedAccount)) {
    fprintf(stderr, "zybiupdt: the fenced user %s does not exist\n", fenced.c_str());
    return 1;
  }
  int dir = -1;
  if (standinOpenInstanceDir(owner, &dir) != 0) return 1;
  const std::string installPath = standinInstallPath();
  int rc = 0;
  for (const char* part : {"lib", "bin"}) {
    unlinkat(dir, part, 0);
    if (symlinkat((installPath + "/" + part).c_str(), dir, part) != 0 ||
        fchownat(dir, part, owner.uid, owner.gid, AT_SYMLINK_NOFOLLOW) != 0) {
      fprintf(stderr, "zybiupdt: %s/sqllib/%s: %s\n", owner.home.c_str(), part, strerror(errno));
      rc = 1;
    }
  }
  close(dir);
  return rc;
}
