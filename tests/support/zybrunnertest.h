// Helpers of the command runner's and loader's tests: the engine's trace in a
// file, and the product's stand-ins under a test install path.
#ifndef ZYBRUNNERTEST_H
#define ZYBRUNNERTEST_H

#include <string>
#include <vector>
#include "zybiobs.h"
#include "zybscratch.h"

class InstallProcess;

// The engine's text trace into a file of its own while it lives.
class ZybTraceCapture {
 public:
  explicit ZybTraceCapture(const std::string& path);
  ~ZybTraceCapture();
  std::string text() const;

 private:
  std::string path;
  UtilityObserver writer;
};

// What a command run by the runner wrote to its standard output and error.
std::string stdoutOf(InstallProcess& process);
std::string stderrOf(InstallProcess& process);

// The stand-in install tree of the build.
std::string zybProductInstallDir();

// The lines of a call record (ZYB_PRODUCT_LOG) or other text file.
std::vector<std::string> zybReadLines(const std::string& path);

// Sets or, with null, unsets an environment variable for one scope.
class ZybScopedEnv {
 public:
  ZybScopedEnv(const char* name, const char* value);
  ~ZybScopedEnv();

 private:
  std::string name;
  std::string saved;
  bool wasSet;
};

#endif
