// The warehouse initialisation command, run as the instance owner:
//   quav2regi 12 DATABASE SCHEMA USER PASSWORD LOGDIR INSTDIR  control tables
//   quav2regi 9 DATABASE SCHEMA USER PASSWORD LOGDIR           their contents
//   quav2regi 17 1 NULL 1 1                                    the warehouse server
// Works on the instance of ZYBINSTANCE (else of the calling user). Modes 12
// and 9 connect to DATABASE, a local database of the instance, as USER with
// PASSWORD (refused unless that is the calling account's own password or
// the instance's "zybdbusers" accepts them, whcommon.h) and
// write into LOGDIR (made when missing; its parent must exist); mode 12 also
// needs INSTDIR to be a directory, mode 9 the control tables of mode 12 in
// that database and schema, mode 17 a control database of mode 9. Each mode
// done is kept as "database<TAB>schema<TAB>mode" in the instance's
// "zybwarehouse". The password is never recorded.
// ZYB_PRODUCT_FAIL=quav2regi=N makes it exit with N before it changes anything,
// quav2regi.MODE=N only in that mode.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <string>
#include <vector>
#include "whcommon.h"
#include "zybinststate.h"
#include "zybstandin.h"
#include "zybstandinwords.h"

namespace {

const int PASSWORD_WORD = 5;

int usage(const char* why) {
  fprintf(stderr,
          "quav2regi: %s\nusage: quav2regi 12 DB SCHEMA USER PASSWORD LOGDIR INSTDIR | "
          "9 DB SCHEMA USER PASSWORD LOGDIR | 17 1 NULL 1 1\n",
          why);
  return STANDIN_EXIT_USAGE;
}

bool isDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// 1 when the state holds a record of the mode (for the database and schema
// unless the database is empty), 0 when not, or STANDIN_SQL_IO.
int hasRecord(const std::string& state, const std::string& database, const std::string& schema,
              const char* mode) {
  StandinLines entries;
  if (standinReadRecords(state, &entries) != 0) return STANDIN_SQL_IO;
  for (const std::vector<std::string>& entry : entries) {
    if (entry.size() < 3 || entry[2] != mode) continue;
    if (database.empty() || (entry[0] == database && entry[1] == schema)) return 1;
  }
  return 0;
}

// Modes 12 and 9: the connection and the logging directory.
int connect(const StandinDbInstance& instance, char** argv, const std::string& logDir) {
  if (const char* why = standinLocalDatabaseRefusal(instance, argv[2])) return standinRefuse(why);
  if (const char* why = standinLoginRefusal(instance, argv[4], argv[PASSWORD_WORD]))
    return standinRefuse(why);
  if (logDir.empty() || logDir[0] != '/' || (mkdir(logDir.c_str(), 0755) != 0 && errno != EEXIST) ||
      !isDirectory(logDir)) {
    fprintf(stderr, "quav2regi: the logging directory %s cannot be used\n", logDir.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  standinRecordWords("quav2regi", argc, argv, {}, mode == "12" || mode == "9" ? PASSWORD_WORD : 0);
  const bool tables = mode == "12" && argc == 8;
  const bool contents = mode == "9" && argc == 7;
  const bool server = mode == "17" && argc == 6 && strcmp(argv[2], "1") == 0 &&
                      strcmp(argv[3], "NULL") == 0 && strcmp(argv[4], "1") == 0 &&
                      strcmp(argv[5], "1") == 0;
  if (!tables && !contents && !server) return usage("a mode and words it does not take");
  int code = 0;
  if (standinCommandFails("quav2regi", &code)) return code;
  if (standinCommandFails(("quav2regi." + mode).c_str(), &code)) return code;
  const StandinDbInstance instance = standinDbInstance();
  if (instance.dir.empty()) return standinRefuse(STANDIN_MSG_NO_INSTANCE);
  const std::string state = instance.dir + "/zybwarehouse";
  std::string database, schema;
  if (server) {
    const int found = hasRecord(state, "", "", "9");
    if (found == STANDIN_SQL_IO) return standinRefuse(STANDIN_MSG_IO);
    if (found == 0)
      return standinRefuse("DWC07356E  The instance has no warehouse control database.");
  } else {
    database = argv[2];
    schema = argv[3];
    const int rc = connect(instance, argv, argv[6]);
    if (rc != 0) return rc;
    if (tables && !isDirectory(argv[7])) {
      fprintf(stderr, "quav2regi: %s is no instance directory\n", argv[7]);
      return 1;
    }
    const int found = contents ? hasRecord(state, database, schema, "12") : 1;
    if (found == STANDIN_SQL_IO) return standinRefuse(STANDIN_MSG_IO);
    if (found == 0) return standinRefuse("SQL0204N  The warehouse control tables do not exist.");
  }
  if (standinAppendRecord(state, {database, schema, mode}) != 0) {
    fprintf(stderr, "quav2regi: %s could not be written\n", state.c_str());
    return 1;
  }
  printf("quav2regi: mode %s completed for %s\n", mode.c_str(), instance.name.c_str());
  return 0;
}
