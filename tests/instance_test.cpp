// An instance's settings from small response files: node type, owner and
// fenced user, autostart, service, client profile and FCM ports, and the
// events of the settings that stop it; the record's own rules.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "sqloenvfile.h"
#include "zybenginetest.h"
#include "zybgenregtest.h"
#include "zybiinst.h"
#include "zybisrvf.h"
#include "zybiuser.h"
#include "zybrecorder.h"
#include "zybsqloenv.h"
#include "zybure.h"

namespace {

// An account every machine has; its instance needs no password.
const char* const kExisting = "root";
// An account no machine has.
const char* const kNew = "zybnone1";

class InstanceSettingsTest : public ZybEngineTest {
 protected:
  void SetUp() override {
    ZybEngineTest::SetUp();
    if (HasFatalFailure()) return;
    mkdir((scratch + "/inst").c_str(), 0755);
    services = writeFile("services", "zybc_used 50123/tcp\n");
    IServiceFile::cleanup();
    IServiceFile::setLocation(services.c_str());
    // Instances registered here stay below the scratch directory, in the
    // profile registry and in the global registry's records alike.
    EnvSetRegistryRootForTests(scratch.c_str());
    records.reset(new ZybGenRegStore(scratch));
  }
  void TearDown() override {
    records.reset();
    EnvSetRegistryRootForTests(nullptr);
    IServiceFile::cleanup();
    IServiceFile::setLocation(nullptr);
    ZybEngineTest::TearDown();
  }

  void load(const std::string& lines) {
    ASSERT_EQ(engine->setResponseFile(writeFile("test.rsp", lines).c_str()), 0);
    ASSERT_TRUE(engine->isResponseFileValid()) << lines;
  }

  // The templates of these node-type files under the install path's cfg.
  void installTemplates(const std::vector<std::string>& files) {
    mkdir((scratch + "/inst/cfg").c_str(), 0755);
    for (const std::string& file : files) writeFile("inst/cfg/" + file, std::string(4096, '\0'));
  }

  // The instance of section s1 after its settings; rc gets their result.
  UREInstance* settle(const char* name, unsigned int existing, int* rc, int oldType = -1) {
    UREInstance* instance = new UREInstance(name, existing);
    made.emplace_back(instance);
    if (oldType >= 0) instance->setOldNodeType(oldType);
    instance->setRspSetID("s1");
    *rc = instance->initializeSettings();
    return instance;
  }

  std::string services;
  std::vector<std::unique_ptr<UREInstance>> made;
  std::unique_ptr<ZybGenRegStore> records;
};

std::string nameOf(const IUser* user) {
  char name[IUser::NAME_SIZE + 1] = {0};
  return user ? user->getName(name) : "(none)";
}

TEST_F(InstanceSettingsTest, NodeTypeFromTypeInAnyCaseElseTheProductsDefault) {
  struct Case {
    const char* type;  // null: no TYPE line
    int expected;
  };
  const Case cases[] = {{"STANDALONE", 3}, {"StandAlone", 3}, {"ovu", 4},    {"Client", 2},
                        {"iyo", 1},        {"satellite", 5},  {"server", 1}, {nullptr, 1}};
  engine->setCurrentProduct("ZYB_IYO");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type ? c.type : "absent");
    // Values outside the table's list are added unchecked, as the validator
    // would have refused them before.
    load(std::string("INSTANCE = s1\ns1.NAME = root\n"));
    if (c.type) {
      ASSERT_EQ(engine->addKeywordToResponseFile(("s1.TYPE = " + std::string(c.type)).c_str()), 0);
    }
    int rc = -1;
    UREInstance* instance = settle(kExisting, 0, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(instance->getNodeType(), c.expected);
  }
}

