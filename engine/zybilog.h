// The install log: the observer that writes every message event of the
// engine into the log file and the machine's history file.
#ifndef ZYBILOG_H
#define ZYBILOG_H

#include <cstdint>
#include <cstdio>
#include "zybiobs.h"

class URELogObserver : public IObserver {
 public:
  enum TimeType { LOG_START = 0, LOG_END = 1 };

  static const char* const HISTORY_FILE;
  static const int NAME_SIZE = 1024;
  // The rule under the log's start label; the result file repeats it.
  static constexpr const char* RULE = "============================================================";

  static URELogObserver* getInstance();
  static void cleanup();
  ~URELogObserver() override;
  void update(const UREBaseInfo& event) override;

  int setLogFileName(const char* name);
  int openLogFile(const char* name);
  void closeLog();
  // The whole name, in the buffer or, when it is null, in a static buffer
  // large enough for any name the log accepts.
  char* getLogFileName(char* buffer);
  char* getLogCurrentFileName(char* buffer);

  int log(const char* text, unsigned int format);
  int logError(const char* text);
  int logError(int messageNumber);
  int writeLine(const char* text);
  int logTime(TimeType type);
  void logHeader();
  void getOSInfo(const char* command, char* buffer, int size);
  void getCurrentTime(char* buffer);

  uint32_t hasOpenFailed() const { return openFailed; }

 private:
  URELogObserver();
  URELogObserver(const URELogObserver&) = delete;
  URELogObserver& operator=(const URELogObserver&) = delete;

  void logEvent(const class UREInfo& event);
  int logPrefixed(int prefixMessage, const char* text, size_t lineSize, unsigned int format);
  static bool isRealFile(FILE* stream);
  static void closeStream(FILE*& stream);

  static URELogObserver* pInstance;

  uint32_t openFailed;
  char logFileName[NAME_SIZE];
  char currentLogFileName[NAME_SIZE];
  FILE* historyFile;
  FILE* logFile;
};

#endif
