// Lookup in the configuration-parameter descriptor tables. Leaf code without
// the engine's trace: the product's system library links the same tables.
#include "sqlf_param_info.h"

const sqlf_param_info sqlf_param_invalid = {
    -1, 0, 0, 0, {0, 0, 4, 0}, {0, 0, 0, 0, 0}, "Invalid token"};

int sqlf_get_param_info(int token, int kind, const sqlf_param_info** out) {
  const sqlf_param_info* table = kind == SQLF_KIND_DBM ? sqlf_dbm_param_info : sqlf_db_param_info;
  const int32_t entries =
      kind == SQLF_KIND_DBM ? sqlf_dbm_param_info_entries : sqlf_db_param_info_entries;
  *out = &sqlf_param_invalid;
  for (int32_t i = 0; i < entries; ++i) {
    if (table[i].token == token) {
      *out = &table[i];
      break;
    }
  }
  return 0;
}
