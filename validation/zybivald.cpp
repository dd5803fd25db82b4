// The validator step base: value reads through the step's retriever, its
// message from the catalogues, and the prefix rule.
#include "zybivald.h"

#include <cstring>
#include <new>
#include "zybibounded.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybure.h"

namespace {

const uint32_t FIRST_MESSAGE_SIZE = 100;
const uint32_t FIRST_XIQ_MESSAGE_SIZE = 1024;
// A message grows no further: a longer text is kept cut.
const uint32_t MESSAGE_SIZE_LIMIT = 1u << 20;
// Room of a message with its text put in.
const size_t TOKEN_SCRATCH_SIZE = 1024;

// The message with its first "%s" replaced by the text and each "%%" made one
// "%", into out (size bytes); any other "%" stays as it is. A result that
// does not fit is cut. False when it was cut.
bool putTextIntoMessage(const char* message, const char* text, char* out, size_t size) {
  URETraceScope t("putTextIntoMessage");
  size_t used = 0;
  bool placed = false;
  bool whole = true;
  auto append = [&](const char* from, size_t length) {
    const size_t room = size - 1 - used;
    if (length > room) {
      length = room;
      whole = false;
    }
    memcpy(out + used, from, length);
    used += length;
  };
  for (const char* p = message; *p != '\0' && whole; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      append("%", 1);
      ++p;
    } else if (p[0] == '%' && p[1] == 's' && !placed) {
      append(text, strlen(text));
      placed = true;
      ++p;
    } else {
      append(p, 1);
    }
  }
  out[used] = '\0';
  return whole;
}

}  // namespace

IValidatorStep::IValidatorStep()
    : errorString(nullptr), errorSize(0), valueRetriever(nullptr), formatted(0) {
  URETraceScope t("IValidatorStep::IValidatorStep");
  prefix[0] = '\0';
}

IValidatorStep::~IValidatorStep() {
  URETraceScope t("IValidatorStep::~IValidatorStep");
  delete[] errorString;
}

void IValidatorStep::setValueRetriever(IValidatorValueRetriever* retriever) {
  URETraceScope t("IValidatorStep::setValueRetriever");
  valueRetriever = retriever;
}

IValidatorValueRetriever* IValidatorStep::getValueRetriever() const {
  URETraceScope t("IValidatorStep::getValueRetriever");
  return valueRetriever;
}

void IValidatorStep::setPrefix(const char* text) {
  URETraceScope t("IValidatorStep::setPrefix");
  if (iCopyBounded(prefix, text) != URE_OK) {
    ureTraceErrorInt(t.name(), 10, static_cast<int32_t>(strlen(text)));
  }
}

const char* IValidatorStep::getPrefix() const {
  URETraceScope t("IValidatorStep::getPrefix");
  return prefix;
}

int IValidatorStep::getControlValue(const char* keyword, const char* section, char* buffer,
                                    uint32_t size) {
  URETraceScope t("IValidatorStep::getControlValue");
  if (valueRetriever == nullptr) {
    ureTraceErrorText(t.name(), 10, keyword != nullptr ? keyword : "");
    return t.ret(VAL_RC_NO_RETRIEVER);
  }
  return t.ret(valueRetriever->getValue(keyword, section, buffer, size));
}

int IValidatorStep::getControlValue(const char* keyword, const char* section, int32_t* value) {
  URETraceScope t("IValidatorStep::getControlValue");
  if (valueRetriever == nullptr) {
    ureTraceErrorText(t.name(), 10, keyword != nullptr ? keyword : "");
    return t.ret(VAL_RC_NO_RETRIEVER);
  }
  return t.ret(valueRetriever->getValue(keyword, section, value));
}

int IValidatorStep::getControlValueVerify(const char* keyword, const char* section, char* buffer,
                                          uint32_t size) {
  URETraceScope t("IValidatorStep::getControlValueVerify");
  if (valueRetriever == nullptr) {
    ureTraceErrorText(t.name(), 10, keyword != nullptr ? keyword : "");
    return t.ret(VAL_RC_NO_RETRIEVER);
  }
  return t.ret(valueRetriever->getValueVerify(keyword, section, buffer, size));
}

