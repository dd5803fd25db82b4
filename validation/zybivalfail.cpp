// The failure helpers of the step families.
#include "zybivalfail.h"

#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

// Error trace points of a failure: its message number and its result.
const int32_t TRACE_FAILED_MESSAGE = 10;
const int32_t TRACE_FAILED_RESULT = 11;
// The code that ended a walk over a section keyword's values.
const int32_t TRACE_WALK_END = 12;

const uint32_t SECTION_SIZE = 81;
const uint32_t WALK_VALUE_SIZE = 1024;

}  // namespace

int IValidatorFailingStep::fail(int number, const char* token, int result) {
  URETraceScope t("IValidatorFailingStep::fail");
  // The holder goes with the message even without a token: a numbered
  // marker of the text then reads empty rather than as the marker itself.
  MsgTokenHolder tokens(token);
  return t.ret(failWithTokens(number, &tokens, result));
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
  return t.ret(failFormattedWith(number, nullptr, result));
}

int IValidatorFailingStep::failFormatted(int number, const char* token, int result) {
  URETraceScope t("IValidatorFailingStep::failFormatted");
  // An empty holder still fills the markers: each one without a token reads empty.
  MsgTokenHolder tokens(token);
  return t.ret(failFormattedWith(number, &tokens, result));
}

int IValidatorFailingStep::failFormattedWith(int number, MsgTokenHolder* tokens, int result) {
  URETraceScope t("IValidatorFailingStep::failFormattedWith");
  ureTraceErrorInt(t.name(), TRACE_FAILED_MESSAGE, number);
  ureTraceErrorInt(t.name(), TRACE_FAILED_RESULT, result);
  populateXIQErrorString(number, tokens);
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

bool IValidatorFailingStep::isListedValue(const char* sectionKeyword, const char* value) {
  URETraceScope t("IValidatorFailingStep::isListedValue");
  const bool listed = findListedValue(sectionKeyword, SECTION_SIZE, [value](const char* section) {
    return iStricmp(section, value) == 0;
  });
  t.ret(listed ? 1 : 0);
  return listed;
}

// The walk has its own occurrence index: the first value, then each one after
// the last found; it ends at the first read that does not answer 0 (5018
// after the last value).
bool IValidatorFailingStep::findListedValue(const char* keyword, uint32_t size,
                                            const std::function<bool(const char*)>& matches) {
  URETraceScope t("IValidatorFailingStep::findListedValue");
  char value[WALK_VALUE_SIZE] = {0};
  if (size > sizeof(value)) size = sizeof(value);
  int index = 0;
  int rc = ureReadRspFile(keyword, URE_RSP_TEXT, 1, nullptr, value, static_cast<int>(size), nullptr,
                          &index);
  bool found = false;
  while (rc == URE_OK && !found) {
    found = matches(value);
    ++index;
    if (!found) {
      rc = ureReadRspFile(keyword, URE_RSP_TEXT, 2, nullptr, value, static_cast<int>(size), nullptr,
                          &index);
    }
  }
  if (!found) ureTraceInt(t.name(), TRACE_WALK_END, rc);
  t.ret(found ? 1 : 0);
  return found;
}
