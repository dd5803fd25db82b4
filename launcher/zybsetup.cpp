// zybsetup: runs a silent install. The exit status is the install's result
// code; a shell sees only its low eight bits (the full code is in the log).
#include <cstdio>
#include "zybiuremain.h"

int main(int argc, char** argv) {
  const int code = iSilentInstallMain(argc, argv);
  fflush(stdout);
  return code;
}
