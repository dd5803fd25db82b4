// The communication protocols with the protocol kit and a services file of
// the test's own: TCP/IP defaults, reservations and their release, fixed
// services, FCM ranges and their commit; NetBIOS names and the commit's
// registry variables (in a registry under the test's scratch root).
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>

#include "sqloenvfile.h"
#include "sqloenvint.h"
#include "zybenginetest.h"
#include "zybinsttest.h"
#include "zybiprot.h"
#include "zybisrvf.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"
#include "zybsqloenv.h"
#include "zybure.h"

namespace {

// The services file object and the registry root belong to the process, not to a test. SetUp
// points both at the scratch directory, and TearDown puts them back before the base class does its
// own teardown. The planted file already holds an FCM range of two ports for zyb1, which the range
// tests count on.
class ProtocolsTest : public ZybEngineTest {
 protected:
  void SetUp() override {
    ZybEngineTest::SetUp();
    if (HasFatalFailure()) return;
    zybLinkInstallTree(scratch + "/inst", false);
    services = scratch + "/services";
    ASSERT_EQ(zybWriteFile(services, "ftp\t21/tcp\nZYB_zyb1\t60000/tcp\nZYB_zyb1_END\t60001/tcp\n"),
              0);
    // Drops the object an earlier test may have left, so that the next getInstance() works on the
    // location set below.
    IServiceFile::cleanup();
    IServiceFile::setLocation(services.c_str());
    EnvSetRegistryRootForTests(scratch.c_str());
    EnvResetForTests();
    ASSERT_EQ(engine->setResponseFile(
                  writeFile("test.rsp", "INSTANCE = inst1\ninst1.NAME = zyb1\n").c_str()),
              0);
  }
  void TearDown() override {
    IServiceFile::cleanup();
    IServiceFile::setLocation(nullptr);
    EnvResetForTests();
    EnvSetRegistryRootForTests(nullptr);
    ZybEngineTest::TearDown();
  }
  IServiceFile* file() { return IServiceFile::getInstance(); }

