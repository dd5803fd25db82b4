// A statement of the command line processor, whichever way it came: as one
// text after -ec -v or -a -v (split into its words at blanks), or word by
// word as the command's arguments (joined by blanks into its text). Every
// form takes the same statements and answers them alike. The statement works
// on the state of one instance: the processor's own (ZYBINSTANCE, else the
// calling user's; zybinststate.h) unless its caller names another.
#ifndef ZYBSTATEMENT_H
#define ZYBSTATEMENT_H

#include <string>
#include <vector>
#include "zybclpanswer.h"

struct ZybStatement {
  std::string text;
  std::vector<std::string> words;
  std::string instance;  // the instance whose state it reads and writes
};

ZybStatement zybStatementFromText(const std::string& text);
ZybStatement zybStatementFromWords(const std::vector<std::string>& words);

// true when the statement begins with these words (any case).
bool zybStatementBegins(const ZybStatement& statement, const std::vector<const char*>& words);

// Runs the statement: a line of ZYB_CLP_ANSWERS for it answers it, then the
// statements the processor knows (the database manager's configuration, the
// database directory, the tools catalog, the administration server's and the
// notification list's); any other statement fails with SQL0104N.
ClpAnswer zybRunStatement(const ZybStatement& statement);
// The printout of an answer: what the statement lists, then its message, one
// line each.
std::string zybAnswerPrintout(const ClpAnswer& answer);

#endif
