// The federation support's link command of one data source (QELX_SOURCE):
// qelxlink<Source>, without arguments. It links the data source's wrapper
// into the install path it lies under, kept as lib/qelx<Source>.link (the
// user who linked it), so a later process sees that it was linked. It
// refuses any argument and a user who cannot write the install path's lib.
// Each run records its words, with real and effective user id, first;
// ZYB_PRODUCT_FAIL=qelxlink<Source>=N makes it exit with N, after a line on
// each output, before it changes anything.
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <string>
#include "zybrewrite.h"
#include "zybstandin.h"
#include "zybstandinpath.h"
#include "zybstandinwords.h"

namespace {

const char* const NAME = "qelxlink" QELX_SOURCE;

}  // namespace

int main(int argc, char** argv) {
  standinRecordWords(NAME, argc, argv);
  if (argc != 1) {
    fprintf(stderr, "usage: %s\n", NAME);
    return 2;
  }
  int code = 0;
  const std::string failed = std::string(NAME) + ": linking the " QELX_SOURCE " wrapper failed";
  if (standinCommandFails(NAME, failed.c_str(), &code)) return code;
  const std::string lib = standinInstallPath() + "/lib";
  if (lib == "/lib" || access(lib.c_str(), W_OK) != 0) {
    fprintf(stderr, "%s: %s cannot be written by this user\n", NAME, lib.c_str());
    return 1;
  }
  const std::string mark = lib + "/qelx" QELX_SOURCE ".link";
  const std::string text = "linked by uid " + std::to_string(geteuid()) + "\n";
  const int rc = zybRewriteFile(mark.c_str(), text.data(), text.size(), 0644);
  if (rc != 0) {
    fprintf(stderr, "%s: %s cannot be written: %s\n", NAME, mark.c_str(), strerror(rc));
    return 1;
  }
  printf("%s: the %s wrapper is linked\n", NAME, QELX_SOURCE);
  return 0;
}
