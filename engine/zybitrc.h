// The engine's trace: a process-wide observable of trace records, with the
// text and HTML writers and the registry library's binary trace.
#ifndef ZYBITRC_H
#define ZYBITRC_H

#include <cstdint>
#include <cstdio>
#include <ostream>
#include "zybiexport.h"
#include "zybiobs.h"

enum : int32_t {
  URE_TRACE_ENTRY = 1,
  URE_TRACE_EXIT  = 2,
  URE_TRACE_DATA  = 3,
  URE_TRACE_ERROR = 4,
};

class URETrace : public IObservable {
 public:
  static URETrace* getInstance();
  static void cleanup();
  ~URETrace() override;

  int setTraceFile(const char* name);
  int setTraceFileAppend(const char* name);
  void getTraceFileName(char* buffer) const;   // buffer of 1024 characters
  FILE* getTraceFile() const;
  uint32_t isEnabled() const;
  void setEnabled(uint32_t flag);
  // Whether a trace record would be sent now, without making the trace: a
  // trace not yet made is not enabled.
  static bool isActive() { return active; }

  static void trcEntry(const char* function);
  static void trcExit(const char* function, int32_t code);
  static void trcExit(const char* function, uint32_t code);
  static void trcExit(const char* function, int64_t code);
  static void trcExit(const char* function, uint64_t code);
  static void trcExit(const char* function, long long code);
  static void trcExit(const char* function, unsigned long long code);
  static void trcData(const char* function, int32_t tpoint, const void* block, uint32_t size, int32_t dataType);
  static void trcError(const char* function, int32_t tpoint, const void* block, uint32_t size, int32_t dataType);

  void sendTrace(const char* function, int32_t tpoint, int32_t kind, const void* block, uint32_t size, int32_t dataType);

  int startGREGTrace();
  int dumpGREGTrace(const char* fileName);

  static int32_t m_bGREGTrcOn;

 private:
  URETrace();
  int openTraceFile(const char* name, const char* mode);
  void closeTraceFile();
  void stopGREGTrace();

  static URETrace* pInstance;
  // Whether the trace exists and is enabled, kept by setEnabled (the trace
  // is made disabled and disabled when destroyed): every traced function
  // asks it twice, so it is one flag to read.
  static bool active;
  uint32_t enabled;
  FILE* traceFile;
  char traceFileName[1024];
};

// Functions of the tracing library "libzybtrcapi.so" as the trace calls them;
// the handle is the trace's 20-byte handle record, the parameters the
// platform's trace parameter block (OSSTraceParameters in zybosse.h).
typedef int (*UREtrcOnFunction)(void* reserved, void* parameters, void* unused1, void* unused2,
                                void* unused3, void* unused4, void* handle);
typedef int (*UREtrcDumpFunction)(void* handle, const char* fileName);
typedef int (*UREtrcOffFunction)(void* handle);

// Process-wide counters of the text trace writer: records seen and the
// nesting depth of entry records.
namespace ureTextTrace {
extern int32_t counter;
extern int32_t pos;
}  // namespace ureTextTrace

// Convenience forms used throughout the engine: a text with its length, an int.
void ureTraceText(const char* function, int32_t tpoint, const char* text);
void ureTraceInt(const char* function, int32_t tpoint, int32_t value);
void ureTraceErrorText(const char* function, int32_t tpoint, const char* text);
void ureTraceErrorInt(const char* function, int32_t tpoint, int32_t value);

// Scoped entry/exit bracket: traces the entry now and the exit with the code
// last given to ret() (0 unless set).
class URETraceScope {
 public:
  explicit URETraceScope(const char* function) : fn(function), rc(0) {
    if (URETrace::isActive()) URETrace::trcEntry(fn);
  }
  ~URETraceScope() {
    if (URETrace::isActive()) URETrace::trcExit(fn, rc);
  }
  int ret(int code) { rc = code; return code; }
  const char* name() const { return fn; }

 private:
  const char* fn;
  int rc;
};

// HTML trace writer.
class URETraceUtility : public IObserver {
 public:
  explicit URETraceUtility(std::ostream& out);
  ~URETraceUtility() override;
  void update(const UREBaseInfo& event) override;

  static void byte2Chars(char* out, unsigned char byte);
  static char byte2ASCII(unsigned char byte);

 private:
  void writeEntry(const UREInfo& record);
  void writeExit(const UREInfo& record);
  void writeDataPart(const UREInfo& record);
  void writeBinaryDump(const unsigned char* data, uint32_t size);
  void writeDumpHalf(const unsigned char* row, uint32_t filled, uint32_t from);
  void writeEscaped(const char* text, size_t length);

  std::ostream& out;
  int32_t depth;
  char functionName[8192];
  int32_t colourIndex;
};

#endif
