// The package install task: puts the selected filesets of the catalogue on
// the machine in catalogue order, with progress events, and takes back what
// it installed when one fails. The class also owns the one-time system scan,
// the reading of the selection from the response file and its verdict.
#ifndef ZYBITASKPI_H
#define ZYBITASKPI_H

#include "zybitask.h"

// Identifier of the package install task.
const int URE_TASK_ID_PI = 9;

class TaskRunPI : public InstallTask {
 public:
  TaskRunPI();
  ~TaskRunPI();

  int execute() override;
  int isNeeded() override;
  int getId() override;

  // Asks every fileset once per process whether it is installed and whether
  // it is on the media (the fileset list's first construction runs it).
  static void scanSystem();
  // Clears the selection and builds it again from the response file.
  static void readRspFile();
  // 1 when the response file's selection is valid (reads it first if needed).
  static int isRspFileOK();
};

// 1 after the last readRspFile found no problem with the selection.
extern int rspFileOK;

#endif
