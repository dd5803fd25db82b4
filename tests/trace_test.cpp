// The trace: its records, the text and HTML writers, the trace file and the
// registry library's trace.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "zybcattest.h"
#include "zybisecret.h"
#include "zybitrc.h"
#include "zybosse.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"
#include "zybure.h"

namespace {

// Yields an empty list when the file cannot be opened, so an empty result alone does not tell a
// missing file from an empty one. A last line without a newline still counts as a line.
std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The text writer on a trace file of its own, counters from zero.
class TextTrace : public ::testing::Test {
 protected:
  // The counter and the depth are static and live on from test to test in one process, so they are
  // set to zero before the writer is registered. The trace is switched on last, when file,
  // counters and observer are all in place. mkstemp only reserves the name; its descriptor is
  // closed because the trace opens the file by path.
  void SetUp() override {
    char pattern[] = "/tmp/zybtrace.XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    path = pattern;
    trace = URETrace::getInstance();
    ASSERT_EQ(trace->setTraceFile(path.c_str()), 0);
    ureTextTrace::counter = 0;
    ureTextTrace::pos = 0;
    trace->addObserver(writer);
    trace->setEnabled(1);
  }
  // The trace is a singleton that outlives the fixture, while the writer is a member of it. The
  // writer must be taken off the observer list before it is destroyed, and the trace must leave
  // the temporary file before that is unlinked.
  void TearDown() override {
    trace->setEnabled(0);
    trace->deleteObserver(writer);
    trace->setTraceFile("");
    unlink(path.c_str());
  }
  std::vector<std::string> lines() { return readLines(path); }

