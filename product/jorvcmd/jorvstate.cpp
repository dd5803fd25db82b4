/*
 * Keeps the commands' state as text files of tab-separated lines. A command reads the whole list,
 * changes it in memory and writes it all back. Values must pass the storable check first, since a
 * tab or line feed would shift fields or split the line.
 */
#include "jorvstate.h"

#include <errno.h>
#include <sys/stat.h>
#include <fstream>
#include "zybrewrite.h"

namespace {

const char* const STATE_DIR = "/var/zyb/jorv";

std::string pathOf(const char* file) { return std::string(STATE_DIR) + "/" + file; }

int makeDirectory(const std::string& path) {
  return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST ? 0 : errno;
}

}  // namespace

bool jorvReadLines(const char* file, std::vector<std::string>* lines) {
  lines->clear();
  std::ifstream in(pathOf(file));
  if (!in) return errno == ENOENT;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines->push_back(line);
  return !in.bad();
}

int jorvWriteLines(const char* file, const std::vector<std::string>& lines) {
  int rc = makeDirectory("/var/zyb");
  if (rc == 0) rc = makeDirectory(STATE_DIR);
  if (rc != 0) return rc;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return zybRewriteFile(pathOf(file).c_str(), text.data(), text.size(), 0644);
}

// "DB1<TAB>ADM" gives "DB1"; without a tab, find returns npos and the whole line is the key.
std::string jorvKey(const std::string& line) { return line.substr(0, line.find('\t')); }

bool jorvStorable(const std::string& value) {
  return value.find('\t') == std::string::npos && value.find('\n') == std::string::npos;
}
