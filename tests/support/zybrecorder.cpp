// The tests' one event recorder.
#include "zybrecorder.h"

#include <vector>
#include "zybiinfo.h"
#include "zybure.h"

ZybRecorder::ZybRecorder() { setEnabled(1); }

ZybRecorder::ZybRecorder(ZybRecorderPlace) : onEngine(true) {
  setEnabled(1);
  URE::getInstance()->addObserver(*this);
}

// The engine may have been made anew meanwhile: it is looked up again.
ZybRecorder::~ZybRecorder() {
  if (onEngine) URE::getInstance()->deleteObserver(*this);
}

void ZybRecorder::update(const UREBaseInfo& event) {
  ZybRecordedEvent record;
  record.objectType = event.getObjectType();
  record.type = event.getType();
  char function[512] = {0};
  event.getFunction(function, sizeof(function));
  record.function = function;
  record.tpoint = event.getTPoint();
  record.info = event.getInfo();
  if (const UREInfo* info = dynamic_cast<const UREInfo*>(&event)) {
    record.msgNumber = info->getMsgNumber();
    if (const MsgTokenHolder* tokens = info->getMsgTokens()) {
      for (uint32_t i = 0; i < tokens->getNumberOfTokens(); ++i) {
        record.tokens.push_back(tokens->getTokenAt(i) ? tokens->getTokenAt(i) : "");
      }
    }
    // Trace records carry data only; asking them for a text would trace again.
    if (record.type != URE_TYPE_TRACE) {
      std::vector<char> text(info->getMessageSize() + 4096, '\0');
      info->getMessage(text.data(), static_cast<uint32_t>(text.size()));
      record.text = text.data();
    }
    if (info->getData()) {
      record.data.assign(static_cast<const char*>(info->getData()), info->getDataSize());
    }
    record.dataSize = info->getDataSize();
    record.dataType = info->getDataType();
    record.formatFlag = info->isFormatStringEnabled();
  } else if (const UREProgressInfo* progress = dynamic_cast<const UREProgressInfo*>(&event)) {
    char name[1024] = {0};
    progress->getTaskName(name, sizeof(name));
    record.taskName = name;
    record.fileset = progress->isFileset();
    record.taskID = progress->getTaskID();
    record.progressType = progress->getProgressType();
  }
  events.push_back(record);
}

std::vector<int32_t> ZybRecorder::numbers() const {
  std::vector<int32_t> out;
  for (const ZybRecordedEvent& event : events) out.push_back(event.msgNumber);
  return out;
}

std::vector<ZybRecordedEvent> ZybRecorder::withMessage(int msgNumber) const {
  std::vector<ZybRecordedEvent> found;
  for (const ZybRecordedEvent& event : events)
    if (event.objectType == 2 && event.msgNumber == msgNumber) found.push_back(event);
  return found;
}
