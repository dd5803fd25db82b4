// zybsetup: runs a silent install. The exit status is the install's result
// code; a shell sees only its low eight bits (the full code is in the log).
#include <sys/prctl.h>
#include <cstdio>
#include "zybiuremain.h"

int main(int argc, char** argv) {
  // The response file holds passwords, in clear or only scrambled: from
  // before it is read, the process leaves no core dump that would keep them.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  const int code = iSilentInstallMain(argc, argv);
  fflush(stdout);
  return code;
}