  std::string path;
  URETrace* trace = nullptr;
  UtilityObserver writer;
};

// An entry prints its "/" at the current depth and then deepens; an exit comes back up first and
// then prints its "\". So the inner entry is "|/", the error inside it has two bars at depth 2,
// and the inner exit is "|\" again.
TEST_F(TextTrace, EntryDataErrorAndExitLinesNest) {
  URETrace::trcEntry("URE::start");
  ureTraceInt("URE::start", 10, 42);
  URETrace::trcEntry("URE::inner");
  ureTraceErrorText("URE::inner", 20, "bad");
  URETrace::trcExit("URE::inner", 5);
  URETrace::trcExit("URE::start", static_cast<uint64_t>(7));
  // The depth is already 0 here and must not go negative: the next entry still starts in the first
  // column. The value is the largest 32-bit unsigned number, which would show as -1 if it were
  // printed as signed.
  URETrace::trcExit("URE::stray", static_cast<uint32_t>(4294967295u));  // no matching entry
  URETrace::trcEntry("URE::after");

  const std::vector<std::string> expected = {
      "1      / URE::start ENTRY --  , ",
      "2      | URE::start 10 -DATA-  , INT = 42",
      "3      |/ URE::inner ENTRY --  , ",
      "4      || URE::inner 20 -ERROR-  , STRING = bad",
      "5      |\\ URE::inner EXIT --  , INT = 5",
      "6      \\ URE::start EXIT --  , UINT64 = 7",
      "7      \\ URE::stray EXIT --  , UINT = 4294967295",
      "8      / URE::after ENTRY --  , ",
  };
  EXPECT_EQ(lines(), expected);
  // Only "URE::after" is still open: the stray exit took nothing from the depth.
  EXPECT_EQ(ureTextTrace::pos, 1);
}

// Type and size together choose the form. An integer type with a size of 3 has no matching width
// and falls back to a hex dump with its size, while the unknown type 9 prints no data at all. The
// depth is 0 throughout, yet data lines still carry one bar.
TEST_F(TextTrace, DataBlocksAreShownByTypeAndSize) {
  const unsigned char three[] = {0x01, 0xab, 0xff};
  const int64_t minusOne = -1;
  // Above the signed 32-bit range, so a writer that treated it as signed would show -294967296.
  const uint32_t big = 4000000000u;
  // Only the value is shown and the address is never followed. It needs 47 bits, so a pointer cut
  // to 32 bits would lose its upper digits.
  void* pointer = reinterpret_cast<void*>(static_cast<uintptr_t>(0x7f12345678abULL));
  // Read with the low byte first, 34 12 gives 0x1234. The expected text therefore holds on a
  // little-endian machine.
  const unsigned char shortPointer[] = {0x34, 0x12};
  const char text[] = {'a', 'b', 'c', 'd'};
  URETrace::trcData("f", 10, three, 3, URE_DATA_INT);
  URETrace::trcData("f", 20, three, 3, URE_DATA_BYTES);
  URETrace::trcData("f", 30, &minusOne, 8, URE_DATA_INT);
  URETrace::trcData("f", 40, &big, 4, URE_DATA_UINT);
  URETrace::trcData("f", 50, &pointer, sizeof pointer, URE_DATA_PTR);
  URETrace::trcData("f", 60, shortPointer, 2, URE_DATA_PTR);
  URETrace::trcData("f", 70, text, 3, URE_DATA_STRING);  // ends after the size, not at a NUL
  URETrace::trcData("f", 80, three, 3, 9);
  URETrace::trcData("f", 90, three, 3, URE_DATA_UINT);

  const std::vector<std::string> expected = {
      "1      | f 10 -DATA-  , size = 3, DATA = 0x01abff",
      "2      | f 20 -DATA-  , DATA = 01 ab ff",
      "3      | f 30 -DATA-  , INT64 = -1",
      "4      | f 40 -DATA-  , UINT = 4000000000",
      "5      | f 50 -DATA-  , PTR = 0x7f12345678ab",
      "6      | f 60 -DATA-  , PTR = 0x1234",
      "7      | f 70 -DATA-  , STRING = abc",
      "8      | f 80 -DATA-  , ",
      "9      | f 90 -DATA-  , size = 3, DATA = 0x01abff",
  };
  EXPECT_EQ(lines(), expected);
}

// The codes 1 to 4 are the same numbers that mark entry, exit, data and error in a trace record,
// so the writer has to look at the event type before it reads them that way. The depth starts at 1
// so that a code 2 mistaken for an exit would be able to lower it.
TEST_F(TextTrace, EngineEventsAreInformationAndProgressOnlyCounts) {
  // Return codes 1 to 4 of a message are no entry, exit, data or error.
  ureTextTrace::pos = 1;
  for (int64_t code = 1; code <= 4; ++code) {
    UREInfo message(URE_TYPE_LOG_ERROR, "URE::start", 30, code, "Done", 0);
    UREProgressInfo progress(URE_PROGRESS_START, 6, 10, "task", 0, 0);
    writer.update(message);
    // Progress takes a line number but writes no line. Each turn uses two numbers, so the messages
    // get 1, 3, 5 and 7 and the counter ends at 8.
    writer.update(progress);
  }
  const std::vector<std::string> expected = {
      "1      | INFORMATION-URE::start 30 --  Done, ",
      "3      | INFORMATION-URE::start 30 --  Done, ",
      "5      | INFORMATION-URE::start 30 --  Done, ",
      "7      | INFORMATION-URE::start 30 --  Done, ",
  };
  EXPECT_EQ(lines(), expected);
  EXPECT_EQ(ureTextTrace::pos, 1);
  EXPECT_EQ(ureTextTrace::counter, 8);
}

// Two paths are checked: trcEntry goes through the switched-off trace, and update() is called on
// the writer directly. The second shows that the writer itself looks at the switch, and it does so
// before it counts.
TEST_F(TextTrace, DisabledTraceSendsAndWritesNothing) {
  trace->setEnabled(0);
  URETrace::trcEntry("URE::start");
  UREInfo message(URE_TYPE_LOG, "URE::start", 0, 0, "Done", 0);
  writer.update(message);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(ureTextTrace::counter, 0);
}

// The function name and the message text are cut separately, each to its own 199 characters, and
// the rest of the line is written as usual. The size is asserted first because the next check
// indexes the list.
TEST_F(TextTrace, LongTextsAreCutTo199Characters) {
  const std::string name(300, 'n');
  UREInfo message(URE_TYPE_LOG, name.c_str(), 1, 0, std::string(300, 'm').c_str(), 0);
  writer.update(message);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0], "1      | INFORMATION-" + std::string(199, 'n') + " 1 --  " +
                            std::string(199, 'm') + ", ");
}

// The text writer on message events whose texts come from a small catalogue.
class TextTraceMessages : public TextTrace {
 protected:
  void SetUp() override {
    // Set up before the trace is on, so that none of it reaches the file.
    scratch = zybScratchDir();
    // The catalogue lies at locale/<language>/zybistring.cat below the runtime location, so the
    // directory name here has to agree with the language set below. The three texts are one that
    // fits, one that is too long as it stands, and one that grows too long through its token.
    ASSERT_EQ(zybWriteCatalogue(scratch + "/img/locale/en_US/zybistring.cat",
                                {{100, "File %1 not found"},
                                 {101, std::string(250, 'm')},
                                 {102, "%1 and %1"}}),
              0);
    URE::getInstance()->setRuntimeLocation((scratch + "/img").c_str());
    URE::getInstance()->setLanguage("en_US");
    TextTrace::SetUp();
  }
  // The trace goes off before the catalogue's location is reset and its directory removed, so no
  // event is written while the texts are being taken away.
  void TearDown() override {
    TextTrace::TearDown();
    URE::getInstance()->setRuntimeLocation("");
    zybRemoveScratch(scratch);
  }
  std::string scratch;
};

