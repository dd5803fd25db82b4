// Helpers of the command runner's and loader's tests: an observer that keeps
// the engine's events, and the product's stand-ins under a test install path.
#ifndef ZYBRUNNERTEST_H
#define ZYBRUNNERTEST_H

#include <string>
#include <vector>
#include "zybiobs.h"
#include "zybscratch.h"

class InstallProcess;

// One event as the tests look at it.
struct ZybEvent {
  int objectType;     // 1 progress, 2 info
  int type;
  int msgNumber;
  long long info;     // return code, progress value
  int tpoint;
  int taskID;
  std::string function;
  std::vector<std::string> tokens;
  std::string text;   // a ready text
};

// Registered on the engine while it lives.
class ZybEventRecorder : public IObserver {
 public:
  ZybEventRecorder();
  ~ZybEventRecorder() override;
  void update(const UREBaseInfo& event) override;
  std::vector<ZybEvent> withMessage(int msgNumber) const;

  std::vector<ZybEvent> events;
};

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
