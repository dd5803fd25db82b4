// How the stand-in command line processor answers a statement, shared by the
// local "zyb" command and the administration server's statement function.
//
//   ZYB_CLP_ANSWERS  file of answers, one a line, fields separated by tabs:
//                    statement prefix (any case), SQL code, exit code and,
//                    optionally, SQL state and message tokens. The first line
//                    whose prefix begins the statement answers it; any other
//                    statement is answered as the processor would.
#ifndef ZYBCLPANSWER_H
#define ZYBCLPANSWER_H

#include <string>
#include <vector>

struct ClpAnswer {
  int sqlcode = 0;
  int exitCode = 0;  // an exit code of its own; 0: the one the SQL code gives
  std::string sqlstate = "00000";
  std::string tokens;
  std::vector<std::string> lines;  // what the statement prints before its message
  std::string message;             // the processor's message line
  bool answered = false;           // a line of ZYB_CLP_ANSWERS gave it
};

ClpAnswer clpAnswerFor(const std::string& statement);

// The answer whose message line is this: its SQL code is the one the
// message begins with ("SQL1013N ..." -1013, "SQL1057W ..." 1057, a "DB"
// message 0).
ClpAnswer clpAnswerWithMessage(const std::string& message);
// The answer to a statement the processor does not know: SQL0104N (-104,
// SQL state 42601) naming its first word.
ClpAnswer clpUnknownStatement(const std::string& statement);
// The processor's exit code for the answer: its own, else 4 for an error, 2
// for a warning and 0 for success.
int clpExitCode(const ClpAnswer& answer);

// A text with backslash, line feed, carriage return and tab written as
// escapes, so that one record stays on one line.
std::string standinEscape(const std::string& text);

#endif
