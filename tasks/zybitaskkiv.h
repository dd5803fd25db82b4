// The install task that writes the response file's administration-server
// settings (administrators' group, mail server, contact-list host) into the
// server's configuration.
#ifndef ZYBITASKKIV_H
#define ZYBITASKKIV_H

#include "zybitask.h"

class TaskUpdateKIVCfg : public InstallTask {
 public:
  TaskUpdateKIVCfg();
  ~TaskUpdateKIVCfg();
  int execute() override;
  int isNeeded() override;
  int getId() override;
};

#endif
