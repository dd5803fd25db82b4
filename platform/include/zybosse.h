// Operating-system services of the product's platform layer (libzybosse).
#ifndef ZYBOSSE_H
#define ZYBOSSE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Result code meaning "filled, with a remark"; callers treat it like 0.
#define OSS_DISKINFO_PARTIAL 0x10000006

// Error codes of the platform layer (ecfErrorGetDescription has their texts).
#define OSS_ERR_INVALID_PARAMETER ((int)0x90000004)
#define OSS_ERR_NO_MEMORY ((int)0x8B0F0000)
#define OSS_ERR_NOT_FOUND ((int)0x90000009)
#define OSS_ERR_BUFFER_TOO_SMALL ((int)0x9000000A)
#define OSS_ERR_SYSTEM ((int)0x9000000B)
#define OSS_ERR_TRACE_STATE ((int)0x90000101)

typedef struct OSSDiskInfo {
  uint32_t blockSize;     // bytes per block of the file system
  uint64_t totalBytes;    // size of the file system in bytes
  uint64_t freeBytes;     // free space in bytes (what the callers read)
  uint32_t flags;         // reserved
  char     fsType[64];    // name of the file system type
  uint32_t reserved;
} OSSDiskInfo;

void ossOneTimeOnly(void);
int ossGetDiskInfo(const char* path, OSSDiskInfo* info);
int ossPathExists(const char* path);
int ossIsFile(const char* path);
int ossIsDirectory(const char* path);
// Parent directory of a path ("/" for "/", "." for a bare name).
int ossDirectoryName(const char* path, char* buffer, size_t size);
// Current directory into buffer; *size holds the buffer's size on entry and
// the length of the text on return.
int ossDirectoryGetCurrent(char* buffer, size_t* size);
int ossDirectorySetCurrent(const char* path);
// Zero-filled memory; released with _ossMemFree, which clears the pointer.
int _ossMemAlloc(void** memory, int pool, size_t size, int flags, const char* source, int line);
int _ossMemFree(void** memory, int pool, int flags, const char* source, int line);
int ossProcessID(void);

// Platform trace facility. Its parameter block is 664 bytes: the configured
// buffer size and a flags word first, the rest reserved.
typedef struct OSSTraceParameters {
  uint32_t bufferSize;
  uint32_t flags;
  unsigned char reserved[656];
} OSSTraceParameters;

// Bytes of memory to hand to gtraceInitialize for a buffer of bufferSize
// bytes. The facility never uses more of that memory than this buffer, even
// when the parameter block configures a larger one.
int gtraceGetAllocSize(size_t bufferSize, size_t* allocSize);
int gtraceInitialize(void* memory, void* parameters);
int gtraceAttach(void* memory, int pid, int flags, int reserved);
int gtraceEnable(void);
// Bytes of trace buffer in use after gtraceInitialize (0 before).
size_t gtraceBufferSize(void);

// Readable text of a platform or registry error code, or null.
const char* ecfErrorGetDescription(int code);

// Diagnostic log of a failed return code: flags, the function's and the
// probe's identifiers, the code and the code to log, the probe number, the
// record's kind and a reserved word. The record goes to the file named by
// ZYB_DIAG_LOG (default /tmp/zybdiag.log); 0, or OSS_ERR_SYSTEM when it
// cannot be written.
int ossLogRC(unsigned int flags, unsigned int function, unsigned int probe, int code,
             int codeLogged, unsigned int probeNumber, unsigned int kind, unsigned int reserved);

#ifdef __cplusplus
}
#endif

#endif
