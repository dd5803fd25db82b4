// The silent-install step (the default instance and node against the
// sections the response file lists) and the instance properties step (a
// partitioned instance's FCM port range against a services file of the
// test's own), over small response files, in a silent install and in the
// wizard, with the project's own message texts.
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybisrvf.h"
#include "zybsteptest.h"
#include "zybiinst.h"
#include "zybiprot.h"
#include "zybivalinst.h"
#include "zybivalprot.h"
#include "zybivalret.h"
#include "zybure.h"

namespace {

const ZybStepOutcome kValid = {0, 0, {}};

class InstanceStepsTest : public ZybStepTest {
 protected:
  void SetUp() override {
    ZybStepTest::SetUp();
    if (HasFatalFailure()) return;
    // Ports 60010 to 60012 are taken by another service.
    IServiceFile::cleanup();
    IServiceFile::setLocation(writeFile("services",
                                        "zybc_other 50000/tcp\n"
                                        "OTHER 60010/tcp\nOTHER_1 60011/tcp\nOTHER_END 60012/tcp\n")
                                  .c_str());
  }
  void TearDown() override {
    IServiceFile::cleanup();
    ZybStepTest::TearDown();
  }
};

// ---------------------------------------------------------------------------
// The default instance and node
// ---------------------------------------------------------------------------

TEST_F(InstanceStepsTest, SilentInstallStepChecksTheDefaults) {
  // The keyword table of this platform refuses node sections and the
  // defaults: they are added below it.
  const std::string instances = "INSTANCE = inst1\nINSTANCE = inst2\n";
  const std::string nodes = "NEW_NODE = node1\nNEW_NODE = node2\n";
  const std::string tooLong(90, 'd');
  const std::vector<Case> cases = {
      {"no defaults", instances, nodes, {}, kValid, kValid},
      {"no defaults and no sections", "PROD = VANTRIL\n", "", {}, kValid, kValid},
      {"the second instance in another case", instances, "DEFAULT_INSTANCE = INST2", {}, kValid,
       kValid},
      {"an instance that is not listed", "INSTANCE = inst2\n", "DEFAULT_INSTANCE = INST1", {},
       {1, 5015, {"INST1", "DEFAULT_INSTANCE"}}, {1, 5015, {"INST1", "DEFAULT_INSTANCE"}}},
      {"no instance listed", "PROD = VANTRIL\n", nodes + "DEFAULT_INSTANCE = inst1", {},
       {1, 5015, {"inst1", "DEFAULT_INSTANCE"}}, {1, 5015, {"inst1", "DEFAULT_INSTANCE"}}},
      {"the instance fails first", instances,
       nodes + "DEFAULT_INSTANCE = inst9\nDEFAULT_NODE = node9", {},
       {1, 5015, {"inst9", "DEFAULT_INSTANCE"}}, {1, 5015, {"inst9", "DEFAULT_INSTANCE"}}},
      {"an empty default instance", instances, "", {{"DEFAULT_INSTANCE", ""}}, kValid, kValid},
      {"a default instance too long to name a section", instances,
       "DEFAULT_INSTANCE = " + tooLong, {}, {1, 5015, {tooLong, "DEFAULT_INSTANCE"}},
       {1, 5015, {tooLong, "DEFAULT_INSTANCE"}}},
      {"a listed node", instances, nodes + "DEFAULT_INSTANCE = inst1\nDEFAULT_NODE = Node2", {},
       kValid, kValid},
      {"a node that is not listed", instances, nodes + "DEFAULT_NODE = node3", {},
       {1, 5015, {"node3", "DEFAULT_NODE"}}, {1, 5015, {"node3", "DEFAULT_NODE"}}},
      {"a node name that is an instance's", instances, "DEFAULT_NODE = inst1", {},
       {1, 5015, {"inst1", "DEFAULT_NODE"}}, {1, 5015, {"inst1", "DEFAULT_NODE"}}},
  };
  runCases<IValidatorSilentInstall>(cases, "", 33);
}

// ---------------------------------------------------------------------------
// The FCM port range
// ---------------------------------------------------------------------------

TEST_F(InstanceStepsTest, PropertiesStepChecksThePartitionedRange) {
  const std::string section = "INSTANCE = inst1\ninst1.NAME = zybone\n";
  const std::string partitioned = section + "inst1.TYPE = ovu\n";
  const std::string nodes = "inst1.MAX_LOGICAL_NODES = 4\n";
  const std::vector<Case> cases = {
      {"not partitioned", section + "inst1.TYPE = IYO\ninst1.FCM_PORT_NUMBER = 60010\n" + nodes,
       "", {}, kValid, kValid},
      {"a free range", partitioned + "inst1.FCM_PORT_NUMBER = 60000\n" + nodes, "", {}, kValid,
       kValid},
      {"the type in capitals is checked", section + "inst1.TYPE = OVU\n" +
       "inst1.FCM_PORT_NUMBER = 60009\n" + nodes, "", {},
       {1, 5376, {"inst1.MAX_LOGICAL_NODES", "4"}}, {1, 5119, {}}},
      {"the type in mixed case is checked", section + "inst1.FCM_PORT_NUMBER = 60011\n" + nodes,
       "inst1.TYPE = Ovu", {}, {1, 5376, {"inst1.MAX_LOGICAL_NODES", "4"}}, {1, 5119, {}}},
      {"a range ending on another service's first port",
       partitioned + "inst1.FCM_PORT_NUMBER = 60007\n" + nodes, "", {},
       {1, 5376, {"inst1.MAX_LOGICAL_NODES", "4"}}, {1, 5119, {}}},
      {"a range ending just before another service",
       partitioned + "inst1.FCM_PORT_NUMBER = 60006\n" + nodes, "", {}, kValid, kValid},
      {"a range past the last port",
       partitioned + "inst1.FCM_PORT_NUMBER = 65533\n" + nodes, "", {},
       {1, 5376, {"inst1.MAX_LOGICAL_NODES", "4"}}, {1, 5119, {}}},
      {"no name", "INSTANCE = inst1\ninst1.TYPE = ovu\n" + nodes, "", {}, {1, 5258, {""}},
       {1, 5258, {""}}},
      {"a name of nine characters", "INSTANCE = inst1\ninst1.TYPE = ovu\n" + nodes,
       "inst1.NAME = zybinst12", {}, {1, 5258, {""}}, {1, 5258, {""}}},
      {"no node count", partitioned + "inst1.FCM_PORT_NUMBER = 60000\n", "", {}, {1, 5588, {}},
       {5, 5588, {}}},
      {"an empty node count", partitioned + "inst1.FCM_PORT_NUMBER = 60000\n", "",
       {{"inst1.MAX_LOGICAL_NODES", ""}}, {1, 5588, {}}, {4, 5588, {}}},
      {"an empty first port", partitioned + nodes, "", {{"inst1.FCM_PORT_NUMBER", ""}},
       {2, 5073, {"inst1"}}, {2, 5073, {"inst1"}}},
      {"no first port", partitioned + nodes, "", {}, kValid, {5, 5247, {"inst1"}}},
      {"a first port that cannot be converted", partitioned + nodes, "",
       {{"inst1.FCM_PORT_NUMBER", "!5015"}}, {5, 5533, {}}, {5, 5533, {}}},
      {"a node count that cannot be converted", partitioned + "inst1.FCM_PORT_NUMBER = 60000\n",
       "", {{"inst1.MAX_LOGICAL_NODES", "!5015"}}, {5, 5533, {}}, {5, 5533, {}}},
  };
  runCases<IValidatorInstanceProperties>(cases, "inst1", 2700);
}

// Without TYPE, the machine's default node type decides: a partitioned
// server's is checked, any other and a failed query are not.
TEST_F(InstanceStepsTest, PropertiesStepWithoutTypeFollowsTheDefaultNodeType) {
  const std::string taken = "INSTANCE = inst1\ninst1.NAME = zybone\n"
                            "inst1.FCM_PORT_NUMBER = 60010\ninst1.MAX_LOGICAL_NODES = 2\n";
  const std::vector<Case> cases = {
      {"a partitioned product", "PROD = ZYB_OVU\n" + taken, "", {},
       {1, 5376, {"inst1.MAX_LOGICAL_NODES", "2"}}, {1, 5119, {}}},
      {"a product with one partition", "PROD = ZYB_IYO\n" + taken, "", {}, kValid, kValid},
      {"no product and no instance files: the query fails", taken, "", {}, kValid, kValid},
  };
  runCases<IValidatorInstanceProperties>(cases, "inst1", 2700);
}

// A silent install without a first port needs a default range of that many
// ports; the gate leaves no reservation behind, so the commit and a second
// run find the same default.
TEST_F(InstanceStepsTest, PropertiesStepFindsADefaultRangeAndReleasesIt) {
  load("INSTANCE = inst1\ninst1.NAME = zybone\ninst1.TYPE = ovu\n"
       "inst1.MAX_LOGICAL_NODES = 4\n");
  IServiceFile* services = IServiceFile::getInstance();
  unsigned long first = 0;
  unsigned long last = 0;
  ASSERT_EQ(services->generatePort("ZYB_zybone", &first, &last, 4), 0);
  for (int run = 0; run < 2; ++run) {
    IValidatorInstanceProperties step;
    step.setPrefix("inst1");
    expect(step, true, kValid);
  }
  unsigned long again = 0;
  unsigned long againLast = 0;
  ASSERT_EQ(services->generatePort("ZYB_zybone", &again, &againLast, 4), 0);
  EXPECT_EQ(again, first);
  EXPECT_EQ(againLast, last);

  // No room for the range above the FCM base: no default.
  services->setFCMBasePort(65534);
  IValidatorInstanceProperties step;
  step.setPrefix("inst1");
  expect(step, true, {1, 5587, {"4", "/etc/services"}});
}

TEST_F(InstanceStepsTest, PropertiesStepWithoutASection) {
  load("INSTANCE = inst1\ninst1.NAME = zybone\ninst1.TYPE = ovu\n");
  IValidatorInstanceProperties step;
  expect(step, true, {1, 5360, {}});
  expect(step, false, {5, 5360, {}});
}

// ---------------------------------------------------------------------------
// The TCP/IP service of an instance
// ---------------------------------------------------------------------------

// The engine's message 1702 as the user reads it, with the token in its
// place, or with nothing there when the step has no token to give.
std::string refusedText(const char* token) {
  return std::string("The service name and port ") + (token != nullptr ? token : "") +
         " could not be added to the services file.";
}

struct ProtocolCase {
  const char* name;
  ZybGivenValues given;
  int silentRc;
  int silentNumber;
  std::string silentShown;
  int wizardRc;
  int wizardNumber;
  std::string wizardShown;
};

TEST_F(InstanceStepsTest, ProtocolStepChecksTheService) {
  load("INSTANCE = inst1\ninst1.NAME = zybone\n");
  const char* N = "inst1.SVCENAME";
  const char* P = "inst1.PORT_NUMBER";
  const std::string longName(15, 's');
  const std::string tooLong = zybStepText(5239, {longName});
  const std::string noName = zybStepText(5238, {});
  const std::string noPort = zybStepText(5236, {});
  const std::vector<ProtocolCase> cases = {
      {"neither name nor port", {}, 0, 0, "", 0, 0, ""},
      {"name and port", {{N, "zybsvc1"}, {P, "50010"}}, 0, 0, "", 0, 0, ""},
      {"a name of fifteen characters", {{N, longName}, {P, "50010"}}, 4, 5239, tooLong, 4, 5239,
       tooLong},
      {"an empty name with a port", {{N, ""}, {P, "50010"}}, 0, 0, "", 4, 5238, noName},
      {"an empty name without a port", {{N, ""}}, 1, 0, "", 4, 5238, noName},
      {"an empty port with a name", {{N, "zybsvc1"}, {P, ""}}, 0, 0, "", 4, 5236, noPort},
      {"a port without a name", {{P, "50020"}}, 0, 0, "", 0, 0, ""},
      {"a name without a port", {{N, "zybsvc1"}}, 0, 0, "", 0, 0, ""},
      {"a port past the last", {{N, "zybsvc1"}, {P, "70000"}}, 5117, 1702, refusedText(nullptr),
       5117, 1702, refusedText(nullptr)},
      {"a port of another service", {{N, "zybsvc1"}, {P, "50000"}}, 5119, 1702,
       refusedText(nullptr), 5119, 1702, refusedText(nullptr)},
      {"a name of another port, without a port", {{N, "OTHER"}}, 5120, 1702,
       refusedText("OTHER"), 5120, 1702, refusedText("OTHER")},
      {"another service's port, without a name", {{P, "60011"}}, 5119, 1702,
       refusedText("60011"), 5119, 1702, refusedText("60011")},
      {"a name beginning with a digit", {{N, "1zyb"}, {P, "50010"}}, 5118, 1702,
       refusedText(nullptr), 5118, 1702, refusedText(nullptr)},
      {"a port that cannot be converted", {{N, "zybsvc1"}, {P, "!5015"}}, 1, 0, "", 1, 0, ""},
  };
  for (const ProtocolCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool silent : {true, false}) {
      IValidatorProtocol step;
      step.setPrefix("inst1");
      EXPECT_EQ(step.getID(), 2600u);
      ZybGivenRetriever retriever(c.given);
      expectFrom(step, silent, retriever, silent ? c.silentRc : c.wizardRc,
                 silent ? c.silentNumber : c.wizardNumber,
                 silent ? c.silentShown : c.wizardShown);
    }
  }
}

