// The install summary (what an install is about to do, one aligned line per
// fact), the result text of a run and the result file that joins the result
// text with the install log.
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybifilesetinfo.h"
#include "zybifilesetun.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybilists.h"
#include "zybilog.h"
#include "zybiobs.h"
#include "zybirspf.h"
#include "zybisummlabels.h"
#include "zybitaskpi.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

const int LABEL_SIZE = 1024;
// Room for a label of 1023 characters behind an indent of 4, plus the terminator. A deeper indent
// leaves less for the label, which is then cut.
const int LABEL_PART_SIZE = 1028;
const int LINE_SIZE = 1024;
const int VALUE_SIZE = 1024;
const int SHORT_VALUE_SIZE = 80;
// Section prefixes may have 80 characters; a longer one makes readText fail, and the section is
// treated as if it were not there.
const int PREFIX_SIZE = 81;
// A line without a value: a section heading, or a blank line.
const char* const NO_VALUE = nullptr;
const size_t LABEL_COLUMN = 40;

// A text built into a buffer that holds at most most characters and the
// terminator: what does not fit is cut, as a formatted print cuts it.
class CutText {
 public:
  // The buffer needs most + 1 bytes, because most does not count the terminator. The methods keep
  // used at or below most, so that most - used cannot wrap around.
  CutText(char* buffer, size_t most) : out(buffer), most(most), used(0) { out[0] = '\0'; }
  void add(const char* text) {
    const size_t length = strlen(text);
    iCopyCut(out + used, most - used + 1, text);
    // Advances by what was really copied, not by the length of text. With most 10 and used 8,
    // adding "abcd" copies "ab" and leaves used at 10; later additions then change nothing.
    used += length < most - used ? length : most - used;
  }
  // Blanks up to width characters in all.
  void pad(size_t width) {
    // The width counts the text already there. A text of 9 characters padded to 40 gets 31 blanks,
    // and one that is already 40 or longer gets none.
    const size_t upTo = width < most ? width : most;
    if (used >= upTo) return;
    memset(out + used, ' ', upTo - used);
    used = upTo;
    out[used] = '\0';
  }

 private:
  char* out;
  size_t most;
  size_t used;
};

// Grows one of the engine's texts by the rule: the space doubles whenever the
// text and its terminator would no longer fit.
int appendToText(char*& text, int32_t& length, int32_t& capacity, const char* more) {
  URETraceScope t("appendToText");
  if (more == nullptr) return t.ret(0);
  const size_t n = strlen(more);
  const size_t needed = static_cast<size_t>(length) + n + 1;
  // An exact fit grows the space too: with a capacity of 100, a need of 100 bytes allocates 200.
  // From an empty start, a text of 9 characters needs 10 bytes and gets 20.
  if (needed >= static_cast<size_t>(capacity)) {
    // Keeps the doubled size within int32_t, since 2 * 0x3fffffff is 0x7ffffffe. On this return
    // and the next one the old text, length and capacity are unchanged.
    if (needed > 0x3fffffff) return t.ret(URE_RC_NO_MEMORY);
    const size_t grown = 2 * needed;
    char* larger = new (std::nothrow) char[grown];
    if (larger == nullptr) return t.ret(URE_RC_NO_MEMORY);
    // The old terminator is not copied; the memcpy below writes a new one. The old block is freed
    // only after its bytes have been taken over.
    if (text != nullptr) memcpy(larger, text, static_cast<size_t>(length));
    delete[] text;
    text = larger;
    capacity = static_cast<int32_t>(grown);
  }
  // The extra byte is the terminator. It is not counted in length, so the next append starts on
  // top of it and the pieces join without a gap.
  memcpy(text + length, more, n + 1);
  length += static_cast<int32_t>(n);
  return t.ret(0);
}

// A text value of the response file; false when absent, empty of value or
// too long for the buffer (which then keeps an empty text).
bool readText(const char* keyword, const char* prefix, char* buffer, int size) {
  URETraceScope t("readText");
  buffer[0] = '\0';
  if (ureReadRspFile(keyword, URE_RSP_TEXT, 1, nullptr, buffer, size, prefix, nullptr) == 0) {
    return true;
  }
  // Drops whatever a failed read may have put there. appendInstances ignores the result when it
  // reads NAME and depends on finding an empty text.
  buffer[0] = '\0';
  return false;
}

bool readInt(const char* keyword, const char* prefix, int* value) {
  URETraceScope t("readInt");
  return ureReadRspFile(keyword, URE_RSP_INT, 1, value, nullptr, 0, prefix, nullptr) == 0;
}

// Walks the values of a repeated keyword in file order with a position of its
// own, so that reads made between two steps (which move the response file's
// shared cursor) neither skip nor repeat a value.
class RspValues {
 public:
  // Keeps the pointers and copies neither text, so keyword and prefix must stay valid and
  // unchanged until the walk is over.
  RspValues(const char* keyword, const char* prefix)
      : keyword(keyword), prefix(prefix), position(0), started(false) {}

  // The next readable value; values that do not fit the buffer are passed over.
  bool next(char* buffer, int size) {
    URETraceScope t("RspValues::next");
    for (;;) {
      int rc;
      buffer[0] = '\0';
      if (!started) {
        rc = ureReadRspFile(keyword, URE_RSP_TEXT, 1, nullptr, buffer, size, prefix, &position);
        started = true;
      } else {
        // Starts one past the last position reported, so that the value just handled is not found
        // again. After a value at position 12 the search goes on from 13, wherever other reads
        // have moved the shared cursor.
        int from = position + 1;
        rc = ureReadRspFile(keyword, URE_RSP_TEXT, 2, nullptr, buffer, size, prefix, &from);
        position = from;
      }
      if (rc == 0) return true;
      buffer[0] = '\0';
      // These three codes end the walk. Any other failure concerns one value only, and the loop
      // tries the next one from the position just stored.
      if (rc == URE_RC_KEYWORD_ABSENT || rc == URE_RC_RSP_INVALID || rc == URE_RC_NO_MEMORY) {
        return false;
      }
    }
  }

