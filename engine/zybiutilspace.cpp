// The free space of a file system, as the install's space checks read it.
#include <cstring>

#include "zybicodes.h"
#include "zybiutility.h"
#include "zybosse.h"

// Not traced: its callers trace what they make of the answer.
int iGetFreeSpaceKB(const char* path, uint64_t* freeKB) {
  OSSDiskInfo info;
  memset(&info, 0, sizeof info);
  const int rc = ossGetDiskInfo(path, &info);
  if (rc != 0 && rc != OSS_DISKINFO_PARTIAL) return rc;
  if (freeKB != nullptr) *freeKB = info.freeBytes / 1024;
  return URE_OK;
}
