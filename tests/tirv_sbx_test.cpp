// The file-link manager's tasks inside the sandbox: its group made with the
// real groupadd, its profile variables and set-up command in an instance laid
// out by the stand-in tirvcrt (run as the owner through the wrapper, with
// hostile directory names, failures and their output in the log), the
// file-system placeholder, and the replication service in /etc/services.
// Their keywords have no row in the keyword table: the tests add them below
// a valid response file.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybimage.h"
#include "zybinsttest.h"
#include "zybiquote.h"
#include "zybisrvf.h"
#include "zybitasks.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"
#include "zybsqloenv.h"
#include "zybsteptest.h"
#include "zybure.h"

namespace {

const bool inSandbox = zybRequireSandbox();
const char GROUP[] = "zybtirvg";
const char OWNER[] = "zybtirv1";
const char HOSTILE_OWNER[] = "zybtirv2";
// Holds a quote, blanks, a dollar sign and backquotes, so a command line built from this path
// without quoting would be split or expanded by the shell.
const char HOSTILE_HOME[] = "/home/it's a $x `dir`";

// Gives the wait status of system, not the exit code: an exit with 1 arrives as 256. Callers
// therefore only compare it with 0.
int shell(const std::string& command) { return system(command.c_str()); }

// An unknown account gives an empty text, so the accounts have to exist before a caller appends
// /sqllib to the result.
std::string homeOf(const char* user) {
  const struct passwd* entry = getpwnam(user);
  return entry != nullptr ? entry->pw_dir : "";
}

uid_t uidOf(const char* user) {
  const struct passwd* entry = getpwnam(user);
  return entry != nullptr ? entry->pw_uid : static_cast<uid_t>(-1);
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Reads the variable at the level of the instance. Any non-zero answer becomes "(unset)", so a
// failed read looks the same as a variable that is not there.
std::string profileValue(const char* instance, const char* variable) {
  // The call takes the name through a non-const pointer, so it gets a copy of its own.
  std::string name = variable;
  char value[4096] = "";
  if (sqloPRegValuePE(SQLO_PREG_GET, nullptr, &name[0], value, instance, SQLO_NODE_INSTANCE) != 0)
    return "(unset)";
  return value;
}

// Gives each test its own copy of the product tree and its own call log, while the group and the
// two owners are made once and serve the whole suite.
class TirvSandboxTest : public ZybStepTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(inSandbox);
    // The group comes first because both useradd calls name it. Accounts and group that exist
    // already are kept, so the set-up also works when an earlier run has left them behind.
    ASSERT_EQ(shell(std::string("getent group ") + GROUP + " >/dev/null || groupadd " + GROUP), 0);
    ASSERT_EQ(shell(std::string("id ") + OWNER + " >/dev/null 2>&1 || useradd -m -g " + GROUP +
                    " " + OWNER),
              0);
    ASSERT_EQ(shell(std::string("id ") + HOSTILE_OWNER + " >/dev/null 2>&1 || useradd -m -d " +
                    iShellQuote(HOSTILE_HOME) + " -g " + GROUP + " " + HOSTILE_OWNER),
              0);
  }
  void SetUp() override {
    ZybStepTest::SetUp();
    // A failed assertion in the base class only returns from its own SetUp. Without this check the
    // lines below would go on with a half-prepared fixture.
    if (HasFatalFailure()) return;
    // A copy of the stand-ins' tree with an edition and the standalone
    // template, which the create command reads from the tree it lies in.
    const std::string inst = scratch + "/inst";
    // Commands that run as the instance owner have to pass through this directory to reach the
    // tree and the call log.
    ASSERT_EQ(chmod(scratch.c_str(), 0755), 0);
    ASSERT_EQ(zybCopyInstallTree(inst), 0);
    ASSERT_EQ(
        shell("mkdir -p " + iShellQuote((inst + "/cfg").c_str()) + " && head -c 4096 /dev/zero > " +
              iShellQuote((inst + "/cfg/zybsyssr").c_str())),
        0);
    ASSERT_EQ(zybWriteFile(inst + "/cfg/zybiyo.lvl", "8.1\n"), 0);
    calls = scratch + "/calls.log";
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
    // Writable for everybody, because root and the instance owners both add lines to it.
    ASSERT_EQ(chmod(calls.c_str(), 0666), 0);
    // Kept in a member, so that the settings last through the test body and not just to the end of
    // SetUp.
    env.emplace_back(new ZybScopedEnv("ZYB_PRODUCT_LOG", calls.c_str()));
    env.emplace_back(new ZybScopedEnv("ZYB_PRODUCT_FAIL", nullptr));
    env.emplace_back(new ZybScopedEnv("ZYBINSTANCE", nullptr));
  }
  void TearDown() override {
    // The settings name a file in the scratch directory, so they are undone before the base class
    // tears down.
    env.clear();
    ZybStepTest::TearDown();
  }

