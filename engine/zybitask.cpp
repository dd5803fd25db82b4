#include "zybitask.h"

#include <sys/time.h>
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybitrc.h"

uint64_t iCurrentTimeMillis() {
  struct timeval now;
  gettimeofday(&now, nullptr);
  return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_usec) / 1000u;
}

InstallTask::InstallTask() : estTime(0), status(URE_TASK_NOT_RUN), startTime(0), endTime(0) {
  URETraceScope t("InstallTask::InstallTask");
}

void InstallTask::beginExecute() {
  URETraceScope t("InstallTask::beginExecute");
  status = URE_TASK_RUNNING;
  ureSendProgress(URE_PROGRESS_START, getId(), estTime, "InstallTask::beginExecute", 10);
  startTime = iCurrentTimeMillis();
}

void InstallTask::endExecute(int rc, int taskStatus) {
  URETraceScope t("InstallTask::endExecute");
  status = taskStatus;
  endTime = iCurrentTimeMillis();
  ureSendProgress(URE_PROGRESS_END, getId(), static_cast<unsigned long>(static_cast<long>(taskStatus)),
                  "InstallTask::endExecute", 10);
}

void InstallTask::setEstTime(uint32_t time) {
  URETraceScope t("InstallTask::setEstTime");
  estTime = time;
}

uint32_t InstallTask::getEstTime() const {
  URETraceScope t("InstallTask::getEstTime");
  return estTime;
}

void InstallTask::setStatus(int32_t value) {
  URETraceScope t("InstallTask::setStatus");
  status = value;
}

int32_t InstallTask::getStatus() const {
  URETraceScope t("InstallTask::getStatus");
  t.ret(status);
  return status;
}

uint64_t InstallTask::getRunningTime() const {
  URETraceScope t("InstallTask::getRunningTime");
  // A task that never recorded both times has no running time; nor has one
  // whose clock went backwards between the two.
  if (startTime == 0 || endTime == 0 || endTime < startTime) return 0;
  return endTime - startTime;
}

char* InstallTask::getTaskActionName(char* buffer, int size) {
  URETraceScope t("InstallTask::getTaskActionName");
  static char name[256];
  if (buffer == nullptr) {
    buffer = name;
    size = sizeof(name);
  }
  t.ret(ureGetString(URE_TASK_NAME_BASE + getId(), buffer, size, nullptr));
  return buffer;
}

InstallTaskList::InstallTaskList() : tasks(_itasks), count(URE_TASK_COUNT), cursor(-1) {
  URETraceScope t("InstallTaskList::InstallTaskList");
}

InstallTaskList::InstallTaskList(InstallTask** table, int32_t entries)
    : tasks(table), count(table ? entries : 0), cursor(-1) {
  URETraceScope t("InstallTaskList::InstallTaskList");
}

int InstallTaskList::next(InstallTask** task) {
  URETraceScope t("InstallTaskList::next");
  if (cursor >= count - 1) return t.ret(URE_RC_END_OF_TASKS);
  ++cursor;
  *task = tasks[cursor];
  return t.ret(0);
}

int InstallTaskList::previous(InstallTask** task) {
  URETraceScope t("InstallTaskList::previous");
  if (cursor < 1) return t.ret(URE_RC_END_OF_TASKS);
  --cursor;
  *task = tasks[cursor];
  return t.ret(0);
}

int InstallTaskList::current(InstallTask** task) {
  URETraceScope t("InstallTaskList::current");
  if (cursor < 0 || cursor >= count) return t.ret(URE_RC_END_OF_TASKS);
  *task = tasks[cursor];
  return t.ret(0);
}

int InstallTaskList::getTask(int id, InstallTask** task) {
  URETraceScope t("InstallTaskList::getTask");
  for (int32_t i = 0; i < count; ++i) {
    if (tasks[i] != nullptr && tasks[i]->getId() == id) {
      *task = tasks[i];
      return t.ret(0);
    }
  }
  return t.ret(URE_RC_NOT_FOUND_ID);
}

void InstallTaskList::reset() {
  URETraceScope t("InstallTaskList::reset");
  cursor = -1;
}

PendingInstallTask::PendingInstallTask(int taskId, uint32_t estimatedTime) : id(taskId) {
  URETraceScope t("PendingInstallTask::PendingInstallTask");
  estTime = estimatedTime;
}

int PendingInstallTask::execute() {
  URETraceScope t("PendingInstallTask::execute");
  beginExecute();
  endExecute(0, URE_TASK_NOT_RUN);
  return t.ret(URE_TASK_NOT_RUN);
}

int PendingInstallTask::isNeeded() {
  URETraceScope t("PendingInstallTask::isNeeded");
  return t.ret(0);
}

int PendingInstallTask::getId() {
  URETraceScope t("PendingInstallTask::getId");
  return t.ret(id);
}