// A text that does not fit is dropped whole, not cut as a text passed in directly is. Message 102
// has 9 characters in the catalogue, but with a token of 100 characters in both places it becomes
// 100 + 5 + 100 = 205, over the limit of 199. The line itself is still written and numbered, with
// nothing between the dashes and the comma.
TEST_F(TextTraceMessages, CatalogueTextsAreShownWholeOrNotAtAll) {
  struct Case {
    int32_t number;
    std::string token;
    std::string shown;
  };
  const Case cases[] = {
      {100, "x.dat", "File x.dat not found"},
      {101, "", ""},                       // longer than the writer's 199 characters
      {102, std::string(100, 't'), ""},    // fits the check, but not after insertion
      {4711, "", ""},                      // not in the catalogue
  };
  std::vector<std::string> expected;
  int line = 0;
  for (const Case& c : cases) {
    // Declared before the message that is given its address, so it is still alive when the writer
    // inserts the tokens.
    MsgTokenHolder tokens;
    if (!c.token.empty()) tokens.addToken(c.token.c_str());
    UREInfo message(URE_TYPE_LOG, "f", 0, 0, c.number, c.token.empty() ? nullptr : &tokens, 0);
    writer.update(message);
    char number[8];
    // The line number is left-aligned in seven columns; with the terminator that fills the buffer
    // of 8 exactly.
    snprintf(number, sizeof number, "%-7d", ++line);
    expected.push_back(std::string(number) + "| INFORMATION-f 0 --  " + c.shown + ", ");
  }
  EXPECT_EQ(lines(), expected);
}

// A directory cannot be opened for writing, which makes "/tmp" a reliable failure even for root.
// The trace goes on to the standard error stream but still reports the name it was asked for, so
// the name alone does not tell where the output goes.
TEST(TraceFile, UnopenableFileFallsBackToStandardError) {
  URETrace* trace = URETrace::getInstance();
  EXPECT_EQ(trace->setTraceFile("/tmp"), 5054);
  EXPECT_EQ(trace->getTraceFile(), stderr);
  char name[1024];
  trace->getTraceFileName(name);
  EXPECT_STREQ(name, "/tmp");
}

TEST(TraceFile, AppendKeepsWhatIsThere) {
  char pattern[] = "/tmp/zybtrace.XXXXXX";
  int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "old\n", 4), 4);
  close(fd);
  URETrace* trace = URETrace::getInstance();
  ASSERT_EQ(trace->setTraceFileAppend(pattern), 0);
  fputs("new\n", trace->getTraceFile());
  // The trace leaves the file before it is read back, since text from fputs can stay in the
  // stream's buffer until the stream is flushed or closed.
  trace->setTraceFile("");
  EXPECT_EQ(readLines(pattern), (std::vector<std::string>{"old", "new"}));
  unlink(pattern);
}

// Records of the trace as seen by an observer, one line each: kind,
// function, point, data size/type and a text block.
std::vector<std::string> recordLines(const ZybRecorder& recorder) {
  std::vector<std::string> lines;
  for (const ZybRecordedEvent& r : recorder.events) {
    // Only string blocks are put into the line; other types would add raw bytes to the text being
    // compared. A string record reads "3 f 20 2/4 ab": kind 3, function f, point 20, 2 bytes of
    // type 4.
    const std::string data = r.dataType == URE_DATA_STRING ? r.data : std::string();
    lines.push_back(std::to_string(r.info) + " " + r.function + " " + std::to_string(r.tpoint) +
                    " " + std::to_string(r.dataSize) + "/" + std::to_string(r.dataType) +
                    (data.empty() ? "" : " " + data));
  }
  return lines;
}

