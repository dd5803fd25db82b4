// The install log and the history file.
#include "zybilog.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <vector>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybitrc.h"
#include "zybiutility.h"

const char* const URELogObserver::HISTORY_FILE = "/tmp/zybsetup.his";
URELogObserver* URELogObserver::pInstance = nullptr;

namespace {

const int32_t INFO_RECORD = 2;
const int32_t LOG_TYPE_MASK = 0x4000103;
const int WRAP_WIDTH = 80;
const size_t WRAP_SPARE = 1000;
const size_t PREFIX_SPARE = 256;
// Beyond this a message that keeps asking for more room is not logged.
const size_t MAX_MESSAGE_SIZE = 1u << 20;

// The log and the history file live in the world-writable /tmp: they are
// opened by the guarded rule (no link followed, no FIFO waited for, only a
// regular file of the running user with one name, truncated only after that
// check), and only their owner may write them.
const unsigned int LOG_FILE_MODE = 0644;

// Why the guarded open refused the file at the name, as far as it shows on
// the name itself (some kernels refuse a link of another user in /tmp with
// EACCES before the open sees it); null when nothing is wrong with what is
// there, or nothing is (no such directory, no permission).
const char* refusalReason(const char* name) {
  struct stat st;
  if (lstat(name, &st) != 0) return nullptr;
  if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  if (st.st_uid != geteuid()) return "it belongs to another user";
  if (st.st_nlink != 1) return "it has further names";
  return nullptr;
}

// Opens the log or the history file; a file refused there gets one line on
// the standard error stream that names it and says why.
FILE* openLogStream(const char* what, const char* name, const char* mode) {
  URETraceScope t("openLogStream");
  FILE* stream = iFopenNoFollow(name, mode, LOG_FILE_MODE);
  if (stream != nullptr) return stream;
  const char* reason = refusalReason(name);
  if (reason != nullptr) fprintf(stderr, "%s %s is not used: %s.\n", what, name, reason);
  return nullptr;
}

bool isBlankText(const char* text) {
  for (; *text != '\0'; ++text) {
    if (!isspace(static_cast<unsigned char>(*text))) return false;
  }
  return true;
}

// A line and its line feed; false when the stream took less than that.
bool writeWithNewline(FILE* stream, const char* text) {
  URETraceScope t("writeWithNewline");
  size_t length = strlen(text);
  if (fwrite(text, 1, length, stream) != length || fputc('\n', stream) == EOF ||
      ferror(stream)) {
    clearerr(stream);
    return false;
  }
  fflush(stream);
  return true;
}

}  // namespace

URELogObserver* URELogObserver::getInstance() {
  URETraceScope t("URELogObserver::getInstance");
  if (!pInstance) pInstance = new URELogObserver();
  return pInstance;
}

void URELogObserver::cleanup() {
  URETraceScope t("URELogObserver::cleanup");
  delete pInstance;
  pInstance = nullptr;
}

URELogObserver::URELogObserver() : openFailed(0), historyFile(nullptr), logFile(stderr) {
  URETraceScope t("URELogObserver::URELogObserver");
  logFileName[0] = currentLogFileName[0] = '\0';
}

URELogObserver::~URELogObserver() {
  URETraceScope t("URELogObserver::~URELogObserver");
}

bool URELogObserver::isRealFile(FILE* stream) {
  URETraceScope t("URELogObserver::isRealFile");
  return stream && stream != stdout && stream != stderr;
}

void URELogObserver::closeStream(FILE*& stream) {
  URETraceScope t("URELogObserver::closeStream");
  if (isRealFile(stream) && fclose(stream) != 0) {
    ureTraceErrorInt(t.name(), 10, errno);
  }
  if (isRealFile(stream)) stream = nullptr;
}

int URELogObserver::setLogFileName(const char* name) {
  URETraceScope t("URELogObserver::setLogFileName");
  if (isRealFile(logFile)) {
    closeStream(logFile);
    logFile = nullptr;
  }
  return t.ret(openLogFile(name));
}

