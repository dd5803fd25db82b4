#include "whcommon.h"

#include <crypt.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <memory>
#include <vector>
#include "zybinststate.h"
#include "zybsame.h"
#include "zybstandin.h"

const char* const STANDIN_MSG_NO_DATABASE =
    "SQL1013N  The database alias name or database name could not be found.";
const char* const STANDIN_MSG_BAD_LOGIN =
    "SQL30082N  Security processing failed with reason \"24\" "
    "(\"USERNAME AND/OR PASSWORD INVALID\").";
const char* const STANDIN_MSG_NO_INSTANCE = "SQL1390N  No instance is current.";

StandinDbInstance standinDbInstance() {
  StandinDbInstance instance;
  instance.name = standinProcessorInstance();
  instance.dir = standinInstanceDir(instance.name);
  return instance;
}

bool standinDatabaseIsLocal(const StandinDbInstance& instance, const std::string& database) {
  if (instance.dir.empty()) return false;
  for (const std::vector<std::string>& entry : standinReadRecords(instance.dir + "/zybdbdir")) {
    if (entry.size() < 3 || entry[2] != "0") continue;
    if (strcasecmp(entry[0].c_str(), database.c_str()) == 0 ||
        strcasecmp(entry[1].c_str(), database.c_str()) == 0)
      return true;
  }
  return false;
}

bool standinPasswordAccepted(const StandinDbInstance& instance, const std::string& user,
                             const std::string& password) {
  if (instance.dir.empty() || user.empty()) return false;
  for (const std::vector<std::string>& entry : standinReadRecords(instance.dir + "/zybdbusers")) {
    if (entry.size() < 2 || entry[0] != user || entry[1].empty()) continue;
    std::unique_ptr<struct crypt_data> work(new struct crypt_data());
    const char* encoded = crypt_r(password.c_str(), entry[1].c_str(), work.get());
    const bool same =
        encoded != nullptr && encoded[0] != '*' && zybSameSecret(encoded, entry[1].c_str());
    explicit_bzero(work.get(), sizeof(*work));
    return same;
  }
  return false;
}

int standinRefuse(const char* sqlMessage) {
  printf("%s\n", sqlMessage);
  return STANDIN_EXIT_REFUSED;
}

bool standinCommandFails(const char* name, int* code) {
  if (!standinFailure(name, code)) return false;
  printf("%s: failed as asked\n", name);
  fprintf(stderr, "%s: exit code %d\n", name, *code);
  return true;
}
