// Small message catalogues for the engine's tests.
#include "zybcattest.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>

namespace {

void makeParents(const std::string& path) {
  // The search starts at index 1 to skip a leading slash, and the last component is never made:
  // "/a/b/c.cat" gives mkdir of "/a" and "/a/b". Results are ignored, so directories that already
  // exist do no harm.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0755);
  }
}

void writeSet(std::ofstream& out, int set, const ZybMessages& messages) {
  out << "$set " << set << "\n";
  for (const auto& message : messages) {
    std::string text;
    for (char c : message.second) {
      // The $quote line makes this character the delimiter, so one inside a text needs a
      // backslash.
      if (c == '"') text += '\\';
      text += c;
    }
    out << message.first << " \"" << text << "\"\n";
  }
}

}  // namespace

int zybWriteCatalogue(const std::string& path, const ZybMessages& set1, const ZybMessages& set2) {
  makeParents(path);
  const std::string source = path + ".msg";
  {
    std::ofstream out(source);
    out << "$quote \"\n";
    writeSet(out, 1, set1);
    if (!set2.empty()) writeSet(out, 2, set2);
  }
  // gencat merges into an existing catalogue, so messages of an earlier one would survive without
  // this.
  unlink(path.c_str());
  pid_t child = fork();
  if (child == 0) {
    execlp("gencat", "gencat", path.c_str(), source.c_str(), static_cast<char*>(nullptr));
    // Reached only when exec fails; _exit skips the exit handlers inherited from the test program.
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  unlink(source.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
