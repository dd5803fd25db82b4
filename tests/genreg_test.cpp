// The registry library's text files: the services class's scans and
// changes as the file sees them, and a name=value file's look-ups.
#include <arpa/inet.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "zybenginetest.h"
#include "zybgenreg.h"
#include "zybgenregbin.h"
#include "zybisrvf.h"
#include "zybosse.h"

namespace {

class GenRegTest : public ZybScratchTest {};

// Builds a record to search with or to write. The port is given in host order and stored in
// network order, as s_port holds it; tests that match by name alone pass 0.
ServicesRec key(const char* name, unsigned int port, const char* protocol = "tcp") {
  ServicesRec record;
  iPrepareServicesRecord(&record, name, htons(static_cast<uint16_t>(port)), protocol, nullptr,
                         nullptr);
  return record;
}

TEST_F(GenRegTest, ServicesScanInFileOrderOverTcpEntriesOnly) {
  // The udp entry and the line without a port are passed over, so the scan for "dup" yields port
  // 701 and then 702.
  const std::string path = writeFile("services",
                                     "dup\t700/udp\n"
                                     "  dup   701/tcp  alias1\t# first\n"
                                     "broken line\n"
                                     "dup\t702/tcp\n");
  unsigned int code = 0;
  GenRegServices services(path.c_str(), &code);
  ASSERT_EQ(code, 0u);
  ServicesRec wanted = key("dup", 0);
  ServicesRec found;
  // GetNext needs an open scan and reports a missing one instead of starting it.
  EXPECT_EQ(services.GetNext(GENREG_MASK_NAME, &wanted, &found), GENREG_RC_NO_SCAN);
  ASSERT_EQ(services.OpenScan(), 0);
  // Only the name is in the mask, so the key's port of 0 is not compared.
  ASSERT_EQ(services.GetNext(GENREG_MASK_NAME, &wanted, &found), 0);
  EXPECT_EQ(ntohs(static_cast<uint16_t>(found.entry.s_port)), 701);
  EXPECT_STREQ(found.entry.s_aliases[0], "alias1");
  // The comment comes without its "#" and the blank after it.
  EXPECT_STREQ(found.comment, "first");
  EXPECT_EQ(found.flags, 0x03);
  ASSERT_EQ(services.GetNext(GENREG_MASK_NAME, &wanted, &found), 0);
  EXPECT_EQ(ntohs(static_cast<uint16_t>(found.entry.s_port)), 702);
  EXPECT_EQ(services.GetNext(GENREG_MASK_NAME, &wanted, &found), GENREG_RC_NOT_FOUND);
  // A mask the class does not know gets its own code, even when the scan has already reached its
  // end.
  EXPECT_EQ(services.GetNext(0x10, &wanted, &found), GENREG_RC_BAD_MASK);
  EXPECT_EQ(services.CloseScan(), 0);
  // The first close ended the scan, so the second has none to close.
  EXPECT_EQ(services.CloseScan(), GENREG_RC_NO_SCAN);
}

TEST_F(GenRegTest, ServicesChangesTouchOneLine) {
  // Tabs, runs of blanks and blanks at a line's end are mixed on purpose: the lines that are not
  // changed must come back byte for byte.
  const std::string before = "# head\ndup\t700/udp\nkeep  800/tcp   # spaced   \nzyb\t900/tcp\n";
  const std::string path = writeFile("services", before);
  unsigned int code = 0;
  GenRegServices services(path.c_str(), &code);
  ServicesRec gone = key("dup", 0);
  // The only "dup" is a udp entry, and changes see tcp entries only, so there is nothing to
  // delete.
  EXPECT_EQ(services.Delete(GENREG_MASK_NAME, &gone), GENREG_RC_NO_SUCH_ENTRY) << "udp stays";
  ServicesRec moved = key("zyb", 901);
  // The mask asks for the port alone. No tcp entry has 901, and Change does not add one.
  EXPECT_EQ(services.Change(GENREG_MASK_PORT, &moved, &moved), GENREG_RC_NO_SUCH_ENTRY);
  ServicesRec same = key("zyb", 900);
  // Port 900 finds the zyb line, but the new record says the same as the line, which gives a code
  // of its own rather than 0.
  EXPECT_EQ(services.Change(GENREG_MASK_PORT, &same, &same), GENREG_RC_UNCHANGED);
  ServicesRec renamed = key("zybnew", 900);
  // The key again matches by port, so the name is free to change: zyb becomes zybnew on its old
  // line, with its tab kept.
  EXPECT_EQ(services.Change(GENREG_MASK_PORT, &renamed, &renamed), 0);
  EXPECT_EQ(zybReadFile(path), "# head\ndup\t700/udp\nkeep  800/tcp   # spaced   \nzybnew\t900/tcp\n");
  ServicesRec bad;
  // White space separates the fields of a line, so a name with a blank in it would be read back as
  // a different entry.
  iPrepareServicesRecord(&bad, "two words", htons(950), "tcp", nullptr, nullptr);
  EXPECT_EQ(services.Add(7, &bad), GENREG_RC_BAD_RECORD);
  ServicesRec noProtocol = key("zybx", 950, nullptr);
  EXPECT_EQ(services.Add(7, &noProtocol), GENREG_RC_BAD_RECORD);
  // The delete finds the entry under the name the change has just written, and the whole line
  // goes, leaving no blank one.
  EXPECT_EQ(services.Delete(GENREG_MASK_NAME, &renamed), 0);
  EXPECT_EQ(zybReadFile(path), "# head\ndup\t700/udp\nkeep  800/tcp   # spaced   \n");
}

TEST_F(GenRegTest, ServicesConstructorKeepsAnEarlierCode) {
  unsigned int code = 0;
  // A constructor returns nothing, so it reports through the code pointer.
  GenRegServices missing((scratch + "/none").c_str(), &code);
  EXPECT_EQ(code, static_cast<unsigned int>(GENREG_RC_FILE_MISSING));
  unsigned int earlier = 5054;
  GenRegServices again((scratch + "/none").c_str(), &earlier);
  // A code that is already set is not overwritten, so several constructors can share one variable
  // and the first failure survives.
  EXPECT_EQ(earlier, 5054u);
  // The object keeps its own failure, whatever the shared code says, and gives it again at the
  // first call.
  EXPECT_EQ(again.OpenScan(), GENREG_RC_FILE_MISSING);
}

TEST_F(GenRegTest, NameValueLookups) {
  const std::string path =
      writeFile("use", "# comment\nINSTVERX=9\nINSTVER=81\r\nINSTVER=72\nEMPTY=\n");
  unsigned int code = 0;
  // INSTVERX stands before INSTVER, so a comparison of the prefix alone would answer 9. Of the two
  // INSTVER lines the first wins, and its carriage return is not part of the value.
  GenRegVarVal file(path.c_str(), &code);
  ASSERT_EQ(code, 0u);
  // A name that is present with nothing after "=" is found with an empty value, which differs from
  // a name that is absent. Case counts, and an empty name is refused as a bad record, not searched
  // for.
  struct Case {
    const char* name;
    int rc;
    const char* value;
  } cases[] = {
      {"INSTVER", 0, "81"},
      {"EMPTY", 0, ""},
      {"instver", GENREG_RC_NO_SUCH_ENTRY, nullptr},
      {"NONE", GENREG_RC_NO_SUCH_ENTRY, nullptr},
      {"", GENREG_RC_BAD_RECORD, nullptr},
  };
  for (const Case& c : cases) {
    GenRegVarRec query;
    GenRegVarRec answer;
    memset(&query, 0, sizeof query);
    query.kind = GENREG_VAR_KIND_TEXT;
    query.name = const_cast<char*>(c.name);
    EXPECT_EQ(file.Get(GENREG_MASK_NAME, &query, &answer), c.rc) << c.name;
    // The answer is looked at only when the look-up is expected to succeed.
    if (c.value) {
      EXPECT_STREQ(answer.value, c.value) << c.name;
    }
  }
  GenRegVarRec wrongKind;
  // The kind stays zero here, so the record is refused although its name is in the file.
  memset(&wrongKind, 0, sizeof wrongKind);
  wrongKind.name = const_cast<char*>("INSTVER");
  EXPECT_EQ(file.Get(GENREG_MASK_NAME, &wrongKind, &wrongKind), GENREG_RC_BAD_RECORD);
  // This class has no scan; values are reached by Get alone.
  EXPECT_EQ(file.GetNext(GENREG_MASK_NAME, &wrongKind, &wrongKind), GENREG_RC_NOT_SUPPORTED);
  unsigned int missing = 0;
  // The directory is missing as well. That is an error at construction, whereas a missing file in
  // an existing directory counts as empty.
  GenRegVarVal none((scratch + "/nodir/none").c_str(), &missing);
  EXPECT_EQ(missing, static_cast<unsigned int>(GENREG_RC_FILE_MISSING));
}


// Instance and value records share the global registry's file: each
// operation works on the records of its own type only.
TEST_F(GenRegTest, GlobalRecordsOfBothTypesShareOneFile) {
  GenRegBin registry((scratch + "/genreg").c_str());
  GenRegInstanceRec instance = {};
  instance.type = GENREG_RECORD_INSTANCE;
  instance.mask = GENREG_FIELD_PRODUCT | GENREG_FIELD_INSTANCE;
  strcpy(instance.product, "ZYB");
  // The instance and the value's key below have the same text, as do product and component, so
  // only the record type keeps the two apart.
  strcpy(instance.instance, "inst");
  GenRegValueRec value = {};
  value.type = GENREG_RECORD_VALUE;
  value.mask = GENREG_VALUE_FIELD_COMPONENT | GENREG_VALUE_FIELD_KEY | GENREG_VALUE_FIELD_VALUE;
  strcpy(value.component, "ZYB");
  strcpy(value.key, "inst");
  strcpy(value.value, "first");
  const uint64_t valueKey = GENREG_VALUE_FIELD_COMPONENT | GENREG_VALUE_FIELD_KEY;
  // The first argument names the fields that identify the record; the mask inside the record names
  // the fields that are filled in.
  ASSERT_EQ(registry.Add(GENREG_FIELD_INSTANCE, &instance), 0);
  ASSERT_EQ(registry.Add(valueKey, &value), 0);
  strcpy(value.value, "second");
  // The second Add succeeds because the key fields match the stored record, whose value it
  // replaces. GenRegVarVal's Add refuses a name that exists.
  ASSERT_EQ(registry.Add(valueKey, &value), 0);  // replaces the value of that key

  GenRegValueRec request = {};
  request.type = GENREG_RECORD_VALUE;
  // The request fills in the two key fields only; the value is what the answer has to supply.
  request.mask = valueKey;
  strcpy(request.component, "ZYB");
  strcpy(request.key, "inst");
  GenRegValueRec answer;
  ASSERT_EQ(registry.Get(valueKey, &request, &answer), 0);
  EXPECT_STREQ(answer.value, "second");
  // The mask stands unaligned in the packed record: compared as copies.
  EXPECT_EQ(uint64_t{answer.mask}, uint64_t{value.mask});

  ASSERT_EQ(registry.Delete(GENREG_FIELD_INSTANCE, &instance), 0);
  EXPECT_EQ(registry.Get(valueKey, &request, &answer), 0) << "the value record stays";
  GenRegInstanceRec instanceAnswer;
  EXPECT_EQ(registry.Get(GENREG_FIELD_INSTANCE, &instance, &instanceAnswer),
            GENREGBIN_RC_NO_RECORD);
  ASSERT_EQ(registry.Delete(valueKey, &request), 0);
  EXPECT_EQ(registry.Get(valueKey, &request, &answer), GENREGBIN_RC_NO_RECORD);
  // Removing the last record leaves an empty file in place, not a missing one.
  EXPECT_EQ(zybReadFile(scratch + "/genreg"), "");
  // A type that is neither of the two is refused as invalid, not reported as a record that was not
  // found.
  request.type = 2;
  EXPECT_EQ(registry.Get(valueKey, &request, &answer), GENREGBIN_RC_INVALID);
}

// ---------------------------------------------------------------------------
// The name=value editor
// ---------------------------------------------------------------------------

GenRegVarRec variable(const char* name, const char* value = nullptr) {
  GenRegVarRec record;
  memset(&record, 0, sizeof record);
  record.kind = GENREG_VAR_KIND_TEXT;
  // The record borrows both pointers, so the texts must outlive it. The casts are there because
  // the fields are not const; the texts are string literals and must not be written to.
  record.name = const_cast<char*>(name);
  record.value = const_cast<char*>(value);
  return record;
}

// What a caller does to set one variable: look it up, add it when absent,
// change it when it differs.
int setVariable(GenRegVarVal& file, const char* name, const char* value) {
  GenRegVarRec lookup = variable(name);
  GenRegVarRec found;
  // Only "no such entry" leads to an Add. Any other failure goes straight back to the caller, so a
  // file that could not be read is not written to.
  const int rc = file.Get(GENREG_MASK_NAME, &lookup, &found);
  GenRegVarRec wanted = variable(name, value);
  if (rc == GENREG_RC_NO_SUCH_ENTRY) return file.Add(GENREG_VAR_MASK_NAME_VALUE, &wanted);
  if (rc != 0) return rc;
  if (strcmp(found.value, value) == 0) return 0;
  // The record just found serves as the key and the wanted one as the new content. Both carry the
  // same name, which Change insists on.
  return file.Change(GENREG_VAR_MASK_NAME_VALUE, &found, &wanted);
}

// What shows whether a file was written: a new inode if it was replaced by a rename, a new
// modification time if it was rewritten in place.
struct FileState {
  ino_t inode;
  struct timespec changed;
};

FileState stateOf(const std::string& path) {
  struct stat info;
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return {info.st_ino, info.st_mtim};
}

// The line format switch is a global of the whole process. TearDown also runs after a failed test,
// so the setting cannot leak into the next one.
class GenRegEditTest : public GenRegTest {
 protected:
  void TearDown() override {
    bCompactFormattedLine = 0;
    GenRegTest::TearDown();
  }
};

// A file that is not there yet counts as empty; the first write makes it,
// each later one adds or changes its line and keeps every other line.
TEST_F(GenRegEditTest, AddsAndChangesVariablesOnDiskAtOnce) {
  // Only the directory is made. The object must report no error for the absent file, or the first
  // write could not happen.
  ASSERT_EQ(system(("mkdir -p '" + scratch + "/cfg'").c_str()), 0);
  const std::string path = scratch + "/cfg/zybqel.ini";
  unsigned int code = 0;
  GenRegVarVal file(path.c_str(), &code);
  ASSERT_EQ(code, 0u);
  GenRegVarRec lookup = variable("ORACLE_HOME");
  GenRegVarRec found;
  EXPECT_EQ(file.Get(GENREG_MASK_NAME, &lookup, &found), GENREG_RC_NO_SUCH_ENTRY);
  struct stat info;
  EXPECT_NE(stat(path.c_str(), &info), 0) << "a look-up makes no file";

  bCompactFormattedLine = 1;
  EXPECT_EQ(setVariable(file, "ORACLE_HOME", "/opt/oracle one"), 0);
  EXPECT_EQ(zybReadFile(path), "ORACLE_HOME=/opt/oracle one\n");
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The wide mask also covers the set-id and sticky bits, none of which may be set on the new
  // file.
  EXPECT_EQ(info.st_mode & 07777, 0644u);

  EXPECT_EQ(setVariable(file, "SYBASE", "/opt/sybase"), 0);
  EXPECT_EQ(setVariable(file, "ORACLE_HOME", "/opt/oracle/9"), 0);
  // The changed line stays in its place; it is not removed and appended after SYBASE.
  EXPECT_EQ(zybReadFile(path), "ORACLE_HOME=/opt/oracle/9\nSYBASE=/opt/sybase\n");

  // Another object over the same file, as a later call or process would.
  unsigned int again = 0;
  // Its answer can only come from the disk, so this shows that the first object wrote its changes
  // at once and did not hold them back.
  GenRegVarVal later(path.c_str(), &again);
  ASSERT_EQ(again, 0u);
  EXPECT_EQ(later.Get(GENREG_MASK_NAME, &lookup, &found), 0);
  EXPECT_STREQ(found.value, "/opt/oracle/9");
  EXPECT_STREQ(found.name, "ORACLE_HOME");
}

TEST_F(GenRegEditTest, ChangeKeepsEveryOtherLineAndTheFormOfTheSwitch) {
  // The first two lines end in CR LF and the last has no line end at all; both forms have to
  // survive the edits.
  const std::string before = "# federation\r\nMARBELDIR = /old\r\nODBCINI=/etc/odbc.ini";
  const std::string path = writeFile("zybqel.ini", before);
  unsigned int code = 0;
  GenRegVarVal file(path.c_str(), &code);
  ASSERT_EQ(code, 0u);
  // Formatted lines until the switch is set.
  EXPECT_EQ(setVariable(file, "MARBELDIR", "/new"), 0);
  // With the switch off the line is written with blanks around "=", and it keeps its own CR LF.
  // The last line still gets no line end.
  EXPECT_EQ(zybReadFile(path), "# federation\r\nMARBELDIR = /new\r\nODBCINI=/etc/odbc.ini");
  bCompactFormattedLine = 1;
  EXPECT_EQ(setVariable(file, "MARBELDIR", "/newer"), 0);
  // The old last line has no newline, so one has to be added before the new entry. Otherwise the
  // two would run together as one ODBCINI value.
  EXPECT_EQ(setVariable(file, "QELXODBCTRACE", "/tmp/trace"), 0);
  EXPECT_EQ(zybReadFile(path),
            "# federation\r\nMARBELDIR=/newer\r\nODBCINI=/etc/odbc.ini\n"
            "QELXODBCTRACE=/tmp/trace\n");
}

// The same value again writes nothing: the file is not even replaced.
TEST_F(GenRegEditTest, TheSameValueLeavesTheFileUntouched) {
  const std::string path = writeFile("zybqel.ini", "SYBASE=/opt/sybase\n");
  unsigned int code = 0;
  GenRegVarVal file(path.c_str(), &code);
  const FileState before = stateOf(path);
  bCompactFormattedLine = 1;
  // setVariable compares the values itself and returns before it reaches Change, so Change is
  // called directly further down to test its own check.
  EXPECT_EQ(setVariable(file, "SYBASE", "/opt/sybase"), 0);
  GenRegVarRec found = variable("SYBASE", "/opt/sybase");
  GenRegVarRec same = variable("SYBASE", "/opt/sybase");
  // An equal value is a plain success here, while the services class answers GENREG_RC_UNCHANGED.
  EXPECT_EQ(file.Change(GENREG_VAR_MASK_NAME_VALUE, &found, &same), 0);
  const FileState after = stateOf(path);
  EXPECT_EQ(after.inode, before.inode);
  EXPECT_EQ(after.changed.tv_sec, before.changed.tv_sec);
  EXPECT_EQ(after.changed.tv_nsec, before.changed.tv_nsec);
  EXPECT_EQ(zybReadFile(path), "SYBASE=/opt/sybase\n");
}

// What the file cannot hold, or a write the call does not take, is refused
// and leaves the file as it was.
TEST_F(GenRegEditTest, RefusedWritesLeaveTheFileAsItWas) {
  const std::string contents = "ODBCINI=/etc/odbc.ini\n";
  const std::string path = writeFile("zybqel.ini", contents);
  unsigned int code = 0;
  GenRegVarVal file(path.c_str(), &code);
  ASSERT_EQ(code, 0u);
  // Each refused text would read back as something else: a newline makes a second entry, "A=B"
  // becomes the name A, "#NEW" becomes a comment. The last row asks for the name alone in its
  // mask, which Add does not take.
  struct Case {
    const char* name;
    const char* value;
    uint64_t mask;
    int rc;
  } adds[] = {
      {"ODBCINI", "/other", GENREG_VAR_MASK_NAME_VALUE, GENREG_RC_ENTRY_EXISTS},
      {"NEW", "line\nINJECTED=1", GENREG_VAR_MASK_NAME_VALUE, GENREG_RC_BAD_RECORD},
      {"NEW", "tab\there", GENREG_VAR_MASK_NAME_VALUE, GENREG_RC_BAD_RECORD},
      {"NEW", nullptr, GENREG_VAR_MASK_NAME_VALUE, GENREG_RC_BAD_RECORD},
      {"A=B", "x", GENREG_VAR_MASK_NAME_VALUE, GENREG_RC_BAD_RECORD},
      {"#NEW", "x", GENREG_VAR_MASK_NAME_VALUE, GENREG_RC_BAD_RECORD},
      {"TWO WORDS", "x", GENREG_VAR_MASK_NAME_VALUE, GENREG_RC_BAD_RECORD},
      {"", "x", GENREG_VAR_MASK_NAME_VALUE, GENREG_RC_BAD_RECORD},
      {"NEW", "x", GENREG_MASK_NAME, GENREG_RC_BAD_MASK},
  };
  for (const Case& c : adds) {
    GenRegVarRec record = variable(c.name, c.value);
    EXPECT_EQ(file.Add(c.mask, &record), c.rc) << c.name;
  }
  GenRegVarRec missing = variable("NONE");
  GenRegVarRec value = variable("NONE", "x");
  // Change does not fall back to adding: a name that is not in the file is an error.
  EXPECT_EQ(file.Change(GENREG_VAR_MASK_NAME_VALUE, &missing, &value), GENREG_RC_NO_SUCH_ENTRY);
  GenRegVarRec key = variable("ODBCINI");
  GenRegVarRec other = variable("SYBASE", "x");
  // The name must stay the same, so a variable cannot be renamed this way, unlike an entry of the
  // services file.
  EXPECT_EQ(file.Change(GENREG_VAR_MASK_NAME_VALUE, &key, &other), GENREG_RC_BAD_RECORD);
  // A carriage return inside a value is refused like a newline.
  GenRegVarRec newline = variable("ODBCINI", "a\rb");
  EXPECT_EQ(file.Change(GENREG_VAR_MASK_NAME_VALUE, &key, &newline), GENREG_RC_BAD_RECORD);
  EXPECT_EQ(file.Add(GENREG_VAR_MASK_NAME_VALUE, nullptr), GENREG_RC_BAD_ARGUMENT);
  EXPECT_EQ(zybReadFile(path), contents);
}

// A file that cannot be opened gives a code the error texts describe, at
// construction and at every call; nothing is made in its place.
TEST_F(GenRegEditTest, AnUnopenableFileGivesADescribedCode) {
  ASSERT_EQ(system(("mkdir -p '" + scratch + "/cfg/zybqel.ini'").c_str()), 0);
  writeFile("plain", "x");
  // Three ways to fail share one code: the path is itself a directory, its directory does not
  // exist, or a regular file stands where the directory should be.
  const std::string paths[] = {scratch + "/cfg/zybqel.ini", scratch + "/nocfg/zybqel.ini",
                               scratch + "/plain/zybqel.ini"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    unsigned int code = 0;
    GenRegVarVal file(path.c_str(), &code);
    EXPECT_EQ(code, static_cast<unsigned int>(GENREG_RC_FILE_MISSING));
    const char* text = ecfErrorGetDescription(static_cast<int>(code));
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text[0], '\0');
    GenRegVarRec record = variable("ORACLE_HOME", "/opt/oracle");
    // The object can still be called after a failed construction, and it repeats the code instead
    // of trying to create the file.
    EXPECT_EQ(file.Add(GENREG_VAR_MASK_NAME_VALUE, &record), GENREG_RC_FILE_MISSING);
  }
  struct stat info;
  // The refused Add has not made the missing directory either.
  EXPECT_NE(stat((scratch + "/nocfg").c_str(), &info), 0);
  // A link in the file's place is neither read nor written through.
  const std::string target = writeFile("target", "ORACLE_HOME=/kept\n");
  ASSERT_EQ(symlink(target.c_str(), (scratch + "/link.ini").c_str()), 0);
  unsigned int code = 0;
  GenRegVarVal linked((scratch + "/link.ini").c_str(), &code);
  GenRegVarRec found = variable("ORACLE_HOME");
  GenRegVarRec changed = variable("ORACLE_HOME", "/changed");
  // A link as the last component gives "read failed", while a link among the directories gives
  // "file missing", as the next test shows.
  EXPECT_EQ(linked.Get(GENREG_MASK_NAME, &found, &changed), GENREG_RC_READ_FAILED);
  EXPECT_EQ(linked.Change(GENREG_VAR_MASK_NAME_VALUE, &found, &changed), GENREG_RC_READ_FAILED);
  EXPECT_EQ(zybReadFile(target), "ORACLE_HOME=/kept\n");
}

