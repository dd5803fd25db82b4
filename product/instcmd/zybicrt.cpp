// The product's instance-create command:
//   zybicrt -a AUTH [-d] [-s TYPE] [-u FENCED] [-p SERVICE|PORT] NAME
// TYPE is iyo, client, ovu or satellite (none: standalone). Refuses an
// unknown option, an owner NAME or fenced account that does not exist (a
// client needs none), and an instance the profile registry lists already.
// Otherwise lays out ~NAME/sqllib and registers NAME. Exits 0, else 1 (2 for
// a usage error) after a message on standard error.
// ZYB_PRODUCT_FAIL=zybicrt=N makes it exit with N before it changes anything.
#include <stdio.h>
#include <string.h>
#include <string>
#include "instcommon.h"
#include "zybstandin.h"

namespace {

int usage(const char* why) {
  fprintf(stderr,
          "zybicrt: %s\nusage: zybicrt -a AUTH [-d] [-s TYPE] [-u FENCED] [-p SERVICE] NAME\n",
          why);
  return 2;
}

// The configuration template of a node-type text; null for an unknown one.
const char* templateOf(const std::string& type) {
  if (type.empty() || type == "standalone" || type == "satellite") return "zybsyssr";
  if (type == "iyo") return "zybsyssv";
  if (type == "client") return "zybsysrq";
  if (type == "ovu") return "zybsysmp";
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  standinRecordArgs(argc, argv, "zybicrt");
  std::string auth, type, fenced, service;
  const char* name = nullptr;
  std::string error;
  if (!standinParseCreateWords(argc, argv,
                               {{"-a", &auth}, {"-s", &type}, {"-u", &fenced}, {"-p", &service}},
                               &name, &error))
    return usage(error.c_str());
  if (name == nullptr || name[0] == '\0') return usage("no instance name");
  const char* templateName = templateOf(type);
  if (templateName == nullptr) return usage(("unknown node type " + type).c_str());
  int code = 0;
  if (standinCommandFails("zybicrt", nullptr, &code)) return code;
  StandinAccount owner, fencedAccount;
  if (!standinFindAccount(name, owner)) {
    fprintf(stderr, "zybicrt: the instance owner %s does not exist\n", name);
    return 1;
  }
  if (type != "client" && !standinFindAccount(fenced.c_str(), fencedAccount)) {
    fprintf(stderr, "zybicrt: the fenced user '%s' does not exist\n", fenced.c_str());
    return 1;
  }
  if (standinIsRegistered(name)) {
    fprintf(stderr, "zybicrt: the instance %s exists already\n", name);
    return 1;
  }
  const bool serviceIsName = !service.empty() && (service[0] < '0' || service[0] > '9');
  if (standinLayInstance(owner, standinInstallPath(), templateName,
                         serviceIsName ? service.c_str() : nullptr) != 0) {
    return 1;
  }
  if (standinRegister(name) != 0) return 1;
  printf("zybicrt: the instance %s was created\n", name);
  return 0;
}
