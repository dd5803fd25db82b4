// The tools catalog of the processor's instance (ZYBINSTANCE, else the
// calling user's): DATABASE must be one of its local databases; the catalog
// made is kept as "database<TAB>schema" in the instance's "zybtoolscat". A
// database that has a catalog already takes another only with FORCE.
// ZYB_PRODUCT_FAIL=zybtoolscat=N makes it exit with N before it changes
// anything.
#include "zybtoolscat.h"

#include <stdio.h>
#include <strings.h>
#include <string>
#include <vector>
#include "whcommon.h"
#include "zybinststate.h"
#include "zybstandin.h"
#include "zybstandinwords.h"

namespace {

const int SCHEMA_WORD = 4;
const int DATABASE_WORD = 8;

bool isWord(const char* argument, const char* word) { return strcasecmp(argument, word) == 0; }

bool hasCatalog(const std::string& state, const std::string& database) {
  for (const std::vector<std::string>& entry : standinReadRecords(state))
    if (!entry.empty() && strcasecmp(entry[0].c_str(), database.c_str()) == 0) return true;
  return false;
}

}  // namespace

bool zybIsToolsCatalogStatement(int argc, char** argv) {
  if (argc != 9 && argc != 10) return false;
  if (argc == 10 && !isWord(argv[9], "FORCE")) return false;
  return isWord(argv[1], "CREATE") && isWord(argv[2], "TOOLS") && isWord(argv[3], "CATALOG") &&
         isWord(argv[5], "USE") && isWord(argv[6], "EXISTING") && isWord(argv[7], "DATABASE");
}

int zybCreateToolsCatalog(int argc, char** argv) {
  standinRecordWords("zyb", argc, argv);
  int code = 0;
  if (standinCommandFails("zybtoolscat", &code)) return code;
  const StandinDbInstance instance = standinDbInstance();
  if (instance.dir.empty()) return standinRefuse(STANDIN_MSG_NO_INSTANCE);
  const std::string database = argv[DATABASE_WORD];
  const std::string schema = argv[SCHEMA_WORD];
  if (!standinDatabaseIsLocal(instance, database)) return standinRefuse(STANDIN_MSG_NO_DATABASE);
  const std::string state = instance.dir + "/zybtoolscat";
  if (argc == 9 && hasCatalog(state, database))
    return standinRefuse("SQL22209N  The database already has a tools catalog.");
  if (standinAppendRecord(state, {database, schema}) != 0)
    return standinRefuse("SQL0902C  The tools catalog could not be recorded.");
  printf("DB20000I  The CREATE TOOLS CATALOG command completed successfully.\n");
  return 0;
}
