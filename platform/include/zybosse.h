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
int ossDirectoryName(const char* path, char* buffer, size_t size);
int ossDirectoryGetCurrent(char* buffer, size_t* size);
int ossDirectorySetCurrent(const char* path);
int _ossMemAlloc(void** memory, int pool, size_t size, int flags, const char* source, int line);
int _ossMemFree(void** memory, int pool, int flags, const char* source, int line);
int ossProcessID(void);

// Platform trace facility.
int gtraceGetAllocSize(size_t bufferSize, size_t* allocSize);
int gtraceInitialize(void* memory, void* parameters);
int gtraceAttach(void* memory, int pid, int flags, int reserved);
int gtraceEnable(void);

// Readable text of a platform or registry error code, or null.
const char* ecfErrorGetDescription(int code);

#ifdef __cplusplus
}
#endif

#endif