int URELogObserver::openLogFile(const char* name) {
  URETraceScope t("URELogObserver::openLogFile");
  const char* wanted = name ? name : "";
  iCopyCut(logFileName, sizeof(logFileName), wanted);
  if (!historyFile) {
    historyFile = openLogStream("The history file", HISTORY_FILE, "a");
    if (!historyFile) ureTraceErrorInt(t.name(), 10, errno);
  }
  // A name that does not fit is not opened under a shortened name.
  FILE* file = nullptr;
  if (*wanted && strlen(wanted) < sizeof(logFileName)) {
    file = openLogStream("The install log", wanted, "w");
  }
  if (file) {
    logFile = file;
    logTime(LOG_START);
    logHeader();
  } else {
    ureTraceErrorText(t.name(), 20, wanted);
    logFile = stderr;
    openFailed = 1;
  }
  return t.ret(0);
}

void URELogObserver::closeLog() {
  URETraceScope t("URELogObserver::closeLog");
  logTime(LOG_END);
  closeStream(historyFile);
  closeStream(logFile);
}

char* URELogObserver::getLogFileName(char* buffer) {
  URETraceScope t("URELogObserver::getLogFileName");
  static char shared[NAME_SIZE];
  return iCopyOut(buffer, shared, sizeof(shared), logFileName);
}

char* URELogObserver::getLogCurrentFileName(char* buffer) {
  URETraceScope t("URELogObserver::getLogCurrentFileName");
  static char shared[NAME_SIZE];
  return iCopyOut(buffer, shared, sizeof(shared), currentLogFileName);
}

void URELogObserver::update(const UREBaseInfo& event) {
  URETraceScope t("URELogObserver::update");
  if (!isEnabled() || !logFile || event.getObjectType() != INFO_RECORD) return;
  logEvent(static_cast<const UREInfo&>(event));
}

void URELogObserver::logEvent(const UREInfo& event) {
  URETraceScope t("URELogObserver::logEvent");
  size_t size = static_cast<size_t>(event.getMessageSize()) + 1;
  std::vector<char> message;
  int rc = URE_RC_BUFFER_TOO_SMALL;
  while (rc == URE_RC_BUFFER_TOO_SMALL && size <= MAX_MESSAGE_SIZE) {
    message.assign(size, '\0');
    rc = event.getMessage(message.data(), static_cast<uint32_t>(size));
    IObserver::removeQuotations(message.data());
    if (rc == URE_RC_BUFFER_TOO_SMALL) size += PREFIX_SPARE;
  }
  const int32_t type = event.getType();
  const unsigned int format = event.isFormatStringEnabled();
  // An error or warning without text (a failed command that printed
  // nothing) says nothing: no bare prefix line.
  const int32_t kind = type & LOG_TYPE_MASK;
  if (rc == 0 && (kind == URE_TYPE_LOG_ERROR || kind == URE_TYPE_LOG_WARNING) &&
      isBlankText(message.data())) {
    return;
  }
  const size_t lineSize = size + PREFIX_SPARE;
  if (openFailed && rc == 0 && type == URE_TYPE_LOG_ERROR) {
    logError(message.data());
    return;
  }
  if (rc == 0) {
    switch (type & LOG_TYPE_MASK) {
      case URE_TYPE_LOG_ERROR:
        t.ret(logPrefixed(URE_MSG_LOG_ERROR_PREFIX, message.data(), lineSize, format));
        break;
      case URE_TYPE_LOG_WARNING:
        t.ret(logPrefixed(URE_MSG_LOG_WARNING_PREFIX, message.data(), lineSize, format));
        break;
      case URE_TYPE_LOG:
      case URE_TYPE_LOG_OUTPUT:
        t.ret(log(message.data(), format));
        break;
      default:
        break;
    }
  } else if (rc == URE_RC_NO_TEXT) {
    MsgTokenHolder tokens;
    tokens.addToken(static_cast<int32_t>(event.getMsgNumber()));
    std::vector<char> line(lineSize, '\0');
    ureGetString(URE_MSG_LOG_NO_TEXT, line.data(), static_cast<int>(lineSize), &tokens);
    IObserver::removeQuotations(line.data());
    t.ret(log(line.data(), format));
  } else {
    ureTraceErrorInt(t.name(), 10, rc);
  }
}

// The prefix text of the message, then the text; a prefix that leaves no
// room cuts the text.
int URELogObserver::logPrefixed(int prefixMessage, const char* text, size_t lineSize,
                                unsigned int format) {
  URETraceScope t("URELogObserver::logPrefixed");
  std::vector<char> line(lineSize, '\0');
  ureGetString(prefixMessage, line.data(), static_cast<int>(lineSize), nullptr);
  IObserver::removeQuotations(line.data());
  size_t used = strlen(line.data());
  iCopyCut(line.data() + used, lineSize - used, text);
  return t.ret(log(line.data(), format));
}

