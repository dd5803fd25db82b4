// Handler of an instance's pending database-manager configuration
// parameters and profile-registry variables; with no instance, of the
// global profile registry. Values come from the response file or the
// setters, are checked against the keyword rules, written on commit
// (parameters through the command line processor as the instance's owner,
// variables through the registry command) and can be read back.
#ifndef ZYBINCFG_H
#define ZYBINCFG_H

#include "zybincfgtables.h"

class Instance;
struct sqlf_cfg_parameter;

class ZYBCfgHandler {
 public:
  explicit ZYBCfgHandler(Instance* instance);
  virtual ~ZYBCfgHandler();

  Instance* getInstance() const;

  int initializeParms();
  int setDBMCfgParm(const char* name, const char* value);
  // buf receives the parameter in its own type and length: callers pass at
  // least ZYB_CFG_VALUE_SIZE bytes.
  int getDBMCfgParm(const char* name, char* buf) const;
  int setProfileRegVar(const char* name, const char* value);
  // buf of at least 1024 bytes (the longest value with its terminator).
  int getProfileRegVar(const char* name, char* buf) const;
  int commit();
  int commitDbmCfg();
  int commitProfileReg();
  int set_dbm_parameter(int token, const char* value);
  void printDBMCfg() const;
  void printProfileReg() const;

  // One row per parameter and per variable, in table order (zybincfgtables_generated.cpp).
  static const ZYBCfgParmRow configVars[ZYB_CFG_PARM_ROWS];
  static const ZYBCfgEnvVarRow rspEnvVars[ZYB_CFG_ENV_VAR_ROWS];

  // Smallest value buffer of getDBMCfgParm: the longest parameter with its terminator.
  static const int ZYB_CFG_VALUE_SIZE = 256;

 private:
  ZYBCfgHandler(const ZYBCfgHandler&) = delete;
  ZYBCfgHandler& operator=(const ZYBCfgHandler&) = delete;

  unsigned int getType() const;
  int rowApplies(unsigned int mask) const;
  const char* instanceName(char* buffer) const;
  int systemFilePath(char* buffer, unsigned long size) const;
  int reportMissingSystemFile(const char* fn, const char* path) const;
  int commitVariableRow(int row, unsigned int type, const char* target);

  Instance* instance;
  char* envValues[ZYB_CFG_ENV_VAR_ROWS];
  char* cfgValues[ZYB_CFG_PARM_ROWS];
};

// Checks one parameter value through the engine's library; its answer, or
// the loader's code.
int iSqlfvald(sqlf_cfg_parameter* parameter, char* value, int flag);

#endif
