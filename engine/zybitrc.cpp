// The trace singleton: turns trace calls into trace records for its observers
// and holds the trace file the text writer writes to.
#include "zybitrc.h"

#include <cstring>

#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiutility.h"

URETrace* URETrace::pInstance = nullptr;
bool URETrace::active = false;
int32_t URETrace::m_bGREGTrcOn = 0;

URETrace* URETrace::getInstance() {
  if (pInstance == nullptr) pInstance = new URETrace();
  return pInstance;
}

void URETrace::cleanup() {
  delete pInstance;
  pInstance = nullptr;
}

URETrace::URETrace() : enabled(0), traceFile(stderr), traceFileName() {}

URETrace::~URETrace() {
  // A trace being destroyed delivers no records of its own shutdown.
  setEnabled(0);
  if (m_bGREGTrcOn) stopGREGTrace();
  closeTraceFile();
}

void URETrace::closeTraceFile() {
  if (traceFile != nullptr && traceFile != stderr) fclose(traceFile);
  traceFile = stderr;
}

int URETrace::openTraceFile(const char* name, const char* mode) {
  iCopyCut(traceFileName, sizeof traceFileName, name);
  closeTraceFile();
  if (name == nullptr || name[0] == '\0') return URE_RC_FILE_OPEN_FAILED;
  // The trace file lies in /tmp as often as not: a link, a FIFO or a file
  // another user made there first is refused like a file that cannot be
  // opened, before anything is truncated or written.
  FILE* file = iFopenGuarded(name, mode);
  if (file == nullptr) return URE_RC_FILE_OPEN_FAILED;
  setvbuf(file, nullptr, _IONBF, 0);
  traceFile = file;
  return 0;
}

// "e": the trace file is not handed on to the commands the engine runs.
int URETrace::setTraceFile(const char* name) { return openTraceFile(name, "we"); }
int URETrace::setTraceFileAppend(const char* name) { return openTraceFile(name, "ae"); }

void URETrace::getTraceFileName(char* buffer) const {
  if (buffer != nullptr) iCopyBounded(buffer, sizeof traceFileName, traceFileName);
}

FILE* URETrace::getTraceFile() const { return traceFile; }
uint32_t URETrace::isEnabled() const { return enabled; }
void URETrace::setEnabled(uint32_t flag) {
  enabled = flag;
  active = flag != 0;
}

void URETrace::sendTrace(const char* function, int32_t tpoint, int32_t kind, const void* block,
                         uint32_t size, int32_t dataType) {
  if (!enabled) return;
  UREInfo record(URE_TYPE_TRACE, function, tpoint, kind, 0, nullptr, 1);
  if (block != nullptr) record.setData(block, size, dataType);
  notifyObservers(record);
}

void URETrace::trcEntry(const char* function) {
  getInstance()->sendTrace(function, 0, URE_TRACE_ENTRY, nullptr, 0, URE_DATA_BYTES);
}

namespace {
template <typename T>
void sendExit(const char* function, T code, int32_t dataType) {
  URETrace::getInstance()->sendTrace(function, 999, URE_TRACE_EXIT, &code, sizeof code, dataType);
}
}  // namespace

void URETrace::trcExit(const char* function, int32_t code) { sendExit(function, code, URE_DATA_INT); }
void URETrace::trcExit(const char* function, uint32_t code) { sendExit(function, code, URE_DATA_UINT); }
void URETrace::trcExit(const char* function, int64_t code) { sendExit(function, code, URE_DATA_INT); }
void URETrace::trcExit(const char* function, uint64_t code) { sendExit(function, code, URE_DATA_UINT); }
void URETrace::trcExit(const char* function, long long code) {
  sendExit(function, static_cast<int64_t>(code), URE_DATA_INT);
}
void URETrace::trcExit(const char* function, unsigned long long code) {
  sendExit(function, static_cast<uint64_t>(code), URE_DATA_UINT);
}

void URETrace::trcData(const char* function, int32_t tpoint, const void* block, uint32_t size,
                       int32_t dataType) {
  getInstance()->sendTrace(function, tpoint, URE_TRACE_DATA, block, size, dataType);
}

void URETrace::trcError(const char* function, int32_t tpoint, const void* block, uint32_t size,
                        int32_t dataType) {
  getInstance()->sendTrace(function, tpoint, URE_TRACE_ERROR, block, size, dataType);
}

void ureTraceText(const char* function, int32_t tpoint, const char* text) {
  if (!URETrace::isActive()) return;
  if (text == nullptr) text = "";
  URETrace::trcData(function, tpoint, text, static_cast<uint32_t>(strlen(text)), URE_DATA_STRING);
}

void ureTraceInt(const char* function, int32_t tpoint, int32_t value) {
  URETrace::trcData(function, tpoint, &value, sizeof value, URE_DATA_INT);
}

void ureTraceErrorText(const char* function, int32_t tpoint, const char* text) {
  if (!URETrace::isActive()) return;
  if (text == nullptr) text = "";
  URETrace::trcError(function, tpoint, text, static_cast<uint32_t>(strlen(text)), URE_DATA_STRING);
}

void ureTraceErrorInt(const char* function, int32_t tpoint, int32_t value) {
  URETrace::trcError(function, tpoint, &value, sizeof value, URE_DATA_INT);
}