int URELogObserver::log(const char* text, unsigned int format) {
  URETraceScope t("URELogObserver::log");
  const size_t length = strlen(text);
  const size_t size = length + WRAP_SPARE;
  std::unique_ptr<char[]> copy(new (std::nothrow) char[size]);
  if (!copy) return t.ret(writeLine(text));
  iCopyBounded(copy.get(), size, text);
  // The wrapper takes its buffer size as a 16-bit value; longer texts are
  // written as they are.
  if (format && size <= 32767) {
    iFormatString(copy.get(), static_cast<short>(size), WRAP_WIDTH, static_cast<long>(length));
  }
  return t.ret(writeLine(copy.get()));
}

int URELogObserver::logError(const char* text) {
  URETraceScope t("URELogObserver::logError");
  t.ret(writeLine(text));
  return 0;
}

int URELogObserver::logError(int messageNumber) {
  URETraceScope t("URELogObserver::logError");
  char text[4048] = {0};
  int rc = ureGetString(messageNumber, text, sizeof(text), nullptr);
  if (rc == 0) logError(text);
  return t.ret(rc);
}

int URELogObserver::writeLine(const char* text) {
  URETraceScope t("URELogObserver::writeLine");
  bool historyFailed = historyFile && !writeWithNewline(historyFile, text);
  bool logReached = logFile && writeWithNewline(logFile, text);
  return t.ret(historyFailed && !logReached ? URE_MSG_LOG_WRITE_FAILED : 0);
}

int URELogObserver::logTime(TimeType type) {
  URETraceScope t("URELogObserver::logTime");
  char message[44] = {0};
  char now[44] = {0};
  char line[88] = {0};
  writeLine("");
  int rc = ureGetString(type == LOG_START ? URE_MSG_LOG_BEGAN : URE_MSG_LOG_FINISHED, message,
                        sizeof(message), nullptr);
  if (rc != 0) return t.ret(rc);
  IObserver::removeQuotations(message);
  getCurrentTime(now);
  snprintf(line, sizeof(line), "%s%s", message, now);
  writeLine(line);
  writeLine(RULE);
  writeLine("");
  return t.ret(0);
}

void URELogObserver::logHeader() {
  URETraceScope t("URELogObserver::logHeader");
  char system[80] = {0};
  char release[80] = {0};
  char machine[80] = {0};
  getOSInfo("uname", system, sizeof(system));
  getOSInfo("uname -r", release, sizeof(release));
  getOSInfo("uname -mv", machine, sizeof(machine));
  char token[240];
  snprintf(token, sizeof(token), "%s %s.%s", system, release, machine);
  MsgTokenHolder tokens(token);
  UREInfo record(0, "URELogObserver::logHeader", 10, 0, URE_MSG_LOG_OS, &tokens, 1);
  std::vector<char> text(static_cast<size_t>(record.getMessageSize()) + 1, '\0');
  if (record.getMessage(text.data(), static_cast<uint32_t>(text.size())) == 0) {
    IObserver::removeQuotations(text.data());
    writeLine(text.data());
  } else {
    logError(URE_MSG_LOG_NO_OS_DETAILS);
  }
}

void URELogObserver::getOSInfo(const char* command, char* buffer, int size) {
  URETraceScope t("URELogObserver::getOSInfo");
  if (!buffer || size <= 0) return;
  char output[1024] = {0};
  if (iGetPlatInfo(command, output, sizeof(output)) != 0) {
    ureTraceErrorText(t.name(), 10, command);
    return;
  }
  // The command's last character is its line feed.
  size_t length = strlen(output);
  if (length > 0) output[length - 1] = '\0';
  iCopyCut(buffer, static_cast<size_t>(size), output);
}

void URELogObserver::getCurrentTime(char* buffer) {
  URETraceScope t("URELogObserver::getCurrentTime");
  time_t now = time(nullptr);
  struct tm local;
  if (!localtime_r(&now, &local) || strftime(buffer, 43, "%c %Z", &local) == 0) {
    buffer[0] = '\0';
  }
}
