// Event records and the token holder. These classes do not trace: the trace
// itself is built from them.
#include "zybiinfo.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"

namespace {

// The catalogue lookup takes an int size.
int lookupSize(uint32_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

}  // namespace

// ---------------------------------------------------------------- tokens

MsgTokenHolder::MsgTokenHolder(const char* firstToken) : tokens(), count(0), totalSize(0) {
  if (firstToken != nullptr) addToken(firstToken);
}

MsgTokenHolder::MsgTokenHolder(const MsgTokenHolder& other) : tokens(), count(0), totalSize(0) {
  for (uint32_t i = 0; i < other.count; ++i) addToken(other.tokens[i]);
}

MsgTokenHolder::~MsgTokenHolder() {
  for (uint32_t i = 0; i < count; ++i) delete[] tokens[i];
}

void MsgTokenHolder::addToken(const char* text) {
  // Room for ten tokens only; a null token still takes its position so that
  // the markers behind it keep their meaning.
  if (count >= MAX_TOKENS) return;
  char* copy = iStrDup(text != nullptr ? text : "");
  if (copy == nullptr) return;
  tokens[count++] = copy;
  totalSize += static_cast<uint32_t>(strlen(copy));
}

void MsgTokenHolder::addFormatted(const char* format, ...) {
  char text[32];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  addToken(text);
}

void MsgTokenHolder::addToken(uint32_t number) { addFormatted("%u", number); }
void MsgTokenHolder::addToken(int32_t number) { addFormatted("%d", number); }
void MsgTokenHolder::addToken(uint64_t number) { addFormatted("%llu", static_cast<unsigned long long>(number)); }
void MsgTokenHolder::addToken(int64_t number) { addFormatted("%lld", static_cast<long long>(number)); }
void MsgTokenHolder::addToken(long long number) { addFormatted("%lld", number); }
void MsgTokenHolder::addToken(unsigned long long number) { addFormatted("%llu", number); }

void MsgTokenHolder::removeToken(const char* text) {
  if (text == nullptr) return;
  // A token that moves into the freed slot is not compared again.
  for (uint32_t i = 0; i < count; ++i) {
    if (strcmp(tokens[i], text) == 0) removeTokenAt(i);
  }
}

void MsgTokenHolder::removeTokenAt(uint32_t index) {
  if (index >= count || tokens[index] == nullptr) return;
  totalSize -= static_cast<uint32_t>(strlen(tokens[index]));
  delete[] tokens[index];
  for (uint32_t i = index; i + 1 < count; ++i) tokens[i] = tokens[i + 1];
  tokens[--count] = nullptr;
}

uint32_t MsgTokenHolder::getNumberOfTokens() const { return count; }
uint32_t MsgTokenHolder::getTotalTokenSize() const { return totalSize; }

const char* MsgTokenHolder::getTokenAt(uint32_t index) const {
  return index < count ? tokens[index] : "";
}

uint32_t MsgTokenHolder::getTokensArray(char*** slots) {
  if (slots != nullptr) *slots = tokens;
  return count;
}

// ---------------------------------------------------------------- base record

UREBaseInfo::UREBaseInfo() : type(0), info(0), function(nullptr), tpoint(0) {}

UREBaseInfo::~UREBaseInfo() { delete[] function; }

void UREBaseInfo::setFunction(const char* name) {
  if (name == nullptr) return;
  char* copy = iStrDup(name);
  if (copy == nullptr) return;
  delete[] function;
  function = copy;
}

int UREBaseInfo::getFunction(char* buffer, uint32_t size) const {
  if (function == nullptr) return URE_RC_NO_TEXT;
  return iCopyCut(buffer, size, function);
}

int32_t UREBaseInfo::getType() const { return type; }
void UREBaseInfo::setType(int32_t value) { type = value; }
int64_t UREBaseInfo::getInfo() const { return info; }
void UREBaseInfo::setInfo(int64_t value) { info = value; }
int32_t UREBaseInfo::getTPoint() const { return tpoint; }
void UREBaseInfo::setTPoint(int32_t value) { tpoint = value; }

// ---------------------------------------------------------------- info record

UREInfo::UREInfo(int32_t type, const char* function, int32_t tpoint, int64_t info,
                 const char* text, uint32_t formatFlag)
    : msgTokens(nullptr), formatFlag(0), msgNumber(0), data(nullptr), dataType(URE_DATA_BYTES),
      dataSize(0), message(nullptr) {
  setVitals(type, function, tpoint, info, 0, nullptr, formatFlag);
  setMessage(text);
}

UREInfo::UREInfo(int32_t type, const char* function, int32_t tpoint, int64_t info,
                 int32_t msgNumber, const MsgTokenHolder* tokens, uint32_t formatFlag)
    : msgTokens(nullptr), formatFlag(0), msgNumber(0), data(nullptr), dataType(URE_DATA_BYTES),
      dataSize(0), message(nullptr) {
  setVitals(type, function, tpoint, info, msgNumber, tokens, formatFlag);
}

UREInfo::UREInfo(const UREInfo& other)
    : UREBaseInfo(), msgTokens(nullptr), formatFlag(other.formatFlag), msgNumber(0),
      data(nullptr), dataType(URE_DATA_BYTES), dataSize(0), message(nullptr) {
  type = other.type;
  info = other.info;
  tpoint = other.tpoint;
  setData(other.data, other.dataSize, other.dataType);
  if (other.msgNumber != 0) {
    msgNumber = other.msgNumber;
    if (other.msgTokens != nullptr) setMsgTokens(other.msgTokens);
  } else {
    setMessage(other.message);
  }
}

UREInfo::~UREInfo() {
  clearData();
  clearTokens();
  clearText();
}

int UREInfo::getObjectType() const { return 2; }

void UREInfo::clearData() {
  free(data);
  data = nullptr;
  dataSize = 0;
  dataType = URE_DATA_BYTES;
}

void UREInfo::clearTokens() {
  delete msgTokens;
  msgTokens = nullptr;
}

void UREInfo::clearText() {
  delete[] message;
  message = nullptr;
}

void UREInfo::setVitals(int32_t newType, const char* newFunction, int32_t newTPoint, int64_t newInfo,
                        int32_t newNumber, const MsgTokenHolder* tokens, uint32_t newFormatFlag) {
  type = newType;
  info = newInfo;
  tpoint = newTPoint;
  formatFlag = newFormatFlag;
  msgNumber = newNumber;
  clearTokens();
  clearData();
  clearText();
  if (tokens != nullptr) setMsgTokens(tokens);
  if (newFunction != nullptr) setFunction(newFunction);
}

int UREInfo::setMessage(const char* text) {
  clearText();
  message = iStrDup(text);
  msgNumber = 0;
  return 0;
}

void UREInfo::setMsgNumber(int32_t number) {
  clearText();
  msgNumber = number;
}

void UREInfo::setMsgTokens(const MsgTokenHolder* tokens) {
  if (tokens == nullptr) return;
  clearTokens();
  msgTokens = new (std::nothrow) MsgTokenHolder(*tokens);
}

void UREInfo::setData(const void* block, uint32_t size, int32_t type) {
  clearData();
  // The type stands even for an empty block: the HTML writer shows an empty
  // text as a text, not as a dump of nothing.
  dataType = type;
  if (block == nullptr || size == 0) return;
  data = static_cast<unsigned char*>(malloc(size));
  if (data == nullptr) return;
  memcpy(data, block, size);
  dataSize = size;
}

int UREInfo::getMessage(char* buffer, uint32_t size) const {
  if (msgNumber == 0) {
    if (message == nullptr) return URE_RC_NO_TEXT;
    return iCopyCut(buffer, size, message);
  }
  if (buffer == nullptr || size == 0) return URE_RC_BUFFER_TOO_SMALL;

  std::vector<char> text(size, '\0');
  int rc = ureGetString(msgNumber, text.data(), lookupSize(size), nullptr);
  if (rc != 0) return rc;
  if (msgTokens == nullptr) return iCopyCut(buffer, size, text.data());

  if (size <= strlen(text.data()) + msgTokens->getTotalTokenSize()) return URE_RC_BUFFER_TOO_SMALL;
  // Bounded by the caller's buffer: a repeated marker cuts the text (5006).
  return iInsertTokens(buffer, size, text.data(), msgTokens);
}

uint32_t UREInfo::getMessageSize() const {
  if (message != nullptr && message[0] != '\0') return static_cast<uint32_t>(strlen(message));
  char text[1024] = {0};
  ureGetString(msgNumber, text, sizeof text, nullptr);
  uint32_t tokens = msgTokens != nullptr ? msgTokens->getTotalTokenSize() : 0;
  return static_cast<uint32_t>(strlen(text)) + tokens;
}

int32_t UREInfo::getMsgNumber() const { return msgNumber; }
MsgTokenHolder* UREInfo::getMsgTokens() const { return msgTokens; }
const void* UREInfo::getData() const { return data; }
uint32_t UREInfo::getDataSize() const { return dataSize; }
int32_t UREInfo::getDataType() const { return dataType; }
void UREInfo::enableFormatString(uint32_t flag) { formatFlag = flag; }
uint32_t UREInfo::isFormatStringEnabled() const { return formatFlag; }

// ---------------------------------------------------------------- progress record

UREProgressInfo::UREProgressInfo(int32_t progressType, int32_t id, int64_t value,
                                 const char* functionName, int32_t point, uint32_t filesetFlag)
    : taskID(id), fileset(filesetFlag), taskName(nullptr) {
  type = progressType + URE_TYPE_PROGRESS;
  info = value;
  tpoint = point;
  setFunction(functionName);
}

UREProgressInfo::~UREProgressInfo() { delete[] taskName; }

int UREProgressInfo::getObjectType() const { return 1; }

int32_t UREProgressInfo::getProgressType() const { return type & 0xFFFF; }
void UREProgressInfo::setProgressType(int32_t value) { type = value + URE_TYPE_PROGRESS; }

uint32_t UREProgressInfo::getRunningTime() const {
  return getProgressType() == URE_PROGRESS_START ? static_cast<uint32_t>(info) : 0xFFFFFFFFu;
}

uint32_t UREProgressInfo::getPercent() const {
  return getProgressType() == URE_PROGRESS_PERCENT ? static_cast<uint32_t>(info) : 0xFFFFFFFFu;
}

int32_t UREProgressInfo::getStatus() const {
  return getProgressType() == URE_PROGRESS_END ? static_cast<int32_t>(info) : -1;
}

void UREProgressInfo::setRunningTime(uint32_t value) { info = value; }
void UREProgressInfo::setPercent(uint32_t value) { info = value; }
void UREProgressInfo::setStatus(int32_t value) { info = value; }

void UREProgressInfo::setTaskName(const char* name) {
  delete[] taskName;
  taskName = iStrDup(name);
}

int UREProgressInfo::getTaskName(char* buffer, uint32_t size) const {
  if (buffer == nullptr || size == 0) return URE_RC_BUFFER_TOO_SMALL;
  if (taskName != nullptr) {
    iCopyCut(buffer, size, taskName);  // a set name is handed out as far as it fits
    return 0;
  }
  return ureGetString(URE_TASK_NAME_BASE + taskID, buffer, lookupSize(size), nullptr);
}

int32_t UREProgressInfo::getTaskID() const { return taskID; }
void UREProgressInfo::setTaskID(int32_t id) { taskID = id; }
uint32_t UREProgressInfo::isFileset() const { return fileset; }
void UREProgressInfo::setFileset(uint32_t flag) { fileset = flag; }
