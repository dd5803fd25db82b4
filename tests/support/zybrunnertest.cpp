#include "zybrunnertest.h"

#include <cstdlib>
#include <fstream>
#include "zybiproc.h"
#include "zybitrc.h"
#include "zybure.h"

std::string zybProductInstallDir() { return std::string(ZYB_BINARY_DIR) + "/product/install"; }

std::vector<std::string> zybReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

ZybScopedEnv::ZybScopedEnv(const char* variable, const char* value) : name(variable) {
  const char* old = getenv(variable);
  wasSet = old != nullptr;
  if (wasSet) saved = old;
  if (value != nullptr)
    setenv(variable, value, 1);
  else
    unsetenv(variable);
}

ZybScopedEnv::~ZybScopedEnv() {
  if (wasSet)
    setenv(name.c_str(), saved.c_str(), 1);
  else
    unsetenv(name.c_str());
}

ZybTraceCapture::ZybTraceCapture(const std::string& file) : path(file) {
  URETrace* trace = URETrace::getInstance();
  trace->setTraceFile(path.c_str());
  trace->addObserver(writer);
  trace->setEnabled(1);
}

ZybTraceCapture::~ZybTraceCapture() {
  URETrace* trace = URETrace::getInstance();
  trace->setEnabled(0);
  trace->deleteObserver(writer);
  trace->setTraceFile("");
}

std::string ZybTraceCapture::text() const { return zybReadFile(path); }

std::string stdoutOf(InstallProcess& process) {
  std::string text(process.getStdOutputLength() + 1, '\0');
  process.getStdOutput(&text[0], text.size());
  return text.c_str();
}

std::string stderrOf(InstallProcess& process) {
  std::string text(process.getErrorOutputLength() + 1, '\0');
  process.getErrorOutput(&text[0], text.size());
  return text.c_str();
}
