#include "zybitaskrun.h"

#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybiproc.h"
#include "zybitask.h"
#include "zybitaskcmd.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybure.h"

int iReadTaskValue(const char* keyword, const char* section, char* value, int size) {
  return ureReadRspFile(keyword, URE_RSP_TEXT, 1, nullptr, value, size, section, nullptr);
}

int iTaskInstanceDirectory(const char* name, char* directory, size_t size) {
  URETraceScope t("iTaskInstanceDirectory");
  InstanceManager* instances = URE::getInstance()->getInstanceManager();
  Instance* instance = nullptr;
  if (instances == nullptr || instances->getInstance(name, &instance) != 0 || instance == nullptr)
    return t.ret(URE_RC_NOT_FOUND);
  char path[1024] = {0};
  instance->getInstanceDirectory(path, sizeof(path));
  return t.ret(iCopyBounded(directory, size, path));
}

TaskCommandRun iRunTaskCommand(const TaskCommandLine& command, const IUser* user, bool secret,
                               const char* function) {
  URETraceScope t("iRunTaskCommand");
  TaskCommandRun run;
  InstallProcess process(command.line(), nullptr, 0, 0, secret ? 1 : 0);
  if (user != nullptr) process.setUser(user);
  run.code = process.execute(1, 0);
  if (run.code == 0) run.code = process.exitCode(run.exitStatus);
  if (run.code == 0 && run.exitStatus != 0) process.printOutputToLog(function, 1);
  return run;
}

namespace {

void sendWithTokens(const char* function, int tpoint, int rc, int number, MsgTokenHolder& tokens) {
  ureSendInfo(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, function, tpoint, rc, number, &tokens, 0,
              1);
}

}  // namespace

void iSendCommandMessage(const char* function, int tpoint, int rc, int number, const char* shown,
                         long long value) {
  MsgTokenHolder tokens(shown);
  tokens.addToken(value);
  sendWithTokens(function, tpoint, rc, number, tokens);
}

void iSendCommandMessage(const char* function, int tpoint, int rc, int number, const char* shown,
                         unsigned long value) {
  MsgTokenHolder tokens(shown);
  tokens.addToken(static_cast<unsigned long long>(value));
  sendWithTokens(function, tpoint, rc, number, tokens);
}

bool iReportTaskCommand(const TaskCommandRun& run, const char* function, const char* shown,
                        const TaskCommandReport& report) {
  if (!run.ran()) {
    ureTraceErrorInt(function, report.notRunTrace, run.code);
    iSendCommandMessage(function, report.notRunPoint, URE_TASK_FAILED, report.notRunMessage, shown,
                        static_cast<long long>(run.code));
    return false;
  }
  if (run.exitStatus == 0) return true;
  ureTraceErrorInt(function, report.failedTrace, static_cast<int>(run.exitStatus));
  iSendCommandMessage(function, report.failedPoint, report.failedRc, report.failedMessage, shown,
                      run.exitStatus);
  return false;
}
