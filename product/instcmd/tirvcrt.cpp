// The product's file-link manager instance create command:
//   tirvcrt -g GROUP [-d] [-b BACKUPDIR] [-p SERVICE|PORT] NAME
// Refuses an unknown option, an owner NAME that does not exist or is no
// member of GROUP, and an instance the profile registry lists already;
// otherwise lays out ~NAME/sqllib as a standalone instance, with the
// file-link manager's set-up command adm/tirv, and registers NAME.
// ZYB_PRODUCT_FAIL=tirvcrt=N makes it exit with N before it changes anything.
#include <grp.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <string>
#include "instcommon.h"
#include "zybstandin.h"

namespace {

int usage(const char* why) {
  fprintf(stderr, "tirvcrt: %s\nusage: tirvcrt -g GROUP [-d] [-b DIR] [-p SERVICE] NAME\n", why);
  return 2;
}

bool isMember(const StandinAccount& owner, const std::string& group) {
  struct group* entry = getgrnam(group.c_str());
  if (entry == nullptr) return false;
  if (entry->gr_gid == owner.gid) return true;
  for (char** member = entry->gr_mem; member && *member; ++member)
    if (owner.name == *member) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  standinRecordArgs(argc, argv, "tirvcrt");
  std::string group, backup, service;
  const char* name = nullptr;
  std::string error;
  if (!standinParseCreateWords(argc, argv, {{"-g", &group}, {"-b", &backup}, {"-p", &service}},
                               &name, &error))
    return usage(error.c_str());
  if (name == nullptr || name[0] == '\0' || group.empty()) return usage("no instance or group");
  int code = 0;
  if (standinCommandFails("tirvcrt", nullptr, &code)) return code;
  StandinAccount owner;
  if (!standinFindAccount(name, owner) || !isMember(owner, group)) {
    fprintf(stderr, "tirvcrt: %s is no account of the group %s\n", name, group.c_str());
    return 1;
  }
  if (standinIsRegistered(name)) {
    fprintf(stderr, "tirvcrt: the instance %s exists already\n", name);
    return 1;
  }
  const bool serviceIsName = !service.empty() && (service[0] < '0' || service[0] > '9');
  const std::string installPath = standinInstallPath();
  if (standinLayInstance(owner, installPath, "zybsyssr",
                         serviceIsName ? service.c_str() : nullptr) != 0 ||
      standinCopyAdmCommand(owner, installPath, "tirv") != 0) {
    return 1;
  }
  return standinRegister(name) != 0 ? 1 : 0;
}
