// The command runner: runs one external command (locally through the shell,
// as another user through the product's wrapper, or through the
// administration server), captures its output and parses SQL return codes.
#ifndef ZYBIPROC_H
#define ZYBIPROC_H

#include <cstdint>
#include "zybisqlca.h"

class IRunAccount;

// Buffer sizes of the runner's command texts.
const uint32_t URE_COMMAND_SIZE = 3069;
const uint32_t URE_RUNLINE_SIZE = 3072;

class InstallProcess {
 public:
  InstallProcess(const char* command, const char* extraText = nullptr, uint32_t isCLP = 0,
                 uint32_t wantSQLCA = 0, uint32_t noTrace = 0);
  ~InstallProcess();
  InstallProcess(const InstallProcess&) = delete;
  InstallProcess& operator=(const InstallProcess&) = delete;

  // Runs the command; the first argument is not used. announce sends the
  // command line as log message 1038 first (never for a no-trace runner).
  int execute(uint32_t unused = 1, uint32_t announce = 0);

  void setCommand(const char* command);
  void setCLPCommand(uint32_t flag);
  uint32_t isCLPCommand() const;
  void setHostname(const char* host);
  char* getHostname(char* buffer) const;
  void setRemoteInstance(const char* instance);
  char* getRemoteInstance(char* buffer) const;
  void setUser(const IRunAccount* account);
  void runAsEnglish(uint32_t flag);
  // The command's standard input comes from this file (local runs only; a
  // remote run with an input file is refused). Null or empty: none. 0, or
  // 5006 when the name does not fit (no input file is then set).
  int setInputFile(const char* path);

  int exitCode(unsigned long& code) const;
  unsigned long getStdOutputLength();
  unsigned long getErrorOutputLength();
  int getStdOutput(char* buffer, unsigned long size);
  int getErrorOutput(char* buffer, unsigned long size);
  void printStdoutToLog(const char* function, int type);
  void printStderrToLog(const char* function, int type);
  void printOutputToLog(const char* function, int type);
  void traceOutput(const char* function, int tpoint);

  int getSQLCode(int* code);
  int getSQLCA(sqlca* area);
  char* getSQLMessage();

  // The command line as built (for a processor statement its wrapped form).
  const char* getCommand() const { return command; }

 private:
  int executeLocal(uint32_t announce);
  int executeRemote(uint32_t announce);
  int buildRunLine(char* line, uint32_t size);
  int makeOutputFiles();
  void removeOutputFiles();
  void forgetOutputs();
  const char* loadOutput(char*& text, const char* file);
  int copyOutput(const char* text, char* buffer, unsigned long size) const;
  void sendToLog(const char* text, const char* function, int type, int tpoint);
  int parseSQLCODEOutput();
  int parseSQLCAOutput();
  void traceCommandText(const char* function, int tpoint, const char* text) const;

  char command[URE_COMMAND_SIZE];
  char clpCommand[URE_COMMAND_SIZE];
  char hostname[256];
  char remoteInstance[9];
  char* errorOutput;
  char* stdOutput;
  IRunAccount* user;
  struct sqlca sqlca;
  uint32_t wantSQLCA;
  int32_t sqlcode;
  char* sqlMessage;
  int32_t exitStatus;
  char errorFile[1024];
  char outputFile[1024];
  char inputFile[1024];
  uint32_t english;
  uint32_t hasRun;
  uint32_t isCLP;
  char* extraText;
  uint32_t noTrace;
  uint32_t ranRemote;
  uint32_t tooLong;
};

#endif
