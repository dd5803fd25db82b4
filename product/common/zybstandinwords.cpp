#include "zybstandinwords.h"

#include <unistd.h>
#include <algorithm>
#include "zybclpanswer.h"
#include "zybstandin.h"

void standinRecordWords(const char* name, int argc, char** argv,
                        const std::vector<std::string>& secretAfter, int secretIndex) {
  std::string line = std::string(name) + " uid=" + std::to_string(getuid()) +
                     " euid=" + std::to_string(geteuid());
  bool secret = false;
  for (int i = 1; i < argc; ++i) {
    secret = secret || i == secretIndex;
    line += " [" + (secret ? std::string("********") : standinEscape(argv[i])) + "]";
    secret = std::find(secretAfter.begin(), secretAfter.end(), argv[i]) != secretAfter.end();
  }
  standinRecord("%s", line.c_str());
}
