// Instance records, the instance list and the engine's instance manager.
#include "zybiinst.h"

#include <cstring>
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiutility.h"

InstanceData::InstanceData()
    : nodeType(0), version(0), user(nullptr), fencedUser(nullptr), registered(0) {
  URETraceScope t("InstanceData::InstanceData");
  name[0] = path[0] = wordWidth[0] = nodeTypeStr[0] = '\0';
}

InstanceData::~InstanceData() {
  URETraceScope t("InstanceData::~InstanceData");
}

char* InstanceData::getName(char* buffer) const {
  URETraceScope t("InstanceData::getName");
  static char fallback[sizeof(name)];
  return iCopyOut(buffer, fallback, sizeof(fallback), name);
}

char* InstanceData::getPath(char* buffer) const {
  URETraceScope t("InstanceData::getPath");
  static char fallback[sizeof(path)];
  return iCopyOut(buffer, fallback, sizeof(fallback), path);
}

char* InstanceData::getWordWidth(char* buffer) const {
  URETraceScope t("InstanceData::getWordWidth");
  static char fallback[sizeof(wordWidth)];
  return iCopyOut(buffer, fallback, sizeof(fallback), wordWidth);
}

char* InstanceData::getNodeTypeStr(char* buffer) const {
  URETraceScope t("InstanceData::getNodeTypeStr");
  static char fallback[sizeof(nodeTypeStr)];
  return iCopyOut(buffer, fallback, sizeof(fallback), nodeTypeStr);
}

int InstanceData::getNodeType() const {
  URETraceScope t("InstanceData::getNodeType");
  return t.ret(nodeType);
}

int InstanceData::getVersion() const {
  URETraceScope t("InstanceData::getVersion");
  return t.ret(version);
}

IUser* InstanceData::getUser() const {
  URETraceScope t("InstanceData::getUser");
  return user;
}

IUser* InstanceData::getFencedUser() const {
  URETraceScope t("InstanceData::getFencedUser");
  return fencedUser;
}

int InstanceData::exists() const {
  URETraceScope t("InstanceData::exists");
  return t.ret(registered ? 1 : 0);
}

Instance::Instance() : active(0) {
  URETraceScope t("Instance::Instance");
  authType[0] = rspSetID[0] = '\0';
}

Instance::~Instance() {
  URETraceScope t("Instance::~Instance");
}

char* Instance::getAuthType(char* buffer) const {
  URETraceScope t("Instance::getAuthType");
  static char fallback[sizeof(authType)];
  return iCopyOut(buffer, fallback, sizeof(fallback), authType);
}

char* Instance::getRspSetID(char* buffer) const {
  URETraceScope t("Instance::getRspSetID");
  static char fallback[sizeof(rspSetID)];
  return iCopyOut(buffer, fallback, sizeof(fallback), rspSetID);
}

int Instance::isActive() const {
  URETraceScope t("Instance::isActive");
  return t.ret(active ? 1 : 0);
}

// The configuration tables are filled by a later stage; nothing to print yet.
void Instance::printDBMCfg() {
  URETraceScope t("Instance::printDBMCfg");
}

void Instance::printProfileReg() {
  URETraceScope t("Instance::printProfileReg");
}

InstanceList::InstanceList() : tirvInstance(nullptr) {
  URETraceScope t("InstanceList::InstanceList");
}

InstanceList::~InstanceList() {
  URETraceScope t("InstanceList::~InstanceList");
}

int InstanceList::getInstance(const char* wanted, Instance** out) {
  URETraceScope t("InstanceList::getInstance");
  if (!wanted) return t.ret(URE_RC_NOT_FOUND);
  saveCursor();
  for (INODE<Instance>* node = head; node; node = node->next) {
    char current[256];
    if (node->element && strcmp(node->element->getName(current), wanted) == 0) {
      if (out) *out = node->element;
      restoreCursor();
      return t.ret(0);
    }
  }
  restoreCursor();
  return t.ret(URE_RC_NOT_FOUND);
}

void InstanceList::setTirvInstance(Instance* instance) {
  URETraceScope t("InstanceList::setTirvInstance");
  tirvInstance = instance;
}

Instance* InstanceList::getTirvInstance() const {
  URETraceScope t("InstanceList::getTirvInstance");
  return tirvInstance;
}

InstanceManager::InstanceManager(const char* text) {
  URETraceScope t("InstanceManager::InstanceManager");
  (void)text;
}

InstanceManager::~InstanceManager() {
  URETraceScope t("InstanceManager::~InstanceManager");
}