 private:
  const char* keyword;
  const char* prefix;
  int position;
  bool started;
};

// Answers with a label id instead of a text, which selects the appendBaseSummary overload that
// looks the value up as well, so the word comes out in the catalogue's language.
int yesNo(const char* value) {
  URETraceScope t("yesNo");
  return t.ret(isBoolValueTrue(value) ? URE_LBL_YES : URE_LBL_NO);
}

// One labelled value read from the response file: a text as it stands or an
// integer printed in decimal.
struct Field {
  const char* keyword;
  int label;
  bool integer;
};

bool readField(const Field& field, const char* prefix, char* buffer, int size) {
  URETraceScope t("readField");
  if (!field.integer) return readText(field.keyword, prefix, buffer, size);
  int value = 0;
  // An integer field that cannot be read as a number is treated like an absent one, so the line is
  // left out and no 0 is shown.
  if (!readInt(field.keyword, prefix, &value)) return false;
  snprintf(buffer, size, "%d", value);
  return true;
}

// A line for every field that is present.
void appendFields(URE* engine, const Field* fields, size_t count, const char* prefix, int size,
                  int indent) {
  URETraceScope t("appendFields");
  char value[VALUE_SIZE];
  for (size_t i = 0; i < count; ++i) {
    // size may be smaller than the buffer but must not exceed VALUE_SIZE. It acts as a filter:
    // with SHORT_VALUE_SIZE a text of more than 79 characters fails to read and gets no line.
    if (readField(fields[i], prefix, value, size)) engine->appendBaseSummary(fields[i].label, value, indent);
  }
}

// A heading with its fields, written only when at least one field is present.
void appendFieldGroup(URE* engine, int heading, const Field* fields, size_t count,
                      const char* prefix, int indent) {
  URETraceScope t("appendFieldGroup");
  char value[VALUE_SIZE];
  bool any = false;
  // Only a probe: it stops at the first field that is present and its value is thrown away.
  // appendFields reads all the fields again, so the heading can be written before the first line.
  for (size_t i = 0; i < count && !any; ++i) any = readField(fields[i], prefix, value, VALUE_SIZE);
  if (!any) return;
  // An empty value is not the same as NO_VALUE: the line gets three more blanks after its 40
  // columns, where NO_VALUE would end it there.
  engine->appendBaseSummary(heading, "", indent);
  appendFields(engine, fields, count, prefix, VALUE_SIZE, indent + 4);
}

// The user name of an account and its ids, group and home directory.
void appendAccount(URE* engine, int heading, const char* userName, const Field* fields,
                   const char* prefix, int size, int indent) {
  URETraceScope t("appendAccount");
  engine->appendBaseSummary(heading, "", indent);
  engine->appendBaseSummary(URE_LBL_USER_NAME, userName, indent + 4);
  // The count is fixed, so fields must point to at least four entries, as OWNER, FENCED and
  // ACCOUNT do.
  appendFields(engine, fields, 4, prefix, size, indent + 4);
}

// The name of the instance that a section refers to by its prefix.
bool readSectionInstanceName(const char* section, char* name, int size) {
  URETraceScope t("readSectionInstanceName");
  // Takes two steps: INSTANCE in the section gives the prefix of an instance section, and NAME
  // under that prefix gives the name. When the first step fails, name has not been written at all,
  // so callers may use it only after true.
  char instance[PREFIX_SIZE];
  if (!readText("INSTANCE", section, instance, sizeof(instance))) return false;
  return readText("NAME", instance, name, size);
}

void appendBlankLine(URE* engine) {
  URETraceScope t("appendBlankLine");
  // The line is not quite empty in the text: the empty label is still padded, which gives 40
  // blanks and a newline.
  engine->appendBaseSummary("", NO_VALUE, 0);
}

