// Stand-in of the product's command line processor, enough for what the
// engine sends: zyb -ec -v "STATEMENT" prints the statement, the message and
// the SQL code on the last line; zyb -a -v "STATEMENT" prints the statement,
// the message and the SQL communication area. Answers come from
// ZYB_CLP_ANSWERS (see zybclpanswer.h); every statement is recorded. The
// administration server's statements are answered from its state
// (zybkivstmt.h).
// zyb update dbm config using NAME VALUE (each word its own argument) writes
// the parameter into the instance's configuration file (zybinststate.h).
// zyb CREATE DATABASE and zyb LIST DB DIRECTORY work on the instance's
// database directory (zybdbcmd.h).
// zyb CREATE TOOLS CATALOG ... (each word one argument) creates the tools
// catalog in one of its databases (zybtoolscat.h).
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <string>
#include "zybclpanswer.h"
#include "zybdbcmd.h"
#include "zybinststate.h"
#include "zybkivstmt.h"
#include "zybstandin.h"
#include "zybtoolscat.h"

namespace {

void printSqlca(const ClpAnswer& answer) {
  printf("\nSQLCA Information\n\n");
  printf(" sqlcaid : SQLCA     sqlcabc: 136   sqlcode: %d   sqlerrml: %zu\n", answer.sqlcode,
         answer.tokens.size());
  printf(" sqlerrmc: %s\n", answer.tokens.c_str());
  printf(" sqlerrp : SQLZYB01\n");
  printf(" sqlerrd : (1) 0                (2) 0                (3) 0\n");
  printf("           (4) 0                (5) 0                (6) 0\n");
  printf(" sqlwarn : (1)      (2)      (3)      (4)        (5)       (6)\n");
  printf("           (7)      (8)      (9)      (10)       (11)\n");
  printf(" sqlstate: %s\n", answer.sqlstate.c_str());
}

bool isWord(const char* argument, const char* word) { return strcasecmp(argument, word) == 0; }

// update dbm config using NAME VALUE, each word one argument: the value is
// written into the processor's instance's "zybsystm" at the parameter's
// place in its type, or nothing is written.
int updateDbmConfig(const std::string& name, const std::string& value) {
  const std::string statement = "update dbm config using " + name + " " + value;
  standinRecord("zyb %s", standinEscape(statement).c_str());
  ClpAnswer answer = clpAnswerFor(statement);
  if (answer.answered) {
    printf("%s\n", answer.message.c_str());
    if (answer.exitCode != 0) return answer.exitCode;
    return answer.sqlcode < 0 ? 4 : (answer.sqlcode > 0 ? 2 : 0);
  }
  const std::string instance = standinProcessorInstance();
  std::string why;
  const int sqlcode = standinWriteParameter(instance, name, value, &why);
  if (sqlcode != 0) {
    printf("SQL%04dN  %s.\n", sqlcode < 0 ? -sqlcode : sqlcode, why.c_str());
    return 4;
  }
  printf("DB20000I  The UPDATE DATABASE MANAGER CONFIGURATION command completed successfully.\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && isWord(argv[1], "update") && isWord(argv[2], "dbm") &&
      isWord(argv[3], "config") && isWord(argv[4], "using"))
    return updateDbmConfig(argv[5], argv[6]);
  if (zybIsToolsCatalogStatement(argc, argv)) return zybCreateToolsCatalog(argc, argv);
  if (argc >= 3 && isWord(argv[1], "CREATE") && isWord(argv[2], "DATABASE"))
    return zybCreateDatabase(argc - 3, argv + 3);
  if (argc == 4 && isWord(argv[1], "LIST") && isWord(argv[2], "DB") &&
      isWord(argv[3], "DIRECTORY"))
    return zybListDbDirectory();
  bool sqlcaForm = false;
  bool codeForm = false;
  std::string statement;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-a") == 0)
      sqlcaForm = true;
    else if (strcmp(argv[i], "-ec") == 0)
      codeForm = true;
    else if (strcmp(argv[i], "-v") == 0)
      continue;
    else
      statement += (statement.empty() ? "" : " ") + std::string(argv[i]);
  }
  standinRecord("zyb %s %s", sqlcaForm ? "-a" : (codeForm ? "-ec" : "-"),
                standinEscape(statement).c_str());
  int adminExit = 0;
  if (zybAnswerAdminStatement(statement, codeForm, &adminExit)) return adminExit;
  ClpAnswer answer = clpAnswerFor(statement);
  printf("%s\n%s\n", statement.c_str(), answer.message.c_str());
  if (sqlcaForm) printSqlca(answer);
  if (codeForm) printf("%d\n", answer.sqlcode);
  if (answer.exitCode != 0) return answer.exitCode;
  return answer.sqlcode < 0 ? 4 : (answer.sqlcode > 0 ? 2 : 0);
}
