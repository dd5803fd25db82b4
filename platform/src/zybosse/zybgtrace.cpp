// The platform trace facility: an in-memory trace buffer set up in memory
// the caller allocates. It checks every argument and never uses more of the
// memory than the buffer it was sized for.
#include <string.h>

#include "zybosse.h"

namespace {

// Head of the caller's memory; the buffer follows it.
struct TraceHead {
  uint32_t magic;
  uint32_t flags;
  uint64_t bufferSize;
  int32_t pid;
};

const uint32_t TRACE_MAGIC = 0x7A796274;  // "zybt"

struct FacilityState {
  size_t sizedFor;      // buffer size the last allocation size was given for
  void* memory;
  size_t bufferSize;
  bool attached;
  bool enabled;
};

FacilityState state = {0, nullptr, 0, false, false};

}  // namespace

extern "C" {

int gtraceGetAllocSize(size_t bufferSize, size_t* allocSize) {
  if (allocSize == nullptr || bufferSize == 0) return OSS_ERR_INVALID_PARAMETER;
  state.sizedFor = bufferSize;
  *allocSize = sizeof(TraceHead) + bufferSize;
  return 0;
}

int gtraceInitialize(void* memory, void* parameters) {
  if (memory == nullptr || parameters == nullptr) return OSS_ERR_INVALID_PARAMETER;
  if (state.sizedFor == 0) return OSS_ERR_TRACE_STATE;
  const OSSTraceParameters* settings = static_cast<const OSSTraceParameters*>(parameters);
  if (settings->bufferSize == 0) return OSS_ERR_INVALID_PARAMETER;
  // A configured buffer larger than the memory was sized for is cut to it.
  size_t size = settings->bufferSize < state.sizedFor ? settings->bufferSize : state.sizedFor;
  TraceHead* head = static_cast<TraceHead*>(memory);
  head->magic = TRACE_MAGIC;
  head->flags = settings->flags;
  head->bufferSize = size;
  head->pid = 0;
  memset(head + 1, 0, size);
  state.memory = memory;
  state.bufferSize = size;
  state.attached = false;
  state.enabled = false;
  return 0;
}

int gtraceAttach(void* memory, int pid, int flags, int reserved) {
  if (memory == nullptr || pid <= 0) return OSS_ERR_INVALID_PARAMETER;
  if (memory != state.memory) return OSS_ERR_TRACE_STATE;
  static_cast<TraceHead*>(memory)->pid = pid;
  state.attached = true;
  return 0;
}

int gtraceEnable(void) {
  if (!state.attached) return OSS_ERR_TRACE_STATE;
  state.enabled = true;
  return 0;
}

size_t gtraceBufferSize(void) { return state.memory != nullptr ? state.bufferSize : 0; }

}  // extern "C"
