// The install task that creates and configures the administration server.
#ifndef ZYBIKIVTASK_H
#define ZYBIKIVTASK_H

#include "zybitask.h"

// Identifier of the administration-server task.
const int URE_TASK_ID_KIV = 39;

// The creation and configuration itself comes with the administration-server
// subsystem; until then the task never asks to run.
class TaskKIVConfig : public PendingInstallTask {
 public:
  TaskKIVConfig();
  ~TaskKIVConfig() {}
};

#endif
