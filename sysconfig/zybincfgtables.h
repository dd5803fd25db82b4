// Rows of the configuration handler's tables: the database-manager
// configuration parameters and the profile-registry variables that a response
// file may set, each with the mask of the handler types it applies to.
#ifndef ZYBINCFGTABLES_H
#define ZYBINCFGTABLES_H

#include <cstdint>

// Handler types; a row applies to a handler when its mask and the handler's
// type have a bit in common. The masks also carry 0x2 and 0x4, which no
// handler has.
enum : uint32_t {
  ZYB_CFG_TYPE_INSTANCE = 0x1,   // an ordinary instance
  ZYB_CFG_TYPE_FILELINK = 0x8,   // the file-link manager instance
  ZYB_CFG_TYPE_GLOBAL = 0x10,    // the global profile registry (no instance)
};

enum : int32_t {
  ZYB_CFG_PARM_ROWS = 86,
  ZYB_CFG_ENV_VAR_ROWS = 136,
};

// One database-manager configuration parameter.
struct ZYBCfgParmRow {
  const char* name;   // also its response-file keyword and its name in the update command
  int token;          // the engine's token, as in sqlf_dbm_param_info
  uint32_t typeMask;
};

// One profile-registry variable; the name is also its response-file keyword.
struct ZYBCfgEnvVarRow {
  const char* name;
  uint32_t typeMask;
};

#endif