// Entries are recorded at point 0 and exits at 999. The type gives only the signedness, 1 for
// signed and 5 for unsigned, and the size tells 32 from 64 bits: an int64_t exit is 8/1, a
// uint32_t exit is 4/5.
TEST(TraceRecords, CallsFixKindPointSizeAndType) {
  URETrace* trace = URETrace::getInstance();
  ZybRecorder collector;
  trace->addObserver(collector);
  trace->setEnabled(1);
  URETrace::trcEntry("f");
  URETrace::trcExit("f", static_cast<int32_t>(1));
  URETrace::trcExit("f", static_cast<uint32_t>(1));
  URETrace::trcExit("f", static_cast<int64_t>(1));
  URETrace::trcExit("f", static_cast<uint64_t>(1));
  // Where int64_t is long, long long is a type of its own, and this call would be ambiguous
  // without an overload that takes it.
  URETrace::trcExit("f", 1LL);
  URETrace::trcData("f", 20, "ab", 2, URE_DATA_STRING);
  // The size and type that come with a null pointer are not kept: the record shows 0/3, as an
  // entry without data does, and not the 5/1 of the call.
  URETrace::trcError("f", 30, nullptr, 5, URE_DATA_INT);  // no block: none is recorded
  trace->setEnabled(0);
  URETrace::trcEntry("unseen");
  trace->deleteObserver(collector);

  const std::vector<std::string> expected = {
      "1 f 0 0/3", "2 f 999 4/1", "2 f 999 4/5", "2 f 999 8/1",
      "2 f 999 8/5", "2 f 999 8/1", "3 f 20 2/4 ab", "4 f 30 0/3",
  };
  EXPECT_EQ(recordLines(collector), expected);
  for (const ZybRecordedEvent& r : collector.events) EXPECT_EQ(r.formatFlag, 1u);
  for (const ZybRecordedEvent& r : collector.events) EXPECT_EQ(r.type, URE_TYPE_TRACE);
}

// ---------------------------------------------------------------- HTML writer

std::string htmlOf(void (*produce)(URETraceUtility&)) {
  std::ostringstream out;
  {
    // The inner scope ends the writer's life before the stream is read, because the closing lines
    // of the page are only complete once its destructor has run.
    URETraceUtility writer(out);
    produce(writer);
  }
  return out.str();
}

// Cuts a page down to what the records produced, and checks on the way that the page ends with its
// closing lines. It takes a finished page, as htmlOf() returns it. No newline is added at the cut,
// so a body may end directly in "</blockquote>".
std::string bodyOf(const std::string& page) {
  const std::string head = "<hr />\n";
  const std::string tail = "<p>End of Trace.</p></body></html>\n";
  size_t start = page.find(head);
  EXPECT_NE(start, std::string::npos);
  EXPECT_EQ(page.compare(page.size() - tail.size(), tail.size(), tail), 0);
  return page.substr(start + head.size(), page.size() - tail.size() - start - head.size());
}

UREInfo traceRecord(int32_t kind, const char* function, int32_t tpoint, const void* data,
                    uint32_t size, int32_t type) {
  // The kind travels in the argument that holds the return code of an ordinary message. With null
  // data no block is set, and the size and type given by the caller have no effect.
  UREInfo record(URE_TYPE_TRACE, function, tpoint, kind, 0, nullptr, 1);
  if (data) record.setData(data, size, type);
  return record;
}

TEST(HtmlTrace, PageHeadAndEnd) {
  const std::string page = htmlOf([](URETraceUtility&) {});
  EXPECT_EQ(page,
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\n"
            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
            "<html><head>\n"
            "<title>Zyb Install -- URE Trace File</title>\n"
            "</head><body>\n"
            "<p><b>This file is intended for Vorlix use only. \n"
            "Please do not modify this file.</b></p>\n"
            "<hr />\n"
            "<p>End of Trace.</p></body></html>\n");
}

// Entry opens a blockquote and a font element and the exit closes both, in reverse order. The
// error shows its function but not its point number 20, the exit value appears without a type
// name, and the progress event leaves no mark on the page.
TEST(HtmlTrace, EntryDataErrorAndExit) {
  const std::string body = bodyOf(htmlOf([](URETraceUtility& w) {
    int32_t value = -7;
    w.update(traceRecord(URE_TRACE_ENTRY, "URE::start", 0, nullptr, 0, URE_DATA_BYTES));
    w.update(traceRecord(URE_TRACE_DATA, "URE::start", 10, &value, 4, URE_DATA_INT));
    w.update(traceRecord(URE_TRACE_ERROR, "URE::start", 20, "oops", 4, URE_DATA_STRING));
    w.update(traceRecord(URE_TRACE_EXIT, "URE::start", 999, &value, 4, URE_DATA_INT));
    w.update(UREProgressInfo(URE_PROGRESS_START, 6, 1, "ignored", 0, 0));
  }));
  EXPECT_EQ(body,
            "<blockquote type=\"cite\">\n"
            "<font color=\"black\">\n"
            "<b><u>Entered Function <i>URE::start:</i></u></b>\n"
            "<br /><b>Trace Point #10 in function <i>URE::start</i></b> with data type: \n"
            "INTEGER<br />&nbsp;&nbsp;&nbsp;&nbsp;<u>Integer Data</u>: -7\n"
            "<font color=\"red\"><br /><b>An error was encountered in function <i>URE::start</i>:</b></font>\n"
            "STRING<br />&nbsp;&nbsp;&nbsp;&nbsp;<u>String Data</u>:<pre>oops</pre>\n"
            "<br /><u><b>Exited Function <i>URE::start</i></b> with Return Code: -7</u>\n"
            "</font>\n"
            "</blockquote>");
}