// An instance the step makes goes with the check: nothing it accepted or
// defaulted stays reserved, so a second run and the commit find the same.
TEST_F(InstanceStepsTest, ProtocolStepLeavesNoReservationBehind) {
  load("INSTANCE = inst1\ninst1.NAME = zybone\n");
  IServiceFile* services = IServiceFile::getInstance();
  for (int run = 0; run < 2; ++run) {
    for (const ZybGivenValues& given :
         {ZybGivenValues{{"inst1.SVCENAME", "zybsvc1"}, {"inst1.PORT_NUMBER", "50030"}},
          ZybGivenValues{{"inst1.PORT_NUMBER", "50031"}},
          ZybGivenValues{{"inst1.SVCENAME", "zybsvc2"}}}) {
      IValidatorProtocol step;
      step.setPrefix("inst1");
      ZybGivenRetriever retriever(given);
      expectFrom(step, true, retriever, 0, 0, "");
    }
  }
  for (unsigned long port = 1; port <= 65535; ++port) {
    if (services->isPortReserved(port)) ADD_FAILURE() << "port " << port << " stays reserved";
  }
  for (const char* name : {"zybsvc1", "zybsvc2", "zybc_zybone", "zybc_inst1"}) {
    EXPECT_FALSE(services->isServiceReserved(name)) << name;
  }
}

