// Descriptors of the engine's configuration parameters: for each token, the
// type and length of its value, its place in the configuration file and its
// display name. One table for the database manager of an instance (whose
// offsets are those of the instance's "zybsystm" file), one for a database.
#ifndef SQLF_PARAM_INFO_H
#define SQLF_PARAM_INFO_H

#include <cstdint>

// Value types of a descriptor.
enum : int32_t {
  SQLF_TYPE_INT16 = 1,
  SQLF_TYPE_UINT16 = 2,
  SQLF_TYPE_INT32 = 3,
  SQLF_TYPE_UINT32 = 4,
  SQLF_TYPE_UINT64 = 5,
  SQLF_TYPE_TEXT = 6,  // length: the most characters; the field holds one more
  SQLF_TYPE_FLOAT32 = 7,
};

// Table kinds of sqlf_get_param_info: the database manager's; any other the database's.
enum : int {
  SQLF_KIND_DBM = 0,
  SQLF_KIND_DB = 1,
};

struct sqlf_param_info {
  int32_t token;          // -1 only in sqlf_param_invalid
  int32_t type;           // SQLF_TYPE_*; 0 only in sqlf_param_invalid
  int32_t length;         // bytes; for text the most characters
  int32_t offset;         // byte offset in the configuration file; -1: none
  int32_t attributes[4];  // the engine's own; nothing here reads them
  int32_t moreAttributes[5];
  char name[20];          // display name, NUL-padded
};

extern const sqlf_param_info sqlf_dbm_param_info[];
extern const int32_t sqlf_dbm_param_info_entries;
extern const sqlf_param_info sqlf_db_param_info[];
extern const int32_t sqlf_db_param_info_entries;
// The row a lookup gives for a token that the selected table does not hold.
extern const sqlf_param_info sqlf_param_invalid;

// Points *out at the row of token in the table of kind, else at
// sqlf_param_invalid; always 0.
int sqlf_get_param_info(int token, int kind, const sqlf_param_info** out);

#endif
