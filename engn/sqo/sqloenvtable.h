// The profile registry's variable table: every variable the engine knows,
// by index, with the flags that say where it may live and how it is read.
#ifndef SQLOENVTABLE_H
#define SQLOENVTABLE_H

#include <cstdint>

struct SqloEnvRow {
  const char* name;  // exact case
  uint32_t flags;    // ENV_FLAG_* bits
};

enum : int { ENV_VAR_COUNT = 395 };

enum : uint32_t {
  ENV_FLAG_UPPER = 0x02,          // values are upper-cased when read and stored
  ENV_FLAG_REGISTRY = 0x04,       // may be stored in a profile
  ENV_FLAG_HIDDEN_NAME = 0x08,    // left out of the name enumeration unless all are asked for
  ENV_FLAG_GLOBAL_ONLY = 0x10,    // lives in the global profile whatever is named
  ENV_FLAG_CHILD_ENV = 0x20,      // copied into child processes' environment blocks
  ENV_FLAG_RESETS_CACHE = 0x40,   // setting it in the environment resets the variable cache
  ENV_FLAG_HIDDEN_VALUE = 0x80,   // left out of a profile's value enumeration
};

// Rows the engine names by index.
enum : int {
  ENV_IDX_ZYBADMINSERVER = 32,
  ENV_IDX_ZYBINSTANCE = 55,
  ENV_IDX_ZYBINSTDEF = 56,
  ENV_IDX_ZYBINSTPROF = 57,
  ENV_IDX_ZYBNODE = 76,
  ENV_IDX_ZYBPATH = 82,
  ENV_IDX_ZYBENVLIST = 155,
};

extern const SqloEnvRow EnvVarList[ENV_VAR_COUNT];

inline bool envIndexValid(int index) { return index >= 0 && index < ENV_VAR_COUNT; }
inline bool envHasFlag(int index, uint32_t flag) {
  return envIndexValid(index) && (EnvVarList[index].flags & flag) != 0;
}

#endif
