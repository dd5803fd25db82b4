// The validator manager and its two step lists.
#include "zybivalmgr.h"

#include <cstring>
#include "zybiexp.h"
#include "zybiutility.h"
#include "zybivalcontact.h"
#include "zybivaldb.h"
#include "zybivaldbrole.h"
#include "zybivalfed.h"
#include "zybivalinst.h"
#include "zybivalprot.h"
#include "zybivaltirv.h"
#include "zybivaluser.h"
#include "zybure.h"

namespace {

const size_t PRODUCT_SIZE = 80;
const size_t SECTION_SIZE = 81;
// The product for which the federated data-source steps are added (and for
// an empty product).
const char* const FEDERATED_PRODUCT = "PONTIVA";

// One response-file text value (first occurrence, or the occurrence after
// *index with next set); 0 and the value, or the reader's code.
int readSection(const char* keyword, bool next, int* index, char* value, size_t size) {
  URETraceScope t("readSection");
  if (next) ++*index;
  return t.ret(ureReadRspFile(keyword, URE_RSP_TEXT, next ? 2 : 1, nullptr, value,
                              static_cast<int>(size), nullptr, index));
}

template <class Step>
IValidatorStep* make() {
  return new Step();
}

}  // namespace

IValidatorManager* IValidatorManager::pInstance = nullptr;

IValidatorManager::IValidatorManager() : valueRetriever(nullptr), stepsPending(1) {
  URETraceScope t("IValidatorManager::IValidatorManager");
}

IValidatorManager::~IValidatorManager() {
  URETraceScope t("IValidatorManager::~IValidatorManager");
}

IValidatorManager* IValidatorManager::getInstance() {
  URETraceScope t("IValidatorManager::getInstance");
  if (pInstance == nullptr) pInstance = new IValidatorManager();
  return pInstance;
}

void IValidatorManager::setValueRetriever(IValidatorValueRetriever* retriever) {
  URETraceScope t("IValidatorManager::setValueRetriever");
  valueRetriever = retriever;
}

int IValidatorManager::addSteps() {
  URETraceScope t("IValidatorManager::addSteps");
  if (stepsPending == 0) return t.ret(VAL_RC_LIST_BUILT);
  if (URE::getInstance()->isSilentInstall()) {
    addSilentSteps();
  } else {
    addWizardSteps();
  }
  stepsPending = 0;
  return t.ret(URE_OK);
}

void IValidatorManager::addWithValueRetriever(IValidatorStep* step) {
  URETraceScope t("IValidatorManager::addWithValueRetriever");
  step->setValueRetriever(valueRetriever);
  steps.append(step);
}

IValidatorStep* IValidatorManager::getStep(unsigned long id) {
  URETraceScope t("IValidatorManager::getStep");
  steps.reset();
  for (IValidatorStep* step = steps.getNext(); step != nullptr; step = steps.getNext()) {
    if (step->getID() == id) return step;
  }
  return nullptr;
}

ILIST<IValidatorStep>& IValidatorManager::getSteps() {
  URETraceScope t("IValidatorManager::getSteps");
  return steps;
}

void IValidatorManager::deleteSteps() {
  URETraceScope t("IValidatorManager::deleteSteps");
  INODE<IValidatorStep>* node = steps.head;
  while (node != nullptr) {
    INODE<IValidatorStep>* next = node->next;
    delete node->element;
    delete node;
    node = next;
  }
  steps.head = steps.tail = steps.cursor = steps.savedCursor = nullptr;
  steps.count = 0;
  stepsPending = 1;
}

void IValidatorManager::addStep(IValidatorStep* step, const char* prefix) {
  URETraceScope t("IValidatorManager::addStep");
  if (prefix != nullptr) step->setPrefix(prefix);
  addWithValueRetriever(step);
}

