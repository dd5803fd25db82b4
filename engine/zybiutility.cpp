// The product's install directory, the exit code of an install and the
// platform code.
#include <cstring>

#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybinstall.h"
#include "zybitrc.h"
#include "zybiutility.h"

namespace {

const char KIV_DIRECTORY[] = "/kiv";

}  // namespace

int iGetZYBInstallPath(char* buffer, int size) {
  URETraceScope t("iGetZYBInstallPath");
  if (buffer == nullptr || size <= 0) return t.ret(URE_RC_INSTALL_PATH_UNKNOWN);
  if (sqloInstallPath(static_cast<unsigned int>(size), buffer) != 0)
    return t.ret(URE_RC_INSTALL_PATH_UNKNOWN);
  buffer[size - 1] = '\0';
  const size_t length = strlen(buffer);
  if (length > 0 && buffer[length - 1] == '/') buffer[length - 1] = '\0';
  ureTraceText(t.name(), 10, buffer);
  return t.ret(0);
}

int iGetSafeZYBInstallPath(char* buffer, int size) {
  URETraceScope t("iGetSafeZYBInstallPath");
  if (iGetZYBInstallPath(buffer, size) == 0) return t.ret(0);
  int unused = 0;
  return t.ret(ureReadRspFile("FILE", URE_RSP_TEXT, 1, &unused, buffer, size, nullptr, nullptr));
}

int iGetKivPath(char* buffer, int size) {
  URETraceScope t("iGetKivPath");
  const int suffix = static_cast<int>(sizeof KIV_DIRECTORY) - 1;
  if (buffer == nullptr || size <= suffix) return t.ret(URE_RC_INSTALL_PATH_UNKNOWN);
  if (sqloInstallPath(static_cast<unsigned int>(size - suffix), buffer) != 0)
    return t.ret(URE_RC_INSTALL_PATH_UNKNOWN);
  buffer[size - suffix - 1] = '\0';
  return t.ret(iAppendBounded(buffer, static_cast<size_t>(size), KIV_DIRECTORY));
}

int iGetOldZYBInstallPath(char* buffer, int size) {
  URETraceScope t("iGetOldZYBInstallPath");
  return t.ret(-1);
}

uint32_t iGetOS() {
  URETraceScope t("iGetOS");
  static uint32_t platformCode = 0;
  if (platformCode == 0) platformCode = 0x20;
  t.ret(static_cast<int>(platformCode));
  return platformCode;
}

int iGetInstallExitCode(int result) {
  URETraceScope t("iGetInstallExitCode");
  switch (result) {
    case 0: return t.ret(0);
    case URE_RC_RUN_FATAL:
    case URE_RC_INSTALL_FAILED: return t.ret(URE_EXIT_FATAL);
    case URE_RC_RUN_FAILED:
    case URE_RC_INSTALL_WITH_ERRORS: return t.ret(URE_EXIT_FAILED);
    case URE_RC_INSTALL_INCOMPLETE: return t.ret(URE_EXIT_INCOMPLETE);
    default: return t.ret(result);
  }
}
