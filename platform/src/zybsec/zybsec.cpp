// Password check: the account's entry of the shadow file, and crypt of the
// given password with that entry's setting compared with it.
#include "zybsec.h"

#include <crypt.h>
#include <shadow.h>
#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>
#include "zybsame.h"

namespace {

const char* const SHADOW_FILE = "/etc/shadow";

// True when the text ends within its field's bytes.
bool terminatedWithin(const char* field, size_t size) {
  return memchr(field, '\0', size) != nullptr;
}

// The password field of the account, or SEC_RC_NO_ACCOUNT / _SHADOW_UNREADABLE.
int shadowHash(const char* user, std::string& hash) {
  FILE* file = fopen(SHADOW_FILE, "re");
  if (file == nullptr) return SEC_RC_SHADOW_UNREADABLE;
  std::vector<char> text(16384);
  struct spwd entry;
  struct spwd* found = nullptr;
  int rc = SEC_RC_NO_ACCOUNT;
  while (fgetspent_r(file, &entry, text.data(), text.size(), &found) == 0 && found != nullptr) {
    if (strcmp(found->sp_namp, user) == 0) {
      hash = found->sp_pwdp ? found->sp_pwdp : "";
      rc = SEC_RC_OK;
      break;
    }
  }
  explicit_bzero(text.data(), text.size());
  fclose(file);
  return rc;
}

// A locked ("!", "*") or empty field holds no password any text could match.
bool holdsPassword(const std::string& hash) {
  return !hash.empty() && hash[0] != '!' && hash[0] != '*';
}

int checkPassword(const SECCheckPasswordParam& param) {
  if (param.version != SEC_CHECK_PASSWORD_VERSION ||
      !terminatedWithin(param.userName, sizeof(param.userName)) ||
      !terminatedWithin(param.password, sizeof(param.password)) || param.userName[0] == '\0')
    return SEC_RC_BAD_RECORD;
  std::string hash;
  int rc = shadowHash(param.userName, hash);
  if (rc != SEC_RC_OK) return rc;
  rc = SEC_RC_WRONG_PASSWORD;
  if (holdsPassword(hash)) {
    std::unique_ptr<struct crypt_data> work(new struct crypt_data());
    const char* encoded = crypt_r(param.password, hash.c_str(), work.get());
    if (encoded != nullptr && encoded[0] != '*' && zybSameSecret(encoded, hash.c_str()))
      rc = SEC_RC_OK;
    explicit_bzero(work.get(), sizeof(*work));
  }
  explicit_bzero(&hash[0], hash.size());
  return rc;
}

}  // namespace

extern "C" int secCheckPassword(SECCheckPasswordParam param, int* status) {
  const int rc = checkPassword(param);
  explicit_bzero(param.password, sizeof(param.password));
  if (status != nullptr) *status = rc;
  return rc;
}
