// A system tool covered by a shell script of the test's for as long as the
// cover lives: the script is bind-mounted over the tool's path, so only
// inside the sandbox's private mount namespace, where this process and every
// process it starts run the script by the tool's own path.
#ifndef ZYBTOOLCOVER_H
#define ZYBTOOLCOVER_H

#include <string>

class ZybToolCover {
 public:
  // Covers `tool` (an absolute path) with "#!/bin/sh" and the body.
  ZybToolCover(const std::string& tool, const std::string& body);
  ~ZybToolCover();
  ZybToolCover(const ZybToolCover&) = delete;
  ZybToolCover& operator=(const ZybToolCover&) = delete;

  // False when the script could not be put in place (outside the sandbox).
  bool active() const { return mounted; }

 private:
  std::string tool;
  std::string script;
  bool mounted = false;
};

#endif
