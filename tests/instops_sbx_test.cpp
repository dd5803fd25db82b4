// Engine operations on instances and the configuration handler's commits
// against the product's stand-ins, with instance owners made by useradd:
// starts through each owner's start command, stops, cataloguing as the owner
// and a scan of what it wrote from another process, parameters written by
// the command line processor as the owner and read back, registry variables
// through the registry command, and the current instance kept around reads.
// Changes accounts, home directories and /var: runs inside scripts/sandbox.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sqlf_param_info.h"
#include "zybenginetest.h"
#include "zybiinstops.h"
#include "zybiload.h"
#include "zybimage.h"
#include "zybincfg.h"
#include "zybinsttest.h"
#include "zybiprot.h"
#include "zybisrvf.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"
#include "zybsqloenv.h"
#include "zybtrap.h"
#include "zybure.h"

namespace {

// Set during static initialisation, so the answer is there before the suite's set-up makes
// accounts or a test deletes anything.
const bool inSandbox = zybRequireSandbox();
const char OWNER1[] = "zybown1";
const char OWNER2[] = "zybown2";
const size_t SYSTEM_FILE_SIZE = 4096;

// Homes are taken to be below /home; the account's own entry is not asked.
std::string sqllib(const char* user) { return std::string("/home/") + user + "/sqllib"; }

uid_t uidOf(const char* user) {
  struct passwd* entry = getpwnam(user);
  // An unknown account gives the largest uid and not 0, so it cannot be mistaken for the superuser
  // in the ownership checks.
  return entry != nullptr ? entry->pw_uid : static_cast<uid_t>(-1);
}

uid_t ownerOf(const std::string& path) {
  struct stat info {};
  // lstat looks at the entry itself: for a symbolic link the owner told is that of the link and
  // not of its target.
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_uid;
}

std::string current() {
  char name[ZYB_CURRENT_INSTANCE_SIZE] = "";
  struct sqlca ca;
  // The brackets keep a failed call apart from the instance names that the tests compare with.
  return iGetCurrentZYBInstance(name, &ca) == 0 ? name : "<failed>";
}

bool logHas(const std::string& path, const std::string& text) {
  for (const std::string& line : zybReadLines(path))
    if (line.find(text) != std::string::npos) return true;
  return false;
}

class InstanceOpsTest : public ZybEngineTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(inSandbox);
    // The accounts are made once for the suite; what the tests change in their sqllib directories
    // is rebuilt by SetUp.
    for (const char* user : {OWNER1, OWNER2}) ASSERT_TRUE(zybEnsureAccount(user)) << user;
  }
  void SetUp() override {
    ZybEngineTest::SetUp();
    if (HasFatalFailure()) return;
    zybLinkInstallTree(scratch + "/inst", true);
    const std::string start = zybProductInstallDir() + "/adm/zybstart";
    for (const char* user : {OWNER1, OWNER2}) {
      const std::string dir = sqllib(user);
      // Removing the directory also drops zybrunning and zybnodedir, which would make an instance
      // look started or a node catalogued. The files are made by the superuser, so chown comes
      // last; without it the owners' own commands could not write the configuration file.
      ASSERT_EQ(
          system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "/adm' && cp '" + start + "' '" +
                  dir + "/adm/' && head -c " + std::to_string(SYSTEM_FILE_SIZE) + " /dev/zero > '" +
                  dir + "/zybsystm' && chown -R " + user + " '" + dir + "'")
                     .c_str()),
          0);
    }
    // What an earlier test left below /var/zyb goes too, so that the tests do not depend on their
    // order.
    ASSERT_EQ(system("rm -rf /var/zyb"), 0);
    calls = scratch + "/calls.log";
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
    chmod(calls.c_str(), 0666);  // the owners' commands record into it too
    // The settings are held in env so that they last beyond SetUp; TearDown ends them. A test lays
    // its own ZYB_PRODUCT_FAIL over them for a single block or its remainder.
    env.emplace_back(new ZybScopedEnv("ZYB_PRODUCT_LOG", calls.c_str()));
    env.emplace_back(new ZybScopedEnv("ZYBINSTANCE", nullptr));
    env.emplace_back(new ZybScopedEnv("ZYB_PRODUCT_FAIL", nullptr));
  }
  void TearDown() override {
    // The next test loads the library again and so does not start with what this one left in it.
    ureCacheUnloadLibrary(URE_LIB_ISYS, 0);
    IServiceFile::cleanup();
    IServiceFile::setLocation(nullptr);
    env.clear();
    ZybEngineTest::TearDown();
  }
  void load(const std::string& text) {
    ASSERT_EQ(engine->setResponseFile(writeFile("test.rsp", text).c_str()), 0);
  }
  // The bytes of a parameter's field in the owner's configuration file.
  std::string field(const char* user, int token) {
    const sqlf_param_info* info = nullptr;
    sqlf_get_param_info(token, SQLF_KIND_DBM, &info);
    const std::string file = zybReadFile(sqllib(user) + "/zybsystm");
    // The width follows the type: a text has its length plus a terminator, so one of 14 characters
    // takes 15 bytes. The last two branches rely on the order of the type constants, those up to
    // SQLF_TYPE_UINT16 being two bytes wide and the rest four.
    const size_t size = info->type == SQLF_TYPE_TEXT     ? static_cast<size_t>(info->length) + 1
                        : info->type == SQLF_TYPE_UINT64 ? 8
                        : info->type <= SQLF_TYPE_UINT16 ? 2
                                                         : 4;
    // A file that ends before the field gives a marker, as substr would throw or return fewer
    // bytes.
    return file.size() >= info->offset + size ? file.substr(info->offset, size) : "<short>";
  }

  std::string calls;
  std::vector<std::unique_ptr<ZybScopedEnv>> env;
};

