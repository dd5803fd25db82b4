// The administration server's configuration command, of which the installer
// uses the drop:
//   zybkivcfg -d drop USER
// Removes the install record of the server that USER runs (and its running
// mark); the server's directory is left alone. Refuses, changing nothing,
// when no server is recorded or the record names another user. Exits 0, 1
// for a refusal, 2 for a wrong command line. ZYB_PRODUCT_FAIL=zybkivcfg=N
// makes it exit with N first.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "zybclpanswer.h"
#include "zybkivstate.h"
#include "zybstandin.h"

int main(int argc, char** argv) {
  if (argc != 4 || strcmp(argv[1], "-d") != 0 || strcmp(argv[2], "drop") != 0) {
    fprintf(stderr, "usage: zybkivcfg -d drop USER\n");
    return 2;
  }
  const std::string user = argv[3];
  standinRecord("zybkivcfg -d drop %s", standinEscape(user).c_str());
  int code = 0;
  if (standinFailure("zybkivcfg", &code)) {
    printf("zybkivcfg: failing with %d as asked\n", code);
    return code;
  }
  KivRecord record;
  if (getenv("ZYB_KIV_DIR") != nullptr || !kivReadRecord(&record)) {
    printf("DBI1282E  No administration server is recorded.\n");
    return 1;
  }
  if (record.user != user) {
    printf("DBI1283E  The administration server is run by %s, not by %s.\n", record.user.c_str(),
           user.c_str());
    return 1;
  }
  kivClearRunning(record);
  if (kivRemoveRecord() != 0) {
    printf("DBI1284E  The install information of the administration server could not be "
           "removed.\n");
    return 1;
  }
  printf("DBI1071I  The administration server of %s was dropped.\n", user.c_str());
  return 0;
}
