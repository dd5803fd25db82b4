// The tools catalog of the statement's instance: DATABASE must be one of its
// local databases; the catalog made is kept as "database<TAB>schema" in the
// instance's "zybtoolscat". A database that has a catalog already takes
// another only with FORCE.
// ZYB_PRODUCT_FAIL=zybtoolscat=N makes it exit with N before it changes
// anything.
#include "zybtoolscat.h"

#include <strings.h>
#include <string>
#include <vector>
#include "whcommon.h"
#include "zybinststate.h"
#include "zybstandin.h"

namespace {

const size_t SCHEMA_WORD = 3;
const size_t DATABASE_WORD = 7;
const size_t FORCE_WORD = 8;

// 1 when the database has a catalog, 0 when not, or STANDIN_SQL_IO.
int hasCatalog(const std::string& state, const std::string& database) {
  StandinLines entries;
  if (standinReadRecords(state, &entries) != 0) return STANDIN_SQL_IO;
  for (const std::vector<std::string>& entry : entries)
    if (!entry.empty() && strcasecmp(entry[0].c_str(), database.c_str()) == 0) return 1;
  return 0;
}

}  // namespace

bool zybIsToolsCatalogStatement(const ZybStatement& statement) {
  const std::vector<std::string>& words = statement.words;
  if (words.size() != FORCE_WORD && words.size() != FORCE_WORD + 1) return false;
  if (words.size() > FORCE_WORD && strcasecmp(words[FORCE_WORD].c_str(), "FORCE") != 0)
    return false;
  return zybStatementBegins(statement, {"CREATE", "TOOLS", "CATALOG"}) &&
         strcasecmp(words[4].c_str(), "USE") == 0 &&
         strcasecmp(words[5].c_str(), "EXISTING") == 0 &&
         strcasecmp(words[6].c_str(), "DATABASE") == 0;
}

ClpAnswer zybCreateToolsCatalog(const ZybStatement& statement) {
  ClpAnswer asked;
  if (standinCommandFails("zybtoolscat", &asked.exitCode)) return asked;
  StandinDbInstance instance;
  instance.name = statement.instance;
  instance.dir = standinInstanceDir(instance.name);
  if (instance.dir.empty()) return clpAnswerWithMessage(STANDIN_MSG_NO_INSTANCE);
  const std::string& database = statement.words[DATABASE_WORD];
  const std::string& schema = statement.words[SCHEMA_WORD];
  if (const char* why = standinLocalDatabaseRefusal(instance, database))
    return clpAnswerWithMessage(why);
  const std::string state = instance.dir + "/zybtoolscat";
  const int found = statement.words.size() == FORCE_WORD ? hasCatalog(state, database) : 0;
  if (found == STANDIN_SQL_IO) return clpAnswerWithMessage(STANDIN_MSG_IO);
  if (found == 1)
    return clpAnswerWithMessage("SQL22209N  The database already has a tools catalog.");
  if (standinAppendRecord(state, {database, schema}) != 0)
    return clpAnswerWithMessage("SQL0902C  The tools catalog could not be recorded.");
  return clpAnswerWithMessage("DB20000I  The CREATE TOOLS CATALOG command completed successfully.");
}