TEST_F(InstanceOpsTest, StartRunsTheOwnersCommandAndTellsItsExitCodes) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  ASSERT_EQ(iStartZYBInstance(OWNER1), 0);
  EXPECT_EQ(iIsInstanceActive(OWNER1, 0), 1u);
  EXPECT_EQ(ownerOf(sqllib(OWNER1) + "/zybrunning"), uidOf(OWNER1)) << "run as the owner";
  EXPECT_EQ(iStartZYBInstance(OWNER1), 0) << "exit code 1: running already";
  EXPECT_TRUE(recorder.withMessage(5110).empty());

  {
    // Makes the start command end with 2, the code that comes back as the event's second token.
    // The block ends the setting before the next starts.
    ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "zybstart=2");
    EXPECT_EQ(iStartZYBInstance(OWNER2), 5110);
  }
  ASSERT_EQ(recorder.withMessage(5110).size(), 1u);
  EXPECT_EQ(recorder.withMessage(5110)[0].tokens,
            (std::vector<std::string>{OWNER2, "2", "PROCESS_ERROR"}));
  // The output may be in any of the recorded events, so all of them are searched and not just the
  // 5110.
  bool outputLogged = false;
  for (const ZybRecordedEvent& event : recorder.events)
    outputLogged = outputLogged || event.text.find("failed as asked") != std::string::npos;
  EXPECT_TRUE(outputLogged) << "the command's output goes to the log";
  EXPECT_EQ(iIsInstanceActive(OWNER2, 0), 0u);

  // Without this the 5110 of the forced failure would be counted with the next one.
  recorder.events.clear();
  EXPECT_EQ(iStartZYBInstance("zybnone"), 5110);
  ASSERT_EQ(recorder.withMessage(5110).size(), 1u);
  // The event number is the same as for a failed command; the third token tells the two apart, and
  // the code is 0 as no command ran.
  EXPECT_EQ(recorder.withMessage(5110)[0].tokens,
            (std::vector<std::string>{"zybnone", "0", "DOES_NOT_EXIST"}));
  EXPECT_FALSE(logHas(calls, "zybiexec zybnone")) << "nothing is run";
  EXPECT_TRUE(logHas(calls, "zybiexec zybown1 " + sqllib(OWNER1) + "/adm/zybstart"));
}

