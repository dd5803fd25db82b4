// The product's environment-file update command:
//   zybfupdt -f FILE -p NAME -v VALUE [-d]
// sets NAME=VALUE in the existing environment file FILE: the line of NAME is
// replaced, or the line added at the end; the other lines stay as they are.
// "-d" (debug output) writes what it does on standard output. Refuses a
// missing or irregular file, a NAME that is empty or holds '=' or a line
// break, a VALUE with a line break, and words it does not take.
// ZYB_PRODUCT_FAIL=zybfupdt=N makes it exit with N before it changes anything.
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <string>
#include "whcommon.h"
#include "zybrewrite.h"
#include "zybstandin.h"
#include "zybstandinwords.h"

namespace {

int usage(const char* why) {
  fprintf(stderr, "zybfupdt: %s\nusage: zybfupdt -f FILE -p NAME -v VALUE [-d]\n", why);
  return STANDIN_EXIT_USAGE;
}

// The file with the variable's line set.
std::string withVariable(const std::string& text, const std::string& name,
                         const std::string& value) {
  std::istringstream lines(text);
  std::string line, out;
  bool set = false;
  while (std::getline(lines, line)) {
    if (line.compare(0, name.size() + 1, name + "=") == 0) {
      if (set) continue;
      line = name + "=" + value;
      set = true;
    }
    out += line + "\n";
  }
  if (!set) out += name + "=" + value + "\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  standinRecordWords("zybfupdt", argc, argv);
  std::string file, name, value;
  bool haveFile = false, haveName = false, haveValue = false, debug = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    std::string* target = nullptr;
    bool* given = nullptr;
    if (word == "-d") {
      debug = true;
      continue;
    }
    if (word == "-f") target = &file, given = &haveFile;
    if (word == "-p") target = &name, given = &haveName;
    if (word == "-v") target = &value, given = &haveValue;
    if (target == nullptr) return usage(("unknown word " + word).c_str());
    if (i + 1 >= argc) return usage(("no value for " + word).c_str());
    *target = argv[++i];
    *given = true;
  }
  if (!haveFile || !haveName || !haveValue) return usage("give -f, -p and -v");
  if (name.empty() || name.find_first_of("=\n\r") != std::string::npos ||
      value.find_first_of("\n\r") != std::string::npos)
    return usage("a name or value that cannot stand in one line");
  int code = 0;
  if (standinCommandFails("zybfupdt", &code)) return code;
  struct stat info;
  if (lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    fprintf(stderr, "zybfupdt: %s is no environment file\n", file.c_str());
    return 1;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string updated = withVariable(text.str(), name, value);
  if (zybRewriteFile(file.c_str(), updated.data(), updated.size(), 0644) != 0) {
    fprintf(stderr, "zybfupdt: %s could not be written\n", file.c_str());
    return 1;
  }
  if (debug) printf("zybfupdt: %s: %s=%s\n", file.c_str(), name.c_str(), value.c_str());
  return 0;
}
