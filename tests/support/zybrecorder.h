// An observer that keeps a copy of every event it sees, for assertions.
#ifndef ZYBRECORDER_H
#define ZYBRECORDER_H

#include <cstdint>
#include <string>
#include <vector>
#include "zybiobs.h"

struct ZybRecordedEvent {
  int objectType = 0;
  int32_t type = 0;
  std::string function;
  int32_t tpoint = 0;
  int64_t info = 0;
  int32_t msgNumber = 0;
  std::vector<std::string> tokens;
  std::string text;      // the message as an observer gets it
  std::string data;      // a trace record's data block
  std::string taskName;  // progress records
  uint32_t fileset = 0;
};

class ZybRecorder : public IObserver {
 public:
  ZybRecorder() { setEnabled(1); }
  void update(const UREBaseInfo& event) override;
  std::vector<ZybRecordedEvent> events;
  // The message numbers seen, in order.
  std::vector<int32_t> numbers() const;
};

#endif
