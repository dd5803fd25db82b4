// Owns an open stream so that every way out of a function closes it.
#ifndef ZYBIFILEGUARD_H
#define ZYBIFILEGUARD_H

#include <cstdio>

class FileGuard {
 public:
  // closer is the function that closes the stream (fclose, or the traced
  // iFclose).
  explicit FileGuard(FILE* open, int (*closeFunction)(FILE*) = std::fclose)
      : stream(open), closer(closeFunction) {}
  ~FileGuard() { close(); }

  FILE* get() const { return stream; }
  explicit operator bool() const { return stream != nullptr; }

  // Closes now and answers the closer's result (a write that was not flushed
  // whole shows there); 0 when nothing is open.
  int close() {
    if (stream == nullptr) return 0;
    FILE* open = stream;
    stream = nullptr;
    return closer(open);
  }

 private:
  FileGuard(const FileGuard&) = delete;
  FileGuard& operator=(const FileGuard&) = delete;

  FILE* stream;
  int (*closer)(FILE*);
};

#endif
