// The HTML trace writer: a page of nested, coloured blocks, one per function.
#include <cinttypes>
#include <cstring>

#include "zybitrc.h"
#include "zybitrcdata.h"

namespace {

// Turns trace records into HTML on a stream as they arrive, so the page grows with the run. The
// constructor writes the page head, update handles one record at a time, and the destructor writes
// the closing tags. An entry record opens a blockquote and an exit record closes it, with depth
// and colourIndex carrying the nesting from one call to the next. Data blocks go through
// writeDataPart, which picks the form by data type.
const char* const colours[] = {"black", "navy", "gray", "blue", "green", "teal", "lime", "aqua"};
// Must equal the number of entries in colours, since it bounds the index into that array.
const int32_t COLOUR_COUNT = 8;
const char* const SPACER = "<br />&nbsp;&nbsp;&nbsp;&nbsp;";
const uint32_t ROW_BYTES = 16;
const uint32_t HALF_ROW = 8;

}  // namespace

// The stream is kept by reference and must outlive the writer, because the destructor still writes
// to it.
URETraceUtility::URETraceUtility(std::ostream& stream)
    : out(stream), depth(0), functionName(), colourIndex(0) {
  out << "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"" << '\n'
      << "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">" << '\n'
      << "<html><head>" << '\n'
      << "<title>Zyb Install -- URE Trace File</title>" << '\n'
      << "</head><body>" << '\n'
      << "<p><b>This file is intended for Vorlix use only. " << '\n'
      << "Please do not modify this file.</b></p>" << '\n'
      << "<hr />" << '\n';
}

URETraceUtility::~URETraceUtility() {
  out << "<p>End of Trace.</p></body></html>" << '\n';
  out.flush();
}

// Writes exactly two characters and no terminator, high half first: 0xA7 gives 'A' from 0xA7 >> 4
// = 10, then '7'.
void URETraceUtility::byte2Chars(char* target, unsigned char byte) {
  static const char digits[] = "0123456789ABCDEF";
  target[0] = digits[byte >> 4];
  target[1] = digits[byte & 0x0F];
}

// Markup characters such as '<' and '&' come back as '.', which is why the dump can write the
// result without writeEscaped.
char URETraceUtility::byte2ASCII(unsigned char byte) {
  bool letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
  bool digit = byte >= '0' && byte <= '9';
  return (letter || digit || byte == ' ') ? static_cast<char>(byte) : '.';
}

// Function names and string data come from anywhere; they must not become markup.
void URETraceUtility::writeEscaped(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    switch (text[i]) {
      case '&': out << "&amp;"; break;
      case '<': out << "&lt;"; break;
      case '>': out << "&gt;"; break;
      case '"': out << "&quot;"; break;
      case '\'': out << "&#39;"; break;
      default: out << text[i]; break;
    }
  }
}

void URETraceUtility::update(const UREBaseInfo& event) {
  // Only object type 2 may be cast to UREInfo below; anything else is ignored.
  if (event.getObjectType() != 2) return;
  const UREInfo& record = static_cast<const UREInfo&>(event);
  // The buffer is a member, so it is emptied first: the previous record's name cannot show up
  // again if getFunction writes nothing.
  functionName[0] = '\0';
  record.getFunction(functionName, sizeof functionName);

  switch (record.getInfo()) {
    case URE_TRACE_ENTRY:
      writeEntry(record);
      if (record.getData() != nullptr) writeDataPart(record);
      break;
    case URE_TRACE_EXIT:
      writeExit(record);
      break;
    case URE_TRACE_ERROR:
      out << "<font color=\"red\">" << "<br /><b>An error was encountered in function <i>";
      writeEscaped(functionName, strlen(functionName));
      out << "</i>:</b>" << "</font>" << '\n';
      writeDataPart(record);
      break;
    case URE_TRACE_DATA:
      out << "<br /><b>Trace Point #" << record.getTPoint() << " in function <i>";
      writeEscaped(functionName, strlen(functionName));
      out << "</i></b> with data type: " << '\n';
      writeDataPart(record);
      break;
    default:
      writeDataPart(record);
      break;
  }
  out.flush();
}

