// The configuration handler outside the machine's state: pending values from
// response files and setters with their refusals, reads that need an
// installed edition, commits that find no configuration file, the rows that
// stand twice, and the engine's checker and SQL-state texts.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "zybenginetest.h"
#include "zybiinst.h"
#include "zybiinstops.h"
#include "zybiload.h"
#include "zybincfg.h"
#include "zybinsttest.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"
#include "zybure.h"

namespace {

class CfgHandlerTest : public ZybEngineTest {
 protected:
  void SetUp() override {
    ZybEngineTest::SetUp();
    if (HasFatalFailure()) return;
    zybLinkInstallTree(scratch + "/inst", false);
  }
  void TearDown() override {
    ureCacheUnloadLibrary(URE_LIB_ISYS, 0);
    ZybEngineTest::TearDown();
  }
  void load(const std::string& text) {
    ASSERT_EQ(engine->setResponseFile(writeFile("test.rsp", text).c_str()), 0);
  }
  std::string variable(const ZYBCfgHandler& handler, const char* name) {
    char value[1024] = "untouched";
    int rc = handler.getProfileRegVar(name, value);
    return rc == 0 ? std::string(value) : "<" + std::to_string(rc) + ">";
  }
};

TEST_F(CfgHandlerTest, SettersRefuseWhatDoesNotApplyOrFailsItsRule) {
  load("INSTANCE = inst1\ninst1.NAME = zybown1\n");
  ZybTestInstance instance("zybown1", scratch + "/sqllib", false, "inst1");
  ZYBCfgHandler& own = *instance.getCfgHandler();
  ZYBCfgHandler global(nullptr);
  // Lives as long as the table that points into it.
  const std::string tooLong(1100, 'A');
  struct Case {
    ZYBCfgHandler* handler;
    bool parameter;
    const char* name;
    const char* value;
    int expected;
  } cases[] = {
      {&global, true, "SVCENAME", "zybsvc", 5011},
      {&global, false, "TIRV_PORT", "3000", 5339},
      {&own, false, "ZYBLDAPHOST", "ldap.example", 5061},
      {&own, false, "TIRV_PORT", "3000", 5061},
      {&own, false, "ZYBNOSUCH", "1", 5062},
      {&own, false, "zybcomm", "TCPIP", 5062},  // names are compared with case
      {&own, true, "NOSUCHPARM", "1", 5063},
      {&own, true, "MAXAGENTS", "0", 5068},  // below the keyword's range
      {&own, true, "MAXAGENTS", "   ", 5068},
      {&own, true, "MAXAGENTS", "400", 0},
      {&own, false, "ZYBCOMM", "TCPIP", 0},
      {&own, false, "ZYBCOMM", " ", 5059},        // blank: the pending value stays
      {&own, false, "ZYBCOMM", "NETBIOS", 5059},  // the keyword's list has no NETBIOS
      {&own, false, "ZYBCOMM", tooLong.c_str(), 5059},
      {&global, false, "ZYBCODEPAGE", "1208", 0},
  };
  for (const Case& c : cases) {
    const int rc = c.parameter ? c.handler->setDBMCfgParm(c.name, c.value)
                               : c.handler->setProfileRegVar(c.name, c.value);
    EXPECT_EQ(rc, c.expected) << c.name << "=" << std::string(c.value).substr(0, 20);
  }
  EXPECT_EQ(variable(own, "ZYBCOMM"), "TCPIP");
  EXPECT_EQ(variable(global, "ZYBCODEPAGE"), "1208");
  // A pending parameter is not read from the machine, and the buffer stays.
  char buffer[256] = "untouched";
  EXPECT_EQ(own.getDBMCfgParm("MAXAGENTS", buffer), 5063);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(own.getDBMCfgParm("NOSUCHPARM", buffer), 5063);
  EXPECT_EQ(global.getDBMCfgParm("MAXAGENTS", buffer), 5011);
}

TEST_F(CfgHandlerTest, ResponseFileFillsTheSlotsOfItsSection) {
  load(
      "INSTANCE = inst1\ninst1.NAME = zybown1\ninst1.MAXAGENTS = 300\n"
      "inst1.SVCENAME = BLANK\ninst1.ZYBCOMM = TCPIP\ninst1.ZYBCODEPAGE = BLANK\n"
      "ZYBCODEPAGE = 819\nINSTANCE = inst2\ninst2.NAME = zybown2\ninst2.ZYBCOMM = APPC\n");
  ZybTestInstance instance("zybown1", scratch + "/sqllib", false, "inst1");
  ZYBCfgHandler& own = *instance.getCfgHandler();
  ASSERT_EQ(own.initializeParms(), 0);
  char buffer[256] = "untouched";
  EXPECT_EQ(own.getDBMCfgParm("MAXAGENTS", buffer), 5063) << "pending";
  // BLANK leaves the slot unset: nothing pending for SVCENAME.
  EXPECT_EQ(own.getDBMCfgParm("SVCENAME", buffer), 5011) << "read from the machine";
  EXPECT_EQ(variable(own, "ZYBCOMM"), "TCPIP");
  EXPECT_NE(variable(own, "ZYBCODEPAGE"), "819") << "the top-level value is not the section's";

  ZYBCfgHandler global(nullptr);
  ASSERT_EQ(global.initializeParms(), 0);
  EXPECT_EQ(variable(global, "ZYBCODEPAGE"), "819");
}

TEST_F(CfgHandlerTest, WithoutAnEditionNoParameterIsReadAndTheCurrentInstanceIsNotTouched) {
  ZybTestInstance instance("zybown1", scratch + "/sqllib", true);
  char buffer[256] = "untouched";
  EXPECT_EQ(instance.getDBMCfgParm("SVCENAME", buffer), 5011);
  EXPECT_STREQ(buffer, "");
  char current[ZYB_CURRENT_INSTANCE_SIZE];
  struct sqlca ca;
  EXPECT_EQ(iGetCurrentZYBInstance(current, &ca), 5007);
  EXPECT_EQ(iSwitchCurrentZYBInstance("zybown1"), 5007);
  // The engine library was never loaded for these questions.
  EXPECT_EQ(ILibList[URE_LIB_ISYS].handle, nullptr);
  // (Building the instance manager does load it: the client's one-time set-up.)
  EXPECT_EQ(engine->getInstanceManager()->GetCurrentZYBInstance(nullptr), -1);
}

TEST_F(CfgHandlerTest, CommitsWithoutConfigurationFileReportItAndFail) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  load("INSTANCE = inst1\ninst1.NAME = zybown1\n");
  ZybTestInstance instance("zybown1", scratch + "/sqllib", false, "inst1", true);
  ZYBCfgHandler& own = *instance.getCfgHandler();
  ASSERT_EQ(own.setDBMCfgParm("MAXAGENTS", "400"), 0);
  EXPECT_EQ(own.commitDbmCfg(), 5056);
  ASSERT_EQ(recorder.withMessage(5056).size(), 1u);
  EXPECT_EQ(recorder.withMessage(5056)[0].tokens[0], scratch + "/sqllib/zybsystm");
  EXPECT_TRUE(recorder.withMessage(5058).empty());
  EXPECT_EQ(own.set_dbm_parameter(12, "400"), 5056);
  // An instance without a directory has nothing to commit.
  ZybTestInstance bare("zybown2", "", false, "inst1");
  ASSERT_EQ(bare.setDBMCfgParm("MAXAGENTS", "400"), 0);
  EXPECT_EQ(bare.getCfgHandler()->commitDbmCfg(), 0);
}

