// The product's file-link manager instance update command: tirvupdt NAME.
// Refuses an instance the profile registry does not list or one that runs.
// ZYB_PRODUCT_FAIL=tirvupdt=N makes it exit with N.
#include <stdio.h>
#include <string>
#include "instcommon.h"
#include "zybstandin.h"

int main(int argc, char** argv) {
  standinRecordArgs(argc, argv, "tirvupdt");
  if (argc != 2 || argv[1][0] == '-') {
    fprintf(stderr, "usage: tirvupdt NAME\n");
    return 2;
  }
  int code = 0;
  if (standinCommandFails("tirvupdt", nullptr, &code)) return code;
  if (!standinIsRegistered(argv[1]) || standinInstanceRunning(argv[1])) {
    fprintf(stderr, "tirvupdt: %s is no stopped instance of this machine\n", argv[1]);
    return 1;
  }
  return 0;
}
