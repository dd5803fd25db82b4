// Handler of a profile registry: with no instance, the global profile
// registry of the machine.
#ifndef ZYBINCFG_H
#define ZYBINCFG_H

#include "zybincfgtables.h"

class Instance;

class ZYBCfgHandler {
 public:
  explicit ZYBCfgHandler(Instance* instance);
  virtual ~ZYBCfgHandler();

  Instance* getInstance() const;

  // One row per parameter and per variable, in table order (zybincfgtables_generated.cpp).
  static const ZYBCfgParmRow configVars[ZYB_CFG_PARM_ROWS];
  static const ZYBCfgEnvVarRow rspEnvVars[ZYB_CFG_ENV_VAR_ROWS];

 private:
  ZYBCfgHandler(const ZYBCfgHandler&) = delete;
  ZYBCfgHandler& operator=(const ZYBCfgHandler&) = delete;

  Instance* instance;
};

#endif
