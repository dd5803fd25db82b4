// The administration server's own command, run as its user:
//   zybadmin start   marks the server running (exit 0, also when it runs
//                    already)
//   zybadmin stop    clears the mark
// Refuses (exit 1) when no server is configured or when run by another
// account than the recorded user. ZYB_PRODUCT_FAIL=zybadmin=N makes it
// print a line and exit with N first.
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "zybkivstate.h"
#include "zybstandin.h"

int main(int argc, char** argv) {
  if (argc != 2 || (strcmp(argv[1], "start") != 0 && strcmp(argv[1], "stop") != 0)) {
    fprintf(stderr, "usage: zybadmin start|stop\n");
    return 2;
  }
  standinRecord("zybadmin %s", argv[1]);
  int code = 0;
  if (standinFailure("zybadmin", &code)) {
    printf("SQL4401C  The administration server failed to %s (code %d).\n", argv[1], code);
    return code;
  }
  KivRecord record;
  if (!kivConfigured(&record)) {
    printf("SQL4402N  No administration server is configured.\n");
    return 1;
  }
  struct passwd* caller = getpwuid(getuid());
  if (caller == nullptr || record.user != caller->pw_name) {
    printf("SQL4403N  The administration server runs as %s only.\n", record.user.c_str());
    return 1;
  }
  const std::string mark = kivRunningMark(record);
  if (strcmp(argv[1], "stop") == 0) {
    unlink(mark.c_str());
    printf("SQL4407W  The administration server was stopped.\n");
    return 0;
  }
  if (kivIsRunning(record)) {
    printf("SQL4409W  The administration server is already active.\n");
    return 0;
  }
  int fd = open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    printf("SQL4404N  The administration server could not be started.\n");
    return 1;
  }
  close(fd);
  printf("SQL4406W  The administration server started successfully.\n");
  return 0;
}
