// The validator task: builds the silent step list over the response file and
// walks it, stopping at the first step that fails with its message printed
// and logged.
#include <cstdio>
#include <cstring>
#include <vector>
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybitaskcodes.h"
#include "zybitasks.h"
#include "zybitrc.h"
#include "zybivalmgr.h"
#include "zybivalret.h"
#include "zybure.h"

namespace {

const char* const EXECUTE_FUNCTION = "TaskRunValidatorSteps::execute";
const int32_t FAILURE_TPOINT = 9;
const short WRAP_WIDTH = 80;
// Room a message gets for the line breaks of its wrapping.
const size_t WRAP_ROOM = 1000;
// The largest buffer the wrapper takes.
const size_t WRAP_SIZE_LIMIT = 0x7fff;

void sendFailure(int rc, char* text) {
  URETraceScope t("sendFailure");
  ureSendInfoString(URE_TYPE_LOG_ERROR, EXECUTE_FUNCTION, FAILURE_TPOINT, rc, text, 0);
}

// An engine message stands as it is, between two newlines.
void reportFormatted(int rc, char* message) {
  URETraceScope t("reportFormatted");
  fputs("\n", stdout);
  fputs(message, stdout);
  sendFailure(rc, message);
  fputs("\n", stdout);
}

// An installer message is wrapped to 80 columns (the wrapper ends it with a
// newline) and followed by an empty line. A text that grows past its room
// when wrapped is cut.
void reportWrapped(int rc, const char* message) {
  URETraceScope t("reportWrapped");
  const size_t length = strlen(message);
  std::vector<char> text(length + WRAP_ROOM, '\0');
  memcpy(text.data(), message, length);
  const size_t size = text.size() < WRAP_SIZE_LIMIT ? text.size() : WRAP_SIZE_LIMIT;
  iFormatString(text.data(), static_cast<short>(size), WRAP_WIDTH, static_cast<long>(length));
  fputs(text.data(), stdout);
  sendFailure(rc, text.data());
  fputs("\n", stdout);
}

// A step that fails without a message leaves only the trace to say which.
void traceSilentFailure(const IValidatorStep& step, int rc) {
  URETraceScope t("traceSilentFailure");
  ureTraceErrorInt(EXECUTE_FUNCTION, 20, static_cast<int32_t>(step.getID()));
  ureTraceErrorText(EXECUTE_FUNCTION, 21, step.getPrefix());
  ureTraceErrorInt(EXECUTE_FUNCTION, 22, rc);
}

}  // namespace

TaskRunValidatorSteps::TaskRunValidatorSteps() {
  URETraceScope t("TaskRunValidatorSteps::TaskRunValidatorSteps");
}

TaskRunValidatorSteps::~TaskRunValidatorSteps() {
  URETraceScope t("TaskRunValidatorSteps::~TaskRunValidatorSteps");
}

int TaskRunValidatorSteps::execute() {
  URETraceScope t(EXECUTE_FUNCTION);
  IValidatorValueRetrieverSilent retriever;
  IValidatorManager manager;
  beginExecute();
  manager.setValueRetriever(&retriever);
  manager.addSteps();
  int rc = URE_OK;
  const int result = runSteps(manager, &rc);
  endExecute(rc, result);
  manager.deleteSteps();
  return t.ret(result);
}

int TaskRunValidatorSteps::runSteps(IValidatorManager& manager, int* code) {
  URETraceScope t("TaskRunValidatorSteps::runSteps");
  *code = URE_OK;
  ILIST<IValidatorStep>& steps = manager.getSteps();
  steps.reset();
  for (IValidatorStep* step = steps.getNext(); step != nullptr; step = steps.getNext()) {
    char* message = nullptr;
    const int rc = step->isValid(&message);
    if (rc == URE_OK) continue;
    *code = rc;
    ureTraceErrorInt(EXECUTE_FUNCTION, 10, rc);
    if (message == nullptr) {
      traceSilentFailure(*step, rc);
    } else if (step->isFormatedErrMsg()) {
      reportFormatted(rc, message);
    } else {
      reportWrapped(rc, message);
    }
    return t.ret(URE_TASK_FATAL);
  }
  return t.ret(URE_TASK_SUCCESS);
}

int TaskRunValidatorSteps::isNeeded() {
  URETraceScope t("TaskRunValidatorSteps::isNeeded");
  return t.ret(static_cast<int>(URE::getInstance()->isSilentInstall()));
}

int TaskRunValidatorSteps::getId() {
  URETraceScope t("TaskRunValidatorSteps::getId");
  return t.ret(TSK_ID_RUN_VALIDATOR_STEPS);
}
