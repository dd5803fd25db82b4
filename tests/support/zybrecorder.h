// The tests' one event recorder: an observer that keeps a copy of every event
// it sees, for assertions. It records what it is handed (register it where
// the events come from), or, made with ZYB_ON_ENGINE, it registers itself on
// the engine while it lives.
#ifndef ZYBRECORDER_H
#define ZYBRECORDER_H

#include <cstdint>
#include <string>
#include <vector>
#include "zybiobs.h"

struct ZybRecordedEvent {
  int objectType = 0;  // 1 progress, 2 info
  int32_t type = 0;
  std::string function;
  int32_t tpoint = 0;
  long long info = 0;  // return code, progress value
  int32_t msgNumber = 0;
  std::vector<std::string> tokens;
  std::string text;      // the message as an observer gets it
  std::string data;      // a record's data block (a trace record's data)
  uint32_t dataSize = 0;  // the size the record gives, with or without a block
  int32_t dataType = 0;
  uint32_t formatFlag = 0;
  std::string taskName;  // progress records
  int32_t taskID = 0;
  int32_t progressType = 0;
  uint32_t fileset = 0;
};

enum ZybRecorderPlace { ZYB_ON_ENGINE };

class ZybRecorder : public IObserver {
 public:
  ZybRecorder();
  explicit ZybRecorder(ZybRecorderPlace place);
  ~ZybRecorder() override;
  ZybRecorder(const ZybRecorder&) = delete;
  ZybRecorder& operator=(const ZybRecorder&) = delete;

  void update(const UREBaseInfo& event) override;
  // The message numbers seen, in order.
  std::vector<int32_t> numbers() const;
  // The messages of one number, in order.
  std::vector<ZybRecordedEvent> withMessage(int msgNumber) const;

  std::vector<ZybRecordedEvent> events;

 private:
  bool onEngine = false;
};

#endif
