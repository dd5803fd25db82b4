// Test install images: rpm packages built at test time from the catalogue's
// data file (or from a plain list of token and package name), the size file
// and the message catalogues, laid out by tools/build_image.
#ifndef ZYBIMAGE_H
#define ZYBIMAGE_H

#include <string>
#include <utility>
#include <vector>

struct ZybImageOptions {
  std::vector<std::pair<std::string, unsigned long>> sizes;  // token, KB in .fsinfo
  std::vector<std::pair<std::string, std::string>> files;    // token, extra file it installs
  std::vector<std::string> broken;   // tokens whose install fails (unmet requirement)
  std::vector<std::string> failingRemoval;  // tokens whose erase fails (removal script)
  bool pairs = false;                // data is a "TOKEN PACKAGE" list, not the catalogue's
  bool catalogues = true;            // copy the build's message catalogues
};

// Builds the image into outDir; 0 on success. The packages lie in outDir,
// the runtime location (.fsinfo, locale/) is zybImageRuntimeDir(outDir).
int zybBuildImage(const std::string& data, const std::string& outDir,
                  const std::vector<std::string>& tokens,
                  const ZybImageOptions& options = ZybImageOptions());

std::string zybImageRuntimeDir(const std::string& outDir);
// Path of the catalogue's data file in the source tree.
std::string zybCatalogueDataFile();

// Counts the runs of the package tool: the first call puts a counting
// wrapper over /usr/bin/rpm (a bind mount, so only inside the sandbox's
// private mount namespace); answers the number of runs so far, or -1 when the
// wrapper cannot be put in place.
long zybPackageToolRuns();

// Exits the program with a failure unless it runs inside scripts/sandbox;
// call it from a static initializer of every program that changes the machine.
bool zybRequireSandbox();

// Makes the account, with its home, unless it exists (inside the sandbox);
// false when it could not be made.
bool zybEnsureAccount(const char* user);

#endif