// Lines of one instance section.
void appendInstanceLines(URE* engine, const char* prefix, bool fileLinkInstance) {
  URETraceScope t("appendInstanceLines");
  // The order of entries in these tables is the order of the lines. The calls below pass the entry
  // counts as plain numbers, so a table that gains or loses an entry needs its count changed there
  // too.
  static const Field OWNER[] = {{"UID", URE_LBL_USER_ID, true},
                                {"GROUP_NAME", URE_LBL_GROUP_NAME, false},
                                {"GID", URE_LBL_GROUP_ID, true},
                                {"HOME_DIRECTORY", URE_LBL_HOME_DIRECTORY, false}};
  static const Field FENCED[] = {{"FENCED_UID", URE_LBL_USER_ID, true},
                                 {"FENCED_GROUP_NAME", URE_LBL_GROUP_NAME, false},
                                 {"FENCED_GID", URE_LBL_GROUP_ID, true},
                                 {"FENCED_HOME_DIRECTORY", URE_LBL_HOME_DIRECTORY, false}};
  static const Field SERVICE[] = {{"SVCENAME", URE_LBL_SERVICE_NAME, false},
                                  {"PORT_NUMBER", URE_LBL_PORT_NUMBER, true}};
  static const Field TIRV_SERVICE[] = {{"TIRV_SVCENAME", URE_LBL_SERVICE_NAME, false},
                                       {"TIRV_PORT", URE_LBL_PORT_NUMBER, true}};
  static const Field NETBIOS[] = {{"NNAME", URE_LBL_NETBIOS_NAME, false},
                                  {"ADAPTER_NUMBER", URE_LBL_ADAPTER_NUMBER, true}};
  static const Field ORACLE[] = {{"ORACLE_HOME", URE_LBL_CLIENT_HOME_DIRECTORY, false}};
  static const Field SYBASE[] = {{"SYBASE_HOME", URE_LBL_CLIENT_HOME_DIRECTORY, false}};
  static const Field MARBEL[] = {{"MARBEL_CLIENT_HOME", URE_LBL_CLIENT_HOME_DIRECTORY, false},
                                 {"MARBEL_SERVER_HOME", URE_LBL_SERVER_HOME_DIRECTORY, false}};
  static const Field SQLSERVER[] = {
      {"SQLSERVER_ODBC_INI_PATH", URE_LBL_ODBC_SETTINGS_FILE, false},
      {"SQLSERVER_ODBC_LIB_PATH", URE_LBL_ODBC_LIBRARY_DIRECTORY, false},
      {"SQLSERVER_ODBC_TRACE_PATH", URE_LBL_ODBC_TRACE_FILE, false}};
  char name[VALUE_SIZE];
  char value[VALUE_SIZE];
  // Without a readable NAME both the instance line and the owner block are left out, while the
  // remaining lines of the section are still written.
  const bool named = readText("NAME", prefix, name, sizeof(name));
  if (named) engine->appendBaseSummary(URE_LBL_INSTANCE, name, 4);
  if (readText("AUTHENTICATION", prefix, value, sizeof(value)))
    engine->appendBaseSummary(URE_LBL_AUTHENTICATION, value, 8);
  if (readText("AUTOSTART", prefix, value, sizeof(value)))
    engine->appendBaseSummary(URE_LBL_START_AT_SYSTEM_BOOT, yesNo(value), 8);
  int port = 0;
  int nodes = 0;
  // Both numbers are needed to form a range; with only one of them present no port line is
  // written.
  if (readInt("FCM_PORT_NUMBER", prefix, &port) && readInt("MAX_LOGICAL_NODES", prefix, &nodes)) {
    // The last port is the first plus the count less one: port 60000 with 4 nodes gives
    // "60000-60003". The sum is formed in long long because two large int values could overflow.
    snprintf(value, sizeof(value), "%d-%d", port, static_cast<int>(static_cast<long long>(port) + nodes - 1));
    engine->appendBaseSummary(URE_LBL_FAST_COMMUNICATION_PORTS, value, 8);
  }
  // The file link instance keeps its service name and port under keywords of its own, so the same
  // heading is filled from a different table. appendInstances decides which one applies.
  appendFieldGroup(engine, URE_LBL_TCPIP, fileLinkInstance ? TIRV_SERVICE : SERVICE, 2, prefix, 8);
  appendFieldGroup(engine, URE_LBL_NETBIOS, NETBIOS, 2, prefix, 8);
  if (named) appendAccount(engine, URE_LBL_OWNER, name, OWNER, prefix, VALUE_SIZE, 8);
  // The fenced account depends on its own user name alone and appears even when the instance has
  // no readable NAME.
  if (readText("FENCED_USERNAME", prefix, value, sizeof(value))) {
    appendAccount(engine, URE_LBL_FENCED_USER, value, FENCED, prefix, VALUE_SIZE, 8);
  }
  appendFieldGroup(engine, URE_LBL_ORACLE_DATA_SOURCE, ORACLE, 1, prefix, 8);
  appendFieldGroup(engine, URE_LBL_SYBASE_DATA_SOURCE, SYBASE, 1, prefix, 8);
  appendFieldGroup(engine, URE_LBL_MARBEL_DATA_SOURCE, MARBEL, 2, prefix, 8);
  appendFieldGroup(engine, URE_LBL_SQL_SERVER_DATA_SOURCE, SQLSERVER, 3, prefix, 8);
  appendBlankLine(engine);
}

// The install directory of the summary; a documentation medium may name its own.
void appendDirectory(URE* engine, bool docMedium) {
  URETraceScope t("appendDirectory");
  char directory[VALUE_SIZE] = {0};
  bool known = docMedium && readText("FILE", nullptr, directory, sizeof(directory));
  // Also reached when a documentation medium has no usable FILE, so the general install path
  // serves as the fallback. If that is not known either, the line is left out.
  if (!known) known = iGetZYBInstallPath(directory, sizeof(directory)) == 0;
  if (known) engine->appendBaseSummary(URE_LBL_TARGET_DIRECTORY, directory, 0);
}

void appendSpace(URE* engine) {
  URETraceScope t("appendSpace");
  // Any selection shows at least one megabyte.
  if (engine->installSize > 0 && engine->installSize < 1024) engine->installSize = 1024;
  char value[64];
  // The size is held in kilobytes and the division drops the remainder: 2500 shows as "2 MB", 500
  // has just been raised to 1024 and shows as "1 MB", and 0 stays "0 MB".
  snprintf(value, sizeof(value), "%d MB", static_cast<int>(engine->installSize / 1024));
  engine->appendBaseSummary(URE_LBL_DISK_SPACE_NEEDED, value, 0);
}

