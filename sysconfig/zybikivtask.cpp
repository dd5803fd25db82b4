#include "zybikivtask.h"

#include "zybitrc.h"

TaskKIVConfig::TaskKIVConfig() : PendingInstallTask(URE_TASK_ID_KIV, 0) {
  URETraceScope t("TaskKIVConfig::TaskKIVConfig");
}
