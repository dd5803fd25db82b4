// The file-link manager's set-up command, as a file-link manager instance's
// copy in its directory: INSTANCE_DIRECTORY/adm/tirv setup
//
// It works on the instance whose directory it lies in, the owner's, and runs
// only as that owner (real and effective user). It writes ctrl/tirv.setup in
// the instance directory: "instance=" and "directory=" lines, then the
// file-link manager's variables as the instance's profile holds them
// ("TIRV_INSTANCE_NAME=", "TIRV_INSTALL_PATH=", "TIRV_PORT=", empty when not
// set), and exits 0. Exits 2 for another command line, 1 when it refuses (a
// line on standard error says why). ZYB_PRODUCT_FAIL=tirv=N makes it exit
// with N, after a line on standard output and one on standard error, before
// it changes anything.
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include "zybrewrite.h"
#include "zybsqloenv.h"
#include "zybstandin.h"
#include "zybstandinpath.h"
#include "zybstandinwords.h"

namespace {

const size_t VALUE_SIZE = 4096;

int refuse(const std::string& why) {
  fprintf(stderr, "tirv: %s\n", why.c_str());
  return 1;
}

// The variable from the instance's own profile; empty when it is not set.
std::string profileValue(const std::string& instance, const char* variable) {
  std::string name = variable;
  char value[VALUE_SIZE];
  value[0] = '\0';
  if (sqloPRegValuePE(SQLO_PREG_GET, nullptr, &name[0], value, instance.c_str(),
                      SQLO_NODE_INSTANCE) != 0)
    return "";
  value[VALUE_SIZE - 1] = '\0';
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  standinRecordWords("tirv", argc, argv);
  if (argc != 2 || strcmp(argv[1], "setup") != 0) {
    fprintf(stderr, "usage: tirv setup\n");
    return 2;
  }
  int code = 0;
  if (standinCommandFails("tirv", "tirv: the set-up did not complete", &code)) return code;
  // This copy lies in the instance directory's adm/.
  const std::string directory = standinInstallPath();
  struct stat info;
  if (directory.empty() || stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return refuse("no instance directory");
  const struct passwd* owner = getpwuid(info.st_uid);
  if (owner == nullptr) return refuse("the instance directory has no owner account");
  const std::string instance = owner->pw_name;
  if (getuid() != info.st_uid || geteuid() != info.st_uid)
    return refuse("only the instance owner " + instance + " may set up its file-link manager");
  std::string state = "instance=" + instance + "\ndirectory=" + directory + "\n";
  for (const char* variable : {"TIRV_INSTANCE_NAME", "TIRV_INSTALL_PATH", "TIRV_PORT"})
    state += std::string(variable) + "=" + profileValue(instance, variable) + "\n";
  const std::string file = directory + "/ctrl/tirv.setup";
  const int rc = zybRewriteFile(file.c_str(), state.data(), state.size(), 0644);
  if (rc != 0) return refuse(file + ": " + strerror(rc));
  printf("The file-link manager of %s is set up.\n", instance.c_str());
  return 0;
}
