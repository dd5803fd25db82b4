// The run loop: walks the task table, reports one result line per task that
// ran and ends with the final message; plus the task switch-off through the
// environment and the task profile.
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybilog.h"
#include "zybitask.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

const char* const START_FUNCTION = "URE::start";
const char* const DISABLE_VARIABLE = "_ZYB_URE_DISABLE_TASK";
const size_t DISABLE_VALUE_CHARS = 255;
const int SUMMARY_BUFFER_SIZE = 30000;
const int LINE_SIZE = 256;

// The catalogue text of an outcome, or the built-in word without a catalogue.
void outcomeText(int status, char* buffer, int size) {
  URETraceScope t("outcomeText");
  const bool success = status == URE_TASK_SUCCESS;
  buffer[0] = '\0';
  if (ureGetString(success ? URE_MSG_RESULT_SUCCESS : URE_MSG_RESULT_FAILED, buffer, size,
                   nullptr) != 0 ||
      buffer[0] == '\0') {
    iCopyBounded(buffer, static_cast<size_t>(size), success ? "Success" : "Failed");
  }
}

// One line per task that ran, to the observers and into the result text.
// snprintf cuts a line that would not fit instead of writing past it.
void reportTaskResult(URE* engine, InstallTask* task, int status) {
  URETraceScope t("reportTaskResult");
  char name[LINE_SIZE] = {0};
  char outcome[LINE_SIZE] = {0};
  char line[LINE_SIZE] = {0};
  task->getTaskActionName(name, sizeof(name));
  name[sizeof(name) - 1] = '\0';
  outcomeText(status, outcome, sizeof(outcome));
  snprintf(line, sizeof(line), "%s:.......%s", name, outcome);
  ureSendInfoString(URE_TYPE_LOG, START_FUNCTION, 30, status, line, 0);
  engine->addToResultString(line);
  engine->addToResultString("\n");
}

void sendSummary(URE* engine) {
  URETraceScope t("sendSummary");
  std::unique_ptr<char[]> summary(new (std::nothrow) char[SUMMARY_BUFFER_SIZE]);
  if (!summary) return;
  summary[0] = '\0';
  engine->getSummary(summary.get(), SUMMARY_BUFFER_SIZE);
  ureSendInfoString(URE_TYPE_LOG, START_FUNCTION, 10, 0, summary.get(), 0);
}

// The final message of a run that did not succeed. Without a product in the
// response file the run result's own number is sent.
void sendFinalMessage(int result) {
  URETraceScope t("sendFinalMessage");
  char product[LINE_SIZE] = {0};
  char probe[LINE_SIZE] = {0};
  const bool named = ureReadRspFile("PROD", URE_RSP_TEXT, 1, nullptr, probe, sizeof(probe),
                                    nullptr, nullptr) == 0;
  if (ureGetProductString(product, sizeof(product)) != 0) product[0] = '\0';
  product[sizeof(product) - 1] = '\0';
  MsgTokenHolder tokens(product);
  tokens.addToken(URELogObserver::getInstance()->getLogFileName(nullptr));
  const bool fatal = result == URE_RC_RUN_FATAL;
  int message = result;
  if (named) message = fatal ? URE_RC_INSTALL_FAILED : URE_RC_INSTALL_WITH_ERRORS;
  ureSendInfo(fatal ? URE_TYPE_LOG_ERROR : URE_TYPE_LOG_WARNING, START_FUNCTION, 40, result,
              message, &tokens, 0, 1);
}

// The pattern has one hundred names; no more clashes than that can happen.
const int DUMP_NAME_ATTEMPTS = 100;

