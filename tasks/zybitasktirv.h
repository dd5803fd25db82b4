// The file-link manager's tasks around the instance the response file marks
// for it: its group before the instances are committed, its profile
// variables and set-up command once they are, the place of its file-system
// registration, and the service entry of its replication copy daemon.
#ifndef ZYBITASKTIRV_H
#define ZYBITASKTIRV_H

#include <cstdint>
#include "zybitask.h"

// Needed when a file-link manager instance is marked. Creates its group
// (the response file's name, else the default, with the given or any free
// id); status 0, or 2 when there is no group or it cannot be created.
class TaskCreateTIRVGroup : public InstallTask {
 public:
  TaskCreateTIRVGroup();
  ~TaskCreateTIRVGroup();
  int execute() override;
  int isNeeded() override;
  int getId() override;
};

// Needed when a file-link manager instance is marked. Writes the file-link
// manager's variables into the instance's profile and runs the instance's
// "adm/tirv setup" as its owner; status 0, 2 when a variable or the command
// failed (the rest is still done), 3 without an install path.
class TaskConfigureTIRV : public InstallTask {
 public:
  TaskConfigureTIRV();
  ~TaskConfigureTIRV();
  int execute() override;
  int isNeeded() override;
  int getId() override;
};

// Holds the place of the file-system registration: needed when the response
// file names a file system, and then reports success without work.
class TaskRegisterTirvoFilesystems : public InstallTask {
 public:
  TaskRegisterTirvoFilesystems();
  ~TaskRegisterTirvoFilesystems();
  int execute() override;
  int isNeeded() override;
  int getId() override;
};

// Needed when the replication copy daemon's service name or port is given.
// Adds its TCP/IP entry to the services file, a missing name or port filled
// in first; status 0, or 2 without a readable port or when the entry cannot
// be made.
class TaskReserveReplicationPort : public InstallTask {
 public:
  TaskReserveReplicationPort();
  ~TaskReserveReplicationPort();
  int execute() override;
  int isNeeded() override;
  int getId() override;

  // Fills an empty name (size bytes, the first free name from "zybrepd") and
  // a port of 0 (the name's port in the services file, else the first free
  // one); -1 for no name buffer, else 0 or the services file's code.
  int generateRequiredValues(char* name, int size, uint32_t* port);
};

#endif
