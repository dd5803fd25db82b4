// The registry library's text files: the services class's scans and
// changes as the file sees them, and a name=value file's look-ups.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "zybenginetest.h"
#include "zybgenreg.h"
#include "zybgenregbin.h"
#include "zybisrvf.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class GenRegTest : public ZybScratchTest {};

ServicesRec key(const char* name, unsigned int port, const char* protocol = "tcp") {
  ServicesRec record;
  iPrepareServicesRecord(&record, name, htons(static_cast<uint16_t>(port)), protocol, nullptr,
                         nullptr);
  return record;
}

TEST_F(GenRegTest, ServicesScanInFileOrderOverTcpEntriesOnly) {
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
  EXPECT_EQ(services.GetNext(GENREG_MASK_NAME, &wanted, &found), GENREG_RC_NO_SCAN);
  ASSERT_EQ(services.OpenScan(), 0);
  ASSERT_EQ(services.GetNext(GENREG_MASK_NAME, &wanted, &found), 0);
  EXPECT_EQ(ntohs(static_cast<uint16_t>(found.entry.s_port)), 701);
  EXPECT_STREQ(found.entry.s_aliases[0], "alias1");
  EXPECT_STREQ(found.comment, "first");
  EXPECT_EQ(found.flags, 0x03);
  ASSERT_EQ(services.GetNext(GENREG_MASK_NAME, &wanted, &found), 0);
  EXPECT_EQ(ntohs(static_cast<uint16_t>(found.entry.s_port)), 702);
  EXPECT_EQ(services.GetNext(GENREG_MASK_NAME, &wanted, &found), GENREG_RC_NOT_FOUND);
  EXPECT_EQ(services.GetNext(0x10, &wanted, &found), GENREG_RC_BAD_MASK);
  EXPECT_EQ(services.CloseScan(), 0);
  EXPECT_EQ(services.CloseScan(), GENREG_RC_NO_SCAN);
}

TEST_F(GenRegTest, ServicesChangesTouchOneLine) {
  const std::string before = "# head\ndup\t700/udp\nkeep  800/tcp   # spaced   \nzyb\t900/tcp\n";
  const std::string path = writeFile("services", before);
  unsigned int code = 0;
  GenRegServices services(path.c_str(), &code);
  ServicesRec gone = key("dup", 0);
  EXPECT_EQ(services.Delete(GENREG_MASK_NAME, &gone), GENREG_RC_NO_SUCH_ENTRY) << "udp stays";
  ServicesRec moved = key("zyb", 901);
  EXPECT_EQ(services.Change(GENREG_MASK_PORT, &moved, &moved), GENREG_RC_NO_SUCH_ENTRY);
  ServicesRec same = key("zyb", 900);
  EXPECT_EQ(services.Change(GENREG_MASK_PORT, &same, &same), GENREG_RC_UNCHANGED);
  ServicesRec renamed = key("zybnew", 900);
  EXPECT_EQ(services.Change(GENREG_MASK_PORT, &renamed, &renamed), 0);
  EXPECT_EQ(readAll(path), "# head\ndup\t700/udp\nkeep  800/tcp   # spaced   \nzybnew\t900/tcp\n");
  ServicesRec bad;
  iPrepareServicesRecord(&bad, "two words", htons(950), "tcp", nullptr, nullptr);
  EXPECT_EQ(services.Add(7, &bad), GENREG_RC_BAD_RECORD);
  ServicesRec noProtocol = key("zybx", 950, nullptr);
  EXPECT_EQ(services.Add(7, &noProtocol), GENREG_RC_BAD_RECORD);
  EXPECT_EQ(services.Delete(GENREG_MASK_NAME, &renamed), 0);
  EXPECT_EQ(readAll(path), "# head\ndup\t700/udp\nkeep  800/tcp   # spaced   \n");
}

TEST_F(GenRegTest, ServicesConstructorKeepsAnEarlierCode) {
  unsigned int code = 0;
  GenRegServices missing((scratch + "/none").c_str(), &code);
  EXPECT_EQ(code, static_cast<unsigned int>(GENREG_RC_FILE_MISSING));
  unsigned int earlier = 5054;
  GenRegServices again((scratch + "/none").c_str(), &earlier);
  EXPECT_EQ(earlier, 5054u);
  EXPECT_EQ(again.OpenScan(), GENREG_RC_FILE_MISSING);
}

TEST_F(GenRegTest, NameValueLookups) {
  const std::string path =
      writeFile("use", "# comment\nINSTVERX=9\nINSTVER=81\r\nINSTVER=72\nEMPTY=\n");
  unsigned int code = 0;
  GenRegVarVal file(path.c_str(), &code);
  ASSERT_EQ(code, 0u);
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
    if (c.value) {
      EXPECT_STREQ(answer.value, c.value) << c.name;
    }
  }
  GenRegVarRec wrongKind;
  memset(&wrongKind, 0, sizeof wrongKind);
  wrongKind.name = const_cast<char*>("INSTVER");
  EXPECT_EQ(file.Get(GENREG_MASK_NAME, &wrongKind, &wrongKind), GENREG_RC_BAD_RECORD);
  EXPECT_EQ(file.GetNext(GENREG_MASK_NAME, &wrongKind, &wrongKind), GENREG_RC_NOT_SUPPORTED);
  unsigned int missing = 0;
  GenRegVarVal none((scratch + "/none").c_str(), &missing);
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
  strcpy(instance.instance, "inst");
  GenRegValueRec value = {};
  value.type = GENREG_RECORD_VALUE;
  value.mask = GENREG_VALUE_FIELD_COMPONENT | GENREG_VALUE_FIELD_KEY | GENREG_VALUE_FIELD_VALUE;
  strcpy(value.component, "ZYB");
  strcpy(value.key, "inst");
  strcpy(value.value, "first");
  const uint64_t valueKey = GENREG_VALUE_FIELD_COMPONENT | GENREG_VALUE_FIELD_KEY;
  ASSERT_EQ(registry.Add(GENREG_FIELD_INSTANCE, &instance), 0);
  ASSERT_EQ(registry.Add(valueKey, &value), 0);
  strcpy(value.value, "second");
  ASSERT_EQ(registry.Add(valueKey, &value), 0);  // replaces the value of that key

  GenRegValueRec request = {};
  request.type = GENREG_RECORD_VALUE;
  request.mask = valueKey;
  strcpy(request.component, "ZYB");
  strcpy(request.key, "inst");
  GenRegValueRec answer;
  ASSERT_EQ(registry.Get(valueKey, &request, &answer), 0);
  EXPECT_STREQ(answer.value, "second");
  EXPECT_EQ(answer.mask, value.mask);

  ASSERT_EQ(registry.Delete(GENREG_FIELD_INSTANCE, &instance), 0);
  EXPECT_EQ(registry.Get(valueKey, &request, &answer), 0) << "the value record stays";
  GenRegInstanceRec instanceAnswer;
  EXPECT_EQ(registry.Get(GENREG_FIELD_INSTANCE, &instance, &instanceAnswer),
            GENREGBIN_RC_NO_RECORD);
  ASSERT_EQ(registry.Delete(valueKey, &request), 0);
  EXPECT_EQ(registry.Get(valueKey, &request, &answer), GENREGBIN_RC_NO_RECORD);
  EXPECT_EQ(readAll(scratch + "/genreg"), "");
  request.type = 2;
  EXPECT_EQ(registry.Get(valueKey, &request, &answer), GENREGBIN_RC_INVALID);
}

}  // namespace
