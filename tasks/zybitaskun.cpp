#include "zybitasks.h"

#include "zybiutility.h"
#include "zybitrc.h"

PendingInstallTask::PendingInstallTask(int taskId, uint32_t estimatedTime) : id(taskId) {
  URETraceScope t("PendingInstallTask::PendingInstallTask");
  estTime = estimatedTime;
}

int PendingInstallTask::execute() {
  URETraceScope t("PendingInstallTask::execute");
  beginExecute();
  endExecute(0, URE_TASK_NOT_RUN);
  return t.ret(URE_TASK_NOT_RUN);
}

int PendingInstallTask::isNeeded() {
  URETraceScope t("PendingInstallTask::isNeeded");
  return t.ret(0);
}

int PendingInstallTask::getId() {
  URETraceScope t("PendingInstallTask::getId");
  return t.ret(id);
}

TaskUpdateQUAVEnv::TaskUpdateQUAVEnv() : PendingInstallTask(57, 0) {
  URETraceScope t("TaskUpdateQUAVEnv::TaskUpdateQUAVEnv");
  installPath[0] = '\0';
  if (iGetZYBInstallPath(installPath, sizeof(installPath)) != 0) installPath[0] = '\0';
}
