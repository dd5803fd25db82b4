// The validator manager: the ordered list of validator steps and the value
// source every step in it reads through. The silent validator task builds one
// for each run; the wizard uses the process-wide one and asks it for one step
// per page.
#ifndef ZYBIVALMGR_H
#define ZYBIVALMGR_H

#include <cstdint>
#include "zybilist.h"
#include "zybivald.h"

class IValidatorManager {
 public:
  IValidatorManager();
  // Frees neither the list's nodes nor its steps.
  ~IValidatorManager();

  // The wizard's manager, created on first use, never destroyed.
  static IValidatorManager* getInstance();

  // The source of the steps added from now on.
  void setValueRetriever(IValidatorValueRetriever* retriever);
  // Builds the list once: the silent list in a silent install, else the
  // wizard list. 0, or -1 when it was built already (nothing changes).
  int addSteps();
  // Gives the step the manager's retriever and appends it.
  void addWithValueRetriever(IValidatorStep* step);
  // The first step in list order with that id, or null; moves the cursor.
  IValidatorStep* getStep(unsigned long id);

  // The steps in list order, for a walk from the head (reset, getNext).
  ILIST<IValidatorStep>& getSteps();
  // Frees the steps and nodes of a list that its owner built for one run
  // and empties it; the list can be built again afterwards.
  void deleteSteps();

 private:
  IValidatorManager(const IValidatorManager&) = delete;
  IValidatorManager& operator=(const IValidatorManager&) = delete;

  void addStep(IValidatorStep* step, const char* prefix);
  void addSilentSteps();
  void addInstanceGroup(const char* instance, const char* tirvInstance, const char* product);
  void addSectionSteps(const char* keyword, IValidatorStep* (*makeStep)());
  void addWizardSteps();
  void addCommonTail();

  static IValidatorManager* pInstance;

  ILIST<IValidatorStep> steps;
  IValidatorValueRetriever* valueRetriever;
  int32_t stepsPending;
};

#endif
