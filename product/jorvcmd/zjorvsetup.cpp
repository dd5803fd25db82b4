// The query governor's server set-up command:
//   zjorvsetup OPTION VALUE ... [REPLACE]
//
// Options (each at most once, each with one value): USER, PASSWORD, DB,
// JORVADMIN, CONTROL_TABLESPACE, CONTROL_NODEGROUP, CONTROL_NODENUM,
// CONTROL_PATH, CONTROL_DMS, CONTROL_DMS_CONTAINER, CONTROL_DMS_NUMPAGES,
// RESULT_TABLESPACE, RESULT_NODEGROUP, RESULT_NODENUM, RESULT_PATH,
// RESULT_DMS, RESULT_DMS_CONTAINER, RESULT_DMS_NUMPAGES; the word REPLACE
// stands alone. USER, PASSWORD, DB and JORVADMIN are needed. It connects as
// USER: the password must be that account's (checked against the shadow
// file). Then it records the server of DB in the state (jorvstate.h, never
// the password); a DB set up already is refused unless REPLACE is given.
// Exits 0; 2 for another command line; 3 when USER cannot connect with the
// password; 1 when DB is set up already or the state cannot be kept.
// ZYB_PRODUCT_FAIL=zjorvsetup=N makes it exit with N, after a line on
// standard output and one on standard error, before it changes anything.
// The password is recorded in ZYB_PRODUCT_LOG as "********".
#include <crypt.h>
#include <shadow.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "jorvstate.h"
#include "zybstandin.h"
#include "zybstandinwords.h"

namespace {

const char* const OPTIONS[] = {"USER",
                               "PASSWORD",
                               "DB",
                               "JORVADMIN",
                               "CONTROL_TABLESPACE",
                               "CONTROL_NODEGROUP",
                               "CONTROL_NODENUM",
                               "CONTROL_PATH",
                               "CONTROL_DMS",
                               "CONTROL_DMS_CONTAINER",
                               "CONTROL_DMS_NUMPAGES",
                               "RESULT_TABLESPACE",
                               "RESULT_NODEGROUP",
                               "RESULT_NODENUM",
                               "RESULT_PATH",
                               "RESULT_DMS",
                               "RESULT_DMS_CONTAINER",
                               "RESULT_DMS_NUMPAGES"};

int usage(const std::string& why) {
  fprintf(stderr, "zjorvsetup: %s\nusage: zjorvsetup OPTION VALUE ... [REPLACE]\n", why.c_str());
  return 2;
}

bool isOption(const std::string& word) {
  return std::find(std::begin(OPTIONS), std::end(OPTIONS), word) != std::end(OPTIONS);
}

// Whether the account's password is this one.
bool passwordMatches(const std::string& user, const std::string& password) {
  const struct spwd* entry = getspnam(user.c_str());
  if (entry == nullptr || entry->sp_pwdp == nullptr || entry->sp_pwdp[0] == '\0') return false;
  const std::string stored = entry->sp_pwdp;
  struct crypt_data data;
  memset(&data, 0, sizeof(data));
  const char* encoded = crypt_r(password.c_str(), stored.c_str(), &data);
  const bool same = encoded != nullptr && encoded[0] != '*' && stored == encoded;
  memset(&data, 0, sizeof(data));
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  standinRecordWords("zjorvsetup", argc, argv, {"PASSWORD"});
  std::map<std::string, std::string> values;
  bool replace = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "REPLACE") {
      replace = true;
    } else if (!isOption(word)) {
      return usage("unknown option " + word);
    } else if (i + 1 >= argc) {
      return usage("no value for " + word);
    } else if (!values.emplace(word, argv[++i]).second) {
      return usage(word + " given twice");
    }
  }
  for (const char* needed : {"USER", "PASSWORD", "DB", "JORVADMIN"})
    if (values.count(needed) == 0) return usage(std::string("no ") + needed);
  int code = 0;
  if (standinCommandFails("zjorvsetup", "zjorvsetup: the server was not set up", &code))
    return code;
  if (!passwordMatches(values["USER"], values["PASSWORD"])) {
    fprintf(stderr, "zjorvsetup: %s cannot connect with the password given\n",
            values["USER"].c_str());
    return 3;
  }
  std::string line = values["DB"] + "\t" + values["JORVADMIN"] + "\t" + values["USER"];
  for (const auto& value : values) {
    if (value.first == "PASSWORD" || value.first == "USER" || value.first == "DB" ||
        value.first == "JORVADMIN")
      continue;
    line += "\t" + value.first + "=" + value.second;
  }
  for (const auto& value : values)
    if (value.first != "PASSWORD" && !jorvStorable(value.second))
      return usage("a value with a tab or line feed");
  std::vector<std::string> lines;
  if (!jorvReadLines("servers", &lines)) {
    fprintf(stderr, "zjorvsetup: the state cannot be read\n");
    return 1;
  }
  const auto same = [&](const std::string& kept) { return jorvKey(kept) == values["DB"]; };
  const bool there = std::any_of(lines.begin(), lines.end(), same);
  if (there && !replace) {
    fprintf(stderr, "zjorvsetup: the database %s has a query governor server already\n",
            values["DB"].c_str());
    return 1;
  }
  lines.erase(std::remove_if(lines.begin(), lines.end(), same), lines.end());
  lines.push_back(line);
  if (jorvWriteLines("servers", lines) != 0) {
    fprintf(stderr, "zjorvsetup: the state cannot be written\n");
    return 1;
  }
  printf("The query governor server of %s is set up.\n", values["DB"].c_str());
  return 0;
}
