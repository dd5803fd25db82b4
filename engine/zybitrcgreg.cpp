// The registry library's binary trace: started, dumped and stopped through
// the run-time loaded tracing library and the platform trace facility.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiload.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybosse.h"

namespace {

// The tracing library's handle record: four zero words, then a word of 1.
struct TraceHandle {
  uint32_t words[5];
};
TraceHandle trcHandle = {{0, 0, 0, 0, 1}};

const size_t FACILITY_BUFFER = 0x80000;

// The install path's "/lib" directory, the tracing library's home.
int libraryDirectory(char* directory, size_t size) {
  int rc = iGetZYBInstallPath(directory, static_cast<int>(size));
  if (rc != 0) return rc;
  return iAppendBounded(directory, size, "/lib");
}

// Configured trace buffer size: ZYBGREG_TRC_BUF_SIZE in decimal, else the
// facility's own size; what is not a number counts as 0.
uint32_t configuredBufferSize() {
  const char* value = getenv("ZYBGREG_TRC_BUF_SIZE");
  if (value == nullptr) return FACILITY_BUFFER;
  errno = 0;
  char* end = nullptr;
  unsigned long long number = strtoull(value, &end, 10);
  if (end == value || value[0] == '-') return 0;
  if (errno == ERANGE || number > UINT32_MAX) return UINT32_MAX;
  return static_cast<uint32_t>(number);
}

void traceCodeText(const char* function, int32_t tpoint, int code) {
  const char* text = ecfErrorGetDescription(code);
  ureTraceErrorText(function, tpoint, text != nullptr ? text : "");
}

}  // namespace

int URETrace::startGREGTrace() {
  URETraceScope t("URETrace::startGREGTrace");
  char directory[1024] = {0};
  int rc = libraryDirectory(directory, sizeof directory);
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 10, rc);
    return t.ret(rc);
  }
  UREFunction function = nullptr;
  rc = ureCacheGetFunction(directory, URE_FN_trcOn, &function, 1);
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 15, rc);
    return t.ret(rc);
  }
  ossOneTimeOnly();

  OSSTraceParameters parameters;
  memset(&parameters, 0, sizeof parameters);
  parameters.bufferSize = configuredBufferSize();
  parameters.flags = 1;
  ureTraceInt(t.name(), 20, static_cast<int32_t>(parameters.bufferSize));
  UREtrcOnFunction trcOn = reinterpret_cast<UREtrcOnFunction>(reinterpret_cast<void*>(function));
  rc = trcOn(nullptr, &parameters, nullptr, nullptr, nullptr, nullptr, &trcHandle);

  size_t allocSize = 0;
  int sizeRc = gtraceGetAllocSize(FACILITY_BUFFER, &allocSize);
  if (sizeRc != 0 || allocSize <= FACILITY_BUFFER) {
    // Without room for the buffer the trace is not on, whatever trcOn said.
    ureTraceErrorInt(t.name(), 30, static_cast<int32_t>(allocSize));
    return t.ret(sizeRc != 0 ? sizeRc : URE_RC_NO_MEMORY);
  }

  void* memory = nullptr;
  rc = _ossMemAlloc(&memory, 0, allocSize, 1, "zybitrc", 258);
  if (rc != 0) {
    traceCodeText(t.name(), 40, rc);
    return t.ret(rc);
  }
  rc = gtraceInitialize(memory, &parameters);
  if (rc != 0) {
    traceCodeText(t.name(), 50, rc);
    // The facility did not take the memory: it goes back at once.
    _ossMemFree(&memory, 0, 0, "zybitrc", __LINE__);
    return t.ret(rc);
  }
  rc = gtraceAttach(memory, ossProcessID(), 0, 0);
  if (rc != 0) {
    traceCodeText(t.name(), 60, rc);
    return t.ret(rc);
  }
  rc = gtraceEnable();
  if (rc != 0) {
    traceCodeText(t.name(), 70, rc);
    return t.ret(rc);
  }
  m_bGREGTrcOn = 1;
  return t.ret(0);
}

int URETrace::dumpGREGTrace(const char* fileName) {
  URETraceScope t("URETrace::dumpGREGTrace");
  char directory[1024] = {0};
  int rc = libraryDirectory(directory, sizeof directory);
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 10, rc);
    return t.ret(rc);
  }
  if (fileName == nullptr || fileName[0] == '\0' || !m_bGREGTrcOn) {
    ureTraceErrorText(t.name(), 30, "GENREG_TRACE_FILE_NOT_SET");
    return t.ret(0);
  }
  UREFunction function = nullptr;
  rc = ureCacheGetFunction(directory, URE_FN_trcInstantaneousDump, &function, 1);
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 20, rc);
    return t.ret(rc);
  }
  UREtrcDumpFunction dump = reinterpret_cast<UREtrcDumpFunction>(reinterpret_cast<void*>(function));
  return t.ret(dump(&trcHandle, fileName));
}

void URETrace::stopGREGTrace() {
  URETraceScope t("URETrace::stopGREGTrace");
  char directory[1024] = {0};
  if (libraryDirectory(directory, sizeof directory) != 0) return;
  UREFunction function = nullptr;
  if (ureCacheGetFunction(directory, URE_FN_trcOff, &function, 1) != 0) return;
  UREtrcOffFunction trcOff = reinterpret_cast<UREtrcOffFunction>(reinterpret_cast<void*>(function));
  trcOff(&trcHandle);
  m_bGREGTrcOn = 0;
}
