// How the stand-in command line processor answers a statement, shared by the
// local "zyb" command and the administration server's statement function.
//
//   ZYB_CLP_ANSWERS  file of answers, one a line, fields separated by tabs:
//                    statement prefix (any case), SQL code, exit code and,
//                    optionally, SQL state and message tokens. The first line
//                    whose prefix begins the statement answers it; any other
//                    statement succeeds.
#ifndef ZYBCLPANSWER_H
#define ZYBCLPANSWER_H

#include <string>

struct ClpAnswer {
  int sqlcode = 0;
  int exitCode = 0;
  std::string sqlstate = "00000";
  std::string tokens;
  std::string message;   // the processor's message line
  bool answered = false;  // a line of ZYB_CLP_ANSWERS gave it
};

ClpAnswer clpAnswerFor(const std::string& statement);

// A text with backslash, line feed, carriage return and tab written as
// escapes, so that one record stays on one line.
std::string standinEscape(const std::string& text);

#endif
