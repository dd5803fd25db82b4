// Traps planted by an unprivileged account, and snapshots of files.
#include "zybplanted.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sstream>
#include "zybimage.h"

const char* const ZYB_PLANTED_TEXT = "planted by another account\n";

const char* zybTrapName(ZybTrap trap) {
  switch (trap) {
    case ZybTrap::LINK:
      return "a link to root's file";
    case ZybTrap::FIFO:
      return "a FIFO";
    case ZybTrap::FOREIGN_FILE:
      return "another account's file";
  }
  return "";
}

namespace {

// What the child does as the account; 0 on success.
int plant(ZybTrap trap, const std::string& path, const std::string& target) {
  switch (trap) {
    case ZybTrap::LINK:
      return symlink(target.c_str(), path.c_str());
    case ZybTrap::FIFO:
      return mkfifo(path.c_str(), 0666);
    case ZybTrap::FOREIGN_FILE: {
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
      if (fd < 0) return -1;
      const std::string text = ZYB_PLANTED_TEXT;
      const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
      return close(fd) == 0 && written ? 0 : -1;
    }
  }
  return -1;
}

}  // namespace

bool zybPlantAs(const char* account, ZybTrap trap, const std::string& path,
                const std::string& target) {
  if (!zybEnsureAccount(account)) return false;
  const struct passwd* entry = getpwnam(account);
  if (entry == nullptr) return false;
  const uid_t uid = entry->pw_uid;
  const gid_t gid = entry->pw_gid;
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(2);
    umask(022);
    _exit(plant(trap, path, target) == 0 ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

bool ZybFileState::operator==(const ZybFileState& other) const {
  return exists == other.exists && device == other.device && inode == other.inode &&
         mode == other.mode && owner == other.owner && group == other.group &&
         links == other.links && size == other.size && modified == other.modified &&
         content == other.content;
}

ZybFileState zybFileState(const std::string& path) {
  ZybFileState state;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return state;
  state.exists = true;
  state.device = st.st_dev;
  state.inode = st.st_ino;
  state.mode = st.st_mode;
  state.owner = st.st_uid;
  state.group = st.st_gid;
  state.links = st.st_nlink;
  state.size = st.st_size;
  state.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  // A FIFO is never opened: reading it would wait for a writer.
  if (S_ISREG(st.st_mode)) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    char buffer[4096];
    for (ssize_t got; fd >= 0 && (got = read(fd, buffer, sizeof buffer)) > 0;)
      state.content.append(buffer, static_cast<size_t>(got));
    if (fd >= 0) close(fd);
  }
  return state;
}

std::string zybDescribe(const ZybFileState& state) {
  if (!state.exists) return "(no such file)";
  std::ostringstream text;
  text << "inode " << state.inode << " mode " << std::oct << state.mode << std::dec << " owner "
       << state.owner << ":" << state.group << " links " << state.links << " size " << state.size
       << " modified " << state.modified << " content \"" << state.content << "\"";
  return text.str();
}

void PrintTo(const ZybFileState& state, std::ostream* out) { *out << zybDescribe(state); }