// The return code does not fit into 32 bits, and neither does the pointer, which this writer shows
// in decimal: 0x7f0000000001 is 139637976727553. The short block has two equal bytes, so 0x0101 =
// 257 holds in either byte order, and only if nothing beyond the two bytes is mixed in.
TEST(HtmlTrace, FullWidthValuesAndShortBlocks) {
  const std::string body = bodyOf(htmlOf([](URETraceUtility& w) {
    int64_t code = -5000000000LL;
    void* pointer = reinterpret_cast<void*>(static_cast<uintptr_t>(0x7f0000000001ULL));
    unsigned char two[] = {0x01, 0x01};
    w.update(traceRecord(URE_TRACE_EXIT, "f", 999, &code, 8, URE_DATA_INT));
    w.update(traceRecord(URE_TRACE_DATA, "f", 10, &pointer, sizeof pointer, URE_DATA_PTR));
    w.update(traceRecord(URE_TRACE_DATA, "f", 20, two, 2, URE_DATA_INT));
  }));
  EXPECT_NE(body.find("with Return Code: -5000000000</u>"), std::string::npos) << body;
  EXPECT_NE(body.find("<u>Pointer Data</u>: 139637976727553\n"), std::string::npos) << body;
  EXPECT_NE(body.find("<u>Integer Data</u>: 257\n"), std::string::npos) << body;
}

TEST(HtmlTrace, StringDataEndsAtItsTerminatorOrSize) {
  struct Case {
    const char* data;
    uint32_t size;
    const char* shown;
  };
  const Case cases[] = {
      {"text", 5, "text"},  // the size counts the terminator
      {"text", 2, "te"},
      {"", 0, ""},          // an empty text is still a text
  };
  for (const Case& c : cases) {
    // A stream and a writer for each case, so that every page holds exactly one record.
    std::ostringstream out;
    {
      URETraceUtility writer(out);
      UREInfo record(URE_TYPE_TRACE, "f", 10, URE_TRACE_DATA, 0, nullptr, 1);
      record.setData(c.data, c.size, URE_DATA_STRING);
      writer.update(record);
    }
    const std::string body = bodyOf(out.str());
    EXPECT_EQ(body, "<br /><b>Trace Point #10 in function <i>f</i></b> with data type: \n"
                    "STRING<br />&nbsp;&nbsp;&nbsp;&nbsp;<u>String Data</u>:<pre>" +
                        std::string(c.shown) + "</pre>\n")
        << c.size;
  }
}

// The size 22 is the whole string without its terminator. Quotes are escaped as well as angle
// brackets and ampersands, and the function name goes through the same escaping as the data.
TEST(HtmlTrace, MarkupInNamesAndStringsIsEscaped) {
  const std::string body = bodyOf(htmlOf([](URETraceUtility& w) {
    w.update(traceRecord(URE_TRACE_DATA, "a<b>&\"c\"", 10, "<script>x & y</script>", 22,
                         URE_DATA_STRING));
  }));
  EXPECT_EQ(body,
            "<br /><b>Trace Point #10 in function <i>a&lt;b&gt;&amp;&quot;c&quot;</i></b> with data type: \n"
            "STRING<br />&nbsp;&nbsp;&nbsp;&nbsp;<u>String Data</u>:<pre>&lt;script&gt;x &amp; y&lt;/script&gt;</pre>\n");
}

