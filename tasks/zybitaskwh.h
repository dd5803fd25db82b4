// The warehouse tasks: the warehouse environment file pointed at its
// instance, the warehouse agent services in the services file, and the
// initialisation of the warehouse control database.
#ifndef ZYBITASKWH_H
#define ZYBITASKWH_H

#include "zybitask.h"

// Points the environment file of the install path's "bin" at the instance
// that WAREHOUSE_INSTANCE names, through the product's update command run as
// the engine's own user. Needed when that keyword is given and the file
// exists; the file's path is fixed when the task is made.
class TaskUpdateQUAVEnv : public InstallTask {
 public:
  TaskUpdateQUAVEnv();
  ~TaskUpdateQUAVEnv();
  int execute() override;
  int isNeeded() override;
  int getId() override;

 private:
  char envFile[1024];
};

// Adds the three warehouse agent services with their fixed ports; needed
// when a warehouse feature is installed. A service that cannot be added
// fails the task, and the user is told which lines to add by hand.
class TaskUpdateWHServices : public InstallTask {
 public:
  TaskUpdateWHServices();
  ~TaskUpdateWHServices();
  int execute() override;
  int isNeeded() override;
  int getId() override;

  // The lines to add by hand: "name port/tcp" per service, each ended by a
  // line feed.
  static const char* byHandText();
};

// Initialises the control database that WAREHOUSE_CONTROL_DATABASE names
// with three runs of its instance's initialisation command, each as the
// instance owner; the password stands in clear only in the commands run.
class TaskInitWarehouseCDB : public InstallTask {
 public:
  TaskInitWarehouseCDB();
  ~TaskInitWarehouseCDB();
  int execute() override;
  int isNeeded() override;
  int getId() override;
};

#endif
