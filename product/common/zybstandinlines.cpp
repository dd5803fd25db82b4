#include "zybstandinlines.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include "zybguard.h"
#include "zybrewrite.h"

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    const size_t length = tab == std::string::npos ? std::string::npos : tab - start;
    fields.push_back(line.substr(start, length));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

int openDirectoryOf(const std::string& path, std::string* name, int* error) {
  const char* inPath = nullptr;
  const int fd = zybOpenDirectoryOf(path.c_str(), &inPath);
  *name = inPath != nullptr ? inPath : "";
  *error = fd < 0 ? errno : 0;
  return fd;
}

// The owner a file may have besides the running user: the directory's; in
// the running user's own directory the superuser, who may have made it.
uid_t secondOwner(const struct stat& directory) {
  return directory.st_uid == geteuid() ? 0 : directory.st_uid;
}

}  // namespace

void standinSplitLines(const std::string& text, StandinLines* lines) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines->push_back(splitTabs(text.substr(start, end - start)));
    start = end + 1;
  }
}

std::string standinJoinLines(const StandinLines& lines) {
  std::string text;
  for (const std::vector<std::string>& fields : lines) {
    for (size_t i = 0; i < fields.size(); ++i) text += (i ? "\t" : "") + fields[i];
    text += "\n";
  }
  return text;
}

int standinReadTextAt(int dir, const char* name, size_t limit, uid_t account, std::string* text) {
  char* data = nullptr;
  size_t size = 0;
  const int rc = zybReadGuardedAt(dir, name, limit, account, &data, &size);
  text->clear();
  if (rc == ENOENT) return 0;
  if (rc != 0) return rc;
  text->assign(data, size);
  free(data);
  return 0;
}

StandinStateFile::StandinStateFile(const std::string& path, size_t limit)
    : limit_(limit), dir_(openDirectoryOf(path, &name_, &openError_)) {
  if (dir_.fd >= 0 && fstat(dir_.fd, &dirInfo_) != 0) openError_ = errno;
}

int StandinStateFile::readText(std::string* text) const {
  text->clear();
  // No directory: no file.
  if (openError_ == ENOENT) return 0;
  if (openError_ != 0) return openError_;
  return standinReadTextAt(dir_.fd, name_.c_str(), limit_, secondOwner(dirInfo_), text);
}

int StandinStateFile::readLines(StandinLines* lines) const {
  std::string text;
  const int rc = readText(&text);
  if (rc == 0) standinSplitLines(text, lines);
  return rc;
}

int StandinStateFile::rewriteText(const std::string& text, mode_t newMode) const {
  if (openError_ != 0) return openError_;
  if (text.size() > limit_) return EFBIG;
  struct stat existing;
  const bool isNew =
      fstatat(dir_.fd, name_.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
  const uid_t self = geteuid();
  ZybRewriteAttributes owner = {0, 0, 1, dirInfo_.st_uid, dirInfo_.st_gid};
  const bool handOver = isNew && self == 0 && dirInfo_.st_uid != self;
  return zybRewriteFileAt(dir_.fd, name_.c_str(), text.data(), text.size(), newMode,
                          handOver ? &owner : nullptr);
}

int StandinStateFile::rewriteLines(const StandinLines& lines, mode_t newMode) const {
  return rewriteText(standinJoinLines(lines), newMode);
}

int StandinStateFile::remove() const {
  if (openError_ != 0) return openError_;
  return unlinkat(dir_.fd, name_.c_str(), 0) == 0 ? 0 : errno;
}
