// Stand-in of the administration server's control library, over the
// server's state files (zybkivstate.h).
//   ZYB_KIV_RUNNING  "0" or "1" decides whether a recorded server runs;
//                    unset, its running mark does
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include "zybisys.h"
#include "zybkivstate.h"
#include "zybstandin.h"

#define KIV_EXPORT extern "C" __attribute__((visibility("default")))

// Non-zero when the server exists (is recorded); the flag then tells whether
// it runs. Failing (ZYB_PRODUCT_FAIL=isKivRunning) means no server exists.
int isKivRunning(int* running) {
  standinRecord("isKivRunning");
  int code = 0;
  if (standinFailure("isKivRunning", &code)) return 0;
  KivRecord record;
  if (!kivReadRecord(&record)) return 0;
  const char* state = getenv("ZYB_KIV_RUNNING");
  int runs = kivIsRunning(record) ? 1 : 0;
  if (state != nullptr && state[0] != '\0') runs = strcmp(state, "0") == 0 ? 0 : 1;
  if (running != nullptr) *running = runs;
  return 1;
}

KIV_EXPORT int startKIV() {
  standinRecord("startKIV");
  int code = 0;
  return standinFailure("startKIV", &code) ? code : 0;
}

// The outcome is the record's SQL code (the result is not read by callers):
// 0 when the server was stopped, 4410 when it did not run, or the code of a
// server that is not configured. ZYB_PRODUCT_FAIL=stopKIV=N puts N there.
int stopKIV(unsigned int flag, struct sqlca* ca) {
  standinRecord("stopKIV %u", flag);
  if (ca == nullptr) return -1;
  memset(ca, 0, sizeof(*ca));
  int code = 0;
  if (standinFailure("stopKIV", &code)) {
    ca->sqlcode = code;
    return 0;
  }
  KivRecord record;
  if (!kivConfigured(&record)) {
    ca->sqlcode = KIV_STANDIN_NOT_CONFIGURED;
  } else if (!kivIsRunning(record)) {
    ca->sqlcode = KIV_STANDIN_NOT_RUNNING;
  } else if (kivClearRunning(record) != 0) {
    ca->sqlcode = KIV_STANDIN_IO;
  }
  return 0;
}
