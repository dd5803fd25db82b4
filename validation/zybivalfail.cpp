// The failure helpers of the step families.
#include "zybivalfail.h"

#include "zybiinfo.h"
#include "zybure.h"

namespace {

// Error trace points of a failure: its message number and its result.
const int32_t TRACE_FAILED_MESSAGE = 10;
const int32_t TRACE_FAILED_RESULT = 11;

}  // namespace

int IValidatorFailingStep::fail(int number, const char* token, int result) {
  URETraceScope t("IValidatorFailingStep::fail");
  MsgTokenHolder tokens(token);
  return t.ret(failWithTokens(number, token != nullptr ? &tokens : nullptr, result));
}

int IValidatorFailingStep::failWithTokens(int number, MsgTokenHolder* tokens, int result) {
  URETraceScope t("IValidatorFailingStep::failWithTokens");
  ureTraceErrorInt(t.name(), TRACE_FAILED_MESSAGE, number);
  ureTraceErrorInt(t.name(), TRACE_FAILED_RESULT, result);
  populateErrorString(number, tokens);
  return t.ret(result);
}

int IValidatorFailingStep::failFormatted(int number, int result) {
  URETraceScope t("IValidatorFailingStep::failFormatted");
  ureTraceErrorInt(t.name(), TRACE_FAILED_MESSAGE, number);
  ureTraceErrorInt(t.name(), TRACE_FAILED_RESULT, result);
  populateXIQErrorString(number, nullptr);
  return t.ret(result);
}

int IValidatorFailingStep::handOut(int rc, char** message) {
  URETraceScope t("IValidatorFailingStep::handOut");
  if (rc != VAL_STEP_VALID) getMessage(message);
  return t.ret(rc);
}

bool IValidatorFailingStep::isSilent() { return URE::getInstance()->isSilentInstall() != 0; }

int IValidatorFailingStep::invalidResult() {
  return isSilent() ? VAL_STEP_INVALID : VAL_STEP_INVALID_WIZARD;
}
