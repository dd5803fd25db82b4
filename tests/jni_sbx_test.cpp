// The Java bridge from a real JVM under -Xcheck:jni, where the natives write:
// the install log from setLogfileNative to cleanupNative, a whole run with
// the package task on documentation media, the summary with the wizard's
// display names, and the plan of the run. Each group is a JVM of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "zybcattest.h"
#include "zybifilesetinfo.h"
#include "zybilists.h"
#include "zybimage.h"
#include "zybitask.h"
#include "zybitaskpi.h"
#include "zybjavarun.h"
#include "zybjavatest.h"
#include "zybrunnertest.h"
#include "zybure.h"

namespace {

const bool inSandbox = zybRequireSandbox();

const char* const MEDIA = "/tmp/zybjdoc/cd";
const char* const RUNTIME = "/tmp/zybjdoc/cd/linux/pkgs/runtime";
const char* const RSP = "/tmp/zybjdoc/doc.rsp";

// Lists three documentation sets and installs each that it is asked for.
const char* const INSTALLER =
    "#!/bin/sh\n"
    "if [ \"$1\" = -q ]; then echo 'core-en_US core-de_DE start-de_DE'; exit 0; fi\n"
    "echo \"installing $2 for $4\"\n";

struct Selection {
  std::vector<std::string> tokens;
  std::vector<long> ids;
  std::vector<long> times;
};

std::string join(const std::vector<long>& values) {
  std::string out;
  for (long v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
  return out;
}

class JavaBridgeOnMedia : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(system("mkdir -p /tmp/zybjdoc/cd/linux/pkgs/runtime/locale/en_US "
                     "/var/zyb/v81/doc/htmlcd/en_US/admin /tmp/zybjdoc/dest"),
              0);
    const std::string installer = std::string(MEDIA) + "/doc_install";
    std::ofstream(installer) << INSTALLER;
    ASSERT_EQ(chmod(installer.c_str(), 0755), 0);
    const std::string catalogue = std::string(RUNTIME) + "/locale/en_US/zybistring.cat";
    ASSERT_EQ(system(("cp '" ZYB_BINARY_DIR "/msg/en_US/zybistring.cat' '" + catalogue + "'")
                         .c_str()),
              0);
    std::ofstream(RSP) << "LANG=DE\nPROD=ZYB_HTML_DOCUMENTATION\nINSTALL_TYPE=COMPACT\n"
                          "FILE=/tmp/zybjdoc/dest\n";
    // What the wizard must see, from the same media in this process.
    URE* engine = URE::getInstance();
    engine->setSilentInstall(0);
    engine->setRuntimeLocation(RUNTIME);
    ASSERT_EQ(engine->setResponseFile(RSP), 0);
    TaskRunPI::readRspFile();
    FilesetList* list = FilesetList::getInstance();
    for (uint32_t i = 0; i < list->cData; ++i) {
      Fileset* fileset = list->filesetAt(i);
      if (!fileset->isSelected()) continue;
      selection.tokens.push_back(fileset->token);
      selection.ids.push_back(fileset->nameId);
      selection.times.push_back(static_cast<long>(fileset->getEstTime()));
    }
    ASSERT_GE(selection.tokens.size(), 2u);
  }

  static Selection selection;
};

Selection JavaBridgeOnMedia::selection;

TEST_F(JavaBridgeOnMedia, TaskArraysHoldTheSelectionThenTheNeededTasks) {
  std::vector<long> ids = selection.ids, times = selection.times;
  // In wizard mode the package task, the instance list and setup and the
  // administration server's configuration (needed in every install) are
  // needed: the validator runs silent only.
  for (int id : {9, 4, 6}) {
    InstallTask* task = nullptr;
    ASSERT_EQ(InstallTaskList().getTask(id, &task), 0);
    ids.push_back(id);
    times.push_back(task->getEstTime());
  }
  ids.push_back(50);
  times.push_back(3);
  ZybJavaRun run = zybRunJavaDriver("tasks", {std::string("installDir=") + RUNTIME,
                                              std::string("rsp=") + RSP, "ids=" + join(ids),
                                              "times=" + join(times)});
  EXPECT_JAVA_GROUP_PASSES(run, "tasks");
}

TEST_F(JavaBridgeOnMedia, SummaryShowsTheWizardsDisplayNames) {
  ZybJavaRun run = zybRunJavaDriver(
      "summary", {std::string("installDir=") + RUNTIME, std::string("rsp=") + RSP,
                  "tokens=" + selection.tokens[0] + "," + selection.tokens[1]});
  EXPECT_JAVA_GROUP_PASSES(run, "summary");
}

TEST_F(JavaBridgeOnMedia, RunReachesTheListenersOnlyDuringStart) {
  ZybJavaRun run = zybRunJavaDriver(
      "start", {std::string("installDir=") + RUNTIME, std::string("rsp=") + RSP,
                "log=/tmp/zybjdoc/start.log", "result=0"});
  EXPECT_JAVA_GROUP_PASSES(run, "start");
  // The engine itself took the other thread's line and the one after the run.
  const std::string log = zybReadFile("/tmp/zybjdoc/start.log");
  EXPECT_NE(log.find("from another thread"), std::string::npos) << log;
  EXPECT_NE(log.find("after the run"), std::string::npos) << log;
}

TEST(JavaBridgeLog, FromSetLogfileToCleanup) {
  const std::string log = "/tmp/zybjlog/install.log";
  ASSERT_EQ(system("mkdir -p /tmp/zybjlog"), 0);
  ZybJavaRun run = zybRunJavaDriver("log", {"log=" + log});
  EXPECT_JAVA_GROUP_PASSES(run, "log");
  const std::string text = zybReadFile(log);
  EXPECT_NE(text.find("hello from the wizard"), std::string::npos) << text;
  EXPECT_NE(text.find("kept part"), std::string::npos) << text;
  EXPECT_NE(text.find("no terminator"), std::string::npos) << text;
  EXPECT_EQ(text.find("dropped part"), std::string::npos) << text;
  EXPECT_EQ(text.find("after cleanup"), std::string::npos) << text;
  // The log ends with the end block that cleanup wrote after the last line.
  EXPECT_GT(text.size(), text.find("no terminator") + std::string("no terminator").size() + 1);
}


TEST(JavaBridgeServices, NamesAndPortsOfTheServicesFile) {
  ASSERT_EQ(zybWriteFile("/etc/services",
                         "# test entries\nzybc_inst\t50000/tcp\nzybc_inst0\t50001/tcp\n"
                         "udponly\t50010/udp\n"),
            0);
  const std::string before = zybReadFile("/etc/services");
  ZybJavaRun run = zybRunJavaDriver("services", {"tcpip=true"});
  EXPECT_JAVA_GROUP_PASSES(run, "services");
  EXPECT_EQ(zybReadFile("/etc/services"), before) << "reservations stay in memory";
}

TEST(JavaBridgeServices, TcpipAbsentWhereTheKitFindsNone) {
  ZybScopedEnv protocols("ZYB_PROTOCOLS", "netbios");
  ZybJavaRun run = zybRunJavaDriver("tcpip", {"tcpip=false"});
  EXPECT_JAVA_GROUP_PASSES(run, "tcpip");
}

}  // namespace