TEST_F(InstanceOpsTest, StopTakesAStoppedInstanceAsStopped) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  ASSERT_EQ(iSwitchCurrentZYBInstance(OWNER1), 0);
  EXPECT_EQ(current(), OWNER1) << "without the engine's blanks";
  EXPECT_EQ(iStopZYBInstance(OWNER1), 0) << "-1026: not running";
  ASSERT_EQ(iStartZYBInstance(OWNER1), 0);
  EXPECT_EQ(iStopZYBInstance(OWNER1), 0);
  EXPECT_EQ(iIsInstanceActive(OWNER1, 0), 0u);
  EXPECT_TRUE(recorder.withMessage(5111).empty());
  // Stopping must leave the process as the superuser, or the start that follows could not take on
  // the owner's identity.
  EXPECT_EQ(getuid(), 0u);

  ASSERT_EQ(iStartZYBInstance(OWNER1), 0);
  // Any other code than -1026 has to be reported: -1042 ends up in the second token of the 5111,
  // and the instance is still active afterwards.
  ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "isysStopZYBInstance=-1042");
  EXPECT_EQ(iStopZYBInstance(OWNER1), 5111);
  ASSERT_EQ(recorder.withMessage(5111).size(), 1u);
  EXPECT_EQ(recorder.withMessage(5111)[0].tokens[1], "-1042");
  EXPECT_EQ(iIsInstanceActive(OWNER1, 0), 1u);
  // A refused switch leaves the former instance current.
  EXPECT_EQ(iSwitchCurrentZYBInstance("zybnone"), 5104);
  EXPECT_EQ(current(), OWNER1);
}

TEST_F(InstanceOpsTest, CataloguesAsTheOwnerWhatAnotherProcessScans) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  ASSERT_EQ(iSwitchCurrentZYBInstance(OWNER1), 0);
  ASSERT_EQ(iCatalogTCPIPNode("NODE1", "host1", "svc1"), 0);
  EXPECT_EQ(ownerOf(sqllib(OWNER1) + "/zybnodedir"), uidOf(OWNER1));
  // The node directory belongs to the owner although the test runs as the superuser, so the
  // identity is changed for the write; it has to be changed back for the calls that follow.
  EXPECT_EQ(geteuid(), 0u) << "back to the superuser";
  ASSERT_EQ(iCatalogDCSDatabase("HOSTDB", "HOSTDB"), 0);
  // The database name comes first and the alias second, the reverse of the order in which the scan
  // below prints them. Type '1' goes with a node, '0' here with neither node nor path.
  ASSERT_EQ(iCatalogDataBase("SAMPLE", "SAMP", '1', "NODE1", "/data/sample"), 0);
  ASSERT_EQ(iCatalogDataBase("LOCALDB", "LOCALDB", '0', "", ""), 0);

  // The alias decides what is a duplicate: OTHER is a new database, but SAMP is taken. The event
  // carries the code -1005 and a message text that begins with SQL1005N.
  EXPECT_EQ(iCatalogDataBase("OTHER", "SAMP", '0', "", ""), 5115);
  ASSERT_EQ(recorder.withMessage(5115).size(), 1u);
  const std::vector<std::string> tokens = recorder.withMessage(5115)[0].tokens;
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[1], "-1005");
  EXPECT_EQ(tokens[2].substr(0, 8), "SQL1005N");
  // The same node name with another host and service is refused and not overwritten; the values
  // asked for are in the event, followed by the code twice.
  EXPECT_EQ(iCatalogTCPIPNode("NODE1", "host2", "svc2"), 5262);
  ASSERT_EQ(recorder.withMessage(5262).size(), 1u);
  EXPECT_EQ(recorder.withMessage(5262)[0].tokens,
            (std::vector<std::string>{"NODE1", "host2", "svc2", "-1005", "-1005"}));

  // A process that loads the library afresh, with the instance named by
  // ZYBINSTANCE, reads the directory from the instance's files.
  const std::string out = scratch + "/scan.out";
  pid_t child = fork();
  if (child == 0) {
    setenv("ZYBINSTANCE", OWNER1, 1);
    // The child inherits the parent's loaded library after fork. Unless it is unloaded, the scan
    // could be answered from memory and would prove nothing about the files.
    ureCacheUnloadLibrary(URE_LIB_ISYS, 0);
    std::string lines;
    UREFunction open = nullptr, next = nullptr, close = nullptr;
    const std::string lib = scratch + "/inst/lib";
    ureCacheGetFunction(lib.c_str(), URE_FN_isysOpenDirectoryScan, &open, 0);
    ureCacheGetFunction(lib.c_str(), URE_FN_isysGetNextDirectoryEntry, &next, 0);
    ureCacheGetFunction(lib.c_str(), URE_FN_isysCloseDirectoryScan, &close, 0);
    uint16_t handle = 0, count = 0;
    struct sqlca ca;
    if (open && next && close &&
        ureFunctionAs<IsysOpenDirectoryScanFn>(open)(nullptr, &handle, &count, &ca) == 0) {
      for (uint16_t i = 0; i < count; ++i) {
        ZybDbDirEntry* entry = nullptr;
        // A failed read ends the loop with the lines so far, so the parent's comparison shows how
        // many entries were reached.
        if (ureFunctionAs<IsysGetNextDirectoryEntryFn>(next)(handle, &entry, &ca) != 0) break;
        // Alias and name are fixed fields of eight characters filled with blanks, so the length is
        // given explicitly: SAMP comes out with four blanks behind it.
        lines += std::string(entry->alias, 8) + "|" + std::string(entry->dbname, 8) + "|" +
                 entry->type + "\n";
      }
      ureFunctionAs<IsysCloseDirectoryScanFn>(close)(handle, &ca);
    }
    // The result goes through a file because an expectation that failed in the child would not be
    // counted in the parent.
    zybWriteFile(out, lines);
    // _exit keeps the child from going on with the test run and from flushing output buffers it
    // inherited from the parent.
    _exit(0);
  }
  int status = 0;
  // The file is complete only once the child has ended. The status itself is not checked: a child
  // that died early leaves no file, and the comparison fails.
  waitpid(child, &status, 0);
  EXPECT_EQ(zybReadFile(out), "SAMP    |SAMPLE  |1\nLOCALDB |LOCALDB |0\n");
}

