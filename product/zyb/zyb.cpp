// Stand-in of the product's command line processor. It takes a statement in
// three forms and answers it alike in each (zybstatement.h):
//   zyb -ec -v "STATEMENT"  prints the statement, what it lists, the message
//                           and the SQL code on the last line
//   zyb -a -v "STATEMENT"   prints the statement, what it lists, the message
//                           and the SQL communication area
//   zyb WORD WORD ...       the statement word by word: what it lists and
//                           the message
// The exit code is the processor's: 4 for an error, 2 for a warning, 0 for
// success. Every statement is recorded: the -ec and -a forms as "zyb -ec
// STATEMENT", the tools catalog word by word (zybstandinwords.h), any other
// word form as "zyb STATEMENT".
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "zybclpanswer.h"
#include "zybstandin.h"
#include "zybstandinwords.h"
#include "zybstatement.h"
#include "zybtoolscat.h"

namespace {

enum class Form { WORDS, SQL_CODE, SQLCA };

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

void record(Form form, const ZybStatement& statement, int argc, char** argv) {
  if (form == Form::SQL_CODE || form == Form::SQLCA)
    standinRecord("zyb %s %s", form == Form::SQLCA ? "-a" : "-ec",
                  standinEscape(statement.text).c_str());
  else if (zybIsToolsCatalogStatement(statement))
    standinRecordWords("zyb", argc, argv);
  else
    standinRecord("zyb %s", standinEscape(statement.text).c_str());
}

void print(Form form, const ZybStatement& statement, const ClpAnswer& answer) {
  if (form != Form::WORDS) printf("%s\n", statement.text.c_str());
  fputs(zybAnswerPrintout(answer).c_str(), stdout);
  if (form == Form::SQLCA) printSqlca(answer);
  if (form == Form::SQL_CODE) printf("%d\n", answer.sqlcode);
}

}  // namespace

int main(int argc, char** argv) {
  Form form = Form::WORDS;
  int first = 1;
  for (; first < argc; ++first) {
    if (strcmp(argv[first], "-a") == 0)
      form = Form::SQLCA;
    else if (strcmp(argv[first], "-ec") == 0)
      form = form == Form::SQLCA ? form : Form::SQL_CODE;
    else if (strcmp(argv[first], "-v") != 0)
      break;
  }
  const std::vector<std::string> words(argv + first, argv + argc);
  // After -ec or -a the arguments are the statement's text.
  ZybStatement statement = zybStatementFromWords(words);
  if (form != Form::WORDS) statement = zybStatementFromText(statement.text);
  record(form, statement, argc, argv);
  const ClpAnswer answer = zybRunStatement(statement);
  print(form, statement, answer);
  return clpExitCode(answer);
}
