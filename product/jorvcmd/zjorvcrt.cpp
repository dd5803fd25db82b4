// The query governor's instance command: zjorvcrt -s|-a -p SERVICE|PORT
//
// Records the query-governor instance of the service (a name or a port) in
// the state (jorvstate.h) with its mode. Exits 0; 2 for another command line
// (an unknown option, no mode, no service after -p); 1 when the service has
// an instance already or the state cannot be kept. ZYB_PRODUCT_FAIL=zjorvcrt=N
// makes it exit with N, after a line on standard output and one on standard
// error, before it changes anything.
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "jorvstate.h"
#include "zybstandin.h"
#include "zybstandinwords.h"

namespace {

int usage(const char* why) {
  fprintf(stderr, "zjorvcrt: %s\nusage: zjorvcrt -s|-a -p SERVICE|PORT\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  standinRecordWords("zjorvcrt", argc, argv);
  std::string mode, service;
  bool haveService = false;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-s") == 0 || strcmp(argv[i], "-a") == 0) {
      if (!mode.empty()) return usage("more than one mode");
      mode = argv[i];
    } else if (strcmp(argv[i], "-p") == 0) {
      if (i + 1 >= argc) return usage("no service after -p");
      service = argv[++i];
      haveService = true;
    } else {
      return usage("unexpected argument");
    }
  }
  if (mode.empty()) return usage("no mode");
  if (!haveService || service.empty()) return usage("no service");
  int code = 0;
  if (standinCommandFails("zjorvcrt", "zjorvcrt: the instance was not created", &code)) return code;
  if (!jorvStorable(service)) return usage("a service name with a tab or line feed");
  std::vector<std::string> lines;
  if (!jorvReadLines("instances", &lines)) {
    fprintf(stderr, "zjorvcrt: the state cannot be read\n");
    return 1;
  }
  for (const std::string& line : lines) {
    if (jorvKey(line) == service) {
      fprintf(stderr, "zjorvcrt: the service %s has a query governor instance already\n",
              service.c_str());
      return 1;
    }
  }
  lines.push_back(service + "\t" + mode);
  if (jorvWriteLines("instances", lines) != 0) {
    fprintf(stderr, "zjorvcrt: the state cannot be written\n");
    return 1;
  }
  printf("The query governor instance of %s was created.\n", service.c_str());
  return 0;
}