  // A fresh file-link manager instance of the owner, laid out and
  // registered by the product's create command.
  void makeInstance(const char* owner) {
    std::string name = owner;
    // The result is not checked, since an owner's first instance has no profile to delete.
    sqloPRegProfilePE(SQLO_PROF_DEL_INSTANCE, &name[0], SQLO_NODE_INSTANCE);
    const std::string dir = homeOf(owner) + "/sqllib";
    ASSERT_EQ(shell("rm -rf " + iShellQuote(dir.c_str()) + " && " + scratch +
                    "/inst/instance/tirvcrt -g " + GROUP + " " + owner),
              0);
    // Empties the log after the create command, so that recorded gives only the calls made from
    // here on.
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
  }
  // The response file's instance section "tirv" of the owner, marked for
  // the file-link manager, with the lines given below the keyword table,
  // put into the instance manager by the instance-list task.
  void markInstance(const char* owner, const std::string& below = "") {
    load(std::string("INSTANCE = tirv\ntirv.TYPE = STANDALONE\ntirv.NAME = ") + owner + "\n",
         "TIRV_INSTANCE = tirv\ntirv.TIRV_PORT = 50123\n" + below);
    // A failed assertion in load returns only from load, so it has to be asked for here. Callers
    // that go on after markInstance rely on the instance being there.
    if (HasFatalFailure()) return;
    TaskBuildInstanceList list;
    ASSERT_EQ(list.execute(), 0);
    // Without the mark the group and configuration tasks would merely say that they are not
    // needed; failing here shows the cause.
    ASSERT_NE(engine->getInstanceManager()->getTirvInstance(), nullptr);
  }
  std::vector<std::string> recorded() const { return zybReadLines(calls); }

  std::string calls;
  std::vector<std::unique_ptr<ZybScopedEnv>> env;
};

TEST_F(TirvSandboxTest, TheirKeywordsAreRefusedInASilentFile) {
  const std::string valid = "INSTANCE = tirv\ntirv.NAME = zybtirv1\n";
  // The file has to load without the extra line first, so that each refusal below can only come
  // from that line.
  load(valid);
  for (const char* line : {"TIRV_INSTANCE = tirv", "tirv.TIRVO_GROUP = zybtg1",
                           "tirv.TIRVO_GID = 4711", "TIRVO_FILESYSTEM = /data",
                           "TIRV_OQACOPYD_SVCENAME = zybrepx", "TIRV_OQACOPYD_PORT = 60001"}) {
    EXPECT_NE(engine->setResponseFile(writeFile("silent.rsp", valid + line + "\n").c_str()), 0)
        << line;
    EXPECT_FALSE(engine->isResponseFileValid()) << line;
  }
}

TEST_F(TirvSandboxTest, TheirMessagesHaveTexts) {
  // The second number agrees with the count of tokens that the tests below expect with the
  // message.
  zybExpectMessageTexts({{5333, 2}, {5335, 1}, {5371, 2}});
}