bool isDocMedium() {
  URETraceScope t("isDocMedium");
  FilesetUtility* utility = FilesetUtility::getInstance();
  // Without a utility object the medium counts as an ordinary one.
  return utility != nullptr && utility->isDocCD();
}

}  // namespace

int URE::addToSummaryString(const char* text) {
  URETraceScope t("URE::addToSummaryString");
  return t.ret(appendToText(summaryString, summaryLength, summaryCapacity, text));
}

// URE::start adds one line per reported task here. The text is separate from the summary, so a
// call of getSummary does not disturb it.
int URE::addToResultString(const char* text) {
  URETraceScope t("URE::addToResultString");
  return t.ret(appendToText(resultString, resultLength, resultCapacity, text));
}

// Gives the engine a label memo while a summary (or its instance part) is
// put together, unless an outer part gave one already; takes it back at the
// end.
class SummaryLabelScope {
 public:
  // An existing memo marks this scope as an inner one. When getSummary calls appendInstances, the
  // inner scope finds the memo of getSummary and uses it; when appendInstances is called by
  // itself, its own scope provides one.
  explicit SummaryLabelScope(URE* owner) : engine(owner), outer(owner->summaryLabels != nullptr) {
    if (!outer) engine->summaryLabels = &labels;
  }
  ~SummaryLabelScope() {
    // The memo is a member of this object, so the engine must not keep the pointer once the object
    // is gone. An inner scope leaves it alone because the outer part still needs it for the lines
    // that follow.
    if (!outer) engine->summaryLabels = nullptr;
  }
  SummaryLabelScope(const SummaryLabelScope&) = delete;
  SummaryLabelScope& operator=(const SummaryLabelScope&) = delete;

 private:
  URE* engine;
  bool outer;
  SummaryLabels labels;
};

int URE::lookUpLabel(int labelId, char* buffer, int size) {
  // The memo exists only while a SummaryLabelScope is alive; a line appended at any other time
  // asks the catalogue directly.
  if (summaryLabels != nullptr) return summaryLabels->get(labelId, buffer, size);
  return ureGetString(labelId, buffer, size, nullptr);
}

// A label padded to 40 columns, then three blanks and the value when there is
// one. Lines that would not fit their buffers are cut, never overrun.
int URE::appendBaseSummary(const char* label, const char* value, int indent) {
  URETraceScope t("URE::appendBaseSummary");
  // "%*s%s" of the indent and the label, then "%-40s" or "%-40s   %s" of
  // that and the value, each cut as a formatted print into its buffer cuts.
  char labelPart[LABEL_PART_SIZE];
  CutText part(labelPart, sizeof(labelPart) - 1);
  // A negative indent counts as 0. Cast to size_t it would turn into a huge width and fill the
  // whole part with blanks, leaving no room for the label.
  part.pad(indent > 0 ? static_cast<size_t>(indent) : 0);
  part.add(label ? label : "");
  char line[LINE_SIZE];
  // Two bytes are held back, one for the terminator and one for the newline, so even a line cut at
  // 1022 characters still ends with its newline.
  CutText whole(line, sizeof(line) - 2);
  whole.add(labelPart);
  // The indent counts towards the 40 columns, which keeps values aligned at every depth. "Owner"
  // indented by 4 takes 9 columns and gets 31 blanks, and its value starts after 43 characters,
  // just as it does for an unindented label. A label part of 40 or more pushes its value to the
  // right.
  whole.pad(LABEL_COLUMN);
  if (value != nullptr) {
    whole.add("   ");
    whole.add(value);
  }
  iAppendBounded(line, "\n");
  addToSummaryString(line);
  return t.ret(0);
}

int URE::appendBaseSummary(int labelId, const char* value, int indent) {
  URETraceScope t("URE::appendBaseSummary");
  char label[LABEL_SIZE] = {0};
  int rc = lookUpLabel(labelId, label, sizeof(label));
  // When the label cannot be found the whole line is dropped, its value included, and the code is
  // returned. The appending methods here do not look at it and go on with the next line.
  if (rc != 0) return t.ret(rc);
  return t.ret(appendBaseSummary(static_cast<const char*>(label), value, indent));
}

int URE::appendBaseSummary(int labelId, int valueId, int indent) {
  URETraceScope t("URE::appendBaseSummary");
  char label[LABEL_SIZE] = {0};
  int rc = lookUpLabel(labelId, label, sizeof(label));
  if (rc != 0) return t.ret(rc);
  // Zero or a negative id stands for no value, so the line consists of the padded label alone.
  if (valueId <= 0) return t.ret(appendBaseSummary(static_cast<const char*>(label), NO_VALUE, indent));
  char value[LABEL_SIZE] = {0};
  rc = lookUpLabel(valueId, value, sizeof(value));
  if (rc != 0) return t.ret(rc);
  return t.ret(appendBaseSummary(static_cast<const char*>(label), static_cast<const char*>(value), indent));
}

int URE::appendBaseSummary(const char* label, int valueId, int indent) {
  URETraceScope t("URE::appendBaseSummary");
  char value[LABEL_SIZE] = {0};
  int rc = lookUpLabel(valueId, value, sizeof(value));
  // Here the label is given as text and only the value is looked up; if that fails, the label is
  // not written either.
  if (rc != 0) return t.ret(rc);
  return t.ret(appendBaseSummary(label, static_cast<const char*>(value), indent));
}