// A directory swapped for a link (an owner's cfg pointing elsewhere) is
// neither read nor written through: the file behind it stays as it was and
// no file is made there.
TEST_F(GenRegEditTest, ALinkedDirectoryIsNeitherReadNorWrittenThrough) {
  ASSERT_EQ(system(("mkdir -p '" + scratch + "/elsewhere'").c_str()), 0);
  const std::string kept = writeFile("elsewhere/zybqel.ini", "ORACLE_HOME=/kept\n");
  // The path through cfg would be valid if the link were followed, so only a check of each
  // component on the way can refuse it.
  ASSERT_EQ(symlink((scratch + "/elsewhere").c_str(), (scratch + "/cfg").c_str()), 0);
  unsigned int code = 0;
  GenRegVarVal linked((scratch + "/cfg/zybqel.ini").c_str(), &code);
  GenRegVarRec found = variable("ORACLE_HOME");
  GenRegVarRec changed = variable("ORACLE_HOME", "/changed");
  EXPECT_EQ(linked.Get(GENREG_MASK_NAME, &found, &changed), GENREG_RC_FILE_MISSING);
  EXPECT_EQ(linked.Change(GENREG_VAR_MASK_NAME_VALUE, &found, &changed), GENREG_RC_FILE_MISSING);
  GenRegVarRec added = variable("SYBASE", "/opt/sybase");
  // The file name is new this time, so this tests the path that creates a file, not the one that
  // reads an existing file.
  GenRegVarVal fresh((scratch + "/cfg/zybnew.ini").c_str(), &code);
  EXPECT_EQ(fresh.Add(GENREG_VAR_MASK_NAME_VALUE, &added), GENREG_RC_FILE_MISSING);
  EXPECT_EQ(zybReadFile(kept), "ORACLE_HOME=/kept\n");
  struct stat info;
  // Looks behind the link, at the place where a followed path would have put the new file.
  EXPECT_NE(stat((scratch + "/elsewhere/zybnew.ini").c_str(), &info), 0);
}

