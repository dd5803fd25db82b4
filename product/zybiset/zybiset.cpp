// Stand-in of the product's profile-registry tool:
//   zybiset [-i INSTANCE] NAME=VALUE
// Records the assignment and appends it to the registry file named by
// ZYB_PROFILE_REGISTRY (when set) as "INSTANCE<TAB>NAME=VALUE" ("-" for the
// global profile). ZYB_PRODUCT_FAIL=zybiset=N makes it exit with N.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include "zybclpanswer.h"
#include "zybstandin.h"

int main(int argc, char** argv) {
  std::string instance = "-";
  std::string assignment;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-i") == 0 && i + 1 < argc)
      instance = argv[++i];
    else if (assignment.empty())
      assignment = argv[i];
    else {
      fprintf(stderr, "zybiset: unexpected argument %s\n", argv[i]);
      return 2;
    }
  }
  standinRecord("zybiset %s %s", standinEscape(instance).c_str(), standinEscape(assignment).c_str());
  if (assignment.find('=') == std::string::npos) {
    fprintf(stderr, "usage: zybiset [-i INSTANCE] NAME=VALUE\n");
    return 2;
  }
  int code = 0;
  if (standinFailure("zybiset", &code)) {
    fprintf(stderr, "zybiset: failed as asked\n");
    return code;
  }
  const char* registry = getenv("ZYB_PROFILE_REGISTRY");
  if (registry != nullptr && registry[0] != '\0') {
    FILE* out = fopen(registry, "a");
    if (out == nullptr) return 1;
    fprintf(out, "%s\t%s\n", standinEscape(instance).c_str(), standinEscape(assignment).c_str());
    fclose(out);
  }
  printf("%s set\n", assignment.substr(0, assignment.find('=')).c_str());
  return 0;
}
