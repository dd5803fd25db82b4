// Install tasks: the common base of everything an install changes on the
// machine, and a cursor over the process-wide task table.
#ifndef ZYBITASK_H
#define ZYBITASK_H

#include <cstdint>

#include "zybicodes.h"  // URE_TASK_NAME_BASE, the display names' base

// Task status values.
enum : int32_t {
  URE_TASK_SUCCESS = 0,
  URE_TASK_FAILED  = 2,
  URE_TASK_FATAL   = 3,
  URE_TASK_RUNNING = 4,
  URE_TASK_NOT_RUN = 5,
};

class InstallTask {
 public:
  InstallTask();

  virtual int execute() = 0;
  virtual int isNeeded() = 0;
  virtual int getId() = 0;

  // Status 4 and a task-start progress event; tasks call it first in execute.
  void beginExecute();
  // Stores the status and sends a task-end progress event; tasks call it last.
  void endExecute(int rc, int status);

  void setEstTime(uint32_t time);
  uint32_t getEstTime() const;
  void setStatus(int32_t value);
  int32_t getStatus() const;
  uint64_t getRunningTime() const;
  // Display name (message 3500 plus the identifier); a null buffer means a
  // static buffer of 256 bytes that the next call overwrites.
  char* getTaskActionName(char* buffer, int size);

  // Start and end times in milliseconds since the epoch (0 until recorded).
  uint64_t getStartTime() const { return startTime; }
  uint64_t getEndTime() const { return endTime; }

 protected:
  // Not virtual: a task is destroyed through its own class.
  ~InstallTask() {}

  uint32_t estTime;
  int32_t status;
  uint64_t startTime;
  uint64_t endTime;
};

// A task whose work comes with a later subsystem: it has an identifier and
// an estimated time, it never asks to run (isNeeded answers 0), and when run
// anyway it reports "not run".
class PendingInstallTask : public InstallTask {
 public:
  int execute() override;
  int isNeeded() override;
  int getId() override;

 protected:
  PendingInstallTask(int taskId, uint32_t estimatedTime);
  ~PendingInstallTask() {}

 private:
  int id;
};

// Wall clock in milliseconds since the epoch.
uint64_t iCurrentTimeMillis();

// Number of entries of the task table.
const int32_t URE_TASK_COUNT = 28;

// The task table, filled when the library is loaded, never freed.
extern InstallTask* _itasks[URE_TASK_COUNT];

class InstallTaskList {
 public:
  // A cursor over _itasks.
  InstallTaskList();
  // A cursor over another table of the same shape (used by the tests).
  InstallTaskList(InstallTask** table, int32_t entries);
  ~InstallTaskList() {}

  int next(InstallTask** task);
  int previous(InstallTask** task);
  int current(InstallTask** task);
  int getTask(int id, InstallTask** task);
  void reset();

  int32_t getCount() const { return count; }

 private:
  InstallTask** tasks;
  int32_t count;
  int32_t cursor;
};

#endif
