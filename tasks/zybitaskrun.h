// What the tasks that run one product command share: reading their
// response-file values, the instance directory of a listed instance, and the
// run of a built command line with the outcome the tasks tell apart.
#ifndef ZYBITASKRUN_H
#define ZYBITASKRUN_H

#include <cstddef>

class IUser;
class TaskCommandLine;

// A text value of the response file, unprefixed (null section) or in a
// section; the buffer is left as it was when the read fails.
int iReadTaskValue(const char* keyword, const char* section, char* value, int size);

// The directory of the instance of that name in the engine's instance
// manager (its owner's "sqllib"): 0, or 5021 when it is not listed, 5006
// when the directory does not fit.
int iTaskInstanceDirectory(const char* instance, char* directory, size_t size);

struct TaskCommandRun {
  int code = 0;                  // 0 when the command ran, else the runner's code
  unsigned long exitStatus = 0;  // the command's exit status when it ran
  bool ran() const { return code == 0; }
  bool succeeded() const { return code == 0 && exitStatus == 0; }
};

// Runs the line, as the user when one is given, and waits for it; a command
// that exits non-zero has its outputs copied to the install log (error
// type) under the function's name. With `secret` the runner keeps the line
// out of its trace records.
TaskCommandRun iRunTaskCommand(const TaskCommandLine& command, const IUser* user, bool secret,
                               const char* function);

// An error event (log text, error, command output) of the message with two
// tokens: the command as shown (its masked copy) and a number, signed or
// unsigned as the message has it.
void iSendCommandMessage(const char* function, int tpoint, int rc, int number, const char* shown,
                         long long value);
void iSendCommandMessage(const char* function, int tpoint, int rc, int number, const char* shown,
                         unsigned long value);

// How a task reports a command that did not succeed: the trace points and
// message numbers of "could not be run" and "exited non-zero", and the
// return code the second message carries.
struct TaskCommandReport {
  int notRunTrace, notRunPoint, notRunMessage;
  int failedTrace, failedPoint, failedMessage, failedRc;
};

// True when the run succeeded; else traces the runner's code or the exit
// status and sends the report's message with the command as shown (its
// masked copy) and that number.
bool iReportTaskCommand(const TaskCommandRun& run, const char* function, const char* shown,
                        const TaskCommandReport& report);

#endif