// Creates the dump file exclusively so that nothing already there (a file or
// a planted link) is written through; the next free name is tried on a clash.
// An entry that the name search does not count as taken (a dangling link, a
// pipe) comes back as the same name: the dump is then given up rather than
// tried for ever.
void dumpRegistryTrace() {
  URETraceScope t("dumpRegistryTrace");
  URETrace* trace = URETrace::getInstance();
  if (!trace->isEnabled()) return;
  char traceName[1024] = {0};
  trace->getTraceFileName(traceName);
  traceName[sizeof(traceName) - 1] = '\0';
  if (traceName[0] == '\0') return;
  char* slash = strrchr(traceName, '/');
  const char* directory = nullptr;
  if (slash != nullptr) {
    slash[1] = '\0';
    directory = traceName;
  }
  char refused[1024] = {0};
  for (int attempt = 0; attempt < DUMP_NAME_ATTEMPTS; ++attempt) {
    const char* candidate = iGetNewFileName(directory, "zybgreg??.dmp");
    if (candidate == nullptr || strcmp(candidate, refused) == 0) break;
    char name[1024];
    iCopyBounded(name, candidate);
    // Without a registry trace running nothing is dumped: leave no empty file.
    if (!URETrace::m_bGREGTrcOn) {
      trace->dumpGREGTrace(name);
      return;
    }
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno != EEXIST) return;
      iCopyBounded(refused, name);
      continue;
    }
    close(fd);
    trace->dumpGREGTrace(name);
    return;
  }
  ureTraceText(t.name(), 20, "no free name for the registry trace dump");
}

}  // namespace

int URE::start() {
  URETraceScope t(START_FUNCTION);
  int result = 0;
  InstallTaskList tasks;
  sendSummary(this);
  InstallTask* task = nullptr;
  while (tasks.next(&task) == 0) {
    if (task == nullptr) continue;
    if (isTaskEnvDisabled(task->getId())) continue;
    if (task->isNeeded() == 0) continue;
    const int status = task->execute();
    if (status != URE_TASK_NOT_RUN) reportTaskResult(this, task, status);
    if (status == URE_TASK_FATAL) {
      result = URE_RC_RUN_FATAL;
      break;
    }
    if (status == URE_TASK_FAILED) result = URE_RC_RUN_FAILED;
  }
  if (result != 0) sendFinalMessage(result);
  dumpRegistryTrace();
  return t.ret(result);
}

int URE::isTaskEnvDisabled(int taskId) {
  URETraceScope t("URE::isTaskEnvDisabled");
  const char* value = getenv(DISABLE_VARIABLE);
  if (value == nullptr) return t.ret(0);
  char copy[DISABLE_VALUE_CHARS + 1];
  iCopyCut(copy, sizeof(copy), value);
  char* save = nullptr;
  for (char* piece = strtok_r(copy, ", ", &save); piece != nullptr;
       piece = strtok_r(nullptr, ", ", &save)) {
    if (atoi(piece) == taskId) return t.ret(1);
  }
  return t.ret(0);
}

int URE::profile(const char* fileName) {
  URETraceScope t("URE::profile");
  // Opened by the guarded rule: the profile may be named in /tmp, where
  // another user can plant a link or a FIFO under its name.
  FILE* file = fileName ? iFopenNoFollow(fileName, "a+") : nullptr;
  if (file == nullptr) return t.ret(URE_RC_FILE_OPEN_FAILED);
  fprintf(file, "********************Profile Beginning**********************\n");
  InstallTaskList tasks;
  InstallTask* task = nullptr;
  while (tasks.next(&task) == 0) {
    if (task == nullptr) continue;
    // A task ran when it recorded both times; one that took under a
    // millisecond still ran and is listed with its time and status.
    const bool ran = task->getStartTime() != 0 && task->getEndTime() != 0 &&
                     task->getEndTime() >= task->getStartTime();
    if (!ran) {
      fprintf(file, "Task #%d, NOT RUN\n", task->getId());
    } else {
      fprintf(file, "Task #%d, running time = %llu, status = %d\n", task->getId(),
              static_cast<unsigned long long>(task->getRunningTime()), task->getStatus());
    }
  }
  fprintf(file, "********************Profile Ending**************************\n");
  fclose(file);
  return t.ret(0);
}

// Run control exists for the interface's sake; a run cannot be interrupted.
int URE::stop() {
  URETraceScope t("URE::stop");
  return t.ret(0);
}

int URE::pause() {
  URETraceScope t("URE::pause");
  return t.ret(0);
}

int URE::resume() {
  URETraceScope t("URE::resume");
  return t.ret(0);
}