int URE::getSummary(char* buffer, int size) {
  URETraceScope t("URE::getSummary");
  SummaryLabelScope labels(this);
  // Starts from nothing, so that a second call does not append to text left by addToSummaryString.
  // Length and capacity must be reset together with the pointer, because appendToText relies on
  // all three agreeing.
  delete[] summaryString;
  summaryString = nullptr;
  summaryLength = 0;
  summaryCapacity = 0;

  appendProduct();
  appendTypical();
  char value[VALUE_SIZE];
  // A run that only configures installs no files, so components, languages, encodings, directory
  // and disk space are left out. An absent CONFIG_ONLY counts as false.
  const bool configOnly = readText("CONFIG_ONLY", nullptr, value, sizeof(value)) && isBoolValueTrue(value);
  if (!configOnly) {
    // Must come before appendSpace, because it adds up the installSize that is shown there.
    appendComponents();
    appendLangs();
    appendEncodings();
    appendDirectory(this, isDocMedium());
    appendSpace(this);
  }
  // Instances that already exist are listed first, then those to be created. Each call walks all
  // INSTANCE values and takes only its own kind.
  appendInstances(1);
  appendInstances(0);
  appendAdminServer();
  appendDatabase("WAREHOUSE_CONTROL_DATABASE", "WAREHOUSE_SCHEMA",
                 URE_LBL_WAREHOUSE_CONTROL_DATABASE);
  appendDatabase("YERK_DATABASE", "YERK_SCHEMA", URE_LBL_INFO_CATALOGUE_DATABASE);
  appendDatabase("TOOLS_CATALOG_DATABASE", "TOOLS_CATALOG_SCHEMA",
                 URE_LBL_TOOLS_CATALOGUE_DATABASE);
  appendDatabase("SATELLITE_CONTROL_DATABASE", nullptr, URE_LBL_SATELLITE_CONTROL_DATABASE);
  appendContactInfo();
  // value is used again for each of these reads; once the product has matched, it holds the
  // section prefix that is handed on to the two calls below.
  if (readText("PROD", nullptr, value, sizeof(value)) && iStricmp(value, "TIRVEX_SUITE") == 0) {
    appendTIRVORepDaemon();
    if (readText("TIRV_INSTANCE", nullptr, value, sizeof(value))) {
      appendTIRVOTarget(value);
      appendJFS(value);
    }
  }

  if (buffer != nullptr && size > 0) {
    // Cuts the text to the caller's buffer: a summary of 5000 characters with a size of 1000 gives
    // 999 and the terminator. If nothing was appended summaryString is null, which is why the copy
    // is made only for a positive count.
    const int32_t copied = summaryLength < size - 1 ? summaryLength : size - 1;
    if (copied > 0) memcpy(buffer, summaryString, static_cast<size_t>(copied));
    buffer[copied > 0 ? copied : 0] = '\0';
  }
  // The caller's buffer is the only result. Afterwards printSummary writes nothing until
  // addToSummaryString has started a new text.
  delete[] summaryString;
  summaryString = nullptr;
  summaryLength = 0;
  summaryCapacity = 0;
  return t.ret(0);
}

int URE::getResultSummary(char* buffer, uint32_t size) {
  URETraceScope t("URE::getResultSummary");
  if (resultString == nullptr) {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    return t.ret(URE_RC_NO_TEXT);
  }
  // This text is handed over whole or not at all, unlike the summary, which is cut. A result of
  // 100 characters needs a size of at least 101; with less, the buffer is left as it was.
  if (buffer == nullptr || static_cast<uint32_t>(resultLength) + 1 > size) {
    return t.ret(URE_RC_BUFFER_TOO_SMALL);
  }
  memcpy(buffer, resultString, static_cast<size_t>(resultLength) + 1);
  return t.ret(0);
}

void URE::printSummary() const {
  URETraceScope t("URE::printSummary");
  // Written by its length and without an added newline, as the lines already carry their own.
  if (summaryString != nullptr) fwrite(summaryString, 1, static_cast<size_t>(summaryLength), stdout);
}

void URE::printResult() const {
  URETraceScope t("URE::printResult");
  if (resultString != nullptr) fwrite(resultString, 1, static_cast<size_t>(resultLength), stdout);
}

void URE::appendProduct() {
  URETraceScope t("URE::appendProduct");
  // A product the rules accept may have no display name: nothing is shown then.
  char name[200] = {0};
  if (ureGetProductString(name, sizeof(name)) == 0 && name[0] != '\0') {
    name[sizeof(name) - 1] = '\0';
    appendBaseSummary(URE_LBL_PRODUCT_TO_INSTALL, static_cast<const char*>(name), 0);
  }
}

void URE::appendTypical() {
  URETraceScope t("URE::appendTypical");
  char type[200];
  // Without a readable INSTALL_TYPE nothing is shown, and a type other than the three below gives
  // no line either.
  if (!readText("INSTALL_TYPE", nullptr, type, sizeof(type))) return;
  if (iStricmp(type, "TYPICAL") == 0) {
    appendBaseSummary(URE_LBL_INSTALLATION_TYPE, URE_LBL_TYPICAL, 0);
    // Options are read for a typical install only. Each recognised value gets a line of its own,
    // in the order of the response file, and other values are passed over.
    RspValues options("TYPICAL_OPTION", nullptr);
    char option[200];
    while (options.next(option, sizeof(option))) {
      if (iStricmp(option, "DATA_WAREHOUSE") == 0)
        appendBaseSummary(URE_LBL_TYPICAL_OPTION, URE_LBL_DATA_WAREHOUSE, 4);
      else if (iStricmp(option, "SATELLITE_ADMIN") == 0)
        appendBaseSummary(URE_LBL_TYPICAL_OPTION, URE_LBL_SATELLITE_ADMINISTRATION, 4);
    }
  } else if (iStricmp(type, "CUSTOM") == 0) {
    appendBaseSummary(URE_LBL_INSTALLATION_TYPE, URE_LBL_CUSTOM, 0);
  } else if (iStricmp(type, "COMPACT") == 0) {
    appendBaseSummary(URE_LBL_INSTALLATION_TYPE, URE_LBL_COMPACT, 0);
  }
}

