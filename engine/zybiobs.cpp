// The observer registry and the two observers of the engine core that need
// no state of their own. The registry is the trace's own delivery path, so it
// does not trace: registering a trace writer would otherwise hand the writer
// the exit record of its own registration.
#include "zybiobs.h"

#include <cstring>

#include "zybicodes.h"
#include "zybitrc.h"

void IObserver::removeQuotations(char* text) {
  if (text == nullptr || text[0] == '\0') return;
  if (text[0] == '"') text[0] = ' ';
  size_t last = strlen(text) - 1;
  if (text[last] == '"') text[last] = '\0';
}

IObservable::IObservable() : count(0), observers() {}

IObservable::~IObservable() {}

int IObservable::addObserver(IObserver& observer) {
  for (int32_t i = 0; i < count; ++i) {
    if (observers[i] == &observer) return URE_RC_ALREADY_REGISTERED;
  }
  if (count >= MAX_OBSERVERS) return URE_RC_REGISTRY_FULL;
  observers[count++] = &observer;
  return 0;
}

int IObservable::deleteObserver(IObserver& observer) {
  for (int32_t i = 0; i < count; ++i) {
    if (observers[i] != &observer) continue;
    for (int32_t j = i; j + 1 < count; ++j) observers[j] = observers[j + 1];
    observers[--count] = nullptr;
    return 0;
  }
  return URE_RC_NOT_FOUND;
}

void IObservable::notifyObservers(const UREBaseInfo& event) {
  // The count is read afresh each time: an observer may change the registry.
  for (int32_t i = 0; i < count; ++i) {
    IObserver* observer = observers[i];
    if (observer != nullptr) observer->update(event);
  }
}

int32_t IObservable::countObservers() const { return count; }

void IObservable::deleteObservers() {
  for (int32_t i = 0; i < MAX_OBSERVERS; ++i) observers[i] = nullptr;
  count = 0;
}

UtilityObserver::UtilityObserver() : callback(otherCallback) {}

UtilityObserver::~UtilityObserver() {}

void UtilityObserver::update(const UREBaseInfo& event) {
  if (callback != nullptr) callback(event);
}

void UtilityObserver::setCallback(UtilityCallback function) { callback = function; }

UREDisplayObserverJava* UREDisplayObserverJava::pInstance = nullptr;

UREDisplayObserverJava* UREDisplayObserverJava::getInstance() {
  URETraceScope t("UREDisplayObserverJava::getInstance");
  if (pInstance == nullptr) pInstance = new UREDisplayObserverJava();
  return pInstance;
}

UREDisplayObserverJava::UREDisplayObserverJava() {}

UREDisplayObserverJava::~UREDisplayObserverJava() {}

void UREDisplayObserverJava::update(const UREBaseInfo& event) {
  URETraceScope t("UREDisplayObserverJava::update");
  generateJavaEvent(&event);
}
