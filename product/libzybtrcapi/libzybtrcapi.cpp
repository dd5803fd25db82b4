// Stand-in of the product's tracing library: a trace that is switched on,
// dumped to a file and switched off through the caller's handle record.
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include "zybstandin.h"

// Each entry point records its call, then lets a failure requested by a test override its own
// work. Trace state lives in the caller's handle: trcOn marks it and stores the buffer size,
// trcInstantaneousDump requires the mark before reading that size, and trcOff clears the mark, so
// a later dump answers -1.
#define TRC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const uint32_t HANDLE_MAGIC = 0x5a594254;  // marks a handle that trcOn filled

struct Handle {
  uint32_t words[5];
};

struct Parameters {
  uint32_t bufferSize;
  uint32_t flags;
};

int failure(const char* name) {
  int code = 0;
  return standinFailure(name, &code) ? code : 0;
}

}  // namespace

TRC_EXPORT int trcOn(void*, void* parameters, void*, void*, void*, void*, void* handle) {
  const Parameters* block = static_cast<const Parameters*>(parameters);
  standinRecord("trcOn %u %u", block ? block->bufferSize : 0, block ? block->flags : 0);
  int rc = failure("trcOn");
  // A null handle still answers 0 when no failure was requested; there is just nothing to fill.
  if (rc != 0 || handle == nullptr) return rc;
  Handle* record = static_cast<Handle*>(handle);
  record->words[0] = HANDLE_MAGIC;
  record->words[1] = block ? block->bufferSize : 0;
  return 0;
}

TRC_EXPORT int trcInstantaneousDump(void* handle, const char* fileName) {
  standinRecord("trcInstantaneousDump %s", fileName ? fileName : "(null)");
  int rc = failure("trcInstantaneousDump");
  if (rc != 0) return rc;
  const Handle* record = static_cast<const Handle*>(handle);
  if (record == nullptr || record->words[0] != HANDLE_MAGIC || fileName == nullptr) return -1;
  // O_EXCL makes a dump to an existing name fail with -1, so an earlier dump is never overwritten.
  int fd = open(fileName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  char text[128];
  // The line needs at most 45 characters, even with a ten-digit size, so length is never a
  // truncated count.
  int length = snprintf(text, sizeof(text), "registry trace dump, buffer %u bytes\n", record->words[1]);
  ssize_t written = write(fd, text, static_cast<size_t>(length));
  close(fd);
  return written == length ? 0 : -1;
}

TRC_EXPORT int trcOff(void* handle) {
  standinRecord("trcOff");
  int rc = failure("trcOff");
  if (rc != 0) return rc;
  if (handle != nullptr) static_cast<Handle*>(handle)->words[0] = 0;
  return 0;
}