void URE::appendComponents() {
  URETraceScope t("URE::appendComponents");
  // Reset here because the loop below adds to it; without this a second summary would show the
  // sizes of both passes together.
  installSize = 0;
  TaskRunPI::readRspFile();
  appendBaseSummary(URE_LBL_COMPONENTS, NO_VALUE, 0);
  FilesetList* list = FilesetList::getInstance();
  if (list == nullptr) return;
  const bool docMedium = isDocMedium();
  for (uint32_t i = 0; i < list->cData; ++i) {
    Fileset* fileset = list->filesetAt(i);
    if (fileset == nullptr || !fileset->isSelected()) continue;
    // On a documentation medium a component's name is looked up by its token, otherwise by its
    // label id. An empty or missing name gives no line.
    if (docMedium) {
      char name[VALUE_SIZE] = {0};
      if (iGetJavaString("CompStringPool", fileset->token, name, sizeof(name)) == 0 && name[0] != '\0') {
        name[sizeof(name) - 1] = '\0';
        appendBaseSummary(static_cast<const char*>(name), "", 4);
      }
    } else {
      appendBaseSummary(fileset->nameId, "", 4);
    }
    // Counted for each selected component, even one whose name could not be shown, so the disk
    // space can include more than the lines above it.
    installSize += static_cast<uint32_t>(fileset->getSize());
  }
}

void URE::appendLangs() {
  URETraceScope t("URE::appendLangs");
  appendBaseSummary(URE_LBL_LANGUAGES, NO_VALUE, 0);
  LanguageList* list = LanguageList::getInstance();
  // The heading has been written by now and stands alone when there is no list or no language is
  // selected.
  if (list == nullptr) return;
  for (uint32_t i = 0; i < list->cData; ++i) {
    Language* language = list->languageAt(i);
    if (language != nullptr && language->isSelected())
      appendBaseSummary(URE_LBL_LANGUAGES, language->token, 8);
  }
}

void URE::appendEncodings() {
  URETraceScope t("URE::appendEncodings");
  static const struct { const char* token; int label;
  } LABELS[] = {{"VORLIX", URE_LBL_ENCODING_VORLIX}, {"EUC", URE_LBL_ENCODING_EUC},
                {"ISO", URE_LBL_ENCODING_ISO},       {"NON-EUC", URE_LBL_ENCODING_NON_EUC},
                {"ROMAN8", URE_LBL_ENCODING_ROMAN8}, {"WINDOWS", URE_LBL_ENCODING_WINDOWS},
                {"BIG5", URE_LBL_ENCODING_BIG5},     {"UTF8", URE_LBL_ENCODING_UTF8}};
  RspValues encodings("ENCODING", nullptr);
  char value[SHORT_VALUE_SIZE];
  while (encodings.next(value, sizeof(value))) {
    // Compared without regard to case. A value that matches no entry writes no line, and the break
    // ends the search at the first match.
    for (const auto& entry : LABELS) {
      if (iStricmp(value, entry.token) == 0) {
        appendBaseSummary(entry.label, "", 4);
        break;
      }
    }
  }
}

void URE::appendInstances(uint32_t mode) {
  URETraceScope t("URE::appendInstances");
  if (mode > 1) return;
  SummaryLabelScope labels(this);
  char fileLinkPrefix[PREFIX_SIZE];
  const bool haveFileLink = readText("TIRV_INSTANCE", nullptr, fileLinkPrefix, sizeof(fileLinkPrefix));
  RspValues instances("INSTANCE", nullptr);
  char prefix[PREFIX_SIZE];
  bool headingWritten = false;
  while (instances.next(prefix, sizeof(prefix))) {
    char name[VALUE_SIZE];
    readText("NAME", prefix, name, sizeof(name));
    Instance* instance = nullptr;
    InstanceManager* manager = getInstanceManager();
    // Counts as registered only if the manager knows the name, hands back an object and that
    // object says it exists. The order of the tests matters, since each one guards the pointer
    // used by the next.
    const bool registered = manager != nullptr && manager->getInstance(name, &instance) == 0 &&
                            instance != nullptr && instance->exists();
    // Mode 1 keeps the registered instances and mode 0 the others, so the two calls in getSummary
    // list each readable INSTANCE value under one heading or the other, as long as its state does
    // not change between them.
    if (registered != (mode == 1)) continue;
    // Written with the first matching instance, so a mode without any leaves no heading and no
    // blank line behind.
    if (!headingWritten) {
      appendBlankLine(this);
      appendBaseSummary(mode == 1 ? URE_LBL_EXISTING_INSTANCES : URE_LBL_INSTANCES_TO_CREATE,
                        NO_VALUE, 0);
      headingWritten = true;
    }
    // The file link instance is recognised by its section prefix, not by its NAME. haveFileLink is
    // tested first, so a missing TIRV_INSTANCE matches nothing.
    appendInstanceLines(this, prefix, haveFileLink && strcmp(fileLinkPrefix, prefix) == 0);
  }
}

