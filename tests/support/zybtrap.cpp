#include "zybtrap.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include "zybiquote.h"
#include "zybscratch.h"

#ifdef __SANITIZE_ADDRESS__
#define ZYB_UNDER_ADDRESS_SANITIZER 1
#else
#define ZYB_UNDER_ADDRESS_SANITIZER 0
#endif

namespace {

// Larger files (the huge sparse ones) are told apart by size and time alone.
const off_t CHECKSUM_LIMIT = 64 << 20;

}  // namespace

int zybAsAccount(const std::string& account, const std::string& command) {
  const std::string line =
      "runuser -u " + iShellQuote(account.c_str()) + " -- sh -c " + iShellQuote(command.c_str());
  const int status = system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ZybFileState::operator==(const ZybFileState& other) const {
  return exists == other.exists && device == other.device && inode == other.inode &&
         mode == other.mode && uid == other.uid && gid == other.gid &&
         links == other.links && size == other.size && modified == other.modified &&
         checksum == other.checksum;
}

std::string ZybFileState::text() const {
  if (!exists) return "(none)";
  char line[200];
  snprintf(line, sizeof line,
           "inode %llu mode %o owner %u:%u links %lu size %lld modified %lld sum %zx",
           static_cast<unsigned long long>(inode), static_cast<unsigned>(mode),
           static_cast<unsigned>(uid), static_cast<unsigned>(gid),
           static_cast<unsigned long>(links), static_cast<long long>(size), modified, checksum);
  return line;
}

ZybFileState zybFileState(const std::string& path) {
  ZybFileState state;
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return state;
  state.exists = true;
  state.device = info.st_dev;
  state.inode = info.st_ino;
  state.mode = info.st_mode;
  state.uid = info.st_uid;
  state.gid = info.st_gid;
  state.links = info.st_nlink;
  state.size = info.st_size;
  state.modified =
      static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
  if (S_ISREG(info.st_mode) && info.st_size <= CHECKSUM_LIMIT)
    state.checksum = std::hash<std::string>()(zybReadFile(path));
  return state;
}

void PrintTo(const ZybFileState& state, std::ostream* out) { *out << state.text(); }

int zybRunBounded(const std::function<int()>& body, unsigned seconds, size_t addressLimit) {
  fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    alarm(seconds);
    // Under AddressSanitizer the process maps its shadow memory far beyond
    // any such limit, and its allocator would fail first: no limit there.
    if (addressLimit != 0 && !ZYB_UNDER_ADDRESS_SANITIZER) {
      struct rlimit limit = {addressLimit, addressLimit};
      setrlimit(RLIMIT_AS, &limit);
    }
    int answer = 0;
    try {
      answer = body();
    } catch (...) {
      // Never back into the test framework: ended as an uncaught exception ends a program.
      abort();
    }
    _exit(answer & 0xff);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
