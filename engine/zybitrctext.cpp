// The text trace writer: one line per record in the trace file.
#include <cinttypes>
#include <cstring>
#include <string>

#include "zybicodes.h"
#include "zybitrc.h"
#include "zybitrcdata.h"

namespace ureTextTrace {
// Writes trace records as numbered, indented lines to the trace's current file. otherCallback
// switches tracing off, counts the record and passes it to writeLine, which prints the prefix and
// hands a data block to writeData. counter and pos are process-wide and carry the line number and
// nesting depth from record to record, so records must arrive in the order the functions run.
int32_t counter = 0;
int32_t pos = 0;
}  // namespace ureTextTrace

namespace {

void writeHexBytes(FILE* out, const unsigned char* data, uint32_t size, const char* format) {
  for (uint32_t i = 0; i < size; ++i) fprintf(out, format, data[i]);
}

// The block need not be aligned for T, so the value is copied out. The block must hold at least
// sizeof(T) bytes, and format must match T.
template <typename T>
void writeValue(FILE* out, const unsigned char* data, const char* format) {
  T value;
  memcpy(&value, data, sizeof value);
  fprintf(out, format, value);
}

void writeNumber(FILE* out, const unsigned char* data, uint32_t size, bool isSigned) {
  if (size == 4) {
    if (isSigned)
      writeValue<int32_t>(out, data, "INT = %" PRId32);
    else
      writeValue<uint32_t>(out, data, "UINT = %" PRIu32);
  } else if (size == 8) {
    if (isSigned)
      writeValue<int64_t>(out, data, "INT64 = %" PRId64);
    else
      writeValue<uint64_t>(out, data, "UINT64 = %" PRIu64);
  } else {
    // Other sizes are printed in memory order: the two bytes 01 02 give "size = 2, DATA = 0x0102".
    fprintf(out, "size = %u, DATA = 0x", size);
    writeHexBytes(out, data, size, "%02x");
  }
}

void writeData(FILE* out, const UREInfo& record) {
  const unsigned char* data = static_cast<const unsigned char*>(record.getData());
  uint32_t size = record.getDataSize();
  switch (record.getDataType()) {
    case URE_DATA_INT:
    case URE_DATA_UINT:
      writeNumber(out, data, size, record.getDataType() == URE_DATA_INT);
      break;
    case URE_DATA_PTR:
      fprintf(out, "PTR = %p", reinterpret_cast<void*>(ureTraceBlockPointer(data, size)));
      break;
    case URE_DATA_BYTES:
      fputs("DATA =", out);
      writeHexBytes(out, data, size, " %02x");
      break;
    // The block need not end with a terminator, so the text is copied into a std::string first; %s
    // then stops at the first zero byte.
    case URE_DATA_STRING:
      if (data == nullptr)
        fputs("STRING = (null)", out);
      else
        fprintf(out, "STRING = %s", std::string(reinterpret_cast<const char*>(data), size).c_str());
      break;
    default:
      break;
  }
}

void writeLine(FILE* out, const UREBaseInfo& event) {
  char function[200] = {0};
  char message[200] = {0};
  event.getFunction(function, sizeof function);
  const UREInfo& record = static_cast<const UREInfo&>(event);
  // A catalogue message that does not fit is left out rather than shown cut.
  if (record.getMessage(message, sizeof message) == URE_RC_BUFFER_TOO_SMALL &&
      record.getMsgNumber() != 0)
    message[0] = '\0';

  const bool isTrace = event.getType() == URE_TYPE_TRACE;
  const int64_t kind = event.getInfo();
  char marker = '|';
  if (isTrace && kind == URE_TRACE_ENTRY) {
    ++ureTextTrace::pos;
    marker = '/';
  } else if (isTrace && kind == URE_TRACE_EXIT) {
    marker = '\\';
  }

  fprintf(out, "%-7d", ureTextTrace::counter);
  // A nested entry has pos 2 and prints one bar before its '/'. Its exit still sees pos 2, so the
  // backslash falls in the same column.
  for (int32_t i = 1; i < ureTextTrace::pos; ++i) fputc('|', out);
  fprintf(out, "%c ", marker);
  if (!isTrace) fputs("INFORMATION-", out);

  char kindText[16];
  if (isTrace && kind == URE_TRACE_ENTRY)
    snprintf(kindText, sizeof kindText, "ENTRY");
  else if (isTrace && kind == URE_TRACE_EXIT)
    snprintf(kindText, sizeof kindText, "EXIT");
  else
    snprintf(kindText, sizeof kindText, "%d", event.getTPoint());
  const char* word = "";
  if (isTrace && kind == URE_TRACE_ERROR) word = "ERROR";
  if (isTrace && kind == URE_TRACE_DATA) word = "DATA";

  fprintf(out, "%s %s -%s-  %s, ", function, kindText, word, message);
  if (record.getDataSize() != 0) writeData(out, record);
  fputc('\n', out);
  // Lowered only after the line is out, to keep that column. The check covers an exit whose entry
  // came before tracing was on.
  if (isTrace && kind == URE_TRACE_EXIT && ureTextTrace::pos > 0) --ureTextTrace::pos;
}

}  // namespace

void otherCallback(const UREBaseInfo& event) {
  URETrace* trace = URETrace::getInstance();
  // A record raised during the write below is dropped here, uncounted, which stops the recursion.
  if (!trace->isEnabled()) return;
  FILE* out = trace->getTraceFile();
  // Off while writing, so that the message lookups below trace nothing.
  trace->setEnabled(0);
  ++ureTextTrace::counter;
  if (event.getObjectType() == 2) writeLine(out, event);
  // A return added between the two setEnabled calls would leave tracing off.
  trace->setEnabled(1);
}