TEST_F(InstanceSettingsTest, NoNodeTypeAtAllStopsWith5074) {
  struct Case {
    const char* line;
    int tpoint;
    int carried;
  };
  const Case cases[] = {{"s1.TYPE = nonsense", 180, 0}, {nullptr, 190, 5018}};
  for (const Case& c : cases) {
    load("INSTANCE = s1\ns1.NAME = root\n");
    if (c.line) {
      ASSERT_EQ(engine->addKeywordToResponseFile(c.line), 0);
    }
    ZybRecorder events(ZYB_ON_ENGINE);
    int rc = -1;
    UREInstance* instance = settle(kExisting, 0, &rc);
    EXPECT_EQ(rc, 5074);
    const std::vector<ZybRecordedEvent> sent = events.withMessage(5074);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x4000001);
    EXPECT_EQ(sent[0].tpoint, c.tpoint);
    EXPECT_EQ(sent[0].info, c.carried);
    EXPECT_EQ(sent[0].tokens, std::vector<std::string>({"root"}));
    // Stopped before the owner: no fenced user was given.
    EXPECT_EQ(instance->getFencedUser(), nullptr);
  }
}

TEST_F(InstanceSettingsTest, ANewOwnerWithoutPasswordStopsWith5070) {
  load(std::string("INSTANCE = s1\ns1.NAME = ") + kNew +
       "\ns1.TYPE = STANDALONE\ns1.SVCENAME = zybc_used\ns1.PORT_NUMBER = 50123\n"
       "s1.AUTHENTICATION = CLIENT\n");
  ZybRecorder events(ZYB_ON_ENGINE);
  int rc = -1;
  UREInstance* instance = settle(kNew, 0, &rc);
  EXPECT_EQ(rc, 5070);
  const std::vector<ZybRecordedEvent> sent = events.withMessage(5070);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 0x4000001);
  EXPECT_EQ(sent[0].tpoint, 30);
  // Nothing after the owner was read.
  char text[80];
  EXPECT_STREQ(instance->getAuthType(text), "");
  EXPECT_EQ(instance->getPortNumber(), 0);
  EXPECT_EQ(instance->getFencedUser(), nullptr);
}

