/*
 * Recognises the configuration update statement and hands its name and value to
 * standinWriteParameter, turning the result into a message.
 */
#include "zybdbmcfg.h"

#include <stdio.h>
#include <string>
#include "zybinststate.h"

namespace {

const size_t NAME_WORD = 4;
const size_t VALUE_WORD = 5;

}  // namespace

// The exact word count makes NAME_WORD and VALUE_WORD valid indexes, so call this before
// zybUpdateDbmConfig.
bool zybIsDbmConfigStatement(const ZybStatement& statement) {
  return statement.words.size() == VALUE_WORD + 1 &&
         zybStatementBegins(statement, {"update", "dbm", "config", "using"});
}

ClpAnswer zybUpdateDbmConfig(const ZybStatement& statement) {
  std::string why;
  const int sqlcode = standinWriteParameter(statement.instance, statement.words[NAME_WORD],
                                            statement.words[VALUE_WORD], &why);
  if (sqlcode == 0)
    return clpAnswerWithMessage(
        "DB20000I  The UPDATE DATABASE MANAGER CONFIGURATION command completed successfully.");
  // clpAnswerWithMessage recovers the SQL code from this text: -5131 is written "SQL5131N" and
  // read back as -5131.
  char code[24];
  snprintf(code, sizeof(code), "SQL%04dN  ", sqlcode < 0 ? -sqlcode : sqlcode);
  return clpAnswerWithMessage(code + why + ".");
}