TEST_F(TirvSandboxTest, WithoutAMarkedInstanceNeitherGroupNorConfigurationRuns) {
  load("INSTANCE = tirv\ntirv.TYPE = STANDALONE\ntirv.NAME = zybtirv1\n");
  // The list already holds the instance here, yet without the mark neither task is needed. Loading
  // the same instance again with the mark turns both answers to 1.
  TaskBuildInstanceList list;
  ASSERT_EQ(list.execute(), 0);
  EXPECT_EQ(TaskCreateTIRVGroup().isNeeded(), 0);
  EXPECT_EQ(TaskConfigureTIRV().isNeeded(), 0);
  markInstance(OWNER);
  EXPECT_EQ(TaskCreateTIRVGroup().isNeeded(), 1);
  EXPECT_EQ(TaskConfigureTIRV().isNeeded(), 1);
}

TEST_F(TirvSandboxTest, GroupIsCreatedWithTheRealTool) {
  struct Case {
    const char* what;
    std::string below;
    const char* group;
    int gid;  // -1: any
    int status;
    bool message;
  };
  // The refused name holds a colon, which separates the fields of a line in /etc/group and so
  // cannot be part of a name.
  const Case cases[] = {
      {"no group named: the default", "", "tirvxgrp", -1, 0, false},
      {"named with its id", "tirv.TIRVO_GROUP = zybtg1\ntirv.TIRVO_GID = 4711\n", "zybtg1", 4711, 0,
       false},
      {"one that exists is kept", std::string("tirv.TIRVO_GROUP = ") + GROUP + "\n", GROUP, -1, 0,
       false},
      {"a name the tool refuses", "tirv.TIRVO_GROUP = bad:grp\n", "bad:grp", -1, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what an earlier case or run has made, so that a group found afterwards comes from
    // this run. The results are ignored, as the groups may not exist. The owners' own group stays,
    // since one case needs a group that is already there.
    shell("groupdel tirvxgrp 2>/dev/null; groupdel zybtg1 2>/dev/null");
    markInstance(OWNER, c.below);
    // Made after markInstance, so that events of the instance-list task are not counted with those
    // of the group task.
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskCreateTIRVGroup task;
    EXPECT_EQ(task.getId(), 30);
    EXPECT_EQ(task.execute(), c.status);
    const struct group* made = getgrnam(c.group);
    EXPECT_EQ(made != nullptr, !c.message);
    if (made != nullptr && c.gid != -1) {
      EXPECT_EQ(static_cast<int>(made->gr_gid), c.gid);
    }
    const std::vector<ZybRecordedEvent> failed = recorder.withMessage(5335);
    ASSERT_EQ(failed.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(failed[0].type, 0x24000001);
      EXPECT_EQ(failed[0].tokens, std::vector<std::string>{c.group});
      // The event carries the tool's failure code; the test asks only that it is not 0, as the
      // number is the tool's own choice.
      EXPECT_NE(failed[0].info, 0);
    }
  }
}

// The variables go to the instance's profile, then the instance's own
// set-up command runs as its owner; a failing or missing command is
// reported with its exit code and its output, the variables staying set.
// The four TIRV_ variables are refused on this platform (their keywords have
// no row in the keyword table, so no value of theirs is valid): every run
// ends with status 2, the ZYB_ variables and the command done all the same.
TEST_F(TirvSandboxTest, ConfigurationSetsTheVariablesAndRunsTheSetupAsTheOwner) {
  struct Case {
    const char* what;
    const char* owner;
    const char* fail;                 // ZYB_PRODUCT_FAIL
    bool removeCommand;               // the instance has no adm/tirv
    const char* exitCode;             // 5333's token; null: the command succeeded
    std::vector<std::string> output;  // the failed command's output in the log
    const char* variables;            // ZYB_RR_TO_RS and ZYB_HASH_JOIN afterwards
  };
  const Case cases[] = {
      {"set up", OWNER, nullptr, false, nullptr, {}, "ON"},
      {"in a directory with quotes, blanks, $ and `",
       HOSTILE_OWNER,
       nullptr,
       false,
       nullptr,
       {},
       "ON"},
      {"the command fails with 4",
       OWNER,
       "tirv=4",
       false,
       "4",
       {"tirv: the set-up did not complete\n", "tirv: failed as asked\n"},
       "ON"},
      {"no set-up command in the instance",
       OWNER,
       nullptr,
       true,
       "127",
       {"zybiexec: cannot run %s/adm/tirv: No such file or directory\n"},
       "ON"},
      {"variables not written, the command still runs",
       OWNER,
       "zybiset=3",
       false,
       nullptr,
       {},
       "(unset)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeInstance(c.owner);
    const std::string dir = homeOf(c.owner) + "/sqllib";
    if (c.removeCommand) {
      ASSERT_EQ(unlink((dir + "/adm/tirv").c_str()), 0);
    }
    // Set after makeInstance, so that the create command runs undisturbed, and gone again at the
    // end of the case.
    ZybScopedEnv fail("ZYB_PRODUCT_FAIL", c.fail);
    markInstance(c.owner);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskConfigureTIRV task;
    EXPECT_EQ(task.getId(), 26);
    EXPECT_EQ(task.execute(), 2);

    EXPECT_EQ(profileValue(c.owner, "ZYB_RR_TO_RS"), c.variables);
    EXPECT_EQ(profileValue(c.owner, "ZYB_HASH_JOIN"), c.variables);
    for (const char* refused : {"TIRV_INSTANCE_NAME", "TIRV_INSTALL_PATH", "TIRV_LOG_LEVEL"})
      EXPECT_EQ(profileValue(c.owner, refused), "(unset)") << refused;
    const std::vector<std::string> lines = recorded();
    const std::string uid = std::to_string(uidOf(c.owner));
    // The wrapper is called in every case, even when the command it should start is missing. The
    // next check is the one that proves the command itself ran, with the owner as both real and
    // effective user.
    EXPECT_TRUE(has(lines, std::string("zybiexec ") + c.owner + " " + dir + "/adm/tirv"));
    EXPECT_EQ(has(lines, "tirv uid=" + uid + " euid=" + uid + " [setup]"), !c.removeCommand);
    // The port given in markInstance reaches the command only where the variables could be
    // written; in the "zybiset=3" case the command finds it empty.
    const std::string port = std::string(c.variables) == "ON" ? "50123" : "";
    // The command leaves this file only when it succeeds, so the failing cases expect an empty
    // text.
    EXPECT_EQ(zybReadFile(dir + "/ctrl/tirv.setup"),
              c.exitCode == nullptr
                  ? "instance=" + std::string(c.owner) + "\ndirectory=" + dir +
                        "\nTIRV_INSTANCE_NAME=\nTIRV_INSTALL_PATH=\nTIRV_PORT=" + port + "\n"
                  : "");

    const std::vector<ZybRecordedEvent> failed = recorder.withMessage(5333);
    ASSERT_EQ(failed.size(), c.exitCode ? 1u : 0u);
    std::vector<std::string> output;
    // The command's output arrives as log events without a message number. Filtering on that
    // leaves out the numbered 5333 and the progress events, and keeps the lines in the order they
    // were written.
    for (const ZybRecordedEvent& event : recorder.events)
      if (event.objectType == 2 && event.msgNumber == 0 && event.type == 0x4000001)
        output.push_back(event.text);
    std::vector<std::string> expected;
    for (const std::string& line : c.output) {
      std::string text = line;
      // The instance directory is known only at run time, so the table holds a %s in its place.
      const std::string::size_type at = text.find("%s");
      if (at != std::string::npos) text.replace(at, 2, dir);
      expected.push_back(text);
    }
    EXPECT_EQ(output, expected);
    if (c.exitCode) {
      EXPECT_EQ(failed[0].type, 0x24000001);
      EXPECT_EQ(failed[0].tokens, (std::vector<std::string>{dir + "/adm/tirv", c.exitCode}));
      // The exit code is reported twice, as a text among the tokens and as a number in the event.
      EXPECT_EQ(failed[0].info, atoi(c.exitCode));
    }
  }
}

TEST_F(TirvSandboxTest, AnInstanceWithoutDirectoryRunsNothing) {
  load("INSTANCE = tirv\ntirv.TYPE = STANDALONE\ntirv.NAME = zybtirv1\n");
  // An owner record without account or home directory.
  ZybTestInstance bare("zybnoacc", "", false, "tirv");
  InstanceManager* manager = engine->getInstanceManager();
  // Entered by hand instead of through the instance-list task, so that the marked instance is one
  // with an empty home directory.
  ASSERT_NE(manager->append(&bare), nullptr);
  ASSERT_EQ(manager->setTirvInstance(&bare), 0);
  ZybTraceCapture trace(scratch + "/trace.txt");
  ASSERT_EQ(zybWriteFile(calls, ""), 0);
  ZybRecorder recorder(ZYB_ON_ENGINE);
  EXPECT_EQ(TaskConfigureTIRV().execute(), 2);
  EXPECT_EQ(recorded(), std::vector<std::string>{});
  EXPECT_TRUE(recorder.withMessage(5333).empty());
  const std::string text = trace.text();
  EXPECT_NE(text.find("NO_INSTANCE_DIRECTORY"), std::string::npos);
  // Joined to an empty directory, the command's path would read /adm/tirv and point into the root
  // directory. Its absence from the trace shows that no such path came up.
  EXPECT_EQ(text.find("/adm/tirv"), std::string::npos);
}

TEST_F(TirvSandboxTest, WithoutAnInstallPathTheRunStops) {
  makeInstance(OWNER);
  markInstance(OWNER);
  // Changed only after the instance is laid out and marked, so that the configuration task alone
  // meets it. A path that does not begin with a slash ends the task with 3, before the profile or
  // the command is touched.
  ZybScopedEnv path("ZYB_INSTALL_PATH", "relative/path");
  ASSERT_EQ(zybWriteFile(calls, ""), 0);
  EXPECT_EQ(TaskConfigureTIRV().execute(), 3);
  EXPECT_EQ(recorded(), std::vector<std::string>{});
  EXPECT_EQ(profileValue(OWNER, "ZYB_RR_TO_RS"), "(unset)");
}

TEST_F(TirvSandboxTest, FileSystemRegistrationHoldsItsPlace) {
  load("INSTANCE = tirv\ntirv.NAME = zybtirv1\n");
  EXPECT_EQ(TaskRegisterTirvoFilesystems().isNeeded(), 0);
  // The keyword alone decides whether the task is needed: the instance section is the same as in
  // the load above.
  load("INSTANCE = tirv\ntirv.NAME = zybtirv1\n", "TIRVO_FILESYSTEM = /data\n");
  ZybRecorder recorder(ZYB_ON_ENGINE);
  TaskRegisterTirvoFilesystems task;
  EXPECT_EQ(task.getId(), 36);
  EXPECT_EQ(task.isNeeded(), 1);
  EXPECT_EQ(task.execute(), 0);
  EXPECT_EQ(task.getStatus(), 0);
  size_t progress = 0;
  for (const ZybRecordedEvent& event : recorder.events)
    if (event.objectType == 1 && event.taskID == 36) ++progress;
  // The start and the end: the task is announced like others although it reports success without
  // registering anything.
  EXPECT_EQ(progress, 2u);
}

// The replication copy daemon's entry in the real services file.
TEST_F(TirvSandboxTest, ReplicationServiceIsReservedInTheServicesFile) {
  // Every case writes this text plus its own entries, so nothing that an earlier case reserved is
  // left when the next one starts.
  const std::string original = zybReadFile("/etc/services");
  struct Case {
    const char* what;
    std::string before;  // entries put into the file first
    std::string below;
    int needed;
    int status;
    const char* name;                  // the entry expected afterwards (null: none)
    unsigned long port;                // 0: any free port
    std::vector<std::string> message;  // 5371's tokens
  };
  // Too long for a service name, so the task falls back to the base name as if none had been
  // given.
  const std::string longName(64, 'n');
  // A taken base name gets a number: zybrepd becomes zybrepd0. Port 0 asks for the port the name
  // already has, 60020 in the table, or for a free one if the name is new. Only a port that
  // belongs to another service is reported with 5371; a missing or negative port ends with status
  // 2 and no message. The first case runs the task although it says it is not needed, and it must
  // still leave the file alone.
  const Case cases[] = {
      {"nothing given", "", "", 0, 2, nullptr, 0, {}},
      {"a name without port", "", "TIRV_OQACOPYD_SVCENAME = zybrepx\n", 1, 2, nullptr, 0, {}},
      {"a port without name: the base name",
       "",
       "TIRV_OQACOPYD_PORT = 60001\n",
       1,
       0,
       "zybrepd",
       60001,
       {}},
      {"the base name taken",
       "zybrepd\t60010/tcp\n",
       "TIRV_OQACOPYD_PORT = 60001\n",
       1,
       0,
       "zybrepd0",
       60001,
       {}},
      {"a name too long is generated",
       "",
       "TIRV_OQACOPYD_PORT = 60002\nTIRV_OQACOPYD_SVCENAME = " + longName + "\n",
       1,
       0,
       "zybrepd",
       60002,
       {}},
      {"port 0: the name's own port",
       "zybrepx\t60020/tcp\n",
       "TIRV_OQACOPYD_PORT = 0\nTIRV_OQACOPYD_SVCENAME = zybrepx\n",
       1,
       0,
       "zybrepx",
       60020,
       {}},
      {"port 0 and a new name: a free port",
       "",
       "TIRV_OQACOPYD_PORT = 0\nTIRV_OQACOPYD_SVCENAME = zybrepx\n",
       1,
       0,
       "zybrepx",
       0,
       {}},
      {"the port is another service's",
       "othersvc\t60030/tcp\n",
       "TIRV_OQACOPYD_PORT = 60030\nTIRV_OQACOPYD_SVCENAME = zybrepx\n",
       1,
       2,
       nullptr,
       0,
       {"zybrepx", "60030"}},
      {"a negative port",
       "",
       "TIRV_OQACOPYD_PORT = -5\nTIRV_OQACOPYD_SVCENAME = zybrepx\n",
       1,
       2,
       nullptr,
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(zybWriteFile("/etc/services", original + c.before), 0);
    // The services object is shared and may still hold the entries of the case before. It is
    // dropped after the file is written and before the task runs, so that the task reads the new
    // text.
    IServiceFile::cleanup();
    load("INSTANCE = tirv\ntirv.NAME = zybtirv1\n", c.below);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskReserveReplicationPort task;
    EXPECT_EQ(task.getId(), 47);
    EXPECT_EQ(task.isNeeded(), c.needed);
    EXPECT_EQ(task.execute(), c.status);
    // Dropped again, so that the lookups below read what the task really wrote to the file and not
    // what it held in memory.
    IServiceFile::cleanup();
    const std::string after = zybReadFile("/etc/services");
    if (c.name == nullptr) {
      // A refused request must leave the file exactly as it was, character for character.
      EXPECT_EQ(after, original + c.before);
    } else {
      const unsigned long port = IServiceFile::getInstance()->getPort(c.name);
      if (c.port != 0) {
        EXPECT_EQ(port, c.port);
      } else {
        // A free port cannot be known in advance. It has to be above 0, and looking it up must
        // lead back to the same name, which shows that no other service is found under it.
        EXPECT_GT(port, 0ul);
        char other[IServiceFile::NAME_BUFFER] = "";
        EXPECT_EQ(IServiceFile::getInstance()->getServiceName(port, other), 0);
        EXPECT_STREQ(other, c.name);
      }
    }
    const std::vector<ZybRecordedEvent> failed = recorder.withMessage(5371);
    ASSERT_EQ(failed.size(), c.message.empty() ? 0u : 1u);
    if (!c.message.empty()) {
      EXPECT_EQ(failed[0].type, 0x24000001);
      EXPECT_EQ(failed[0].tokens, c.message);
    }
    std::vector<int32_t> numbers = recorder.numbers();
    // Events without a message carry the number 0. With those taken out, the count shows that no
    // message other than 5371 was sent.
    numbers.erase(std::remove(numbers.begin(), numbers.end(), 0), numbers.end());
    EXPECT_EQ(numbers.size(), c.message.empty() ? 0u : 1u);
  }
  ASSERT_EQ(zybWriteFile("/etc/services", original), 0);
  // Drops the entries of the last case as well, so that later users of the shared object read the
  // restored file.
  IServiceFile::cleanup();
}

}  // namespace
