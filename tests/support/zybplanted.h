// Traps that an unprivileged account plants, before a root install, at a
// name in a directory every account can write (/tmp inside the sandbox): a
// symbolic link to a file of root's, a FIFO, or a regular file of its own.
// And what shows that the install left them alone: their status and content.
#ifndef ZYBPLANTED_H
#define ZYBPLANTED_H

#include <sys/types.h>
#include <ostream>
#include <string>

enum class ZybTrap { LINK, FIFO, FOREIGN_FILE };

// The trap's name as a test reports it.
const char* zybTrapName(ZybTrap trap);

// Plants the trap at path as the account (made with useradd when it is
// missing): a link to target, a FIFO, or a file holding ZYB_PLANTED_TEXT.
// Runs in a child process that takes the account's ids; true on success.
bool zybPlantAs(const char* account, ZybTrap trap, const std::string& path,
                const std::string& target = std::string());

extern const char* const ZYB_PLANTED_TEXT;

// A file's status (not following a link) and, for a regular file, its
// content; two snapshots compare equal when nothing changed the file.
struct ZybFileState {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  nlink_t links = 0;
  off_t size = 0;
  long long modified = 0;  // nanoseconds
  std::string content;

  bool operator==(const ZybFileState& other) const;
  bool operator!=(const ZybFileState& other) const { return !(*this == other); }
};

ZybFileState zybFileState(const std::string& path);
// The snapshot as text, as a failed comparison shows it.
std::string zybDescribe(const ZybFileState& state);
void PrintTo(const ZybFileState& state, std::ostream* out);

#endif
