// The query governor's tasks: for each instance section of the response
// file, the feature's instance command and its server's set-up command.
// Neither task is in the task table; they run when a caller runs them.
#ifndef ZYBITASKJORV_H
#define ZYBITASKJORV_H

#include "zybitask.h"

// Needed when an instance section gives the query governor's service name or
// port. Runs "instance/zjorvcrt" for every such section; status 0, or 2 when
// a command failed (the other sections are still handled).
class TaskCreateJORVInstance : public InstallTask {
 public:
  TaskCreateJORVInstance();
  ~TaskCreateJORVInstance();
  int execute() override;
  int isNeeded() override;
  int getId() override;
};

// Needed when an instance section names the query governor's database. Runs
// "instance/zjorvsetup" with the section's settings for every such section;
// status 0, or 2 when a command failed (the other sections are still
// handled). The password stands in clear only on the line that runs.
class TaskConfigureJORVServer : public InstallTask {
 public:
  TaskConfigureJORVServer();
  ~TaskConfigureJORVServer();
  int execute() override;
  int isNeeded() override;
  int getId() override;
};

#endif
