// The install tasks of the task table that configure what surrounds the
// installed packages: instances, databases, profile registries, warehouse and
// catalogue databases, federated homes, contacts and file-link settings.
#ifndef ZYBITASKS_H
#define ZYBITASKS_H

#include <cstdint>
#include "zybitask.h"
#include "zybitaskcat.h"
#include "zybitaskfed.h"
#include "zybitaskjorv.h"
#include "zybitasktirv.h"
#include "zybitaskwh.h"

class IValidatorManager;

// Runs the validator steps against the response file; needed exactly in a
// silent install. The silent entry also builds one of its own as a gate.
class TaskRunValidatorSteps : public InstallTask {
 public:
  TaskRunValidatorSteps();
  ~TaskRunValidatorSteps();
  int execute() override;
  int isNeeded() override;
  int getId() override;

  // Walks the manager's list to the first step that fails and reports that
  // step's message; status 0 or 3, and in code the last step's code.
  static int runSteps(IValidatorManager& manager, int* code);
};

// Instance tasks: the response file's instances into the instance manager,
// their commit and their client profiles' import.
#define ZYB_INSTANCE_TASK(name)         \
  class name : public InstallTask {     \
   public:                              \
    name();                             \
    ~name() {}                          \
    int execute() override;             \
    int isNeeded() override;            \
    int getId() override;               \
  }

// Registers every instance section and marks the file-link manager's instance.
ZYB_INSTANCE_TASK(TaskBuildInstanceList);
// Holds its place in the table; no work.
ZYB_INSTANCE_TASK(TaskSetupInstances);
// Commits every instance the manager holds.
ZYB_INSTANCE_TASK(TaskCommitInstances);
// Imports the client profiles that instance sections name.
ZYB_INSTANCE_TASK(TaskImportCfgFiles);
// Not in the table; no work.
ZYB_INSTANCE_TASK(TaskSetInstanceDefaults);

// Database tasks: the response file's database sections into their
// instances' database lists, and the lists' commit.
// Makes one database record per DATABASE section.
ZYB_INSTANCE_TASK(TaskBuildDBList);
// Starts the server instances and commits every instance's database list.
ZYB_INSTANCE_TASK(TaskCommitDBList);
// Holds the satellite control database's place; no work.
ZYB_INSTANCE_TASK(TaskPrepSatelliteDB);
// Creates the global registry when the machine has none, records the host
// name in it and lets the global handler read the response file's values.
ZYB_INSTANCE_TASK(TaskSetDefGlobalProfReg);
// Writes the global handler's pending variables.
ZYB_INSTANCE_TASK(TaskCommitGlobalProfileRegistry);
// Updates the machine's instances that the response file does not name, or
// says which command to run by hand.
ZYB_INSTANCE_TASK(TaskUpdateInstances);

#undef ZYB_INSTANCE_TASK

#endif