// One matching rule for the services class: a look-up by name finds an
// entry by an alias too; Change and Delete take an entry's own name only,
// with the port when the key asks for it, and an entry longer than the
// record's pool is given by its name, port and protocol.
TEST_F(GenRegTest, ServicesMatchAliasesForLookUpsAndOwnNamesForChanges) {
  const std::string admin = "adminsvc\t900/tcp\tzybalias\t# the administrator's\n";
  // The comment of 3000 characters makes this entry too long for a record, though its line in the
  // file is well formed.
  const std::string tooLongLine = "zyblong\t901/tcp\t# " + std::string(3000, 'c') + "\n";
  // adminsvc and zyb share port 900, so a match by port alone would hit the administrator's line
  // first.
  const std::string before = admin + "zyb\t900/tcp\n" + tooLongLine;
  const std::string path = writeFile("services", before);
  unsigned int code = 0;
  GenRegServices services(path.c_str(), &code);
  ASSERT_EQ(code, 0u);
  ServicesRec found;
  ASSERT_EQ(services.OpenScan(), 0);
  ServicesRec alias = key("zybalias", 0);
  ASSERT_EQ(services.GetNext(GENREG_MASK_NAME, &alias, &found), 0);
  EXPECT_STREQ(found.entry.s_name, "adminsvc");
  // The same scan goes on from adminsvc; this works because zyblong comes later in the file.
  ServicesRec tooLong = key("zyblong", 0);
  ASSERT_EQ(services.GetNext(GENREG_MASK_NAME, &tooLong, &found), 0);
  EXPECT_STREQ(found.entry.s_name, "zyblong");
  EXPECT_EQ(ntohs(static_cast<uint16_t>(found.entry.s_port)), 901);
  EXPECT_STREQ(found.entry.s_proto, "tcp");
  // The comment is dropped as a whole, not cut, and the flags then claim nothing beyond the entry
  // itself.
  EXPECT_EQ(found.comment, nullptr);
  EXPECT_EQ(found.flags, SERVICES_REC_FLAG_ENTRY);
  EXPECT_EQ(services.CloseScan(), 0);

  // Here the port is right, but the name is only an alias of that entry, so the change must still
  // be refused.
  ServicesRec aliasOnPort = key("zybalias", 900);
  EXPECT_EQ(services.Delete(GENREG_MASK_NAME, &alias), GENREG_RC_NO_SUCH_ENTRY);
  EXPECT_EQ(services.Change(GENREG_MASK_NAME | GENREG_MASK_PORT, &aliasOnPort, &aliasOnPort),
            GENREG_RC_NO_SUCH_ENTRY);
  ServicesRec own = key("zyb", 900);
  // Name and port together pick the zyb line and pass over adminsvc, which has the same port.
  EXPECT_EQ(services.Change(GENREG_MASK_NAME | GENREG_MASK_PORT, &own, &own), GENREG_RC_UNCHANGED);
  EXPECT_EQ(zybReadFile(path), before);
  // The name belongs to one entry and the port to another. Both have to match on the same line, so
  // nothing is deleted.
  ServicesRec elsewhere = key("zyb", 901);
  EXPECT_EQ(services.Delete(GENREG_MASK_NAME | GENREG_MASK_PORT, &elsewhere),
            GENREG_RC_NO_SUCH_ENTRY);
  EXPECT_EQ(services.Delete(GENREG_MASK_NAME | GENREG_MASK_PORT, &own), 0);
  // Only the zyb line is gone. The long line is kept whole, although a record could not hold all
  // of it.
  EXPECT_EQ(zybReadFile(path), admin + tooLongLine);
}

}  // namespace
