// Helpers of the table generators' tests: run a command with its output kept,
// and the Python interpreter that runs the generators.
#ifndef ZYBGENTEST_H
#define ZYBGENTEST_H

#include <string>

struct CommandResult {
  int status;          // exit status; -1 when the command did not exit
  std::string output;  // standard output and error together
};

CommandResult runCommand(const std::string& command);

// The interpreter behind "python3", found once and quoted for a command line
// (a version manager's launcher costs more than the generator itself).
std::string pythonCommand();

#endif
