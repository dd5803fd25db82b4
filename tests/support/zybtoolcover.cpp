#include "zybtoolcover.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

#include "zybscratch.h"

ZybToolCover::ZybToolCover(const std::string& tool, const std::string& body) : tool(tool) {
  if (getenv("ZYB_IN_SANDBOX") == nullptr) return;
  char name[] = "/tmp/zybtest-cover.XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return;
  close(fd);
  script = name;
  if (zybWriteFile(script, "#!/bin/sh\n" + body + "\n") != 0 || chmod(name, 0755) != 0) return;
  mounted = mount(name, tool.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

ZybToolCover::~ZybToolCover() {
  if (mounted) umount(tool.c_str());
  if (!script.empty()) unlink(script.c_str());
}
