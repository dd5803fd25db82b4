// Handler of a profile registry: with no instance, the global profile
// registry of the machine.
#ifndef ZYBINCFG_H
#define ZYBINCFG_H

#include <string>
#include <utility>
#include <vector>
#include "zybincfgtables.h"

class Instance;

class ZYBCfgHandler {
 public:
  explicit ZYBCfgHandler(Instance* instance);
  virtual ~ZYBCfgHandler();

  Instance* getInstance() const;

  // PENDING-14B
  int initializeParms();
  int setDBMCfgParm(const char* name, const char* value);
  int getDBMCfgParm(const char* name, char* out) const;
  int setProfileRegVar(const char* name, const char* value);
  int getProfileRegVar(const char* name, char* out) const;
  int commit();
  void printProfileReg() const;
  void printDBMCfg() const;
  std::vector<std::pair<std::string, std::string>> pending;

  // One row per parameter and per variable, in table order (zybincfgtables_generated.cpp).
  static const ZYBCfgParmRow configVars[ZYB_CFG_PARM_ROWS];
  static const ZYBCfgEnvVarRow rspEnvVars[ZYB_CFG_ENV_VAR_ROWS];

 private:
  ZYBCfgHandler(const ZYBCfgHandler&) = delete;
  ZYBCfgHandler& operator=(const ZYBCfgHandler&) = delete;

  Instance* instance;
};

#endif