void URETraceUtility::writeEntry(const UREInfo& record) {
  out << "<blockquote type=\"cite\">" << '\n'
      << "<font color=\"" << colours[colourIndex] << "\">" << '\n'
      << "<b><u>Entered Function <i>";
  writeEscaped(functionName, strlen(functionName));
  out << ":</i></u></b>" << '\n';
  ++depth;
  // The next nested function gets the next colour; after index 7, (7 + 1) % 8 goes back to 0.
  colourIndex = (colourIndex + 1) % COLOUR_COUNT;
}

void URETraceUtility::writeExit(const UREInfo& record) {
  // An exit can arrive without its entry when tracing is switched on inside a function, so neither
  // this index nor depth may fall below 0.
  if (colourIndex > 0) --colourIndex;
  out << "<br /><u><b>Exited Function <i>";
  writeEscaped(functionName, strlen(functionName));
  out << "</i></b>";
  if (record.getDataType() == URE_DATA_INT && record.getData() != nullptr)
    out << " with Return Code: " << ureTraceBlockInteger(record.getData(), record.getDataSize());
  out << "</u>" << '\n' << "</font>" << '\n';
  if (depth > 0) {
    --depth;
    out << "</blockquote>";
  }
}

void URETraceUtility::writeDataPart(const UREInfo& record) {
  const void* data = record.getData();
  uint32_t size = record.getDataSize();
  switch (record.getDataType()) {
    case URE_DATA_INT:
      out << "INTEGER" << SPACER << "<u>Integer Data</u>: " << ureTraceBlockInteger(data, size) << '\n';
      break;
    case URE_DATA_PTR:
      // The whole pointer, not only its first four bytes.
      out << "POINTER" << SPACER << "<u>Pointer Data</u>: "
          << static_cast<int64_t>(ureTraceBlockPointer(data, size)) << '\n';
      break;
    case URE_DATA_STRING:
      out << "STRING" << SPACER << "<u>String Data</u>:<pre>";
      if (data != nullptr) {
        // Senders may count the terminator in the size; the text ends there.
        const char* text = static_cast<const char*>(data);
        writeEscaped(text, strnlen(text, size));
      }
      out << "</pre>" << '\n';
      break;
    case URE_DATA_BYTES:
      writeBinaryDump(static_cast<const unsigned char*>(data), size);
      break;
    // URE_DATA_UINT has no case of its own and lands here. The dump's opening words, BINARY DATA,
    // finish the sentence begun below.
    default:
      out << "Unknown type: " << record.getDataType() << ", treating as ";
      writeBinaryDump(static_cast<const unsigned char*>(data), size);
      break;
  }
}

// Eight positions of a row: the bytes in hexadecimal, blanks after the end.
void URETraceUtility::writeDumpHalf(const unsigned char* row, uint32_t filled, uint32_t from) {
  // A position takes three characters, filled or not. With filled 12 and from 8, positions 8 to 11
  // print bytes and 12 to 15 print blanks.
  for (uint32_t i = from; i < from + HALF_ROW; ++i) {
    if (i < filled) {
      char hex[3] = {0};
      byte2Chars(hex, row[i]);
      out << hex << ' ';
    } else {
      out << "   ";
    }
  }
}

void URETraceUtility::writeBinaryDump(const unsigned char* data, uint32_t size) {
  out << "BINARY DATA" << '\n' << "<br />Trace contains " << size << " bytes of data." << '\n';
  if (size == 0 || data == nullptr) return;
  out << "<pre>" << '\n';
  for (uint32_t start = 0; start < size; start += ROW_BYTES) {
    const unsigned char* row = data + start;
    // The last row may be short: 20 bytes give one row of 16 and one of 20 - 16 = 4. Positions
    // from filled on lie outside the block and must not be read.
    uint32_t filled = size - start < ROW_BYTES ? size - start : ROW_BYTES;
    bool secondHalf = filled > HALF_ROW;
    writeDumpHalf(row, filled, 0);
    if (secondHalf) out << " - ";
    writeDumpHalf(row, filled, HALF_ROW);
    out << " | ";
    for (uint32_t i = 0; i < ROW_BYTES; ++i) {
      if (i == HALF_ROW) out << (secondHalf ? '-' : ' ');
      out << (i < filled ? byte2ASCII(row[i]) : ' ');
    }
    out << '\n';
  }
  out << '\n' << "</pre>" << '\n';
}