void URE::appendAdminServer() {
  URETraceScope t("URE::appendAdminServer");
  static const Field ACCOUNT[] = {{"KIV_UID", URE_LBL_USER_ID, true},
                                  {"KIV_GROUP_NAME", URE_LBL_GROUP_NAME, false},
                                  {"KIV_GID", URE_LBL_GROUP_ID, true},
                                  {"KIV_HOME_DIRECTORY", URE_LBL_HOME_DIRECTORY, false}};
  static const Field MAIL[] = {{"KIV_SMTP_SERVER", URE_LBL_MAIL_SERVER, false}};
  char user[SHORT_VALUE_SIZE];
  // The user name decides about the whole block: without it the mail server is not shown either,
  // even if it is given.
  if (!readText("KIV_USERNAME", nullptr, user, sizeof(user))) return;
  appendBaseSummary(URE_LBL_ADMINISTRATION_SERVER, NO_VALUE, 0);
  appendAccount(this, URE_LBL_OWNER, user, ACCOUNT, nullptr, SHORT_VALUE_SIZE, 4);
  appendFields(this, MAIL, 1, nullptr, SHORT_VALUE_SIZE, 4);
  appendBlankLine(this);
}

void URE::appendDatabase(const char* dbKeyword, const char* schemaKeyword, int headingLabel) {
  URETraceScope t("URE::appendDatabase");
  static const Field NAMES[] = {{"DATABASE_NAME", URE_LBL_DATABASE_NAME, false}};
  static const Field ALIAS[] = {{"ALIAS", URE_LBL_DB_ALIAS, false}};
  static const Field SYSTEM[] = {{"SYSTEM_NAME", URE_LBL_SYSTEM_NAME, false}};
  static const Field ACCESS[] = {{"USERNAME", URE_LBL_USER_NAME, false},
                                 {"AUTHENTICATION", URE_LBL_AUTHENTICATION, false}};
  char section[PREFIX_SIZE];
  // The value of dbKeyword is not the database's name but the prefix of the section that describes
  // it; most reads below use it.
  if (!readText(dbKeyword, nullptr, section, sizeof(section))) return;
  char value[SHORT_VALUE_SIZE];
  appendBaseSummary(headingLabel, NO_VALUE, 0);
  appendFields(this, NAMES, 1, section, SHORT_VALUE_SIZE, 4);
  // The schema is read without the section prefix, unlike the lines around it. The satellite
  // database passes null here and so has no schema line.
  if (schemaKeyword != nullptr && schemaKeyword[0] != '\0' &&
      readText(schemaKeyword, nullptr, value, sizeof(value))) {
    appendBaseSummary(URE_LBL_SCHEMA, static_cast<const char*>(value), 4);
  }
  appendFields(this, ALIAS, 1, section, SHORT_VALUE_SIZE, 4);
  // Instance names have at most 8 characters; a longer one is not shown.
  char instanceName[9];
  if (readSectionInstanceName(section, instanceName, sizeof(instanceName))) {
    appendBaseSummary(URE_LBL_DB_INSTANCE, static_cast<const char*>(instanceName), 4);
  }
  if (readText("LOCATION", section, value, sizeof(value))) {
    // Anything other than "REMOTE" is shown as local, misspelled values included.
    appendBaseSummary(URE_LBL_DB_LOCATION,
                      iStricmp(value, "REMOTE") == 0 ? URE_LBL_REMOTE : URE_LBL_LOCAL, 4);
  }
  appendFields(this, SYSTEM, 1, section, SHORT_VALUE_SIZE, 4);
  if (readText("SVCENAME", section, value, sizeof(value))) {
    // One keyword carries either a name or a number. atoi gives 0 for a text that does not begin
    // with a number, so "zybsvc" is shown as a service name, while "50000" is shown as a port.
    appendBaseSummary(atoi(value) == 0 ? URE_LBL_SERVICE_NAME : URE_LBL_PORT_NUMBER,
                      static_cast<const char*>(value), 4);
  }
  appendFields(this, ACCESS, 2, section, SHORT_VALUE_SIZE, 4);
  if (readText("MIGRATE", section, value, sizeof(value)))
    appendBaseSummary(URE_LBL_DB_MIGRATE, yesNo(value), 4);
  appendBlankLine(this);
}

void URE::appendContactInfo() {
  URETraceScope t("URE::appendContactInfo");
  static const Field LIST[] = {{"KIV_CONTACT_LIST_HOSTNAME", URE_LBL_CONTACT_LIST_HOST, false},
                               {"KIV_CONTACT_LIST_USERNAME", URE_LBL_USER_NAME, false}};
  static const Field NAME[] = {{"CONTACT_NAME", URE_LBL_CONTACT_NAME, false}};
  static const Field MAIL[] = {{"EMAIL", URE_LBL_EMAIL_ADDRESS, false}};
  char section[PREFIX_SIZE];
  // Only asks whether there is a contact at all. The walk below has its own position and begins
  // with the first one again, overwriting section each time, so that contact is not lost.
  if (!readText("CONTACT", nullptr, section, sizeof(section))) return;
  appendBlankLine(this);
  appendBaseSummary(URE_LBL_NOTIFICATION_CONTACTS, NO_VALUE, 0);
  appendFields(this, LIST, 2, nullptr, VALUE_SIZE, 4);
  appendBaseSummary(URE_LBL_CONTACTS, "", 4);
  RspValues contacts("CONTACT", nullptr);
  char value[VALUE_SIZE];
  while (contacts.next(section, sizeof(section))) {
    appendFields(this, NAME, 1, section, VALUE_SIZE, 8);
    if (readSectionInstanceName(section, value, sizeof(value))) {
      appendBaseSummary(URE_LBL_DB_INSTANCE, static_cast<const char*>(value), 8);
    }
    appendFields(this, MAIL, 1, section, VALUE_SIZE, 8);
    if (readText("PAGER", section, value, sizeof(value)))
      appendBaseSummary(URE_LBL_PAGER, yesNo(value), 8);
    appendBlankLine(this);
  }
}

