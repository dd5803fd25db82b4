/*
 * Holds a text or a number twice: as a working value and as the committed value it is compared
 * with. Setting the working value also raises a mark, and while that mark is down a new committed
 * value is copied into the working value as well. Nothing here lowers the mark again, so after the
 * first explicit setting the two sides change independently. A change is found by comparing
 * contents, so setting a value equal to the committed one counts as no change. The text form owns
 * both heap copies and frees them in its destructor.
 */
#include "zybismart.h"

#include <cstring>
#include "zybibounded.h"
#include "zybitrc.h"

namespace {

// A heap copy of the text; null is taken as the empty text.
char* copyText(const char* text) { return iStrDup(text != nullptr ? text : ""); }

void replaceText(char*& slot, const char* text) {
  // Copied before the old text is freed, so text may be the slot's own string, as when a getValue
  // result is passed back to setValue.
  char* copy = copyText(text);
  delete[] slot;
  slot = copy;
}

}  // namespace

CharSmartProperty::CharSmartProperty(const char* initial)
    : value(nullptr), committedValue(nullptr), valueSet(0) {
  URETraceScope t("CharSmartProperty::CharSmartProperty");
  value = copyText(initial);
  committedValue = copyText(initial);
}

CharSmartProperty::~CharSmartProperty() {
  URETraceScope t("CharSmartProperty::~CharSmartProperty");
  delete[] value;
  delete[] committedValue;
}

void CharSmartProperty::setValue(const char* text) {
  URETraceScope t("CharSmartProperty::setValue");
  replaceText(value, text);
  valueSet = 1;
}

void CharSmartProperty::setCommittedValue(const char* text) {
  URETraceScope t("CharSmartProperty::setCommittedValue");
  replaceText(committedValue, text);
  if (!valueSet) replaceText(value, text);
}

const char* CharSmartProperty::getValue() const {
  URETraceScope t("CharSmartProperty::getValue");
  return value;
}

const char* CharSmartProperty::getCommittedValue() const {
  URETraceScope t("CharSmartProperty::getCommittedValue");
  return committedValue;
}

uint32_t CharSmartProperty::hasChanged() const {
  URETraceScope t("CharSmartProperty::hasChanged");
  return t.ret(strcmp(value, committedValue) != 0 ? 1 : 0);
}

IntSmartProperty::IntSmartProperty(int32_t initial)
    : value(initial), committedValue(initial), valueSet(0) {
  URETraceScope t("IntSmartProperty::IntSmartProperty");
}

IntSmartProperty::~IntSmartProperty() {
  URETraceScope t("IntSmartProperty::~IntSmartProperty");
}

void IntSmartProperty::setValue(int32_t number) {
  URETraceScope t("IntSmartProperty::setValue");
  value = number;
  valueSet = 1;
}

void IntSmartProperty::setCommittedValue(int32_t number) {
  URETraceScope t("IntSmartProperty::setCommittedValue");
  committedValue = number;
  if (!valueSet) value = number;
}

int32_t IntSmartProperty::getValue() const {
  URETraceScope t("IntSmartProperty::getValue");
  return value;
}

int32_t IntSmartProperty::getCommittedValue() const {
  URETraceScope t("IntSmartProperty::getCommittedValue");
  return committedValue;
}

uint32_t IntSmartProperty::hasChanged() const {
  URETraceScope t("IntSmartProperty::hasChanged");
  return t.ret(value != committedValue ? 1 : 0);
}