// A row holds 16 bytes, so byte 17 starts a second one. Each byte missing from a row is replaced
// by three blanks: 7 in the first half and 8 in the second after "51", 3 and 8 after the five-byte
// block. The text column is filled up to 17 characters, the width of two halves and their dash. A
// record without data gets the count line but no dump.
TEST(HtmlTrace, BinaryDumpRows) {
  const std::string body = bodyOf(htmlOf([](URETraceUtility& w) {
    unsigned char bytes[17];
    for (int i = 0; i < 17; ++i) bytes[i] = static_cast<unsigned char>('A' + i);
    // This takes the place of 'D' and shows that a NUL neither ends the dump nor reaches the text
    // column, where it becomes a dot.
    bytes[3] = 0x00;
    w.update(traceRecord(URE_TRACE_DATA, "f", 10, bytes, 17, URE_DATA_BYTES));
    w.update(traceRecord(URE_TRACE_DATA, "f", 20, bytes, 5, 7));
    w.update(traceRecord(URE_TRACE_DATA, "f", 30, nullptr, 0, URE_DATA_BYTES));
  }));
  const std::string pointTen = "<br /><b>Trace Point #10 in function <i>f</i></b> with data type: \n";
  const std::string expected =
      pointTen + "BINARY DATA\n<br />Trace contains 17 bytes of data.\n<pre>\n" +
      "41 42 43 00 45 46 47 48  - 49 4A 4B 4C 4D 4E 4F 50  | ABC.EFGH-IJKLMNOP\n" +
      "51 " + std::string(7 * 3 + 8 * 3, ' ') + " | Q" + std::string(16, ' ') + "\n" +
      "\n</pre>\n" +
      "<br /><b>Trace Point #20 in function <i>f</i></b> with data type: \n" +
      "Unknown type: 7, treating as BINARY DATA\n<br />Trace contains 5 bytes of data.\n<pre>\n" +
      "41 42 43 00 45 " + std::string(3 * 3 + 8 * 3, ' ') + " | ABC.E" + std::string(12, ' ') + "\n" +
      "\n</pre>\n" +
      "<br /><b>Trace Point #30 in function <i>f</i></b> with data type: \n" +
      "BINARY DATA\n<br />Trace contains 0 bytes of data.\n";
  EXPECT_EQ(body, expected);
}

// There are eight colours, so the ninth entry is black again. The stray exit comes first: had it
// moved the position below the start, the first entry would not be black.
TEST(HtmlTrace, ColoursCycleAndNeverGoBelowTheFirst) {
  const std::string page = htmlOf([](URETraceUtility& w) {
    w.update(traceRecord(URE_TRACE_EXIT, "stray", 999, nullptr, 0, URE_DATA_BYTES));
    for (int i = 0; i < 9; ++i)
      w.update(traceRecord(URE_TRACE_ENTRY, "f", 0, nullptr, 0, URE_DATA_BYTES));
  });
  std::vector<std::string> colours;
  for (size_t at = page.find("<font color=\""); at != std::string::npos;
       at = page.find("<font color=\"", at + 1)) {
    // 13 is the length of the searched text <font color=", so the name runs from here to the next
    // quote.
    size_t start = at + 13;
    colours.push_back(page.substr(start, page.find('"', start) - start));
  }
  const std::vector<std::string> expected = {"black", "navy", "gray", "blue", "green",
                                             "teal",  "lime", "aqua", "black"};
  EXPECT_EQ(colours, expected);
  EXPECT_EQ(page.find("</blockquote>"), std::string::npos);  // the stray exit closed nothing
}

// byte2Chars writes two upper-case digits and no terminator, hence the explicit length of 2 in the
// comparisons. Since byte2ASCII turns '<' into a dot, that character cannot start a tag in the
// text column of a dump.
TEST(HtmlTrace, ByteHelpers) {
  char hex[2];
  URETraceUtility::byte2Chars(hex, 0xAF);
  EXPECT_EQ(std::string(hex, 2), "AF");
  URETraceUtility::byte2Chars(hex, 0x05);
  EXPECT_EQ(std::string(hex, 2), "05");
  EXPECT_EQ(URETraceUtility::byte2ASCII('z'), 'z');
  EXPECT_EQ(URETraceUtility::byte2ASCII('7'), '7');
  EXPECT_EQ(URETraceUtility::byte2ASCII(' '), ' ');
  EXPECT_EQ(URETraceUtility::byte2ASCII('<'), '.');
  EXPECT_EQ(URETraceUtility::byte2ASCII(0xE9), '.');
}

// ---------------------------------------------------------------- secrets