TEST_F(InstanceOpsTest, ParametersAreWrittenByTheProcessorAsTheOwnerAndReadBack) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  // The DIAGPATH value holds a command substitution that would create a file if a shell ever
  // expanded it on the way to the processor.
  load(
      "INSTANCE = inst1\ninst1.NAME = zybown1\ninst1.MAXAGENTS = 400\n"
      "inst1.SVCENAME = zybsvc1\ninst1.DIAGPATH = /tmp/$(touch /tmp/zybpwned)\n");
  unlink("/tmp/zybpwned");
  {
    // The handler lives only in this block, so the checks after it see what reached the file and
    // not values still pending in memory.
    ZybTestInstance instance(OWNER1, sqllib(OWNER1), true, "inst1", true);
    ASSERT_EQ(instance.getCfgHandler()->initializeParms(), 0);
    EXPECT_EQ(instance.getCfgHandler()->commitDbmCfg(), 0);
  }
  // One event for each parameter written: MAXAGENTS, SVCENAME and DIAGPATH.
  EXPECT_EQ(recorder.withMessage(5058).size(), 3u);
  EXPECT_EQ(access("/tmp/zybpwned", F_OK), -1) << "the value reached no shell";
  // Token 24 is SVCENAME: seven characters and eight zero bytes fill its 15-byte field, so the
  // rest of the field is cleared too.
  EXPECT_EQ(field(OWNER1, 24), std::string("zybsvc1") + std::string(8, '\0'));
  // The text has 27 characters, and the three zero bytes behind it show that it was not cut or run
  // on. The length 30 is given because a string built from the literal alone would stop at the
  // first zero.
  EXPECT_EQ(field(OWNER1, 65).substr(0, 30), std::string("/tmp/$(touch /tmp/zybpwned)\0\0\0", 30));
  const uint32_t maxagents = 400;
  // Numbers are stored in binary in the machine's byte order, so the expected bytes are taken from
  // a variable and not from the digits "400".
  const std::string four(reinterpret_cast<const char*>(&maxagents), 4);
  EXPECT_EQ(field(OWNER1, 12), four);
  EXPECT_EQ(ownerOf(sqllib(OWNER1) + "/zybsystm"), uidOf(OWNER1));
  EXPECT_TRUE(logHas(calls, "zybiexec zybown1 " + scratch + "/inst/bin/zyb"));
  EXPECT_TRUE(logHas(calls, "zyb update dbm config using SVCENAME zybsvc1"));

  // Read back by a handler with nothing pending; the current instance stays.
  ASSERT_EQ(iSwitchCurrentZYBInstance(OWNER2), 0);
  ZybTestInstance fresh(OWNER1, sqllib(OWNER1), true, "inst1", true);
  char value[ZYBCfgHandler::ZYB_CFG_VALUE_SIZE];
  ASSERT_EQ(fresh.getDBMCfgParm("SVCENAME", value), 0);
  EXPECT_STREQ(value, "zybsvc1");
  EXPECT_EQ(current(), OWNER2);
  EXPECT_EQ(fresh.getDBMCfgParm("TRUST_ALLCLNTS", value), 5011) << "no place in the file";
  EXPECT_EQ(current(), OWNER2) << "restored after a failure too";

  // The processor refuses what has no place or does not fit, writing nothing.
  const std::string before = zybReadFile(sqllib(OWNER1) + "/zybsystm");
  recorder.events.clear();
  ASSERT_EQ(fresh.setDBMCfgParm("TRUST_ALLCLNTS", "YES"), 0);
  ASSERT_EQ(fresh.setDBMCfgParm("DIAGLEVEL", "4"), 0);
  // One refused parameter does not stop the commit: TRUST_ALLCLNTS gives the 5057 that is
  // returned, while DIAGLEVEL is still written and gives its 5058.
  EXPECT_EQ(fresh.getCfgHandler()->commitDbmCfg(), 5057);
  ASSERT_EQ(recorder.withMessage(5057).size(), 1u);
  EXPECT_EQ(recorder.withMessage(5057)[0].tokens[0], "TRUST_ALLCLNTS");
  EXPECT_EQ(recorder.withMessage(5058).size(), 1u) << "DIAGLEVEL";
  // 70000000000 is above 4294967295, the most that the four bytes of MAXAGENTS can hold, so it is
  // refused and not cut to its low bits.
  EXPECT_EQ(fresh.getCfgHandler()->set_dbm_parameter(12, "70000000000"), 4);
  // Only the size is compared, as DIAGLEVEL has changed the content; a write past the end would
  // make the file longer.
  EXPECT_EQ(zybReadFile(sqllib(OWNER1) + "/zybsystm").size(), before.size());

  // An existing instance's SVCENAME holding a port gives the port and its name.
  ASSERT_EQ(zybWriteFile(scratch + "/services", "zybsvc9\t50009/tcp\n"), 0);
  IServiceFile::cleanup();
  IServiceFile::setLocation((scratch + "/services").c_str());
  ZybTestInstance numbered(OWNER1, sqllib(OWNER1), true, "inst1", true);
  // SVCENAME now holds digits. The port is taken from them, and the name zybsvc9 can come only
  // from the services file, where 50009 is looked up.
  ASSERT_EQ(numbered.getCfgHandler()->set_dbm_parameter(24, "50009"), 0);
  ITCP tcp(&numbered);
  char service[ITCP::SERVICE_NAME_SIZE];
  ASSERT_EQ(tcp.getServiceName(service), 0);
  EXPECT_STREQ(service, "zybsvc9");
  EXPECT_EQ(tcp.getPortNumber(), 50009u);
}

