// Output of a platform query command.
#include "zybiproc.h"
#include "zybitrc.h"
#include "zybiutility.h"

int iGetPlatInfo(const char* commandLine, char* buffer, int size) {
  URETraceScope t("iGetPlatInfo");
  if (commandLine == nullptr || buffer == nullptr || size <= 0) return t.ret(-1);
  InstallProcess process(commandLine);
  process.execute(1, 0);
  unsigned long code = 0;
  if (process.exitCode(code) != 0 || code != 0) {
    ureTraceText(t.name(), 10, "Can not get OS info from the customer machine\n");
    return t.ret(-1);
  }
  process.getStdOutput(buffer, static_cast<unsigned long>(size));
  buffer[size - 1] = '\0';
  return t.ret(0);
}
