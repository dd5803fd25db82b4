// Profile-registry handler.
#include "zybincfg.h"

#include "zybitrc.h"

ZYBCfgHandler::ZYBCfgHandler(Instance* boundInstance) : instance(boundInstance) {
  URETraceScope t("ZYBCfgHandler::ZYBCfgHandler");
}

ZYBCfgHandler::~ZYBCfgHandler() {
  URETraceScope t("ZYBCfgHandler::~ZYBCfgHandler");
}

Instance* ZYBCfgHandler::getInstance() const {
  URETraceScope t("ZYBCfgHandler::getInstance");
  return instance;
}