// A configuration file the owner replaced with a trap is refused by the
// engine's library with its I/O code (-902), in bounded time and within a
// small address space; the file the trap points at is left alone.
TEST_F(InstanceOpsTest, ConfigurationFilesTheOwnerPlantedAreRefused) {
  std::string config(SYSTEM_FILE_SIZE, '\0');
  config.replace(100, 9, "zybsecret");
  const std::string target = writeFile("target", config);
  const ZybFileState before = zybFileState(target);
  const std::string dir = sqllib(OWNER1);
  // In turn: a link to a file elsewhere, a pipe whose opening for reading normally waits for a
  // writer, a sparse file larger than the address space allowed below, and a file with a second
  // name.
  const std::string traps[] = {
      "ln -s '" + target + "' zybsystm",
      "mkfifo zybsystm",
      "truncate -s 3G zybsystm",
      "head -c 4096 /dev/zero > own && ln own zybsystm",
  };
  const std::string lib = scratch + "/inst/lib";
  ASSERT_EQ(iSwitchCurrentZYBInstance(OWNER1), 0);
  // Gives 0 only for the expected -902, 1 for any other answer and 2 when the function cannot be
  // loaded, so a library that is not there does not pass as a refusal.
  auto readService = [&] {
    UREFunction read = nullptr;
    if (ureCacheGetFunction(lib.c_str(), URE_FN_isysSqlfxsys, &read, 0) != 0) return 2;
    // SVCENAME takes 15 bytes with its terminator, as the field check in the parameter test shows;
    // a smaller buffer could be overrun by a read that succeeds.
    char service[15] = "";
    SqlfParameterRequest request = {};
    request.token = 24;
    request.value = service;
    struct sqlca ca;
    const int rc = ureFunctionAs<IsysSqlfxsysFn>(read)(1, &request, &ca);
    if (rc != -902) fprintf(stderr, "answered %d with \"%s\"\n", rc, service);
    return rc == -902 ? 0 : 1;
  };
  for (const std::string& trap : traps) {
    SCOPED_TRACE(trap);
    // Runs as the owner, so each trap is one that the account can make by itself. Both names are
    // removed first, since ln and mkfifo fail on an existing one.
    ASSERT_EQ(zybAsAccount(OWNER1, "cd '" + dir + "' && rm -f zybsystm own && " + trap), 0);
    // The last argument is 1 GiB, so reading the 3 GB file whole into memory cannot succeed.
    EXPECT_EQ(zybRunBounded(readService, 60, 1UL << 30), 0);
  }
  // One of a third owner, put there by the superuser.
  ASSERT_EQ(system(("rm -f '" + dir + "/zybsystm' && head -c 4096 /dev/zero > '" + dir +
                    "/zybsystm' && chown 4722 '" + dir + "/zybsystm'")
                       .c_str()),
            0);
  // This file has the usual size, a single name and no link, so its owner, 4722, is all that sets
  // it apart.
  EXPECT_EQ(zybRunBounded(readService, 60), 0);
  EXPECT_TRUE(zybFileState(target) == before)
      << before.text() << " became " << zybFileState(target).text();
}