TEST_F(InstanceSettingsTest, FencedUserRules) {
  struct Case {
    const char* what;
    std::string lines;
    std::string fenced;
  };
  const Case cases[] = {
      {"none given: a copy of the owner", "s1.TYPE = STANDALONE\n", "root"},
      {"named", "s1.TYPE = STANDALONE\ns1.FENCED_USERNAME = zybfen1\ns1.FENCED_PASSWORD = Pw1pw1\n",
       "zybfen1"},
      {"a client has none", "s1.TYPE = CLIENT\ns1.FENCED_USERNAME = zybfen1\n", "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load("INSTANCE = s1\ns1.NAME = root\n" + c.lines);
    int rc = -1;
    UREInstance* instance = settle(kExisting, 0, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(nameOf(instance->getFencedUser()), c.fenced);
  }
  // Nor has the file-link instance (its keyword is not one of this
  // platform's: it is added unchecked).
  load("INSTANCE = s1\ns1.NAME = root\ns1.TYPE = STANDALONE\ns1.FENCED_USERNAME = zybfen1\n");
  ASSERT_EQ(engine->addKeywordToResponseFile("TIRV_INSTANCE = s1"), 0);
  int rc = -1;
  EXPECT_EQ(settle(kExisting, 0, &rc)->getFencedUser(), nullptr);
}

// Registers an instance in the scratch registry.
void registerInstance(const char* instance) {
  char name[16];
  snprintf(name, sizeof(name), "%s", instance);
  ASSERT_EQ(sqloPRegProfilePE(SQLO_PROF_ADD_INSTANCE, name, SQLO_NODE_INSTANCE), 0);
}

TEST_F(InstanceSettingsTest, ExistsFlagFollowsTheRegistration) {
  registerInstance(kNew);
  EXPECT_NE(zybReadFile(records->path).find(std::string("\t") + kNew + "\t"), std::string::npos)
      << "the global registry's record of the instance";
  EXPECT_EQ(UREInstance(kNew, 0).exists(), 1);
  EXPECT_EQ(UREInstance("zybnone2", 0).exists(), 0);
  // A longer name counts as its first eight characters.
  EXPECT_EQ(UREInstance((std::string(kNew) + "xyz").c_str(), 0).exists(), 1);
}

TEST_F(InstanceSettingsTest, AnOldClientBecomingAServerStartsWithTheMachine) {
  struct Case {
    const char* what;
    std::string lines;
    int oldType;
    int nodeType;
    unsigned int autostart;
  };
  const Case cases[] = {
      {"client to iyo", "s1.TYPE = IYO\n", 2, 1, 1},
      {"client to iyo, asked not to", "s1.TYPE = IYO\ns1.AUTOSTART = NO\n", 2, 1, 0},
      {"client stays client", "s1.TYPE = CLIENT\n", 2, 2, 0},
      {"an installed ovu is not lowered", "s1.TYPE = IYO\n", 4, 4, 0},
  };
  installTemplates({"zybsysmp", "zybsyssv", "zybsysrq"});
  // An instance of the machine (its owner need not exist here).
  registerInstance(kNew);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(std::string("INSTANCE = s1\ns1.NAME = ") + kNew + "\ns1.PASSWORD = Pw1pw1\n" + c.lines);
    int rc = -1;
    UREInstance* instance = settle(kNew, 1, &rc, c.oldType);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(instance->getNodeType(), c.nodeType);
    EXPECT_EQ(instance->getAutostart(), c.autostart);
  }
}

TEST_F(InstanceSettingsTest, AuthenticationDefaultsToLowerCaseServer) {
  load("INSTANCE = s1\ns1.NAME = root\ns1.TYPE = STANDALONE\n");
  int rc = -1;
  UREInstance* instance = settle(kExisting, 0, &rc);
  char text[80];
  EXPECT_STREQ(instance->getAuthType(text), "server");
}

// Either half of a service takes the other from the services file, or a
// free port, so that the commit's second setting finds a whole service.
TEST_F(InstanceSettingsTest, ServiceHalvesAreCompleted) {
  struct Case {
    const char* what;
    std::string lines;
    std::string name;
    int port;
  };
  const Case cases[] = {
      {"both", "s1.SVCENAME = zybc_root\ns1.PORT_NUMBER = 50200\n", "zybc_root", 50200},
      {"name in the file", "s1.SVCENAME = zybc_used\n", "zybc_used", 50123},
      {"name not in the file", "s1.SVCENAME = zybc_new\n", "zybc_new", 50000},
      {"port in the file", "s1.PORT_NUMBER = 50123\n", "zybc_used", 50123},
      {"neither", "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load("INSTANCE = s1\ns1.NAME = root\ns1.TYPE = STANDALONE\n" + c.lines);
    int rc = -1;
    UREInstance* instance = settle(kExisting, 0, &rc);
    char name[80] = {0};
    instance->getServiceName(name);
    EXPECT_EQ(std::string(name), c.name);
    EXPECT_EQ(instance->getPortNumber(), c.port);
  }
}

TEST_F(InstanceSettingsTest, ClientProfileBesideTheResponseFile) {
  struct Case {
    const char* what;
    std::string rspPath;  // relative to the scratch directory when not absolute
    std::string value;
    std::string expected;
  };
  const Case cases[] = {
      {"absolute response file", scratch + "/test.rsp", "cli.prof", scratch + "/cli.prof"},
      {"absolute value", scratch + "/test.rsp", "/etc/cli.prof", "/etc/cli.prof"},
      {"no directory", "inst.rsp", "cli.prof", "cli.prof"},
      {"relative response file", "sub/inst.rsp", "cli.prof", scratch + "/sub/cli.prof"},
  };
  mkdir((scratch + "/sub").c_str(), 0755);
  char previous[1024];
  ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
  ASSERT_EQ(chdir(scratch.c_str()), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(c.rspPath[0] == '/' ? c.rspPath.substr(scratch.size() + 1) : c.rspPath,
              "INSTANCE = s1\ns1.NAME = root\ns1.TYPE = CLIENT\n");
    ASSERT_EQ(engine->setResponseFile(c.rspPath.c_str()), 0);
    // The table takes only a readable absolute path; the others are added unchecked.
    ASSERT_EQ(engine->addKeywordToResponseFile(("s1.CLIENT_IMPORT_PROFILE = " + c.value).c_str()),
              0);
    int rc = -1;
    UREInstance* instance = settle(kExisting, 0, &rc);
    EXPECT_EQ(std::string(instance->getClientImportProfile()), c.expected);
  }
  ASSERT_EQ(chdir(previous), 0);
}

TEST_F(InstanceSettingsTest, PartitionedServerPorts) {
  // Given: first port and count.
  load(
      "INSTANCE = s1\ns1.NAME = root\ns1.TYPE = OVU\ns1.FCM_PORT_NUMBER = 60000\n"
      "s1.MAX_LOGICAL_NODES = 6\n");
  int rc = -1;
  UREInstance* given = settle(kExisting, 0, &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(given->getFCMBeginPort(), 60000);
  EXPECT_EQ(given->getFCMEndPort(), 60005);

  // Missing: a generated range of four ports whatever the count, after two
  // information events.
  load("INSTANCE = s1\ns1.NAME = root\ns1.TYPE = OVU\n");
  {
    ZybRecorder events(ZYB_ON_ENGINE);
    UREInstance* generated = settle(kExisting, 0, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(generated->getFCMEndPort() - generated->getFCMBeginPort(), 3);
    EXPECT_EQ(events.numbers(), std::vector<int32_t>({5073, 5072}));
    for (const ZybRecordedEvent& event : events.events) EXPECT_EQ(event.type, 0x5000000);
  }

  // No range to be had: an error 5073, and the parameters are not read.
  IServiceFile::cleanup();
  IServiceFile::setLocation((scratch + "/no-such-services").c_str());
  ZybRecorder events(ZYB_ON_ENGINE);
  settle(kExisting, 0, &rc);
  EXPECT_EQ(rc, 5073);
  const std::vector<ZybRecordedEvent> sent = events.withMessage(5073);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].type, 0x4000001);
  EXPECT_EQ(sent[1].tpoint, 210);
}

// The record's own rules.
TEST(InstanceRecord, NamesTypesAndTemplates) {
  UREInstance instance("abcdefghijk", 0);
  char text[1024];
  EXPECT_STREQ(instance.getName(text), "abcdefgh");
  EXPECT_EQ(instance.getNodeType(), 1);
  EXPECT_STREQ(instance.getNodeTypeStr(text), "iyo");
  EXPECT_STREQ(instance.getWordWidth(text), "32");
  EXPECT_EQ(instance.getVersion(), 8);
  EXPECT_EQ(instance.getAutostart(), 0u);
  instance.setOldNodeType(2);
  EXPECT_EQ(instance.getNodeType(), 2);
  instance.setNodeType(4);
  EXPECT_EQ(instance.getNodeType(), 4);
  EXPECT_EQ(instance.getOldNodeType(), 2);
  EXPECT_STREQ(instance.getNodeTypeStr(text), "ovu");
  EXPECT_EQ(instance.getDBMCfgFileName(text, sizeof(text), 5), 0);
  EXPECT_STREQ(text, "zybsyssr");
  EXPECT_EQ(instance.getDBMCfgFileName(text, 5, 5), 0);
  EXPECT_STREQ(text, "zybs");
  // The section name holds 80 characters.
  const std::string section(90, 's');
  instance.setRspSetID(section.c_str());
  EXPECT_EQ(std::string(instance.getRspSetID(text)), section.substr(0, 80));
  EXPECT_EQ(instance.setOldServiceName(""), 5144);
}

}  // namespace
