#include "zybrunnertest.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include "zybiinfo.h"
#include "zybiproc.h"
#include "zybitrc.h"
#include "zybure.h"

ZybEventRecorder::ZybEventRecorder() { URE::getInstance()->addObserver(*this); }

ZybEventRecorder::~ZybEventRecorder() { URE::getInstance()->deleteObserver(*this); }

void ZybEventRecorder::update(const UREBaseInfo& event) {
  ZybEvent kept;
  kept.objectType = event.getObjectType();
  kept.type = event.getType();
  kept.info = event.getInfo();
  kept.tpoint = event.getTPoint();
  kept.msgNumber = 0;
  kept.taskID = 0;
  char name[512] = "";
  event.getFunction(name, sizeof(name));
  kept.function = name;
  if (kept.objectType == 2) {
    const UREInfo& info = static_cast<const UREInfo&>(event);
    kept.msgNumber = info.getMsgNumber();
    if (MsgTokenHolder* tokens = info.getMsgTokens())
      for (uint32_t i = 0; i < tokens->getNumberOfTokens(); ++i)
        kept.tokens.push_back(tokens->getTokenAt(i));
    std::string text(info.getMessageSize() + 1, '\0');
    if (info.getMessage(&text[0], static_cast<uint32_t>(text.size())) == 0)
      kept.text = text.c_str();
  } else if (kept.objectType == 1) {
    kept.taskID = static_cast<const UREProgressInfo&>(event).getTaskID();
  }
  events.push_back(kept);
}

std::vector<ZybEvent> ZybEventRecorder::withMessage(int msgNumber) const {
  std::vector<ZybEvent> found;
  for (const ZybEvent& event : events)
    if (event.objectType == 2 && event.msgNumber == msgNumber) found.push_back(event);
  return found;
}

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

std::string ZybTraceCapture::text() const {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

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
