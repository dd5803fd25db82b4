/*
 * Builds test images by composing one shell command for tools/build_image, and counts package tool
 * runs by mounting a logging script over the real binary. The counting and the sandbox check both
 * depend on ZYB_IN_SANDBOX being set. The mounts are made once per process, and each later query
 * just counts the lines of the log.
 */
#include "zybimage.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include "zybiquote.h"

namespace {

std::string word(const std::string& text) { return iShellQuote(text.c_str()); }

// Quotes the pair as a whole, so token "T" with value "a b" reaches the tool as the single
// argument T=a b.
std::string tokenValue(const std::string& token, const std::string& value) {
  return word(token + "=" + value);
}

}  // namespace

int zybBuildImage(const std::string& data, const std::string& outDir,
                  const std::vector<std::string>& tokens, const ZybImageOptions& options) {
  std::string command = word(std::string(ZYB_SOURCE_DIR) + "/tools/build_image");
  if (options.pairs) command += " --pairs";
  if (options.catalogues)
    command += " --catalogues " + word(std::string(ZYB_BINARY_DIR) + "/msg/en_US");
  for (const auto& size : options.sizes)
    command += " --size " + tokenValue(size.first, std::to_string(size.second));
  for (const auto& file : options.files) command += " --file " + tokenValue(file.first, file.second);
  for (const auto& token : options.broken) command += " --broken " + word(token);
  for (const auto& token : options.failingRemoval) command += " --failing-removal " + word(token);
  command += " " + word(data) + " " + word(outDir);
  for (const auto& token : tokens) command += " " + word(token);
  // Only standard output is dropped; the tool's error messages still show up in the test's output.
  command += " >/dev/null";
  int status = system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

const char* const REAL_RPM = "/usr/bin/rpm";
const char* const RPM_COPY = "/tmp/zybtest-rpm.real";
const char* const RPM_WRAPPER = "/tmp/zybtest-rpm.wrapper";
const char* const RPM_RUNS = "/tmp/zybtest-rpm.runs";

bool wrapPackageTool() {
  if (!getenv("ZYB_IN_SANDBOX")) return false;
  // Keep the real binary reachable, then cover its name with the wrapper.
  { std::ofstream(RPM_COPY).flush(); }
  // A bind mount needs an existing target, hence the empty file made above. This mount must
  // precede the one over REAL_RPM: in the other order RPM_COPY would show the wrapper, which would
  // then exec itself without end.
  if (mount(REAL_RPM, RPM_COPY, nullptr, MS_BIND, nullptr) != 0) return false;
  {
    std::ofstream wrapper(RPM_WRAPPER);
    // Each run appends one line before exec replaces the shell, so the caller still gets the real
    // tool's exit status and output.
    wrapper << "#!/bin/sh\necho run >> " << RPM_RUNS << "\nexec " << RPM_COPY << " \"$@\"\n";
  }
  chmod(RPM_WRAPPER, 0755);
  { std::ofstream(RPM_RUNS).flush(); }
  return mount(RPM_WRAPPER, REAL_RPM, nullptr, MS_BIND, nullptr) == 0;
}

}  // namespace

long zybPackageToolRuns() {
  // The static runs the mounting on the first call only and remembers a failure, so every later
  // call then answers -1 too.
  static const bool wrapped = wrapPackageTool();
  if (!wrapped) return -1;
  std::ifstream runs(RPM_RUNS);
  long count = 0;
  std::string line;
  while (std::getline(runs, line)) ++count;
  return count;
}

std::string zybImageRuntimeDir(const std::string& outDir) { return outDir + "/install"; }

bool zybRequireSandbox() {
  if (getenv("ZYB_IN_SANDBOX")) return true;
  fprintf(stderr, "this test changes the machine: run it through scripts/sandbox\n");
  exit(1);
}

bool zybEnsureAccount(const char* user) {
  // useradd fails for an account that already exists; id then decides, so the result is true
  // whenever the account is there in the end.
  return system((std::string("useradd -m ") + user + " 2>/dev/null || id " + user + " >/dev/null")
                    .c_str()) == 0;
}

std::string zybCatalogueDataFile() { return std::string(ZYB_SOURCE_DIR) + "/catalogue/catalogue.data"; }
