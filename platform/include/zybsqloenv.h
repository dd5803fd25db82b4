// The profile registry's exported interface of libzybure: registry variables,
// the registry value and profile services, the node registry and environment
// blocks. The product's registry command and other programs call these;
// every function answers 0 or a 32-bit code of the operating-system layer.
#ifndef ZYBSQLOENV_H
#define ZYBSQLOENV_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZYB_SQLO_API __attribute__((visibility("default")))

typedef int32_t SQLO_ENV_INDEX;

// Profile services: the global profile's name, and node numbers with a meaning.
#define SQLO_GLOBAL_PROFILE "zybglobalpf"
#define SQLO_NODE_INSTANCE (-1)
#define SQLO_NODE_CURRENT (-2)

// Actions of sqloPRegValuePE.
enum {
  SQLO_PREG_FIRST_VALUE = 1,
  SQLO_PREG_NEXT_VALUE = 2,
  SQLO_PREG_GET = 3,
  SQLO_PREG_SET = 4,
  SQLO_PREG_DELETE = 5,
  SQLO_PREG_SET_BATCHED = 7,
  SQLO_PREG_DELETE_BATCHED = 8,
  SQLO_PREG_WRITE_BATCH = 9,
  SQLO_PREG_VALUE_AT = 15,
  SQLO_PREG_FIRST_NAME_ALL = 100,
  SQLO_PREG_FIRST_NAME = 101,
  SQLO_PREG_NEXT_NAME = 102,
  SQLO_PREG_CURRENT_NODE = 200
};

// Actions of sqloPRegProfilePE.
enum {
  SQLO_PROF_FIRST_INSTANCE = 1,
  SQLO_PROF_NEXT_INSTANCE = 2,
  SQLO_PROF_IS_REGISTERED = 3,
  SQLO_PROF_ADD_INSTANCE = 4,
  SQLO_PROF_DEL_INSTANCE = 5,
  SQLO_PROF_DELETE_REGISTRY = 6,
  SQLO_PROF_ADD_NODE = 7,
  SQLO_PROF_DEL_NODE = 8,
  SQLO_PROF_SET_PATH = 10,
  SQLO_PROF_SET_INSTPROF = 11,
  SQLO_PROF_COUNT = 12,
  SQLO_PROF_NOTHING = 13,
  SQLO_PROF_CREATE_REGISTRY = 14,
  SQLO_PROF_INSTANCE_AT = 15,
  SQLO_PROF_CLEAR = 16
};

// One node record: five fields, each a caller's buffer of 256 bytes or null.
typedef struct sqlo_ireg {
  char* node;
  char* field2;
  char* field3;
  char* field4;
  char* field5;
} sqlo_ireg;

typedef struct sqlo_iregscan sqlo_iregscan;

// Variables by name and index; lookups through the environment and profiles.
ZYB_SQLO_API SQLO_ENV_INDEX sqloEnvNameToIndex(const char* name);
ZYB_SQLO_API int sqloGetEnvName(SQLO_ENV_INDEX index, const char** name);
ZYB_SQLO_API int sqloGetEnvInternal(SQLO_ENV_INDEX index, const char** value);
ZYB_SQLO_API int sqloGetEnvUnCached(SQLO_ENV_INDEX index, unsigned size, char* buffer);
ZYB_SQLO_API int sqloLookupVariableEx(const char* name, char* buffer, unsigned size,
                                      const char* instance, int node, unsigned sources);
ZYB_SQLO_API int sqloPRegQueryDefaultValue(SQLO_ENV_INDEX index, char* buffer, const char* ignored);
ZYB_SQLO_API int sqloPutEnv(SQLO_ENV_INDEX index, const char* value);
ZYB_SQLO_API int sqloPutSysEnv(const char* name, const char* value);
ZYB_SQLO_API int sqloProcessEnvString(const char* list);
ZYB_SQLO_API int sqloInitEnvironment(void);
ZYB_SQLO_API int sqloCleanupEnvironment(int how);

// Registry value and profile services.
ZYB_SQLO_API int sqloPRegValuePE(int action, SQLO_ENV_INDEX* index, char* name, char* value,
                                 const char* instance, int node);
ZYB_SQLO_API int sqloPRegValue(int action, SQLO_ENV_INDEX* index, char* name, char* value,
                               const char* instance);
ZYB_SQLO_API int sqloPRegProfilePE(int action, char* name, int node);
ZYB_SQLO_API int sqloPRegProfile(int action, char* name);

// Node registry.
ZYB_SQLO_API int sqloIRegCreateNodeKey(const char* instance);
ZYB_SQLO_API int sqloIRegCreateNodeCfgKey(const char* instance, const char* key);
ZYB_SQLO_API int sqloIRegAddNode(const char* instance, const sqlo_ireg* record, const char* key);
ZYB_SQLO_API int sqloIRegDelNode(const char* instance, const char* node, const char* key);
ZYB_SQLO_API int sqloIRegQryNode(const char* instance, const char* node, sqlo_ireg* record,
                                 const char* key);
ZYB_SQLO_API int sqloIRegChgNode(const char* instance, const sqlo_ireg* record, const char* key);
ZYB_SQLO_API int sqloIRegScanFirst(const char* instance, sqlo_iregscan** scan, sqlo_ireg* record,
                                   const char* key);
ZYB_SQLO_API int sqloIRegScanNext(sqlo_iregscan* scan, sqlo_ireg* record);
ZYB_SQLO_API int sqloIRegScanClose(sqlo_iregscan* scan);
ZYB_SQLO_API int sqloIRegDelNodeKey(const char* instance);
ZYB_SQLO_API int sqloIRegDelNodeCfgKey(const char* instance, const char* key);
ZYB_SQLO_API int sqloIRegQueryNodeCfgKey(const char* instance, const char* key);
ZYB_SQLO_API int sqloIRegMoveNodeCfgKeys(const char* instance, const char* fromKey,
                                         const char* toKey);

// Environment blocks for child processes.
ZYB_SQLO_API int sqloCreateEnvString(const char** envp, void** block);
ZYB_SQLO_API int sqloAppendEnvString(SQLO_ENV_INDEX index, void* block);
ZYB_SQLO_API int sqloEnvAddValString(const char* entry, void* block);
ZYB_SQLO_API char* sqloLookupEnvString(void* block);
ZYB_SQLO_API void sqloDestroyEnvString(void* block);
ZYB_SQLO_API char* sqloGetEnvString(void);
ZYB_SQLO_API int sqloAddEngineEnvString(const char** envp);

#ifdef __cplusplus
}
#endif

#endif
