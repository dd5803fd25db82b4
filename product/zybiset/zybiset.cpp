// The product's profile-registry command:
//   zybiset [-i TARGET] NAME=VALUE
// Sets the variable in the profile of TARGET (an instance, or "zybglobalpf"
// for the global profile); without -i in the current instance's profile, and
// a variable that lives only in the global profile always there. An empty
// VALUE deletes the variable. Exits 0 on success; otherwise writes the
// registry's code to standard error and exits 1.
// ZYB_PRODUCT_FAIL=zybiset=N makes it exit with N before it changes anything.
#include <stdio.h>
#include <string.h>
#include <string>
#include "zybsqloenv.h"
#include "zybclpanswer.h"
#include "zybstandin.h"

namespace {

// The registry answers "not set" when a variable to delete is not there:
// the profile then already is as asked.
const int REGISTRY_NOT_SET = static_cast<int>(0x870f0104u);

int usage() {
  fprintf(stderr, "usage: zybiset [-i INSTANCE|zybglobalpf] NAME=VALUE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* target = nullptr;
  std::string assignment;
  bool haveAssignment = false;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-i") == 0 && i + 1 < argc) {
      target = argv[++i];
    } else if (!haveAssignment) {
      assignment = argv[i];
      haveAssignment = true;
    } else {
      fprintf(stderr, "zybiset: unexpected argument %s\n", argv[i]);
      return 2;
    }
  }
  standinRecord("zybiset %s %s", standinEscape(target != nullptr ? target : "-").c_str(),
                standinEscape(assignment).c_str());
  const std::string::size_type equals = assignment.find('=');
  if (!haveAssignment || equals == std::string::npos || equals == 0) return usage();
  int code = 0;
  if (standinCommandFails("zybiset", nullptr, &code)) return code;
  std::string name = assignment.substr(0, equals);
  std::string value = assignment.substr(equals + 1);
  int rc = sqloPRegValuePE(SQLO_PREG_SET, nullptr, &name[0], &value[0], target, SQLO_NODE_INSTANCE);
  if (rc == REGISTRY_NOT_SET && value.empty()) rc = 0;
  if (rc != 0) {
    fprintf(stderr, "zybiset: %s: the profile registry answered 0x%08x\n", name.c_str(),
            static_cast<unsigned>(rc));
    return 1;
  }
  printf("%s set\n", name.c_str());
  return 0;
}