TEST_F(CfgHandlerTest, VariableCommitKeepsTheFirstFailure) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "zybiset=3");
  // On the file-link manager's instance ZYBCOMM does not apply and comes
  // first; ZYBCOUNTRY applies and its registry command fails: the result is
  // the first row's, and each row sends its event.
  load("INSTANCE = tirv\ntirv.NAME = zybtirv\ntirv.ZYBCOMM = TCPIP\ntirv.ZYBCOUNTRY = 1\n");
  // The file-link manager's instance is one of the list's.
  Instance* listed = engine->getInstanceManager()->addInstance("zybtirv", 0);
  ASSERT_NE(listed, nullptr);
  listed->setRspSetID("tirv");
  ASSERT_EQ(engine->getInstanceManager()->setTirvInstance(listed), 0);
  ZYBCfgHandler& own = *listed->getCfgHandler();
  ASSERT_EQ(own.initializeParms(), 0);
  recorder.events.clear();
  EXPECT_EQ(own.commitProfileReg(), 5061);
  ASSERT_EQ(recorder.withMessage(5061).size(), 1u);
  EXPECT_EQ(recorder.withMessage(5061)[0].tokens,
            (std::vector<std::string>{"ZYBCOMM", "TCPIP", "zybtirv"}));
  ASSERT_EQ(recorder.withMessage(5094).size(), 1u);
  EXPECT_EQ(recorder.withMessage(5094)[0].tokens,
            (std::vector<std::string>{"ZYBCOUNTRY", "1", "zybtirv", "3"}));

  recorder.events.clear();
  ZYBCfgHandler global(nullptr);
  ASSERT_EQ(global.setProfileRegVar("ZYBCODEPAGE", "1208"), 0);
  EXPECT_EQ(global.commitProfileReg(), 5059);
  ASSERT_EQ(recorder.withMessage(5059).size(), 1u);
  EXPECT_EQ(recorder.withMessage(5059)[0].tokens,
            (std::vector<std::string>{"ZYBCODEPAGE", "1208", "3"}));
}

