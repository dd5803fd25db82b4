// The instance properties and silent-install steps: a partitioned
// instance's FCM port range, and the response file's default instance and
// node against the instances and nodes it lists.
#ifndef ZYBIVALINST_H
#define ZYBIVALINST_H

#include <cstdint>
#include "zybivalfail.h"

class Instance;

// DEFAULT_INSTANCE and DEFAULT_NODE against the listed instances and nodes.
class IValidatorSilentInstall : public IValidatorFailingStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check();
  // 0 when the keyword's value is absent, empty or one of the values of the
  // section keyword (without regard to case); else message 5015 and 1.
  int checkDefault(const char* keyword, const char* sectionKeyword);
};

// A partitioned instance's FCM port range.
class IValidatorInstanceProperties : public IValidatorFailingStep {
 public:
  IValidatorInstanceProperties();
  ~IValidatorInstanceProperties() override;

  int isValid(char** message) override;
  unsigned long getID() const override;
  // The instance whose protocol the step asks; the step does not own it.
  void setInstance(Instance* given);

 private:
  int check();
  // Whether the section is checked: a partitioned instance's.
  bool isPartitioned();
  int findInstance(const char* name);
  void dropOwnedInstance();
  int checkDefaultRange(const char* name, int32_t nodes);
  int checkRange(const char* serviceName, int32_t firstPort, int32_t nodes);

  int32_t ownsInstance;
  Instance* instance;
};

#endif
