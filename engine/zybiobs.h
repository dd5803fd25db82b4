// Observer registry: observables hand every event record to their observers.
#ifndef ZYBIOBS_H
#define ZYBIOBS_H

#include <cstdint>
#include "zybiexport.h"
#include "zybiinfo.h"

class IObserver {
 public:
  IObserver() : enabled(0) {}
  virtual ~IObserver() {}
  virtual void update(const UREBaseInfo& event) = 0;

  uint32_t isEnabled() const { return enabled; }
  void setEnabled(uint32_t flag) { enabled = flag; }
  // A leading double quote becomes a blank, a trailing one is cut off.
  static void removeQuotations(char* text);

 private:
  uint32_t enabled;
};

class IObservable {
 public:
  static const int32_t MAX_OBSERVERS = 10;

  IObservable();
  virtual ~IObservable();

  int addObserver(IObserver& observer);
  int deleteObserver(IObserver& observer);
  void notifyObservers(const UREBaseInfo& event);
  int32_t countObservers() const;
  void deleteObservers();

 private:
  int32_t count;
  IObserver* observers[MAX_OBSERVERS];
};

typedef void (*UtilityCallback)(const UREBaseInfo& event);

// Text trace writer: the default callback of a UtilityObserver.
void otherCallback(const UREBaseInfo& event);

class UtilityObserver : public IObserver {
 public:
  UtilityObserver();
  ~UtilityObserver() override;
  void update(const UREBaseInfo& event) override;
  void setCallback(UtilityCallback function);

 private:
  UtilityCallback callback;
};

// Hands every event to the Java bridge.
class UREDisplayObserverJava : public IObserver {
 public:
  static UREDisplayObserverJava* getInstance();
  ~UREDisplayObserverJava() override;
  void update(const UREBaseInfo& event) override;

 private:
  UREDisplayObserverJava();
  static UREDisplayObserverJava* pInstance;
};

// Delivery of an event record to the Java listeners (Java bridge).
void generateJavaEvent(const UREBaseInfo* record);
// Display name of a catalogue key from the wizard's Java side.
int iGetJavaString(const char* pool, const char* key, char* buffer, int size);

#endif
