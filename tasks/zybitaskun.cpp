#include "zybitasks.h"

#include "zybiutility.h"
#include "zybitrc.h"
#include "zybure.h"

TaskRunValidatorSteps::TaskRunValidatorSteps() {
  URETraceScope t("TaskRunValidatorSteps::TaskRunValidatorSteps");
}

TaskRunValidatorSteps::~TaskRunValidatorSteps() {
  URETraceScope t("TaskRunValidatorSteps::~TaskRunValidatorSteps");
}

// The validator steps come with the validation subsystem; until then there is
// nothing to check and every value passes.
int TaskRunValidatorSteps::execute() {
  URETraceScope t("TaskRunValidatorSteps::execute");
  beginExecute();
  endExecute(0, URE_TASK_SUCCESS);
  return t.ret(URE_TASK_SUCCESS);
}

int TaskRunValidatorSteps::isNeeded() {
  URETraceScope t("TaskRunValidatorSteps::isNeeded");
  return t.ret(static_cast<int>(URE::getInstance()->isSilentInstall()));
}

int TaskRunValidatorSteps::getId() {
  URETraceScope t("TaskRunValidatorSteps::getId");
  return t.ret(40);
}

TaskUpdateQUAVEnv::TaskUpdateQUAVEnv() : PendingInstallTask(57, 0) {
  URETraceScope t("TaskUpdateQUAVEnv::TaskUpdateQUAVEnv");
  installPath[0] = '\0';
  if (iGetZYBInstallPath(installPath, sizeof(installPath)) != 0) installPath[0] = '\0';
}