TEST_F(CfgHandlerTest, SqlStateTextsMapTheEngineAnswers) {
  zybRemoveScratch(scratch + "/inst");
  zybLinkInstallTree(scratch + "/inst", true);
  char state[] = "57019";
  char whole[256];
  ASSERT_EQ(iGetSQLStateMsg(whole, sizeof(whole), 79, state), 0);
  EXPECT_EQ(std::string(whole).substr(0, 15), "SQLSTATE 57019:");
  char text[64];
  // A text that does not fit: the engine answers its whole length.
  EXPECT_EQ(iGetSQLStateMsg(text, 10, 79, state), 5006);
  char bad[] = "5!019";
  EXPECT_EQ(iGetSQLStateMsg(text, sizeof(text), 79, bad), 5003);
  struct Answer {
    const char* fail;
    int expected;
  } answers[] = {{"isysGetSQLstateMsg=-1", 5002}, {"isysGetSQLstateMsg=-3", 5005},
                 {"isysGetSQLstateMsg=-5", 5003}, {"isysGetSQLstateMsg=-6", 5006},
                 {"isysGetSQLstateMsg=0", 5006},  {"isysGetSQLstateMsg=64", 5006},
                 {"isysGetSQLstateMsg=63", 0}};
  for (const Answer& a : answers) {
    ZybScopedEnv fail("ZYB_PRODUCT_FAIL", a.fail);
    EXPECT_EQ(iGetSQLStateMsg(text, sizeof(text), 79, state), a.expected) << a.fail;
  }
  ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "isysSqlfvald=17");
  char value[] = "10";
  EXPECT_EQ(iSqlfvald(nullptr, value, 0), 17);
}

}  // namespace

namespace {

// The SQL-state text belongs to the library's interface, under its C name.
TEST(EngineInterface, SqlStateTextIsExportedWithCLinkage) {
  const std::string command =
      std::string("nm -D --defined-only '") + ZYB_BINARY_DIR + "/libzybure.so.1' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string symbols;
  char chunk[4096];
  size_t got;
  while ((got = fread(chunk, 1, sizeof(chunk), pipe)) > 0) symbols.append(chunk, got);
  pclose(pipe);
  EXPECT_NE(symbols.find(" T iGetSQLStateMsg\n"), std::string::npos);
  EXPECT_EQ(symbols.find("iCatalogDataBase"), std::string::npos) << "not exported";
}

}  // namespace