// A section whose NAME is an instance of the engine's is checked on that
// instance's own protocol object, which keeps what it accepted; the default
// service is the one of NAME.
TEST_F(InstanceStepsTest, ProtocolStepUsesTheInstanceOfTheSectionsName) {
  load("INSTANCE = inst1\ninst1.NAME = zybone\n");
  InstanceManager* manager = engine->getInstanceManager();
  ASSERT_NE(manager, nullptr);
  Instance* existing = manager->addInstance("zybone", 0);
  ASSERT_NE(existing, nullptr);
  ASSERT_NE(existing->getTCPIP(), nullptr);
  IValidatorProtocol step;
  step.setPrefix("inst1");
  ZybGivenRetriever retriever(ZybGivenValues{{"inst1.PORT_NUMBER", "50050"}});
  expectFrom(step, true, retriever, 0, 0, "");
  char name[ITCP::SERVICE_NAME_SIZE] = {0};
  existing->getTCPIP()->getServiceName(name);
  EXPECT_STREQ(name, "zybc_zybone");
  EXPECT_EQ(existing->getTCPIP()->getPortNumber(), 50050u);
  // Held by the instance for the rest of the install.
  EXPECT_TRUE(IServiceFile::getInstance()->isPortReserved(50050));
  EXPECT_TRUE(IServiceFile::getInstance()->isServiceReserved("zybc_zybone"));
}

TEST_F(InstanceStepsTest, ProtocolStepWithoutASection) {
  load("INSTANCE = inst1\ninst1.NAME = zybone\n");
  IValidatorProtocol step;
  expect(step, true, {1, 5360, {}});
  expect(step, false, {5, 5360, {}});
}

TEST_F(InstanceStepsTest, EveryMessageHasItsText) {
  const std::map<int, int> tokensOf = {{5073, 1}, {5236, 0}, {5238, 0}, {5239, 1}, {5247, 1},
                                       {5376, 2},
                                       {5533, 0}, {5587, 2}, {5588, 0}};
  zybExpectMessageTexts(tokensOf);
}

}  // namespace
