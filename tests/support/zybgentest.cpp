/*
 * Runs shell commands through a pipe and collects their output and exit status; the interpreter
 * lookup is itself such a command, with its answer kept for the rest of the process.
 */
#include "zybgentest.h"

#include <sys/wait.h>

#include <cstdio>

CommandResult runCommand(const std::string& command) {
  CommandResult result{-1, ""};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[512];
  while (fgets(buffer, sizeof(buffer), pipe) != nullptr) result.output += buffer;
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string pythonCommand() {
  static const std::string interpreter = [] {
    CommandResult found = runCommand("python3 -c 'import sys; print(sys.executable)'");
    std::string path = found.output.substr(0, found.output.find('\n'));
    // A single quote in the path would end the quoting added below, so such a path falls back to
    // plain python3.
    bool usable = found.status == 0 && !path.empty() && path.find('\'') == std::string::npos;
    if (!usable) return std::string("python3");
    return "'" + path + "'";
  }();
  return interpreter;
}