TEST_F(InstanceOpsTest, VariablesAreSetThroughTheRegistryCommandAndReadBack) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  // The registry has to be there before an instance can be added to it.
  ASSERT_EQ(sqloPRegProfilePE(SQLO_PROF_CREATE_REGISTRY, nullptr, SQLO_NODE_INSTANCE), 0);
  // The call takes a char pointer that is not const, so it gets a writable copy and not the
  // constant itself.
  std::string name = OWNER1;
  ASSERT_EQ(sqloPRegProfilePE(SQLO_PROF_ADD_INSTANCE, &name[0], SQLO_NODE_INSTANCE), 0);
  // Lines with the inst1 prefix belong to the instance; ZYBCODEPAGE has none and is left for the
  // global handler further down.
  load(
      "INSTANCE = inst1\ninst1.NAME = zybown1\ninst1.ZYBCOMM = TCPIP\ninst1.MAXAGENTS = 500\n"
      "ZYBCODEPAGE = 1208\n");
  {
    ZybTestInstance instance(OWNER1, sqllib(OWNER1), true, "inst1", true);
    ASSERT_EQ(instance.getCfgHandler()->initializeParms(), 0);
    // One call commits both kinds of setting: the variable ZYBCOMM and the parameter MAXAGENTS are
    // both read back below.
    EXPECT_EQ(instance.commitCfgVarChanges(), 0);
  }
  EXPECT_EQ(recorder.withMessage(5512).size(), 1u);
  ZybTestInstance fresh(OWNER1, sqllib(OWNER1), true, "inst1", true);
  char value[1024] = "";
  ASSERT_EQ(fresh.getProfileRegVar("ZYBCOMM", value), 0);
  EXPECT_STREQ(value, "TCPIP");
  ASSERT_EQ(fresh.getDBMCfgParm("MAXAGENTS", value), 0);
  uint32_t agents = 0;
  // A numeric parameter comes back as its raw bytes in the text buffer. Copying them avoids an
  // unaligned read; parsing them as digits would give nonsense.
  memcpy(&agents, value, sizeof(agents));
  EXPECT_EQ(agents, 500u);

  // A handler without an instance takes the settings that have no section prefix and commits them
  // to the global profile, which reports 5513 where the instance's commit reported 5512.
  ZYBCfgHandler global(nullptr);
  ASSERT_EQ(global.initializeParms(), 0);
  EXPECT_EQ(global.commitProfileReg(), 0);
  EXPECT_EQ(recorder.withMessage(5513).size(), 1u);
  std::string variable = "ZYBCODEPAGE";
  char stored[256] = "";
  // The value is read with no instance and from the global profile, so one stored for zybown1 by
  // mistake would not be found here.
  ASSERT_EQ(sqloPRegValuePE(SQLO_PREG_GET, nullptr, &variable[0], stored, SQLO_GLOBAL_PROFILE,
                            SQLO_NODE_INSTANCE),
            0);
  EXPECT_STREQ(stored, "1208");
}

}  // namespace