// One group of steps for each INSTANCE, DATABASE and CONTACT value, in
// response-file order, between the fixed steps.
void IValidatorManager::addSilentSteps() {
  URETraceScope t("IValidatorManager::addSilentSteps");
  addStep(new IValidatorSilentInstall(), nullptr);
  char product[PRODUCT_SIZE] = {0};
  int rc = ureReadRspFile("PROD", URE_RSP_TEXT, 1, nullptr, product, sizeof(product), nullptr,
                          nullptr);
  if (rc != URE_OK) {
    ureTraceInt(t.name(), 10, rc);
    product[0] = '\0';
  }
  char tirvInstance[SECTION_SIZE] = {0};
  if (ureReadRspFile("TIRV_INSTANCE", URE_RSP_TEXT, 1, nullptr, tirvInstance, sizeof(tirvInstance),
                     nullptr, nullptr) != URE_OK) {
    tirvInstance[0] = '\0';
  }
  char instance[SECTION_SIZE] = {0};
  int index = 0;
  for (rc = readSection("INSTANCE", false, &index, instance, sizeof(instance)); rc == URE_OK;
       rc = readSection("INSTANCE", true, &index, instance, sizeof(instance))) {
    addInstanceGroup(instance, tirvInstance, product);
  }
  addStep(new IValidatorKIVUserInformation(), nullptr);
  addSectionSteps("DATABASE", make<IValidatorDatabase>);
  addSectionSteps("CONTACT", make<IValidatorContact>);
  addCommonTail();
}

void IValidatorManager::addInstanceGroup(const char* instance, const char* tirvInstance,
                                         const char* product) {
  URETraceScope t("IValidatorManager::addInstanceGroup");
  addStep(new IValidatorInstanceUserInformation(), instance);
  addStep(new IValidatorFencedUserInformation(), instance);
  if (strcmp(instance, tirvInstance) == 0) {
    addStep(new IValidatorTirvTCPIP(), instance);
    addStep(new IValidatorBackup(), instance);
  } else {
    addStep(new IValidatorProtocol(), instance);
  }
  addStep(new IValidatorInstanceProperties(), instance);
  if (product[0] == '\0' || iStricmp(product, FEDERATED_PRODUCT) == 0) {
    addStep(new IValidatorOracle(), instance);
    addStep(new IValidatorSybase(), instance);
    addStep(new IValidatorSQLServer(), instance);
  }
  addStep(new IValidatorMarbel(), instance);
}

// One step for each value of the keyword, with the value as its prefix.
void IValidatorManager::addSectionSteps(const char* keyword, IValidatorStep* (*makeStep)()) {
  URETraceScope t("IValidatorManager::addSectionSteps");
  char section[SECTION_SIZE] = {0};
  int index = 0;
  for (int rc = readSection(keyword, false, &index, section, sizeof(section)); rc == URE_OK;
       rc = readSection(keyword, true, &index, section, sizeof(section))) {
    addStep(makeStep(), section);
  }
}

// Every step a wizard page can ask for; the instance steps under the
// retriever's instance prefix, the contact step under its contact prefix.
void IValidatorManager::addWizardSteps() {
  URETraceScope t("IValidatorManager::addWizardSteps");
  const char* instance = valueRetriever != nullptr ? valueRetriever->getInstancePrefix() : "";
  const char* contact = valueRetriever != nullptr ? valueRetriever->getContactPrefix() : "";
  addStep(new IValidatorInstanceUserInformation(), instance);
  addStep(new IValidatorFencedUserInformation(), instance);
  addStep(new IValidatorKIVUserInformation(), instance);
  addStep(new IValidatorContact(), contact);
  addStep(new IValidatorProtocol(), instance);
  addStep(new IValidatorInstanceProperties(), instance);
  addStep(new IValidatorOracle(), instance);
  addStep(new IValidatorSybase(), instance);
  addStep(new IValidatorSQLServer(), instance);
  addStep(new IValidatorMarbel(), instance);
  addStep(new IValidatorDBMetadata(), nullptr);
  addStep(new IValidatorDBMetadataSchema(), nullptr);
  addStep(new IValidatorDBWHCSchema(), nullptr);
  addStep(new IValidatorDBToolsSchema(), nullptr);
  addStep(new IValidatorDBSameAsTools(), nullptr);
  addStep(new IValidatorBackup(), instance);
  addStep(new IValidatorTirvTCPIP(), instance);
  addCommonTail();
}

void IValidatorManager::addCommonTail() {
  URETraceScope t("IValidatorManager::addCommonTail");
  addStep(new IValidatorContactList(), nullptr);
  addStep(new IValidatorDBToolsCatalog(), nullptr);
  addStep(new IValidatorDBWHC(), nullptr);
  addStep(new IValidatorDBYERK(), nullptr);
  addStep(new IValidatorDBSatelite(), nullptr);
}
