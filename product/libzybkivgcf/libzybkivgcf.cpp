// Stand-in of the administration server's control library.
//   ZYB_KIV_RUNNING  "0" when the server is stopped (default: running)
#include <stdlib.h>
#include <string.h>
#include "zybisys.h"
#include "zybstandin.h"

#define KIV_EXPORT extern "C" __attribute__((visibility("default")))

// Non-zero when the server exists; the flag then tells whether it runs.
// Failing (ZYB_PRODUCT_FAIL=isKivRunning) means no server exists.
int isKivRunning(int* running) {
  standinRecord("isKivRunning");
  int code = 0;
  if (standinFailure("isKivRunning", &code)) return 0;
  const char* state = getenv("ZYB_KIV_RUNNING");
  if (running != nullptr) *running = (state != nullptr && strcmp(state, "0") == 0) ? 0 : 1;
  return 1;
}

KIV_EXPORT int startKIV() {
  standinRecord("startKIV");
  int code = 0;
  return standinFailure("startKIV", &code) ? code : 0;
}

// The outcome is the record's SQL code; the result is not read by callers.
int stopKIV(unsigned int flag, struct sqlca* ca) {
  standinRecord("stopKIV %u", flag);
  int code = 0;
  if (ca != nullptr) {
    memset(ca, 0, sizeof(*ca));
    if (standinFailure("stopKIV", &code)) ca->sqlcode = code;
  }
  return 0;
}