int IValidatorStep::getControlValueVerify(const char* keyword, const char* section,
                                          int32_t* value) {
  URETraceScope t("IValidatorStep::getControlValueVerify");
  if (valueRetriever == nullptr) {
    ureTraceErrorText(t.name(), 10, keyword != nullptr ? keyword : "");
    return t.ret(VAL_RC_NO_RETRIEVER);
  }
  return t.ret(valueRetriever->getValueVerify(keyword, section, value));
}

char* IValidatorStep::getControlRealValue(const char* keyword, const char* section) {
  URETraceScope t("IValidatorStep::getControlRealValue");
  static char noValue[1];
  if (valueRetriever == nullptr) {
    ureTraceErrorText(t.name(), 10, keyword != nullptr ? keyword : "");
    noValue[0] = '\0';
    return noValue;
  }
  return valueRetriever->getRealValue(keyword, section);
}

bool IValidatorStep::allocateMessage(uint32_t size) {
  URETraceScope t("IValidatorStep::allocateMessage");
  delete[] errorString;
  errorString = new (std::nothrow) char[size];
  if (errorString == nullptr) {
    errorSize = 0;
    ureTraceErrorInt(t.name(), 10, static_cast<int32_t>(size));
    return false;
  }
  errorString[0] = '\0';
  errorSize = size;
  return true;
}

void IValidatorStep::populate(int number, MsgTokenHolder* tokens, uint32_t firstSize,
                              MessageLookup lookup) {
  URETraceScope t("IValidatorStep::populate");
  if (errorSize == 0 && !allocateMessage(firstSize)) return;
  int rc = lookup(number, errorString, static_cast<int>(errorSize), tokens);
  while (rc == URE_RC_BUFFER_TOO_SMALL && errorSize < MESSAGE_SIZE_LIMIT) {
    if (!allocateMessage(errorSize * 2)) return;
    rc = lookup(number, errorString, static_cast<int>(errorSize), tokens);
  }
  if (rc != URE_OK) ureTraceInt(t.name(), 20, rc);
}

void IValidatorStep::populateErrorString(int number, MsgTokenHolder* tokens) {
  URETraceScope t("IValidatorStep::populateErrorString");
  populate(number, tokens, FIRST_MESSAGE_SIZE, ureGetString);
}

void IValidatorStep::populateXIQErrorString(int number, MsgTokenHolder* tokens) {
  URETraceScope t("IValidatorStep::populateXIQErrorString");
  populate(number, tokens, FIRST_XIQ_MESSAGE_SIZE, ureGetXIQMsg);
  formatted = 1;
}

void IValidatorStep::insertXIQErrorStringToken(const char* text) {
  URETraceScope t("IValidatorStep::insertXIQErrorStringToken");
  if (errorString == nullptr) {
    ureTraceErrorText(t.name(), 10, "no message");
    return;
  }
  char scratch[TOKEN_SCRATCH_SIZE];
  const size_t room = errorSize < sizeof(scratch) ? errorSize : sizeof(scratch);
  if (!putTextIntoMessage(errorString, text != nullptr ? text : "", scratch, room)) {
    ureTraceErrorInt(t.name(), 20, static_cast<int32_t>(room));
  }
  memcpy(errorString, scratch, strlen(scratch) + 1);
}

int IValidatorStep::getMessage(char** message) {
  URETraceScope t("IValidatorStep::getMessage");
  if (errorString == nullptr) return t.ret(URE_RC_NO_TEXT);
  if (message != nullptr) *message = errorString;
  return t.ret(URE_OK);
}

uint8_t IValidatorStep::isFormatedErrMsg() const {
  URETraceScope t("IValidatorStep::isFormatedErrMsg");
  return static_cast<uint8_t>(t.ret(formatted));
}

int IValidatorStep::isValidPrefix() const {
  URETraceScope t("IValidatorStep::isValidPrefix");
  if (prefix[0] != '\0') return t.ret(VAL_STEP_VALID);
  if (URE::getInstance()->isSilentInstall()) return t.ret(VAL_STEP_INVALID);
  return t.ret(VAL_STEP_VALUE_MISSING);
}
