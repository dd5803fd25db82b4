// Readable texts of the platform layer's error codes.
#include "zybosse.h"
#include "zybecfgenreg.h"

namespace {

struct ErrorText {
  int code;
  const char* text;
};

const ErrorText errorTexts[] = {
    {OSS_ERR_INVALID_PARAMETER, "An argument passed to the platform layer is not valid."},
    {OSS_ERR_NO_MEMORY, "The platform layer could not allocate memory."},
    {OSS_ERR_NOT_FOUND, "The file or directory does not exist."},
    {OSS_ERR_BUFFER_TOO_SMALL, "The result does not fit the buffer given."},
    {OSS_ERR_SYSTEM, "An operating-system call of the platform layer failed."},
    {OSS_ERR_TRACE_STATE, "The trace facility is not in the state this call needs."},
};

}  // namespace

extern "C" const char* ecfErrorGetDescription(int code) {
  for (const ErrorText& entry : errorTexts) {
    if (entry.code == code) return entry.text;
  }
  return genregErrorText(code);
}
