// The stand-ins' state files of records, one a line, fields split at tabs.
// Most lie in a directory another account writes (an instance's or the
// administration server's directory in its account's home) while the
// superuser reads and changes them: such a file is reached only through a
// descriptor of its directory, taken without following a link at its last
// name, read by the guard (base/zybguard.h: no link, no FIFO, one name,
// owned by the running user or by the directory's owner, no larger than the
// bound the caller gives; in the running user's own directory a file of the
// superuser's counts as well), rewritten by the rewriter in that directory
// and removed there.
#ifndef ZYBSTANDINLINES_H
#define ZYBSTANDINLINES_H

#include <sys/stat.h>
#include <string>
#include <vector>
#include "zybstandinowned.h"

typedef std::vector<std::vector<std::string>> StandinLines;

// Adds the lines of the text, split at tabs; empty lines are skipped.
void standinSplitLines(const std::string& text, StandinLines* lines);
// The text of the lines: fields joined by tabs, each line ended.
std::string standinJoinLines(const StandinLines& lines);

// Reads the file `name` of the open directory `dir` whole by the guard:
// `account` is the owner accepted besides the running user, `limit` the
// largest size taken. 0 (an empty text when there is no such file) or an
// errno value (EFBIG for a larger file).
int standinReadTextAt(int dir, const char* name, size_t limit, uid_t account, std::string* text);

// One state file at `path`, its directory opened once for all it does.
class StandinStateFile {
 public:
  StandinStateFile(const std::string& path, size_t limit);
  StandinStateFile(const StandinStateFile&) = delete;
  StandinStateFile& operator=(const StandinStateFile&) = delete;

  // 0 (empty when the file or its directory does not exist) or an errno
  // value.
  int readText(std::string* text) const;
  int readLines(StandinLines* lines) const;
  // Replaces the file with the text; 0 or an errno value (EFBIG for a text
  // larger than the bound). An existing file keeps its mode and owner; a
  // new one gets `newMode` less the umask, and when the superuser makes it
  // in another account's directory, that account and the directory's group.
  int rewriteText(const std::string& text, mode_t newMode) const;
  int rewriteLines(const StandinLines& lines, mode_t newMode) const;
  // Removes the file; 0 or an errno value (ENOENT when there is none).
  int remove() const;

 private:
  // In this order: the directory's descriptor is opened last, setting the
  // name and the error.
  std::string name_;
  int openError_ = 0;
  struct stat dirInfo_ = {};
  size_t limit_;
  StandinFd dir_;
};

#endif