TEST(Secrets, PasswordAndPwdKeywordsInAnyCaseAreMasked) {
  // The keyword may stand anywhere in the name, as in "ZYBCHGPWD_ULVAR", but it must be complete:
  // "PASS" is not enough. A null name is accepted and counts as not secret.
  struct Case {
    const char* name;
    int secret;
  };
  const Case cases[] = {
      {"PASSWORD", 1},          {"KIV_CONFIRM_PASSWORD", 1}, {"inst1.password", 1},
      {"ZYBCHGPWD_ULVAR", 1},   {"netware_pwd", 1},          {"PASSWORD=secret", 1},
      {"USER_NAME", 0},         {"PASS", 0},                 {"", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(iIsSecretKeyword(c.name), c.secret != 0) << (c.name ? c.name : "(null)");
  }
  // The mask is eight stars for a value of seven characters, so it does not give away the length.
  EXPECT_STREQ(iShownValue("FENCED_PASSWORD", "hunter2"), "********");
  EXPECT_STREQ(iShownValue("FENCED_USERNAME", "zybfenc1"), "zybfenc1");
  // A null value stays null even under a secret name, so a caller has to be ready for a null
  // result.
  EXPECT_EQ(iShownValue("PASSWORD", nullptr), nullptr);
}

// A response-file line without "=" is all name: what follows a secret
// keyword's name may be its value and is masked.
TEST(Secrets, SecretNamesAreShownWithoutWhatFollowsThem) {
  struct Case {
    const char* name;
    const char* shown;
  };
  // The name ends at the first character that cannot belong to it, and that character and all
  // after it become one blank and the mask; the colon in the third case is replaced too. With a
  // leading blank no name can be told apart, so the whole text is masked. A keyword that is not
  // secret keeps its line unchanged.
  const Case cases[] = {
      {"ZYB.PASSWORD", "ZYB.PASSWORD"},
      {"ZYB.PASSWORD hunter2", "ZYB.PASSWORD ********"},
      {"KIV_PASSWORD:hunter2", "KIV_PASSWORD ********"},
      {" PASSWORD hunter2", "********"},
      {"LANGUAGE EN", "LANGUAGE EN"},
  };
  char buffer[KEYWORD_NAME_SHOWN_SIZE];
  for (const Case& c : cases) {
    EXPECT_STREQ(iShownKeywordName(c.name, buffer, sizeof(buffer)), c.shown) << c.name;
  }
  EXPECT_EQ(iShownKeywordName(nullptr, buffer, sizeof(buffer)), nullptr);
  // The longest line the response file hands over still fits.
  const std::string longest = "PASSWORD" + std::string(1015, 'x') + " hunter2";
  // The name is 8 + 1015 = 1023 characters. With the blank and eight stars the result has 1032,
  // one more than the input, and the buffer must also hold the terminator.
  EXPECT_STREQ(iShownKeywordName(longest.c_str(), buffer, sizeof(buffer)),
               ("PASSWORD" + std::string(1015, 'x') + " ********").c_str());
}

// ---------------------------------------------------------------- registry-library trace

class RegistryTrace : public ::testing::Test {
 protected:
  void SetUp() override {
    trace = URETrace::getInstance();
    trace->addObserver(collector);
    trace->setEnabled(1);
  }
  void TearDown() override {
    // The singleton may have been replaced by a test's cleanup.
    URETrace::getInstance()->setEnabled(0);
    URETrace::getInstance()->deleteObserver(collector);
  }
  // Searches the lines of recordLines(), so a test can name kind, function, point and size/type in
  // one string and leave out the data after them.
  bool traced(const std::string& text) {
    for (const std::string& r : recordLines(collector))
      if (r.find(text) != std::string::npos) return true;
    return false;
  }
  URETrace* trace = nullptr;
  ZybRecorder collector;
};

// The return value is 0 although nothing is dumped; only the error record at point 30 tells, with
// a text of 25 characters. Callers cannot take 0 as proof that the file exists.
TEST_F(RegistryTrace, DumpBeforeStartWritesNothing) {
  ASSERT_EQ(URETrace::m_bGREGTrcOn, 0);
  EXPECT_EQ(trace->dumpGREGTrace("/tmp/zybgreg-never.dmp"), 0);
  EXPECT_TRUE(traced("4 URETrace::dumpGREGTrace 30 25/4 GENREG_TRACE_FILE_NOT_SET"));
  EXPECT_NE(access("/tmp/zybgreg-never.dmp", F_OK), 0);
}

// The install path leads nowhere, so the library cannot be loaded from it. The start answers 5001,
// leaves the flag at 0 and records a four-byte integer as an error at point 15.
TEST_F(RegistryTrace, StartWithoutTheTracingLibraryFails) {
  setenv("ZYB_INSTALL_PATH", "/nonexistent/zyb", 1);
  EXPECT_EQ(trace->startGREGTrace(), 5001);
  unsetenv("ZYB_INSTALL_PATH");
  EXPECT_EQ(URETrace::m_bGREGTrcOn, 0);
  EXPECT_TRUE(traced("4 URETrace::startGREGTrace 15 4/1"));
}

// The tracing library's stand-in of the build, with its call record.
class RegistryTraceOn : public RegistryTrace {
 protected:
  void SetUp() override {
    RegistryTrace::SetUp();
    dir = zybScratchDir();
    ASSERT_FALSE(dir.empty());
    installPath.reset(new ZybScopedEnv("ZYB_INSTALL_PATH", zybProductInstallDir().c_str()));
    callLog.reset(new ZybScopedEnv("ZYB_PRODUCT_LOG", (dir + "/calls").c_str()));
  }
  // The order matters: the base class takes the collector off first, then cleanup() makes its last
  // call into the tracing library while both environment variables are still set. The directory
  // with the call record goes last.
  void TearDown() override {
    RegistryTrace::TearDown();
    URETrace::cleanup();  // switches the registry trace off again
    installPath.reset();
    callLog.reset();
    zybRemoveScratch(dir);
  }
  std::vector<std::string> calls() { return zybReadLines(dir + "/calls"); }

  std::string dir;
  std::unique_ptr<ZybScopedEnv> installPath, callLog;
};

TEST_F(RegistryTraceOn, StartsDumpsAndStopsThroughTheTracingLibrary) {
  // With the variable unset the default size applies: 0x80000, the 524288 in the recorded trcOn
  // call.
  ZybScopedEnv size("ZYBGREG_TRC_BUF_SIZE", nullptr);
  ASSERT_EQ(trace->startGREGTrace(), 0);
  EXPECT_EQ(URETrace::m_bGREGTrcOn, 1);
  EXPECT_EQ(gtraceBufferSize(), 0x80000u);
  const std::string dump = dir + "/zybgreg01.dmp";
  EXPECT_EQ(trace->dumpGREGTrace(dump.c_str()), 0);
  EXPECT_TRUE(ossIsFile(dump.c_str()));
  const size_t recordsBefore = collector.events.size();
  // This destroys the singleton, so the fixture's trace pointer must not be used from here on;
  // TearDown asks for the instance anew. The registry trace is switched off on the way, which
  // gives the trcOff at the end of the call list.
  URETrace::cleanup();
  EXPECT_EQ(URETrace::m_bGREGTrcOn, 0);
  EXPECT_EQ(collector.events.size(), recordsBefore);  // a trace being destroyed sends nothing
  const std::vector<std::string> expected = {"trcOn 524288 1", "trcInstantaneousDump " + dump,
                                             "trcOff"};
  EXPECT_EQ(calls(), expected);
}

// The configured 64 MiB are passed to trcOn as they are, while the buffer actually in use stays at
// 512 KiB. The difference does not fail the start; it leaves a data record at point 20.
TEST_F(RegistryTraceOn, LargerConfiguredBufferStaysInsideTheFacilitysMemory) {
  ZybScopedEnv size("ZYBGREG_TRC_BUF_SIZE", "67108864");
  ASSERT_EQ(trace->startGREGTrace(), 0);
  EXPECT_EQ(gtraceBufferSize(), 0x80000u);
  ASSERT_FALSE(calls().empty());
  EXPECT_EQ(calls()[0], "trcOn 67108864 1");
  EXPECT_TRUE(traced("3 URETrace::startGREGTrace 20 4/1"));
}

TEST_F(RegistryTraceOn, FacilityRefusingTheBufferEndsTheStart) {
  // A size that is no number counts as 0, which the facility does not take.
  for (const char* value : {"0", "none"}) {
    ZybScopedEnv size("ZYBGREG_TRC_BUF_SIZE", value);
    // Emptied for each value, so that the record found below comes from this start and not from
    // the one before.
    collector.events.clear();
    EXPECT_EQ(trace->startGREGTrace(), OSS_ERR_INVALID_PARAMETER) << value;
    EXPECT_EQ(URETrace::m_bGREGTrcOn, 0) << value;
    EXPECT_TRUE(traced(std::string("4 URETrace::startGREGTrace 50 ") +
                       std::to_string(strlen(ecfErrorGetDescription(OSS_ERR_INVALID_PARAMETER))) +
                       "/4 " + ecfErrorGetDescription(OSS_ERR_INVALID_PARAMETER)))
        << value;
  }
  // After a refused start the trace counts as not started, so the dump again answers 0 and writes
  // no file.
  EXPECT_EQ(trace->dumpGREGTrace((dir + "/zybgreg00.dmp").c_str()), 0);
  EXPECT_FALSE(ossIsFile((dir + "/zybgreg00.dmp").c_str()));
}

TEST_F(RegistryTraceOn, FailingTrcOnDoesNotStopTheStart) {
  ZybScopedEnv size("ZYBGREG_TRC_BUF_SIZE", "4096");
  ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "trcOn=7");
  EXPECT_EQ(trace->startGREGTrace(), 0);
  EXPECT_EQ(URETrace::m_bGREGTrcOn, 1);
  EXPECT_EQ(gtraceBufferSize(), 4096u);
}

}  // namespace
