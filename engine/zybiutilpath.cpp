// Existence tests, path building, the temporary directory and directory
// creation.
#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zybibounded.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybiutilpriv.h"
#include "zybosse.h"

namespace {

const size_t PATH_BUFFER_SIZE = 1024;

// The type test is made on the file-type field as a whole: the single bits
// 0x8000 and 0x4000 are also part of the socket and block-device types.
int hasType(const char* path, mode_t type) {
  if (path == nullptr || *path == '\0') return 0;
  const std::string plain = iUnquotedPath(path);
  struct stat info;
  if (plain.empty() || stat(plain.c_str(), &info) != 0) return 0;
  return (info.st_mode & S_IFMT) == type;
}

// The directory of a path builder: a trailing double quote removed and "/"
// appended unless it already ends with one; empty for no directory.
std::string directoryPart(const char* directory) {
  std::string part = directory ? directory : "";
  if (part.empty()) return part;
  if (part.back() == '"') part.pop_back();
  if (part.empty() || part.back() != '/') part += '/';
  return part;
}

// A path that begins with a double quote gets its closing one back.
void closeQuote(std::string& path) {
  if (!path.empty() && path[0] == '"') path += '"';
}

// Fills the '?' of the pattern with the digits of n, least significant on
// the right; false when n does not fit.
bool fillPattern(std::string& name, unsigned long long n) {
  for (size_t i = name.size(); i-- > 0;) {
    if (name[i] != '?') continue;
    name[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return n == 0;
}

// Any entry makes a name taken, a dangling link or a pipe as much as a file
// or a directory: a new name must be free to be created.
bool isExistingEntry(const std::string& path) {
  struct stat info;
  return iFileExists(path.c_str()) || iDirectoryExists(path.c_str()) ||
         lstat(iUnquotedPath(path.c_str()).c_str(), &info) == 0;
}

// The temporary directory by the system's rule for temporary names: TMPDIR
// when it names a directory, else /tmp; trailing slashes are not part of it.
std::string temporaryDirectory() {
  const char* fromEnvironment = getenv("TMPDIR");
  std::string directory = "/tmp";
  struct stat info;
  if (fromEnvironment != nullptr && *fromEnvironment != '\0' && strlen(fromEnvironment) < PATH_BUFFER_SIZE &&
      stat(fromEnvironment, &info) == 0 && S_ISDIR(info.st_mode))
    directory = fromEnvironment;
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory;
}

}  // namespace

std::string iUnquotedPath(const char* path) {
  std::string plain = path ? path : "";
  if (!plain.empty() && plain.front() == '"') plain.erase(0, 1);
  if (!plain.empty() && plain.back() == '"') plain.pop_back();
  return plain;
}

int iFileExists(const char* path) {
  URETraceScope t("iFileExists");
  return t.ret(hasType(path, S_IFREG));
}

int iDirectoryExists(const char* path) {
  URETraceScope t("iDirectoryExists");
  return t.ret(hasType(path, S_IFDIR));
}

int iFileInDirectoryExists(const char* directory, const char* fileName) {
  URETraceScope t("iFileInDirectoryExists");
  if (fileName == nullptr) return t.ret(0);
  std::string path = directoryPart(directory) + fileName;
  closeQuote(path);
  return t.ret(iFileExists(path.c_str()));
}

void iAppendPathSep(char* path) {
  URETraceScope t("iAppendPathSep");
  if (path == nullptr || *path == '\0') return;
  const size_t length = strlen(path);
  if (path[length - 1] == '/') return;
  path[length] = '/';
  path[length + 1] = '\0';
}

char* iGetTempDir(char* buffer) {
  URETraceScope t("iGetTempDir");
  static char own[PATH_BUFFER_SIZE];
  char* out = buffer ? buffer : own;
  iCopyBounded(out, PATH_BUFFER_SIZE, temporaryDirectory().c_str());
  return out;
}

char* iGetNewFileName(const char* directory, const char* pattern) {
  URETraceScope t("iGetNewFileName");
  static char own[PATH_BUFFER_SIZE];
  if (pattern == nullptr) pattern = "????????.???";
  const std::string base = directoryPart(directory);
  for (unsigned long long n = 0;; ++n) {
    std::string name = pattern;
    if (!fillPattern(name, n)) break;
    std::string path = base + name;
    closeQuote(path);
    if (path.size() >= sizeof own) break;  // no name of this pattern fits
    if (!isExistingEntry(path)) {
      iCopyBounded(own, path.c_str());
      return own;
    }
  }
  ureTraceText(t.name(), 10, "no free name for the pattern");
  return nullptr;
}

void iGetValidPath(char* path) {
  URETraceScope t("iGetValidPath");
  if (path == nullptr || ossIsDirectory(path)) return;
  char parent[PATH_BUFFER_SIZE];
  while (ossDirectoryName(path, parent, sizeof parent) == 0) {
    parent[sizeof parent - 1] = '\0';
    if (strcmp(parent, path) == 0) break;
    // A parent is never longer than its path, so it fits where the path was.
    memmove(path, parent, strlen(parent) + 1);
    if (ossIsDirectory(path)) break;
  }
}

char* iFindTopNonExistingDir(const char* path, char* buffer) {
  URETraceScope t("iFindTopNonExistingDir");
  static char own[PATH_BUFFER_SIZE];
  if (path == nullptr || iDirectoryExists(path)) return nullptr;
  char* out = buffer ? buffer : own;
  const std::string whole = path;
  std::string result = whole;
  size_t cut = whole.size();
  for (size_t i = whole.size(); i-- > 0;) {
    if (whole[i] != '/') continue;
    const std::string prefix = i == 0 ? std::string("/") : whole.substr(0, i);
    if (iDirectoryExists(prefix.c_str())) {
      result = whole.substr(0, cut < whole.size() ? cut + 1 : cut);
      break;
    }
    cut = i;
  }
  // A path too long for the buffer has no usable answer: the text stays empty.
  iCopyBounded(out, PATH_BUFFER_SIZE, result.c_str());
  return out;
}

char* iFindExistingDir(const char* path, char* buffer) {
  URETraceScope t("iFindExistingDir");
  static char own[PATH_BUFFER_SIZE];
  char* out = buffer ? buffer : own;
  out[0] = '\0';
  if (path == nullptr) return out;
  std::string previous = path;
  char parent[PATH_BUFFER_SIZE];
  while (ossDirectoryName(previous.c_str(), parent, sizeof parent) == 0) {
    parent[sizeof parent - 1] = '\0';
    memcpy(out, parent, strlen(parent) + 1);
    if (ossIsDirectory(parent) || previous == parent) break;
    previous = parent;
  }
  return out;
}

int iMakeDirectoryRecursive(const char* path) {
  URETraceScope t("iMakeDirectoryRecursive");
  if (path == nullptr || *path == '\0') return t.ret(-1);
  std::string directory = path;
  if (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  if (iDirectoryExists(directory.c_str())) return t.ret(0);
  if (mkdir(directory.c_str(), 0755) == 0) return t.ret(0);
  const size_t slash = directory.rfind('/');
  if (slash != std::string::npos) {
    if (slash > 0) iMakeDirectoryRecursive(directory.substr(0, slash).c_str());
    mkdir(directory.c_str(), 0755);
  }
  if (iDirectoryExists(directory.c_str())) return t.ret(0);
  ureTraceText(t.name(), 20, "DIR_NOT_EXISTS");
  ureTraceText(t.name(), 21, directory.c_str());
  return t.ret(-1);
}