  std::string services;
};

TEST_F(ProtocolsTest, FreeStandingServiceIsDefaultedNowhereAndCommitsOnlyItsEntry) {
  ITCP tcp(nullptr);
  EXPECT_TRUE(tcp.isDetected());
  char name[ITCP::SERVICE_NAME_SIZE] = "";
  unsigned long port = 7, begin = 0, end = 0;
  // Without an instance, and with no name given, there is nothing to derive a default from. Both
  // calls are refused, and port keeps its 7.
  EXPECT_EQ(tcp.getDefaultService(name, &port), 5193);
  EXPECT_EQ(tcp.getDefaultFCMInfo(name, &begin, &end, ITCP::FCM_DEFAULT_COUNT), 5193);
  EXPECT_EQ(port, 7u);
  ASSERT_EQ(tcp.setService("zybsvcx", 50010), 0);
  EXPECT_TRUE(tcp.isConfigured());
  EXPECT_EQ(tcp.commit(), 0);
  EXPECT_NE(zybReadFile(services).find("zybsvcx\t50010/tcp"), std::string::npos)
      << zybReadFile(services);
}

TEST_F(ProtocolsTest, ServiceChangesKeepTheOldOneOnRefusal) {
  ITCP tcp(nullptr);
  ASSERT_EQ(tcp.setService("zybsvca", 50020), 0);
  // The refusal must undo nothing of the old service and leave nothing of the new one: zybsvca and
  // its port stay reserved, zybsvcb does not become so.
  EXPECT_EQ(tcp.setService("zybsvcb", 0), 5117);
  char name[ITCP::SERVICE_NAME_SIZE];
  ASSERT_EQ(tcp.getServiceName(name), 0);
  EXPECT_STREQ(name, "zybsvca");
  EXPECT_EQ(tcp.getPortNumber(), 50020u);
  EXPECT_TRUE(file()->isPortReserved(50020));
  EXPECT_TRUE(file()->isServiceReserved("zybsvca"));
  EXPECT_FALSE(file()->isServiceReserved("zybsvcb"));
  // Names longer than the record's field are refused, never cut.
  EXPECT_EQ(tcp.setService("zybsixteenchars1", 50021), 5118);
  tcp.setFixed(1);
  // A fixed service accepts its own name and port again, but refuses another port.
  EXPECT_EQ(tcp.setService("zybsvca", 50020), 0);
  EXPECT_EQ(tcp.setService("zybsvca", 50021), 5188);
}

TEST_F(ProtocolsTest, ServiceNameNeedsTcpipOnTheMachine) {
  ZybScopedEnv protocols("ZYB_PROTOCOLS", "netbios");
  ITCP tcp(nullptr);
  EXPECT_FALSE(tcp.isDetected());
  // Setting the service works without TCP/IP on the machine; it is asking for its name that is
  // refused.
  ASSERT_EQ(tcp.setService("zybsvca", 50020), 0);
  char name[ITCP::SERVICE_NAME_SIZE];
  EXPECT_EQ(tcp.getServiceName(name), 5186);
}

TEST_F(ProtocolsTest, DefaultServiceIsReservedOnceAndReleasedWithItsObject) {
  ZybTestInstance instance("zyb1", scratch + "/sqllib", false, "inst1");
  {
    ITCP tcp(&instance);
    char name[ITCP::SERVICE_NAME_SIZE];
    unsigned long port = 0;
    ASSERT_EQ(tcp.getDefaultService("zyb1", name, &port), 0);
    EXPECT_STREQ(name, "zybc_zyb1");
    EXPECT_EQ(port, 50000u);
    EXPECT_TRUE(tcp.isConfigured());
    EXPECT_TRUE(file()->isPortReserved(50000));
    EXPECT_TRUE(file()->isServiceReserved("zybc_zyb1"));
    // The object already has a service, so the other name is ignored and the same pair comes back.
    // Nothing further is reserved.
    ASSERT_EQ(tcp.getDefaultService("other", name, &port), 0);
    EXPECT_STREQ(name, "zybc_zyb1");
    EXPECT_EQ(port, 50000u);
    // A second object for another instance is given the next port.
    ITCP second(nullptr);
    // Port 50000 is still held by the first object, whose block has not ended. This form takes the
    // instance's name as an argument, so it works without an instance object.
    ASSERT_EQ(second.getDefaultService("zyb2", name, &port), 0);
    EXPECT_EQ(port, 50001u);
  }
  // Both objects ended with the block and gave back their ports and names, which is why the next
  // one starts at 50000 again.
  EXPECT_FALSE(file()->isPortReserved(50000)) << "released with its object";
  EXPECT_FALSE(file()->isPortReserved(50001));
  EXPECT_FALSE(file()->isServiceReserved("zybc_zyb1"));
  ITCP later(nullptr);
  char name[ITCP::SERVICE_NAME_SIZE];
  unsigned long port = 0;
  ASSERT_EQ(later.getDefaultService("zyb3", name, &port), 0);
  EXPECT_EQ(port, 50000u) << "a throw-away object does not move later ports";
}

TEST_F(ProtocolsTest, FcmRangesAreReusedOrGeneratedUnderTheNameFound) {
  ITCP tcp(nullptr);
  char name[ITCP::SERVICE_NAME_SIZE] = "ZYB_zyb9";
  ASSERT_EQ(tcp.setFCMPorts(name, 60010, 60013), 0);
  EXPECT_TRUE(file()->isPortReserved(60012));
  // Both ends belong to the range: 60010 to 60013 is four ports, one for each logical node.
  EXPECT_EQ(tcp.getMaxLogicalNodes(), 4u);
  char out[ITCP::SERVICE_NAME_SIZE];
  unsigned long begin = 0, end = 0;
  // The default count and the exact size both find the existing range good enough, so it is handed
  // back unchanged.
  for (unsigned long count : {ITCP::FCM_DEFAULT_COUNT, 4ul}) {
    ASSERT_EQ(tcp.getDefaultFCMInfo("zyb9", out, &begin, &end, count), 0) << count;
    EXPECT_STREQ(out, "ZYB_zyb9");
    EXPECT_EQ(begin, 60010u);
    EXPECT_EQ(end, 60013u);
  }
  // Five ports do not fit the range of four, so a new range is made and takes the place of the old
  // one.
  ASSERT_EQ(tcp.getDefaultFCMInfo("zyb9", out, &begin, &end, 5), 0);
  EXPECT_EQ(end - begin + 1, 5u);
  EXPECT_EQ(tcp.getFCMBeginPort(), begin);
  EXPECT_FALSE(file()->isPortReserved(60010)) << "the old range is released";

  // The file holds ZYB_zyb1 with two ports: a range of four is found under
  // the next free name, and stored and reserved under it.
  ITCP other(nullptr);
  // The name asked for is not always the name given. Callers have to go on with the one in out,
  // because the reservation and the committed entry use it.
  ASSERT_EQ(other.getDefaultFCMInfo("zyb1", out, &begin, &end, 4), 0);
  EXPECT_STREQ(out, "ZYB_zyb10");
  EXPECT_EQ(end - begin + 1, 4u);
  EXPECT_EQ(other.getFCMBeginPort(), begin);
  EXPECT_TRUE(file()->isPortReserved(begin));
  EXPECT_EQ(other.commitFCM(), 0);
  EXPECT_NE(zybReadFile(services).find("ZYB_zyb10\t" + std::to_string(begin) + "/tcp"),
            std::string::npos);

  // 16 characters again, the same limit as for service names.
  char longName[] = "ZYB_sixteenchars";
  EXPECT_EQ(other.setFCMPorts(longName, 61000, 61003), 5118);
  ITCP single(nullptr);
  char one[] = "ZYB_one";
  ASSERT_EQ(single.setFCMPorts(one, 61000, 61000), 0);
  // Read after the other object's commit, so the comparison sees only what the single port's
  // commit does.
  const std::string before = zybReadFile(services);
  EXPECT_EQ(single.commitFCM(), 0);
  EXPECT_EQ(zybReadFile(services), before) << "a single port is not written";
}

TEST_F(ProtocolsTest, NetbiosNamesAreCheckedByTheKitAndCommittedIntoTheVariables) {
  ZybScopedEnv protocols("ZYB_PROTOCOLS", "tcpip,netbios");
  ZybTestInstance instance("zyb1", scratch + "/sqllib", false, "inst1");
  INetbios netbios(&instance, nullptr, 0);
  ASSERT_TRUE(netbios.isDetected());
  // Room for eight characters and the end, the longest name the kit makes.
  char name[9];
  ASSERT_EQ(netbios.getNName(name), 0);
  EXPECT_NE(name[0], '\0') << "the kit made a name";
  ASSERT_EQ(netbios.setNName("ZYBWS1", 0), 0);
  EXPECT_TRUE(netbios.isConfigured());
  EXPECT_EQ(netbios.setNName("zybws1", 0), 0) << "case alone changes nothing";
  ASSERT_EQ(netbios.getNName(name), 0);
  EXPECT_STREQ(name, "ZYBWS1");
  // A bad character, too long a name and an adapter out of range are tried in turn against the
  // settings ZYBWS1 and 0. A refused call must not leave half of its pair behind.
  EXPECT_EQ(netbios.setNName("bad name", 0), 5185);
  EXPECT_EQ(netbios.setNName("TOOLONGNAME", 0), 5185);
  EXPECT_EQ(netbios.setNName("ZYBWS2", 300), 5187);
  ASSERT_EQ(netbios.getNName(name), 0);
  EXPECT_STREQ(name, "ZYBWS1") << "the old settings come back";
  unsigned short adapter = 9;
  EXPECT_EQ(netbios.getDefaultAdapterNumber("other", &adapter), 5194);
  ASSERT_EQ(netbios.getDefaultNName(name), 0);
  EXPECT_STREQ(name, "ZYBWS1");

  // NNAME is not a keyword of this platform, so its parameter is refused
  // and the commit ends there, before the variables.
  EXPECT_EQ(netbios.commit(), 5068);
  char value[1024];
  // The commit stopped early, so the variable must not be found, not even as a pending change.
  EXPECT_NE(instance.getProfileRegVar("ZYBCOMM", value), 0) << "nothing pending, none set";
}

TEST_F(ProtocolsTest, TcpipCommitOfAnInstanceSetsItsParameterAndVariable) {
  ZybTestInstance instance("zyb1", scratch + "/sqllib", false, "inst1");
  ITCP tcp(&instance);
  ASSERT_EQ(tcp.setService("zybc_zyb1", 50030), 0);
  // One commit reaches three places: the instance's SVCENAME parameter, its ZYBCOMM variable and
  // the services file. The parameter reads back as 5063 because its change is still pending, while
  // the variable can be read at once.
  EXPECT_EQ(tcp.commit(), 0);
  char value[1024] = "";
  EXPECT_EQ(instance.getDBMCfgParm("SVCENAME", value), 5063) << "pending";
  ASSERT_EQ(instance.getProfileRegVar("ZYBCOMM", value), 0);
  EXPECT_STREQ(value, "TCPIP");
  EXPECT_NE(zybReadFile(services).find("zybc_zyb1\t50030/tcp"), std::string::npos);
}

}  // namespace
