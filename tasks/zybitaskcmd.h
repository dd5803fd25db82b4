// A shell command line that a task builds word by word. The program and
// every value are one single-quoted word each; a secret (a password) stands
// in clear only in the line that is run, and as "********" in the masked copy
// that traces, logs and messages show, replaced by its position in the line
// and never by searching its text. A line that would not fit its capacity is
// refused whole, never cut.
#ifndef ZYBITASKCMD_H
#define ZYBITASKCMD_H

#include <cstddef>
#include <string>

class TaskCommandLine {
 public:
  // capacity: the size of the buffer the line stands for, terminating zero
  // included (the longest line is one less).
  explicit TaskCommandLine(size_t capacity);
  ~TaskCommandLine();
  TaskCommandLine(const TaskCommandLine&) = delete;
  TaskCommandLine& operator=(const TaskCommandLine&) = delete;

  // The program's path, quoted like a value.
  TaskCommandLine& program(const std::string& path);
  // A fixed word of the caller's own (an option, a mode): written bare.
  TaskCommandLine& word(const char* fixed);
  // A value from outside (response file, machine, environment).
  TaskCommandLine& value(const char* text);
  // A secret: quoted in the line, "********" in the masked copy.
  TaskCommandLine& secret(const char* text);

  // False once any word did not fit; the line is then empty.
  bool fits() const { return fitting; }
  // The line to run (empty when it did not fit).
  const char* line() const { return fitting ? clear.c_str() : ""; }
  // The line as every text shows it (empty when it did not fit).
  const char* masked() const { return fitting ? shown.c_str() : ""; }

 private:
  void append(const std::string& clearWord, const std::string& shownWord);
  void wipe();

  size_t capacity;
  bool fitting;
  std::string clear;
  std::string shown;
};

#endif
