// Event records: message tokens, info records and progress records.
#ifndef ZYBIINFO_H
#define ZYBIINFO_H

#include <cstdint>
#include "zybiexport.h"

// Event type bits.
enum : int32_t {
  URE_TYPE_LOG           = 0x4000000,
  URE_TYPE_LOG_ERROR     = 0x4000001,
  URE_TYPE_LOG_WARNING   = 0x4000100,
  URE_TYPE_LOG_OUTPUT    = 0x4000002,
  URE_TYPE_TRACE         = 0x2000000,
  URE_TYPE_PROGRESS      = 0x8000000,
  URE_TYPE_INFO_EXTRA    = 0x1000000,
  URE_TYPE_OUTPUT_EXTRA  = 0x20000000,
};

// Progress types (low 16 bits of a progress record's type).
enum : int32_t {
  URE_PROGRESS_START   = 0x200,
  URE_PROGRESS_END     = 0x400,
  URE_PROGRESS_PERCENT = 0x800,
};

// Trace data types of data blocks.
enum : int32_t {
  URE_DATA_INT    = 1,
  URE_DATA_PTR    = 2,
  URE_DATA_BYTES  = 3,
  URE_DATA_STRING = 4,
  URE_DATA_UINT   = 5,
};

class MsgTokenHolder {
 public:
  static const uint32_t MAX_TOKENS = 10;

  explicit MsgTokenHolder(const char* firstToken = nullptr);
  MsgTokenHolder(const MsgTokenHolder& other);
  MsgTokenHolder& operator=(const MsgTokenHolder&) = delete;
  virtual ~MsgTokenHolder();

  void addToken(const char* text);
  void addToken(uint32_t number);
  void addToken(int32_t number);
  void addToken(uint64_t number);
  void addToken(int64_t number);
  // long long is a type of its own beside int64_t on this platform.
  void addToken(long long number);
  void addToken(unsigned long long number);
  void removeToken(const char* text);
  void removeTokenAt(uint32_t index);
  uint32_t getNumberOfTokens() const;
  uint32_t getTotalTokenSize() const;
  const char* getTokenAt(uint32_t index) const;
  uint32_t getTokensArray(char*** slots);

 private:
  void addFormatted(const char* format, ...);
  char* tokens[MAX_TOKENS];
  uint32_t count;
  uint32_t totalSize;
};

class UREBaseInfo {
 public:
  UREBaseInfo();
  virtual int getObjectType() const = 0;
  virtual ~UREBaseInfo();

  void setFunction(const char* name);
  int getFunction(char* buffer, uint32_t size) const;
  int32_t getType() const;
  void setType(int32_t type);
  int64_t getInfo() const;
  void setInfo(int64_t info);
  int32_t getTPoint() const;
  void setTPoint(int32_t tpoint);

 protected:
  UREBaseInfo(const UREBaseInfo&) = delete;
  UREBaseInfo& operator=(const UREBaseInfo&) = delete;

  int32_t type;
  int64_t info;
  char* function;
  int32_t tpoint;
};

class UREInfo : public UREBaseInfo {
 public:
  // Literal-text record.
  UREInfo(int32_t type, const char* function, int32_t tpoint, int64_t info,
          const char* text, uint32_t formatFlag);
  // Message record.
  UREInfo(int32_t type, const char* function, int32_t tpoint, int64_t info,
          int32_t msgNumber, const MsgTokenHolder* tokens, uint32_t formatFlag);
  UREInfo(const UREInfo& other);
  ~UREInfo() override;
  int getObjectType() const override;

  void setVitals(int32_t type, const char* function, int32_t tpoint, int64_t info,
                 int32_t msgNumber, const MsgTokenHolder* tokens, uint32_t formatFlag);
  int setMessage(const char* text);
  void setMsgNumber(int32_t number);
  void setMsgTokens(const MsgTokenHolder* tokens);
  void setData(const void* block, uint32_t size, int32_t dataType);
  int getMessage(char* buffer, uint32_t size) const;
  uint32_t getMessageSize() const;
  int32_t getMsgNumber() const;
  MsgTokenHolder* getMsgTokens() const;
  const void* getData() const;
  uint32_t getDataSize() const;
  int32_t getDataType() const;
  void enableFormatString(uint32_t flag);
  uint32_t isFormatStringEnabled() const;

 private:
  void clearData();
  void clearTokens();
  void clearText();
  MsgTokenHolder* msgTokens;
  uint32_t formatFlag;
  int32_t msgNumber;
  unsigned char* data;
  int32_t dataType;
  uint32_t dataSize;
  char* message;
};

class UREProgressInfo : public UREBaseInfo {
 public:
  UREProgressInfo(int32_t progressType, int32_t taskID, int64_t value,
                  const char* function, int32_t tpoint, uint32_t fileset);
  ~UREProgressInfo() override;
  int getObjectType() const override;

  int32_t getProgressType() const;
  void setProgressType(int32_t value);
  uint32_t getRunningTime() const;
  uint32_t getPercent() const;
  int32_t getStatus() const;
  void setRunningTime(uint32_t value);
  void setPercent(uint32_t value);
  void setStatus(int32_t value);
  void setTaskName(const char* name);
  int getTaskName(char* buffer, uint32_t size) const;
  int32_t getTaskID() const;
  void setTaskID(int32_t id);
  uint32_t isFileset() const;
  void setFileset(uint32_t flag);

 private:
  int32_t taskID;
  uint32_t fileset;
  char* taskName;
};

#endif