void URE::appendTIRVORepDaemon() {
  URETraceScope t("URE::appendTIRVORepDaemon");
  char value[SHORT_VALUE_SIZE];
  bool headingWritten = false;
  // Each of the three settings may be the only one present, so each calls this before its own
  // line. The flag is captured by reference, which lets the heading appear once and only if
  // something follows it.
  auto heading = [&]() {
    if (!headingWritten) appendBaseSummary(URE_LBL_REPLICATION_DAEMON, NO_VALUE, 0);
    headingWritten = true;
  };
  if (readText("TIRV_START_OQACOPYD", nullptr, value, sizeof(value))) {
    heading();
    appendBaseSummary(URE_LBL_START_REPLICATION, yesNo(value), 0);
  }
  if (readText("TIRV_OQACOPYD_SVCENAME", nullptr, value, sizeof(value))) {
    heading();
    appendBaseSummary(URE_LBL_SERVICE_NAME, static_cast<const char*>(value), 0);
  }
  if (readText("TIRV_OQACOPYD_PORT", nullptr, value, sizeof(value))) {
    heading();
    appendBaseSummary(URE_LBL_PORT_NUMBER, static_cast<const char*>(value), 0);
  }
}

void URE::appendTIRVOTarget(const char* prefix) {
  URETraceScope t("URE::appendTIRVOTarget");
  char target[SHORT_VALUE_SIZE];
  if (!readText("TIRV_BACKUP_TARGET", prefix, target, sizeof(target))) return;
  if (iStricmp(target, "WEND") == 0) {
    appendBaseSummary(URE_LBL_BACKUP_TARGET, URE_LBL_MANAGED_BACKUP, 0);
  } else if (iStricmp(target, "OSWEND") == 0) {
    appendBaseSummary(URE_LBL_BACKUP_TARGET, URE_LBL_OS_BACKUP, 0);
  } else {
    // Any other target is described by its directory, and the target's own value is not shown. If
    // there is no readable directory, no line is written.
    char directory[SHORT_VALUE_SIZE];
    if (readText("TIRV_BACKUP_DIR_NAME", prefix, directory, sizeof(directory))) {
      appendBaseSummary(URE_LBL_BACKUP_TARGET, static_cast<const char*>(directory), 0);
    }
  }
}

namespace {

// A heading and one line per value of a repeated keyword, the value as label.
void appendValueList(URE* engine, int heading, const char* keyword, const char* prefix) {
  URETraceScope t("appendValueList");
  RspValues values(keyword, prefix);
  char value[SHORT_VALUE_SIZE];
  bool first = true;
  while (values.next(value, sizeof(value))) {
    // Held back until a first value has been read, so a keyword without values leaves no lone
    // heading.
    if (first) engine->appendBaseSummary(heading, NO_VALUE, 0);
    first = false;
    engine->appendBaseSummary(static_cast<const char*>(value), "", 4);
  }
}

}  // namespace

void URE::appendJFS(const char*) {
  URETraceScope t("URE::appendJFS");
  appendValueList(this, URE_LBL_FILE_SYSTEMS, "TIRVO_FILESYSTEM", nullptr);
}

void URE::appendTIRVODrives(const char* prefix) {
  URETraceScope t("URE::appendTIRVODrives");
  appendValueList(this, URE_LBL_DRIVES, "DRIVE", prefix);
}

void URE::appendTIRVOAdmin() {
  URETraceScope t("URE::appendTIRVOAdmin");
  static const Field ADMIN[] = {{"TIRVO_ADMIN_USERID", URE_LBL_USER_NAME, false},
                                {"TIRVO_ADMIN_DOMAIN", URE_LBL_DOMAIN, false}};
  // Unlike appendFieldGroup this does not probe first: the heading is written even when neither
  // field is present.
  appendBaseSummary(URE_LBL_FILE_LINK_ADMINISTRATOR, NO_VALUE, 0);
  appendFields(this, ADMIN, 2, nullptr, SHORT_VALUE_SIZE, 4);
}

void URE::appendUserInfo(IUser* user, int indent) {
  URETraceScope t("URE::appendUserInfo");
  if (user == nullptr) return;
  char text[VALUE_SIZE];
  user->getName(text);
  // text is used again for every value. That works because appendBaseSummary has copied the line
  // into the summary by the time it returns. Only an empty user name drops its line; an empty
  // group or home directory still gets one.
  if (text[0] != '\0') appendBaseSummary(URE_LBL_USER_NAME, static_cast<const char*>(text), indent);
  snprintf(text, sizeof(text), "%d", user->getUID());
  appendBaseSummary(URE_LBL_USER_ID, static_cast<const char*>(text), indent);
  user->getGroupName(text);
  appendBaseSummary(URE_LBL_GROUP_NAME, static_cast<const char*>(text), indent);
  snprintf(text, sizeof(text), "%d", user->getGID());
  appendBaseSummary(URE_LBL_GROUP_ID, static_cast<const char*>(text), indent);
  user->getHomeDir(text);
  appendBaseSummary(URE_LBL_HOME_DIRECTORY, static_cast<const char*>(text), indent);
  appendBaseSummary(URE_LBL_ACCOUNT_EXISTS, user->exists() ? URE_LBL_YES : URE_LBL_NO, indent);
}
