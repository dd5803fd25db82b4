// Stand-in of an instance's start command (the install path's adm/zybstart,
// copied into the instance's sqllib/adm/): starts the instance of the user
// who runs it, which marks it running in its directory.
// Exits 0 when started, 1 when it was running already, 4 when the user has
// no instance directory or the mark cannot be written.
// ZYB_PRODUCT_FAIL=zybstart=N makes it exit with N before it starts anything.
#include <pwd.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <string>
#include "zybinststate.h"
#include "zybstandin.h"

int main() {
  struct passwd* entry = getpwuid(geteuid());
  const std::string instance = entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "";
  standinRecord("zybstart %s", instance.c_str());
  int code = 0;
  if (standinFailure("zybstart", &code)) {
    fprintf(stderr, "SQL1042C  The instance %s could not be started (failed as asked).\n",
            instance.c_str());
    return code;
  }
  if (standinIsRunning(instance)) {
    printf("SQL1026N  The instance %s is already active.\n", instance.c_str());
    return 1;
  }
  const int rc = standinMarkRunning(instance);
  if (rc != 0) {
    fprintf(stderr, "SQL1032N  The instance %s could not be started: %s.\n", instance.c_str(),
            strerror(rc));
    return 4;
  }
  printf("SQL1063N  The instance %s was started successfully.\n", instance.c_str());
  return 0;
}
