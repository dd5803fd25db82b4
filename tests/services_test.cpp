// The services file over files of the test's own (setLocation): the record
// the registry library takes, validation, generation, reservations, and the
// entries written and removed again.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "zybenginetest.h"
#include "zybgenreg.h"
#include "zybisrvf.h"

namespace {

// A services file of the test with these contents, and the singleton over it.
class ServicesTest : public ZybScratchTest {
 protected:
  // Drops the singleton, so the next case does not inherit an instance over this case's file.
  void TearDown() override {
    IServiceFile::cleanup();
    ZybScratchTest::TearDown();
  }
  // The order matters: the old instance goes first, then the location is set, then the new
  // instance is made over it. A case may call this repeatedly and gets a fresh file and singleton
  // each time.
  IServiceFile* open(const std::string& contents) {
    path = writeFile("services", contents);
    IServiceFile::cleanup();
    IServiceFile::setLocation(path.c_str());
    return IServiceFile::getInstance();
  }
  // Reads the file from disk, not through the singleton, so the comparisons see what was really
  // written.
  std::string contents() const { return zybReadFile(path); }

  std::string path;
};

// The ports are chosen for the cases below: 50000 to 50002 are taken for tcp, so the first free
// port from the base is 50003; 40000 is taken for udp alone; 60011 stands in the way of ranges.
// Tabs and spaces are mixed so that byte comparisons notice a reformatted line.
const char SAMPLE[] =
    "# Network services\n"
    "ftp\t\t21/tcp\n"
    "zybsvc\t50000/tcp\tzyba zybb\t# the first instance\n"
    "zybsvc1   50001/tcp\n"
    "zybudp\t40000/udp\n"
    "other 50002/tcp\n"
    "zybsvca\t60011/tcp\n";

// The texts lie back to back in the pool, each with its terminating zero: name, protocol, aliases,
// comment. "zybsvc" takes 7 bytes, so the protocol starts at 7; "tcp", "one" and "two" take 4
// each, which gives 11, 15 and 19.
TEST(ServicesRecord, PacksTheTextsInOrderBehindTheServent) {
  ServicesRec record;
  iPrepareServicesRecord(&record, "zybsvc", htons(50000), "tcp", "the comment", "one two");
  // Bit 0x01 stands for a comment and 0x02 for aliases; both are given here.
  EXPECT_EQ(record.flags, 0x03);
  const char* pool = record.pool;
  EXPECT_EQ(record.entry.s_name, pool);
  EXPECT_STREQ(pool, "zybsvc");
  EXPECT_EQ(record.entry.s_proto, pool + 7);
  EXPECT_STREQ(pool + 7, "tcp");
  EXPECT_STREQ(pool + 11, "one");
  EXPECT_STREQ(pool + 15, "two");
  EXPECT_EQ(record.comment, pool + 19);
  EXPECT_STREQ(record.comment, "the comment");
  EXPECT_EQ(record.entry.s_aliases, record.aliasSlots);
  EXPECT_EQ(record.aliasSlots[0], pool + 11);
  EXPECT_EQ(record.aliasSlots[1], pool + 15);
  EXPECT_EQ(record.aliasSlots[2], nullptr);
  // 50000 is 0xC350. The port is kept in network byte order in the first two bytes of the int and
  // the other two are zero, as seen on a little-endian machine.
  const unsigned char* port = reinterpret_cast<const unsigned char*>(&record.entry.s_port);
  EXPECT_EQ(port[0], 0xC3);
  EXPECT_EQ(port[1], 0x50);
  EXPECT_EQ(port[2], 0);
  EXPECT_EQ(port[3], 0);
}

TEST(ServicesRecord, FlagsAndAliasPieces) {
  ServicesRec record;
  iPrepareServicesRecord(&record, nullptr, 0, nullptr, "only a comment", nullptr);
  EXPECT_EQ(record.flags, 0x01);
  EXPECT_EQ(record.entry.s_aliases, nullptr);
  // Empty strings count as not given: neither flag is set.
  iPrepareServicesRecord(&record, "", 0, "", nullptr, "");
  EXPECT_EQ(record.flags, 0x00);
  // The alias text is cut at every single space, so two spaces in a row leave an empty alias
  // between them. addService refuses such a text with 5144.
  iPrepareServicesRecord(&record, nullptr, 0, nullptr, nullptr, "a  b");
  EXPECT_EQ(record.flags, 0x02);
  EXPECT_STREQ(record.aliasSlots[0], "a");
  EXPECT_STREQ(record.aliasSlots[1], "");
  EXPECT_STREQ(record.aliasSlots[2], "b");
  EXPECT_EQ(record.aliasSlots[3], nullptr);
}

TEST(ServicesRecord, NeverWritesPastThePoolOrTheSlots) {
  std::string many;
  // 200 one-letter aliases make 399 characters, far less than the comment of 2040 that fits below,
  // so it is the number of slots that runs out here.
  for (int i = 0; i < 200; ++i) many += (i ? " a" : "a");
  EXPECT_FALSE(iServicesRecordFits("n", "tcp", nullptr, many.c_str()));
  ServicesRec record;
  iPrepareServicesRecord(&record, "n", 0, "tcp", nullptr, many.c_str());
  // The list stays terminated even when aliases had to be dropped; code that walks s_aliases up to
  // the null pointer relies on this.
  EXPECT_EQ(record.aliasSlots[SERVICES_REC_ALIAS_SLOTS - 1], nullptr);
  const std::string huge(3000, 'c');
  EXPECT_FALSE(iServicesRecordFits("n", "tcp", huge.c_str(), nullptr));
  iPrepareServicesRecord(&record, "n", 0, "tcp", huge.c_str(), nullptr);
  // A comment that does not fit is left out whole instead of being cut.
  EXPECT_EQ(record.comment, nullptr);
  // With terminators this needs 2 + 4 + 2041 = 2047 bytes of the pool.
  EXPECT_TRUE(iServicesRecordFits("n", "tcp", std::string(2040, 'c').c_str(), nullptr));
}

// The codes tell the reasons apart: 5117 for a port outside 1 to 65535, 5118 for a malformed name,
// 5006 for one that is too long, 5119 when another name holds the port, 5120 when the name is
// bound to another port.
TEST_F(ServicesTest, ValidateNamesAndPorts) {
  IServiceFile* file = open(SAMPLE);
  ASSERT_NE(file, nullptr);
  // One character more than the 79 that generateServiceName still hands out below.
  const std::string longName(80, 'n');
  struct Case {
    const char* name;
    unsigned long port;
    int rc;
  } cases[] = {
      {"newsvc", 0, 5117},
      {"newsvc", 65536, 5117},
      {"newsvc", 65535, 0},
      {"9svc", 40000, 5118},
      {"", 40000, 5118},
      {nullptr, 40000, 5118},
      {"two words", 40001, 5118},
      {"tab\tname", 40001, 5118},
      {"line\nfeed", 40001, 5118},
      {"hash#name", 40001, 5118},
      {longName.c_str(), 40001, 5006},
      {"zybsvc", 50000, 0},     // in the file with this very port
      {"zybsvc", 50003, 5120},  // in the file with another port
      {"newsvc", 50000, 5119},  // the port belongs to another name
      {"zyba", 50000, 0},       // an alias is a name of its entry's port
      {"zyba", 50003, 5120},    // ... and so is bound to that port
      {"zybudp", 40000, 0},     // udp entries do not count
      {"newsvc", 40000, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(file->validate(c.name, c.port), c.rc)
        << (c.name ? c.name : "(null)") << " " << c.port;
}

TEST_F(ServicesTest, ValidateRanges) {
  IServiceFile* file = open(std::string(SAMPLE) +
                            "zybfcm\t60000/tcp\nzybfcm_1\t60001/tcp\nzybfcma\t60002/tcp\n"
                            "zybfcm_END\t60003/tcp\n");
  EXPECT_EQ(file->validate("zybfcm", 60000, 60003), 0) << "a middle port may stand under <name>a";
  // The file's _END entry is at 60003, so a range that ends at 60004 contradicts it.
  EXPECT_EQ(file->validate("zybfcm", 60000, 60004), 5120);
  EXPECT_EQ(file->validate("zybnew", 60010, 60012), 5119) << "60011 belongs to zybsvca";
  EXPECT_EQ(file->validate("zybnew", 60020, 60010), 5117) << "a range that runs backwards";
  // A range of one port passes validation, although the range form of addService refuses to write
  // one.
  EXPECT_EQ(file->validate("zybnew", 60020, 60020), 0);
  // 65535 is valid when the caller names it, while generatePort does not hand it out.
  EXPECT_EQ(file->validate("zybnew", 65534, 65535), 0);
}

TEST_F(ServicesTest, SinglePortGeneration) {
  IServiceFile* file = open(std::string(SAMPLE) + "more\t50003/tcp\n");
  unsigned long port = 0;
  file->reservePort(50004, 50004);
  EXPECT_EQ(file->generatePort("newsvc", &port), 0);
  EXPECT_EQ(port, 50005u);
  // Reservations hold back ports from new names; a name already in the file gets its own port in
  // spite of one.
  file->reservePort(50000, 50000);
  EXPECT_EQ(file->generatePort("zybsvc", &port), 0) << "a name in the file keeps its port";
  EXPECT_EQ(port, 50000u);
  file->setBasePort(65534);
  EXPECT_EQ(file->generatePort("late", &port), 0);
  EXPECT_EQ(port, 65534u);
  // Generating a port does not reserve it, so the port has to be reserved by hand to make the next
  // call find nothing.
  file->reservePort(65534, 65534);
  EXPECT_EQ(file->generatePort("late", &port), 5119) << "65535 is never generated";
  // A failed generation sets the result to 0, so the port of the call before does not linger in
  // it.
  EXPECT_EQ(port, 0u);
  file->setBasePort(50000);
  // A leading digit is reported as 5119 here, where validate answers 5118.
  EXPECT_EQ(file->generatePort("1digit", &port), 5119);
  EXPECT_EQ(file->getBasePort(), 50000u);
}

TEST_F(ServicesTest, RangeGeneration) {
  IServiceFile* file = open(std::string(SAMPLE) +
                            "zybold\t61000/tcp\nzybold_END\t61003/tcp\n"
                            "zybhalf\t62000/tcp\nblock\t62002/tcp\n");
  unsigned long begin = 0;
  unsigned long end = 0;
  // Two ports are asked for, but the file has both the first entry and _END, so its range of four
  // is returned as it stands.
  EXPECT_EQ(file->generatePort("zybold", &begin, &end, 2), 0) << "the range in the file";
  EXPECT_EQ(begin, 61000u);
  EXPECT_EQ(end, 61003u);
  // Only the first port is in the file, so the end is worked out from the count: 62000 + 2 - 1 =
  // 62001.
  EXPECT_EQ(file->generatePort("zybhalf", &begin, &end, 2), 0);
  EXPECT_EQ(end, 62001u);
  EXPECT_EQ(file->generatePort("zybhalf", &begin, &end, 3), 5119) << "62002 is another's";

  // From the FCM base: 60000 is reserved, so the range starts at 60001.
  file->reservePort(60000, 60000);
  EXPECT_EQ(file->generatePort("zybfcm", &begin, &end, 4), 0);
  EXPECT_EQ(begin, 60001u);
  EXPECT_EQ(end, 60004u);
  EXPECT_EQ(file->getBasePort(), 50000u) << "the single-port base is given back";
  // From 60009 every range up to 60011 holds 60011 (zybsvca's): the base
  // moves on past them and the range starts at 60012.
  file->setFCMBasePort(60009);
  EXPECT_EQ(file->generatePort("zybfcm", &begin, &end, 4), 0);
  EXPECT_EQ(begin, 60012u);
  // The base stops at the last start that was rejected, 60011, and not at 60012 where the range
  // was found.
  EXPECT_EQ(file->getFCMBasePort(), 60011u) << "skipped ports are not tried again";
  EXPECT_EQ(file->generatePort("zybfcm", &begin, &end, 0), 5117);
  EXPECT_EQ(file->generatePort("9fcm", &begin, &end, 4), 5119) << "no name with a digit first";
  // A failing walk moves the FCM base too, here from 60011 to 65533, and it stays there. Set the
  // base again before asking this instance for another range.
  EXPECT_EQ(file->getFCMBasePort(), 65533u) << "the walk ends where the last range would start";
}

// The plain name is returned when it is free. Otherwise a number is appended, counting up from the
// third argument past names that are in the file or reserved.
TEST_F(ServicesTest, ServiceNameGeneration) {
  IServiceFile* file = open("zybrepd\t50100/tcp\nzybrepd0\t50101/tcp\n");
  char name[IServiceFile::NAME_BUFFER] = "";
  EXPECT_EQ(file->generateServiceName("zybfree", name, 0), 0);
  EXPECT_STREQ(name, "zybfree");
  // zybrepd and zybrepd0 are both in the file, so the first free suffix is 1.
  EXPECT_EQ(file->generateServiceName("zybrepd", name, 0), 0);
  EXPECT_STREQ(name, "zybrepd1");
  file->reserveService("zybrepd1");
  EXPECT_EQ(file->generateServiceName("zybrepd", name, 0), 0);
  EXPECT_STREQ(name, "zybrepd2");
  EXPECT_EQ(file->generateServiceName("zybrepd", name, 7), 0);
  EXPECT_STREQ(name, "zybrepd7");
  strcpy(name, "untouched");
  EXPECT_EQ(file->generateServiceName("zybrepd", name, 10000), -1);
  EXPECT_EQ(file->generateServiceName(std::string(79, 'z').c_str(), name, 0), 0);
  // 79 characters just fit the buffer with the terminating zero. Reserving the name forces a
  // suffix, which would make 80, so the call fails and the buffer keeps the name of the call
  // before.
  file->reserveService(std::string(79, 'z').c_str());
  EXPECT_EQ(file->generateServiceName(std::string(79, 'z').c_str(), name, 0), -1)
      << "no suffix fits the name buffer";
  EXPECT_STREQ(name, std::string(79, 'z').c_str());
}

TEST_F(ServicesTest, Reservations) {
  IServiceFile* file = open(SAMPLE);
  // The end is below the begin, so 50010 alone is reserved and 50009 is not.
  file->reservePort(50010, 50008);
  EXPECT_EQ(file->isPortReserved(50010), 1u) << "the begin port even when the end is below it";
  EXPECT_EQ(file->isPortReserved(50009), 0u);
  // This stores 50010 a second time; a single unreservePort must clear both copies.
  file->reservePort(50010, 50010);
  file->unreservePort(50010, 50010);
  EXPECT_EQ(file->isPortReserved(50010), 0u) << "every copy is freed";
  // Fills the whole table with ports 1 to 1024. This counts on the table being empty, which the
  // release of 50010 just above ensures; one slot still in use would shift which reservation is
  // dropped.
  for (unsigned long port = 1; port <= IServiceFile::RESERVATION_SLOTS; ++port)
    file->reservePort(port, port);
  file->reservePort(30000, 30000);
  EXPECT_EQ(file->isPortReserved(30000), 0u) << "the 1025th reservation is dropped";
  EXPECT_EQ(file->isPortReserved(0), 0u);
  file->reserveService("zybx");
  file->reserveService("zybx");
  EXPECT_EQ(file->isServiceReserved("zybx"), 1u);
  // Reserved names are compared with regard to case.
  EXPECT_EQ(file->isServiceReserved("ZYBX"), 0u);
  file->unreserveService("zybx");
  EXPECT_EQ(file->isServiceReserved("zybx"), 0u);
  unsigned long port = 0;
  EXPECT_EQ(file->validate("zybnew", 30000), 0) << "validation looks at the file alone";
  // The reservations left are far below the base of 50000, so the sample's own ports alone decide
  // and 50003 comes out.
  EXPECT_EQ(file->generatePort("zybnew", &port), 0);
  EXPECT_EQ(port, 50003u);
}

TEST_F(ServicesTest, LookupsByNameAndPort) {
  IServiceFile* file = open(SAMPLE);
  EXPECT_EQ(file->getPort("zybsvc1"), 50001u);
  EXPECT_EQ(file->getPort("zybb"), 50000u) << "an alias answers its entry's port";
  // getPort has no error code: 0 means not found, and an entry of udp alone counts as not found.
  EXPECT_EQ(file->getPort("zybudp"), 0u);
  char name[IServiceFile::NAME_BUFFER] = "untouched";
  EXPECT_EQ(file->getServiceName(50002, name), 0);
  EXPECT_STREQ(name, "other");
  strcpy(name, "untouched");
  EXPECT_EQ(file->getServiceName(50009, name), 5021);
  // 65557 cut to 16 bits would be 21, the port of ftp. The number must be refused rather than
  // shortened, and the buffer left alone.
  EXPECT_EQ(file->getServiceName(65536 + 21, name), 5021) << "no port above 65535";
  EXPECT_STREQ(name, "untouched");
  ServicesRec entry;
  ASSERT_EQ(file->getServiceEntry("zybsvc", &entry), 0);
  EXPECT_STREQ(entry.entry.s_proto, "tcp");
  EXPECT_STREQ(entry.entry.s_aliases[1], "zybb");
  EXPECT_STREQ(entry.comment, "the first instance");
}

TEST_F(ServicesTest, RangeIsWrittenAndRemovedAgain) {
  IServiceFile* file = open(SAMPLE);
  ASSERT_EQ(file->addService("zybfcm", 60000, 60003, "tcp", "", ""), 0);
  EXPECT_EQ(contents(), std::string(SAMPLE) +
                            "zybfcm\t60000/tcp\nzybfcm_1\t60001/tcp\nzybfcm_2\t60002/tcp\n"
                            "zybfcm_END\t60003/tcp\n");
  // The range's own entries do not block it, so the same range can be validated and generated
  // again once it is written.
  EXPECT_EQ(file->validate("zybfcm", 60000, 60003), 0);
  unsigned long begin = 0;
  unsigned long end = 0;
  EXPECT_EQ(file->generatePort("zybfcm", &begin, &end, 4), 0);
  EXPECT_EQ(begin, 60000u);
  EXPECT_EQ(end, 60003u);
  ASSERT_EQ(file->removeService("zybfcm", 1), 0);
  EXPECT_EQ(contents(), SAMPLE);
  // A second removal finds nothing, says so with 5021 and leaves the file as it is.
  EXPECT_EQ(file->removeService("zybfcm", 1), 5021);
  EXPECT_EQ(contents(), SAMPLE);
}

TEST_F(ServicesTest, RangeWriteReplacesAnOldMemberEntry) {
  IServiceFile* file = open(std::string(SAMPLE) + "zybfcmxa\t60021/tcp\n");
  // zybsvc is already bound to 50000, so it cannot become the first name of a range at 60020.
  ASSERT_EQ(file->addService("zybsvc", 60020, 60022, "tcp", "", ""), 5120);
  // 60011 lies inside this range and belongs to zybsvca, which is not a member name of zybfcm.
  ASSERT_EQ(file->addService("zybfcm", 60010, 60012, "tcp", nullptr, nullptr), 5119);
  // The entry zybfcmxa on 60021 is the range's own name with a letter behind it, so it counts as
  // an old member. It is replaced and does not block the write. Null aliases and comment work like
  // empty ones.
  ASSERT_EQ(file->addService("zybfcmx", 60020, 60022, "tcp", nullptr, nullptr), 0);
  EXPECT_EQ(file->getPort("zybfcmxa"), 0u) << "<name>a gave way to <name>_1";
  EXPECT_EQ(file->getPort("zybfcmx_1"), 60021u);
  EXPECT_EQ(contents(), std::string(SAMPLE) +
                            "zybfcmx\t60020/tcp\nzybfcmx_1\t60021/tcp\nzybfcmx_END\t60022/tcp\n");
}

TEST_F(ServicesTest, RangesThatCannotBeWrittenLeaveTheFileAlone) {
  IServiceFile* file = open(SAMPLE);
  // 76 characters are a valid name by themselves, but with "_END" they make 80.
  const std::string longName(76, 'n');
  struct Case {
    const char* name;
    unsigned long begin;
    unsigned long end;
    int rc;
  } cases[] = {
      {"zybone", 60100, 60100, 5117},  // one port is no range
      {"zybback", 60105, 60100, 5117},
      {"zybnew", 60010, 60012, 5119},
      {longName.c_str(), 60100, 60101, 5006},  // "<name>_END" is too long
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file->addService(c.name, c.begin, c.end, "tcp", "", ""), c.rc) << c.name;
    EXPECT_EQ(contents(), SAMPLE) << c.name;
  }
}

TEST_F(ServicesTest, RefreshKeepsWhatTheCallerDoesNotGive) {
  IServiceFile* file = open(SAMPLE);
  // Empty aliases and an empty comment mean "keep what the file has", not "clear it".
  EXPECT_EQ(file->addService("zybsvc", 50000, "tcp", "", ""), 0);
  EXPECT_EQ(contents(), SAMPLE) << "nothing new to write";
  // Null aliases keep zyba and zybb as well; just the comment changes, and the line stays in its
  // place.
  EXPECT_EQ(file->addService("zybsvc", 50000, "tcp", nullptr, "new comment"), 0);
  std::string expected = SAMPLE;
  const std::string old = "zybsvc\t50000/tcp\tzyba zybb\t# the first instance\n";
  expected.replace(expected.find(old), old.size(), "zybsvc\t50000/tcp\tzyba zybb\t# new comment\n");
  EXPECT_EQ(contents(), expected);
  // A new entry goes to the end of the file, with tabs between its fields and "# " before the
  // comment.
  EXPECT_EQ(file->addService("zybnew", 50500, "tcp", "n1 n2", "added"), 0);
  EXPECT_EQ(contents(), expected + "zybnew\t50500/tcp\tn1 n2\t# added\n");
}

// A line of another name on the instance's port, written before the
// instance's own line (an administrator's entry): writing and removing the
// instance's entry touch the instance's own line only.
TEST_F(ServicesTest, AnotherNamesLineOnThePortStaysAsItIs) {
  const std::string admin = "adminsvc\t50000/tcp\t# the administrator's\n";
  const std::string own = "zybsvc\t50000/tcp\n";
  // The administrator's line comes first, so a search by port 50000 alone would meet it before the
  // instance's line. The entry has to be matched by name and port together.
  const std::string before = "ftp\t21/tcp\n" + admin + own + "other\t50002/tcp\n";
  struct Case {
    const char* what;
    const char* comment;  // null: the entry is removed
    std::string after;
  } cases[] = {
      {"refreshed as it is", "", before},
      {"refreshed with a comment", "the instance",
       "ftp\t21/tcp\n" + admin + "zybsvc\t50000/tcp\t# the instance\n" + "other\t50002/tcp\n"},
      {"removed", nullptr, "ftp\t21/tcp\n" + admin + "other\t50002/tcp\n"},
  };
  for (const Case& c : cases) {
    // Opened anew for each case, so that every one starts from the same contents.
    IServiceFile* file = open(before);
    if (c.comment != nullptr)
      EXPECT_EQ(file->addService("zybsvc", 50000, "tcp", "", c.comment), 0) << c.what;
    else
      EXPECT_EQ(file->removeService("zybsvc", 0), 0) << c.what;
    EXPECT_EQ(contents(), c.after) << c.what;
  }
}

// A name the file holds only as an alias of another entry is that entry's
// name for look-ups, validation and generation, as the system's resolver
// answers it; the other entry's line is never changed or removed for it.
TEST_F(ServicesTest, ANameHeldAsAnAliasIsTaken) {
  // One entry with two aliases, neither of which has a line of its own.
  const std::string before =
      "ftp\t21/tcp\nadminsvc\t50100/tcp\tzybalias zybsvc\t# the administrator's\n";
  IServiceFile* file = open(before);
  EXPECT_EQ(file->getPort("zybalias"), 50100u);
  EXPECT_EQ(file->validate("zybalias", 50200), 5120);
  EXPECT_EQ(file->validate("zybalias", 50100), 0);
  unsigned long port = 0;
  EXPECT_EQ(file->generatePort("zybalias", &port), 0);
  EXPECT_EQ(port, 50100u);
  char name[IServiceFile::NAME_BUFFER] = "";
  // An alias counts as taken, so the first suffix is tried and zybalias0 is free.
  EXPECT_EQ(file->generateServiceName("zybalias", name, 0), 0);
  EXPECT_STREQ(name, "zybalias0");
  // The alias binds the name to 50100, so writing it with 50200 would give one name two ports.
  EXPECT_EQ(file->addService("zybalias", 50200, "tcp", "", ""), 5120);
  EXPECT_EQ(file->removeService("zybalias", 0), 5021) << "the name has no entry of its own";
  EXPECT_EQ(file->removeService("zybsvc", 1), 5021);
  EXPECT_EQ(contents(), before);
  // On its entry's very port the name gets a line of its own, and removing
  // the name removes that line only.
  ASSERT_EQ(file->addService("zybsvc", 50100, "tcp", "", "the instance"), 0);
  EXPECT_EQ(contents(), before + "zybsvc\t50100/tcp\t# the instance\n");
  ASSERT_EQ(file->removeService("zybsvc", 0), 0);
  EXPECT_EQ(contents(), before);
}

// Entries longer than the record's pool: a 3,000-character comment, or more
// aliases than the record holds. Look-ups give the name and the port (with
// the aliases that fit), and a refresh keeps the file's own texts whole.
TEST_F(ServicesTest, AnEntryLongerThanTheRecordIsReadAndKeptWhole) {
  const std::string comment(3000, 'c');
  std::string aliases;
  // The aliases a0 to a199 take 889 characters with their spaces. They would fit the pool, but
  // there are more of them than slots.
  for (int i = 0; i < 200; ++i) aliases += (i ? " a" : "a") + std::to_string(i);
  const std::string longComment = "zyblong\t50300/tcp\t# " + comment + "\n";
  const std::string manyAliases = "zybmany\t50301/tcp\t" + aliases + "\n";
  const std::string before = "ftp\t21/tcp\n" + longComment + manyAliases;
  IServiceFile* file = open(before);
  EXPECT_EQ(file->getPort("zyblong"), 50300u);
  EXPECT_EQ(file->validate("zyblong", 50300), 0);
  EXPECT_EQ(file->validate("zybnew", 50300), 5119);
  EXPECT_EQ(file->getPort("zybmany"), 50301u);
  EXPECT_EQ(file->getPort("a5"), 50301u);
  ServicesRec entry;
  ASSERT_EQ(file->getServiceEntry("zyblong", &entry), 0);
  EXPECT_STREQ(entry.entry.s_name, "zyblong");
  EXPECT_EQ(entry.comment, nullptr) << "a comment that does not fit is left out";
  ASSERT_EQ(file->getServiceEntry(50301, &entry), 0);
  EXPECT_STREQ(entry.entry.s_name, "zybmany");
  EXPECT_STREQ(entry.entry.s_aliases[0], "a0");
  EXPECT_EQ(entry.entry.s_aliases[SERVICES_REC_ALIAS_SLOTS - 1], nullptr);
  char name[IServiceFile::NAME_BUFFER] = "";
  EXPECT_EQ(file->getServiceName(50300, name), 0);
  EXPECT_STREQ(name, "zyblong");

  // A refresh must take its texts from the file's line. The record lacks the long comment and part
  // of the aliases, so writing from it would lose them.
  EXPECT_EQ(file->addService("zyblong", 50300, "tcp", "", ""), 0);
  EXPECT_EQ(file->addService("zybmany", 50301, "tcp", "", ""), 0);
  EXPECT_EQ(contents(), before) << "nothing new to write";
  // The file's own comment of 3,000 characters is kept although a comment of 2,100 given by a
  // caller is refused with 5006.
  ASSERT_EQ(file->addService("zyblong", 50300, "tcp", "one", ""), 0);
  EXPECT_EQ(contents(), "ftp\t21/tcp\nzyblong\t50300/tcp\tone\t# " + comment + "\n" + manyAliases);
  ASSERT_EQ(file->removeService("zybmany", 0), 0);
  ASSERT_EQ(file->removeService("zyblong", 0), 0);
  EXPECT_EQ(contents(), "ftp\t21/tcp\n");
}

TEST_F(ServicesTest, TextsTheFormatCannotHoldAreRefused) {
  IServiceFile* file = open(SAMPLE);
  std::string tooMany;
  // 128 aliases come to 529 characters, so it is their number that is refused and not their
  // length.
  for (int i = 0; i < 128; ++i) tooMany += (i ? " a" : "a") + std::to_string(i);
  const std::string longComment(2100, 'c');
  struct Case {
    const char* name;
    const char* protocol;
    const char* aliases;
    const char* comment;
    // 5144 marks texts that would break the line when read back: a line feed, an empty alias, a
    // "#" that starts a comment, or no protocol. 5006 marks texts that are too long or too many.
    int rc;
  } cases[] = {
      {"bad name", "tcp", "", "", 5118},
      {"zybok", "", "", "", 5144},
      {"zybok", "tcp", "a\nb", "", 5144},
      {"zybok", "tcp", "a  b", "", 5144},
      {"zybok", "tcp", "a#", "", 5144},
      {"zybok", "tcp", "", "two\nlines", 5144},
      {"zybok", "tcp", tooMany.c_str(), "", 5006},
      {"zybok", "tcp", "", longComment.c_str(), 5006},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file->addService(c.name, 50600, c.protocol, c.aliases, c.comment), c.rc) << c.name;
    EXPECT_EQ(contents(), SAMPLE);
  }
}

// The missing line feed has to be written before the new entry; without it the two would run
// together as "21/tcpzybsvc".
TEST_F(ServicesTest, AFileWithoutFinalLineFeedGrowsByWholeLines) {
  IServiceFile* file = open("ftp\t21/tcp");
  ASSERT_EQ(file->addService("zybsvc", 50000, "tcp", "", ""), 0);
  EXPECT_EQ(contents(), "ftp\t21/tcp\nzybsvc\t50000/tcp\n");
}

// The location is set by hand because open() would write the file. 5116 is the answer for a file
// that is absent when the instance is made.
TEST_F(ServicesTest, AMissingFileIsNotCreated) {
  path = scratch + "/absent";
  IServiceFile::setLocation(path.c_str());
  IServiceFile* file = IServiceFile::getInstance();
  unsigned long port = 0;
  unsigned long end = 0;
  ServicesRec entry;
  char name[IServiceFile::NAME_BUFFER];
  EXPECT_EQ(file->validate("zybsvc", 50000), 5116);
  EXPECT_EQ(file->validate("zybsvc", 50000, 50002), 5116);
  EXPECT_EQ(file->generatePort("zybsvc", &port), 5116);
  EXPECT_EQ(file->generatePort("zybsvc", &port, &end, 2), 5116);
  EXPECT_EQ(file->addService("zybsvc", 50000, "tcp", "", ""), 5116);
  EXPECT_EQ(file->addService("zybsvc", 50000, 50002, "tcp", "", ""), 5116);
  EXPECT_EQ(file->removeService("zybsvc", 0), 5116);
  EXPECT_EQ(file->getServiceEntry("zybsvc", &entry), 5116);
  EXPECT_EQ(file->getServiceEntry(50000, &entry), 5116);
  EXPECT_EQ(file->getServiceName(50000, name), 5116);
  // With no error code to return, getPort answers 0 as for an unknown name.
  EXPECT_EQ(file->getPort("zybsvc"), 0u);
  // Name generation works without the file: the reservation alone makes the name taken.
  file->reserveService("zybsvc");
  EXPECT_EQ(file->generateServiceName("zybsvc", name, 0), 0);
  EXPECT_STREQ(name, "zybsvc0");
  struct stat info;
  EXPECT_NE(stat(path.c_str(), &info), 0);
}

TEST_F(ServicesTest, ARegistryFailureIsNeverAFreePort) {
  IServiceFile* file = open(SAMPLE);
  // The file goes away under the open registry: every call of the library fails.
  ASSERT_EQ(unlink(path.c_str()), 0);
  // A directory now stands at the path, so it exists but cannot be read as a services file. As the
  // instance was made while the file was there, the answer is 5601 and not 5116.
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  unsigned long port = 0;
  EXPECT_EQ(file->validate("newsvc", 50700), 5601);
  // 5601 says just that the library failed; its own code is kept for the caller to ask for.
  EXPECT_EQ(file->getLastEcfError(), GENREG_RC_FILE_MISSING);
  EXPECT_EQ(file->generatePort("newsvc", &port), 5601);
  EXPECT_EQ(file->addService("newsvc", 50700, "tcp", "", ""), 5601);
  EXPECT_EQ(file->removeService("zybsvc", 0), 5021) << "no port to remove is known";
  file->setLastEcfError(0);
  EXPECT_EQ(file->getLastEcfError(), 0);
}

TEST(ServicesLocation, DefaultAndShortBuffers) {
  char out[32];
  // The fixture's cases point the location at their own files, so the default seen here also
  // depends on the cleanup in TearDown.
  EXPECT_EQ(IServiceFile::getLocation(out, sizeof out), 0);
  EXPECT_STREQ(out, "/etc/services");
  // Five bytes hold "/etc" and the terminating zero. A location cut short is still answered with
  // 0.
  EXPECT_EQ(IServiceFile::getLocation(out, 5), 0);
  EXPECT_STREQ(out, "/etc");
}

// The machine's own services file, copied: every name and alias of a tcp
// entry is found with the port the system's reader sees first under it.
TEST_F(ServicesTest, ACopyOfTheMachinesFile) {
  const std::string machine = zybReadFile("/etc/services");
  if (machine.empty()) GTEST_SKIP() << "this machine has no /etc/services";
  IServiceFile* file = open(machine);
  std::map<std::string, int> firstPort;
  // Starts the walk through the services at the first entry.
  setservent(0);
  while (struct servent* entry = getservent()) {
    if (strcmp(entry->s_proto, "tcp") != 0) continue;
    // emplace leaves a key that is already there alone, so a name or alias that occurs repeatedly
    // keeps the port of its first entry.
    firstPort.emplace(entry->s_name, ntohs(entry->s_port));
    for (char** alias = entry->s_aliases; *alias != nullptr; ++alias)
      firstPort.emplace(*alias, ntohs(entry->s_port));
  }
  endservent();
  ASSERT_FALSE(firstPort.empty());
  for (const auto& [name, port] : firstPort) {
    EXPECT_EQ(file->getPort(name.c_str()), static_cast<unsigned long>(port)) << name;
    // Each name is checked with its own port, so 0 is expected. Names with a digit first can be
    // looked up but do not pass validation.
    EXPECT_EQ(file->validate(name.c_str(), port), name[0] >= '0' && name[0] <= '9' ? 5118 : 0)
        << name;
  }
  // Ports 60300 to 60302 must be free in the machine's file; a service there would make this step
  // fail with 5119.
  ASSERT_EQ(file->addService("zybcopy", 60300, 60302, "tcp", "", "the copy"), 0);
  ASSERT_EQ(file->removeService("zybcopy", 1), 0);
  EXPECT_EQ(contents(), machine);
}

}  // namespace
