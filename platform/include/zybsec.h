// Password check of the product's security library (libzybsec).
#ifndef ZYBSEC_H
#define ZYBSEC_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

// Stamp of the check record this library understands.
#define SEC_CHECK_PASSWORD_VERSION 20020930u
#define SEC_USER_NAME_SIZE 4096
#define SEC_PASSWORD_SIZE 33

// Results of secCheckPassword (0: the password is the account's).
#define SEC_RC_OK 0
#define SEC_RC_BAD_RECORD 1        // wrong stamp, or a field not terminated in its bytes
#define SEC_RC_NO_ACCOUNT 2        // the account has no entry in the shadow file
#define SEC_RC_WRONG_PASSWORD 3    // also a locked or empty password field
#define SEC_RC_SHADOW_UNREADABLE 4 // the shadow file cannot be read (not the superuser)

// The check record, handed over by value; its bytes are fixed: the stamp at
// 0, the user name at 4, the password at 4100 and three fill bytes at 4133.
typedef struct SECCheckPasswordParam {
  uint32_t version;
  char userName[SEC_USER_NAME_SIZE];
  char password[SEC_PASSWORD_SIZE];
  char fill[3];
#ifdef __cplusplus
  SECCheckPasswordParam() : version(SEC_CHECK_PASSWORD_VERSION) {
    memset(userName, 0, sizeof(userName));
    memset(password, 0, sizeof(password));
  }
#endif
} SECCheckPasswordParam;

#ifdef __cplusplus
static_assert(sizeof(SECCheckPasswordParam) == 4136, "check record is 4136 bytes");
static_assert(offsetof(SECCheckPasswordParam, userName) == 4, "user name at 4");
static_assert(offsetof(SECCheckPasswordParam, password) == 4100, "password at 4100");
#else
_Static_assert(sizeof(SECCheckPasswordParam) == 4136, "check record is 4136 bytes");
#endif

// 0 when the password is that of the account named in the record, else one
// of the SEC_RC_ codes, which *status receives as well (when not null).
int secCheckPassword(SECCheckPasswordParam param, int* status);

#ifdef __cplusplus
}
#endif

#endif
