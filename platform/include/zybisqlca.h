// The SQL communication area: the outcome record of a database statement, as
// printed by the command line processor and filled by the product's client
// libraries. Its layout crosses the library boundary unchanged (136 bytes).
#ifndef ZYBISQLCA_H
#define ZYBISQLCA_H

#include <cstdint>

#pragma pack(push, 1)
struct sqlca {
  char sqlcaid[8];      // "SQLCA"
  int32_t sqlcabc;      // size of the record, 136
  int32_t sqlcode;      // SQL return code
  int16_t sqlerrml;     // length of the message tokens
  char sqlerrmc[70];    // message tokens
  char sqlerrp[8];      // product signature
  int32_t sqlerrd[6];
  char sqlwarn[11];
  char sqlstate[5];     // SQL state, not terminated
};
#pragma pack(pop)

static_assert(sizeof(sqlca) == 136, "the SQL communication area is 136 bytes");

#endif
