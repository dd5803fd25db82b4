/*
 * Builds a task that holds the install path, left empty when its lookup fails.
 */
#include "zybitasks.h"

#include "zybiutility.h"
#include "zybitrc.h"

TaskUpdateQUAVEnv::TaskUpdateQUAVEnv() : PendingInstallTask(57, 0) {
  URETraceScope t("TaskUpdateQUAVEnv::TaskUpdateQUAVEnv");
  installPath[0] = '\0';
  if (iGetZYBInstallPath(installPath, sizeof(installPath)) != 0) installPath[0] = '\0';
}
