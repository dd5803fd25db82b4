#include "zybstandin.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void standinRecord(const char* format, ...) {
  const char* path = getenv("ZYB_PRODUCT_LOG");
  if (path == nullptr || path[0] == '\0') return;
  char line[8192];
  va_list args;
  va_start(args, format);
  int length = vsnprintf(line, sizeof(line) - 1, format, args);
  va_end(args);
  if (length < 0) return;
  if (length > static_cast<int>(sizeof(line)) - 2) length = sizeof(line) - 2;
  line[length++] = '\n';
  // One write per line, so that records of several processes do not mix.
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return;
  ssize_t written = write(fd, line, static_cast<size_t>(length));
  (void)written;
  close(fd);
}

int standinFailure(const char* name, int* code) {
  const char* list = getenv("ZYB_PRODUCT_FAIL");
  if (list == nullptr) return 0;
  size_t nameLength = strlen(name);
  for (const char* item = list; *item != '\0';) {
    const char* end = strchr(item, ',');
    size_t length = end ? static_cast<size_t>(end - item) : strlen(item);
    if (length >= nameLength && strncmp(item, name, nameLength) == 0 &&
        (length == nameLength || item[nameLength] == '=')) {
      *code = (length > nameLength) ? atoi(item + nameLength + 1) : -1;
      return 1;
    }
    if (end == nullptr) break;
    item = end + 1;
  }
  return 0;
}

int standinCommandFails(const char* name, const char* output, int* code) {
  if (!standinFailure(name, code)) return 0;
  if (output != nullptr) printf("%s\n", output);
  fprintf(stderr, "%s: failed as asked\n", name);
  return 1;
}
