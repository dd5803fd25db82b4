// The result file: the result text of the run followed by the whole install
// log, for the wizard and for the silent entry's "-j".
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybilog.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

const char* const WRITE_FUNCTION = "URE::writeJavaGUIFile";
const int TYPE_ERROR_OUTPUT = 0x24000001;

void sendOpenError(const char* fileName) {
  URETraceScope t("sendOpenError");
  MsgTokenHolder tokens(fileName);
  ureSendInfo(TYPE_ERROR_OUTPUT, WRITE_FUNCTION, 30, 0, URE_RC_FILE_CREATE_FAILED, &tokens, 0, 1);
}

// Appends the log's whole content to the result file.
int copyLog(FILE* out) {
  URETraceScope t("copyLog");
  char logName[URELogObserver::NAME_SIZE] = {0};
  URELogObserver::getInstance()->getLogFileName(logName);
  if (logName[0] == '\0') {
    ureTraceText(t.name(), 10, "no log file name");
    return t.ret(URE_RC_NO_FILE_NAME);
  }
  FILE* log = fopen(logName, "r");
  if (log == nullptr) {
    sendOpenError(logName);
    return t.ret(URE_RC_FILE_CREATE_FAILED);
  }
  char piece[1024];
  size_t got;
  while ((got = fread(piece, 1, sizeof(piece) - 1, log)) > 0) fwrite(piece, 1, got, out);
  fclose(log);
  return t.ret(0);
}

}  // namespace

// The file is made by mkstemp (created at once, owner-only, never an existing
// file or link) with the prefix "zybij" in the temporary directory.
int URE::writeJavaGUIFile(char* buffer, int size) {
  URETraceScope t(WRITE_FUNCTION);
  if (buffer == nullptr || size <= 0) return t.ret(URE_RC_BUFFER_TOO_SMALL);
  buffer[0] = '\0';
  int fd = -1;
  int rc = iMakeTempFile("zybij", buffer, static_cast<size_t>(size), &fd);
  if (rc == URE_RC_BUFFER_TOO_SMALL) return t.ret(rc);
  if (rc != 0 || fd < 0) {
    buffer[0] = '\0';
    ureSendInfo(URE_TYPE_LOG_ERROR, WRITE_FUNCTION, 10, 0, URE_RC_NO_FILE_NAME, nullptr, 0, 1);
    return t.ret(URE_RC_NO_FILE_NAME);
  }
  // Only a whole name is kept for the removal: a cut one could name another file.
  if (strlen(buffer) < sizeof(javaGUIFileName) - 1) iCopyBounded(javaGUIFileName, buffer);
  FILE* out = fdopen(fd, "w");
  if (out == nullptr) {
    close(fd);
    sendOpenError(buffer);
    return t.ret(URE_RC_FILE_CREATE_FAILED);
  }
  if (resultString != nullptr) {
    fwrite(resultString, 1, static_cast<size_t>(resultLength), out);
    fprintf(out, "\n%s\n", URELogObserver::RULE);
  }
  rc = copyLog(out);
  fclose(out);
  return t.ret(rc);
}

int URE::removeJavaGUIFile() {
  URETraceScope t("URE::removeJavaGUIFile");
  if (javaGUIFileName[0] == '\0') return t.ret(URE_RC_NO_TEXT);
  return t.ret(unlink(javaGUIFileName) == 0 ? 0 : -1);
}
