// The information catalogue's set-up command, run as the instance owner:
//   zybyerkinit -db DATABASE [-u USER -p PASSWORD] [-s "SCHEMA"] -api create -app skip def
// Works on the instance of ZYBINSTANCE (else of the calling user): DATABASE
// must be one of its local databases; a USER and PASSWORD must be accepted
// as whcommon.h says (the caller's own password, or the instance's
// "zybdbusers"; without them the caller connects as itself). A schema comes
// enclosed in double quotes; without one the catalogue takes the connecting
// user's name. The catalogue made is kept as "database<TAB>schema" in the
// instance's "zybyerk". The password is never recorded.
// ZYB_PRODUCT_FAIL=zybyerkinit=N makes it exit with N before it changes anything.
#include <stdio.h>
#include <string.h>
#include <string>
#include "whcommon.h"
#include "zybinststate.h"
#include "zybstandin.h"
#include "zybstandinwords.h"

namespace {

int usage(const char* why) {
  fprintf(stderr,
          "zybyerkinit: %s\nusage: zybyerkinit -db DATABASE [-u USER -p PASSWORD] "
          "[-s \"SCHEMA\"] -api create -app skip def\n",
          why);
  return STANDIN_EXIT_USAGE;
}

struct Words {
  std::string database, user, password, schema;
  bool haveDatabase = false, haveUser = false, havePassword = false, haveSchema = false;
};

// The words as the command takes them; "" or what is wrong.
std::string parse(int argc, char** argv, Words* words) {
  struct Option {
    const char* name;
    std::string* value;
    bool* given;
  } options[] = {{"-db", &words->database, &words->haveDatabase},
                 {"-u", &words->user, &words->haveUser},
                 {"-p", &words->password, &words->havePassword},
                 {"-s", &words->schema, &words->haveSchema}};
  int i = 1;
  for (; i + 1 < argc && strcmp(argv[i], "-api") != 0; i += 2) {
    const Option* found = nullptr;
    for (const Option& option : options)
      if (strcmp(argv[i], option.name) == 0) found = &option;
    if (found == nullptr) return std::string("unknown word ") + argv[i];
    *found->value = argv[i + 1];
    *found->given = true;
  }
  const char* tail[] = {"-api", "create", "-app", "skip", "def"};
  if (argc - i != 5) return "the words must end with -api create -app skip def";
  for (const char* word : tail)
    if (strcmp(argv[i++], word) != 0) return "the words must end with -api create -app skip def";
  if (!words->haveDatabase || words->database.empty()) return "no database";
  if (words->haveUser != words->havePassword) return "-u and -p go together";
  if (words->haveSchema) {
    const std::string& s = words->schema;
    if (s.size() < 3 || s.front() != '"' || s.back() != '"') return "the schema needs its quotes";
    words->schema = s.substr(1, s.size() - 2);
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  standinRecordWords("zybyerkinit", argc, argv, {"-p"});
  Words words;
  const std::string wrong = parse(argc, argv, &words);
  if (!wrong.empty()) return usage(wrong.c_str());
  int code = 0;
  if (standinCommandFails("zybyerkinit", &code)) return code;
  const StandinDbInstance instance = standinDbInstance();
  if (instance.dir.empty()) return standinRefuse(STANDIN_MSG_NO_INSTANCE);
  if (const char* why = standinLocalDatabaseRefusal(instance, words.database))
    return standinRefuse(why);
  if (const char* why =
          words.haveUser ? standinLoginRefusal(instance, words.user, words.password) : nullptr)
    return standinRefuse(why);
  const std::string schema =
      words.haveSchema ? words.schema : (words.haveUser ? words.user : instance.name);
  const std::string state = instance.dir + "/zybyerk";
  if (standinAppendRecord(state, {words.database, schema}) != 0) {
    fprintf(stderr, "zybyerkinit: %s could not be written\n", state.c_str());
    return 1;
  }
  printf("zybyerkinit: the information catalogue %s was created in %s\n", schema.c_str(),
         words.database.c_str());
  return 0;
}
