// Reads and checks one response file the way an install does (the engine's
// parse with its checks across keywords, then the instance lines of the
// summary) and prints the seconds it took and the file's verdict. Run by
// scripts/bench-rspfile.
#include <chrono>
#include <cstdio>
#include "zybure.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zybrspbench RESPONSE-FILE\n");
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  URE* engine = URE::getInstance();
  engine->setResponseFile(argv[1]);
  unsigned valid = engine->isResponseFileValid();
  engine->appendInstances(1);
  engine->appendInstances(0);
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%.6f %s\n", took.count(), valid ? "valid" : "invalid");
  return valid ? 0 : 1;
}
