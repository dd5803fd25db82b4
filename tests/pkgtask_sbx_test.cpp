// The package install task against Debian's real rpm, in the sandbox: the
// selection read from the response file, the install walk in catalogue order
// with its progress events, the rollback on a failure, the space check, a
// second run in one process, and the product queries over what got installed.
//
// Installed packages and the catalogue's installed flags stay for the whole
// program, so every test selects filesets of its own; only the base client
// with its messages and the runtime client's signature are shared.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "zybifilesetun.h"
#include "zybiinfo.h"
#include "zybilists.h"
#include "zybimage.h"
#include "zybiobs.h"
#include "zybiprodq.h"
#include "zybitaskpi.h"
#include "zybrecorder.h"
#include "zybure.h"

namespace {

const bool inSandbox = zybRequireSandbox();

const char* const IMAGE = "/tmp/zybpkgtask";
const char* const HUGE_FILESET = "REPLICATION_TOOLS";
const char* const BROKEN_FILESET = "COMMAND_LINE_PROCESSOR";
const char* const STUCK_FILESET = "CONFIGURATION_ASSISTANT";  // its erase fails

// The events the tests read, as the shared recorder keeps them, with the
// views these cases look through.
typedef ZybRecordedEvent Event;

class Events : public ZybRecorder {
 public:
  std::vector<Event> progress(int progressType) const {
    std::vector<Event> out;
    for (const Event& e : all)
      if (e.objectType == 1 && e.progressType == progressType) out.push_back(e);
    return out;
  }
  std::vector<Event> messages(int number) const { return withMessage(number); }
  std::vector<Event>& all = events;
};

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The package database as a sorted list of names.
std::string installedPackages() { return run("rpm -qa | sort"); }

Fileset* fileset(const char* token) { return FilesetList::getInstance()->getFilesetByToken(token); }

class PackageTask : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ZybImageOptions options;
    options.broken = {BROKEN_FILESET};
    options.failingRemoval = {STUCK_FILESET};
    options.sizes = {{HUGE_FILESET, 4000000000ul}};
    options.files = {{"VANTRIL_PRODUCT_SIGNATURE", "/opt/zyb/v81/cfg/zybvnt.lvl"},
                     {"BASE_CLIENT", "/opt/zyb/v81/cfg/zybsysrq"}};
    // INFORMATION_CATALOGUE_WEB is left off the media: the manager needs it.
    std::vector<std::string> tokens = {
        "MSG_EN_ISO", "BASE_CLIENT", "CONVERSION_TABLES", "VANTRIL_PRODUCT_SIGNATURE",
        "UNICODE_CONVERSION", "SQL_ASSIST", BROKEN_FILESET, "SYSTEM_ADMIN_TOOLS",
        HUGE_FILESET, "SYSTEM_BIND_FILES", "SAMPLE_DATABASE_SOURCE",
        "CLIENT_APPLICATION_ENABLER", "INFORMATION_CATALOGUE_MANAGER",
        "APPLICATION_DEVELOPMENT_TOOLS", STUCK_FILESET};
    ASSERT_EQ(zybBuildImage(zybCatalogueDataFile(), IMAGE, tokens, options), 0);
    // The Java runtime has a directory of its own on the media; its package
    // cannot be installed here.
    std::ofstream("/tmp/zybpkgtask-java") << "JDK VorlixJava2-SDK-1.3.1-2.0\n";
    ZybImageOptions java;
    java.pairs = true;
    java.catalogues = false;
    java.broken = {"JDK"};
    ASSERT_EQ(zybBuildImage("/tmp/zybpkgtask-java", std::string(IMAGE) + "/Java-1.3", {}, java), 0);
    // Before the catalogue's first use, which scans the machine and the media.
    URE::getInstance()->setRuntimeLocation(zybImageRuntimeDir(IMAGE).c_str());
  }

  void SetUp() override { URE::getInstance()->addObserver(events); }
  void TearDown() override { URE::getInstance()->deleteObserver(events); }

  // Makes the lines the response file and reads the selection from it.
  void select(const std::vector<std::string>& lines) {
    static int count = 0;
    std::string path = "/tmp/zybpkgtask-" + std::to_string(++count) + ".rsp";
    {
      std::ofstream out(path);
      for (const std::string& line : lines) out << line << "\n";
    }
    ASSERT_EQ(URE::getInstance()->setResponseFile(path.c_str()), 0);
    TaskRunPI::readRspFile();
    events.all.clear();
  }

  // The runtime client with a custom list of components.
  void selectComponents(const std::vector<std::string>& components) {
    std::vector<std::string> lines = {"PROD=VANTRIL", "INSTALL_TYPE=CUSTOM"};
    for (const std::string& c : components) lines.push_back("COMP=" + c);
    select(lines);
  }

  std::vector<int> startedNameIds() const {
    std::vector<int> ids;
    for (const Event& e : events.progress(URE_PROGRESS_START)) ids.push_back(e.taskID);
    return ids;
  }

  TaskRunPI task;
  Events events;
};

TEST_F(PackageTask, InstallsTheSelectionInCatalogueOrderWithProgress) {
  selectComponents({"UNICODE_CONVERSION"});
  ASSERT_EQ(TaskRunPI::isRspFileOK(), 1);
  const char* order[] = {"MSG_EN_ISO", "BASE_CLIENT", "UNICODE_CONVERSION", "CONVERSION_TABLES",
                         "VANTRIL_PRODUCT_SIGNATURE"};
  std::vector<int> expected;
  for (const char* token : order) {
    ASSERT_TRUE(fileset(token)->isSelected()) << token;
    expected.push_back(fileset(token)->nameId);
  }

  EXPECT_EQ(task.execute(), 0);
  EXPECT_EQ(startedNameIds(), expected);
  std::vector<Event> ends = events.progress(URE_PROGRESS_END);
  ASSERT_EQ(ends.size(), 5u);
  for (const Event& e : ends) EXPECT_EQ(e.info, 0);
  std::vector<long long> percents;
  for (const Event& e : events.progress(URE_PROGRESS_PERCENT)) {
    EXPECT_EQ(e.taskID, 9);
    percents.push_back(e.info);
  }
  EXPECT_EQ(percents, (std::vector<long long>{20, 40, 60, 80, 100}));

  // Each package's output goes out as command output.
  int outputs = 0;
  for (const Event& e : events.all)
    if (e.objectType == 2 && e.type == URE_TYPE_LOG_OUTPUT && e.tpoint == 10) ++outputs;
  EXPECT_EQ(outputs, 5);

  // Package media hold no documentation sets.
  EXPECT_FALSE(FilesetUtility::getInstance()->isDocCD());
  EXPECT_FALSE(fileset("DOC_CORE_EN_ISO")->isOnCD());

  std::string db = installedPackages();
  for (const char* token : order) {
    EXPECT_NE(db.find(fileset(token)->packageName), std::string::npos) << token;
    EXPECT_TRUE(fileset(token)->isInstalled()) << token;
  }
}

TEST_F(PackageTask, ProductAndNodeTypeQueriesSeeTheInstalledPackages) {
  // Installed by the walk above: the runtime client's level file and the
  // client node type's configuration file come with its packages.
  EXPECT_EQ(iIsProductInstalled("PROD_VANTRIL"), 1);
  EXPECT_EQ(iIsProductInstalled("PROD_OVU"), 0);
  EXPECT_EQ(iGetNumberOfProductsInstalled(), 1);
  EXPECT_EQ(iIsServerProductInstalled(), 0);
  EXPECT_EQ(iIsNodeTypeInstalled(2), 1);
  EXPECT_EQ(iIsNodeTypeInstalled(4), 0);
  URE::getInstance()->setCurrentProduct("PONTIVA");
  int type = -1;
  EXPECT_EQ(iGetDefaultNodeType(&type), 0);
  EXPECT_EQ(type, 2);
  EXPECT_TRUE(iIsFilesetInstalled(*fileset("BASE_CLIENT")));
  EXPECT_FALSE(iIsFilesetInstalled(*fileset("SQL_ASSIST")));
  EXPECT_TRUE(iIsFilesetAvailable(*fileset("SQL_ASSIST"), nullptr));
  EXPECT_FALSE(iIsFilesetAvailable(*fileset("INFORMATION_CATALOGUE_WEB"), nullptr));
  // Sizes come from the image's size file.
  EXPECT_EQ(iGetAvailableZYBFilesetSize("replication_tools"), 4000000000ul);
  EXPECT_EQ(iGetAvailableZYBFilesetSize(9u), 18400ul);
  char version[32];
  EXPECT_EQ(iGetInstalledFilesetVersion(9u, version, sizeof version), 0);
  EXPECT_STREQ(version, "8.1.0-1");
}

TEST_F(PackageTask, ASecondRunInstallsNothingAgainAndErasesNothing) {
  selectComponents({"SYSTEM_BIND_FILES"});
  ASSERT_EQ(task.execute(), 0);
  ASSERT_EQ(startedNameIds(), std::vector<int>{fileset("SYSTEM_BIND_FILES")->nameId});
  std::string before = installedPackages();

  // The run loop may run the task list again without a new selection.
  events.all.clear();
  EXPECT_EQ(task.execute(), 0);
  EXPECT_TRUE(startedNameIds().empty());
  EXPECT_TRUE(events.messages(5207).empty());
  EXPECT_EQ(installedPackages(), before);
}

TEST_F(PackageTask, AFailureRollsBackWhatThisRunInstalledNewestFirst) {
  selectComponents({"SAMPLE_DATABASE_SOURCE", "SQL_ASSIST", BROKEN_FILESET, "SYSTEM_ADMIN_TOOLS"});
  ASSERT_EQ(TaskRunPI::isRspFileOK(), 1);
  std::string before = installedPackages();

  EXPECT_EQ(task.execute(), 3);
  // In catalogue order: the query assistant, then the broken one; the
  // administration tools and the sample source after it are never touched.
  EXPECT_EQ(startedNameIds(), (std::vector<int>{fileset("SQL_ASSIST")->nameId,
                                                fileset(BROKEN_FILESET)->nameId}));
  // The whole walk as the observers saw it: kind of event and probe, in order.
  std::vector<std::string> walk;
  for (const Event& e : events.all) {
    char step[64];
    if (e.objectType == 1)
      snprintf(step, sizeof step, "progress %#x %lld", e.progressType,
               e.progressType == URE_PROGRESS_PERCENT ? e.info : 0);
    else if (e.function == "TaskRunPI::execute")
      snprintf(step, sizeof step, "%#x %d %d", e.type, e.tpoint, e.msgNumber);
    else
      continue;
    walk.push_back(step);
  }
  std::vector<std::string> expectedWalk = {
      "progress 0x200 0", "progress 0x400 0", "0x4000002 10 0", "0x4000002 20 0",
      "progress 0x800 25",
      "progress 0x200 0", "progress 0x400 0", "0x4000001 10 0", "0x4000001 20 0",
      "0x4000001 40 5207",
      "0x4000000 50 0", "0x4000000 60 0", "0x4000000 50 0", "0x4000000 60 0"};
  EXPECT_EQ(walk, expectedWalk);

  std::vector<Event> failed = events.messages(5207);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].tokens, std::vector<std::string>{fileset(BROKEN_FILESET)->packageName});
  EXPECT_NE(failed[0].info, 0);

  // The broken package's error output was reported as an error.
  bool errorOutput = false;
  for (const Event& e : events.all)
    if (e.type == URE_TYPE_LOG_ERROR && e.tpoint == 20 &&
        e.text.find("zyb-capability-nothing-provides") != std::string::npos)
      errorOutput = true;
  EXPECT_TRUE(errorOutput);

  // Each erase reports its own output: the failed one first (nothing to
  // erase), then the query assistant's.
  std::vector<Event> erases;
  for (const Event& e : events.all)
    if (e.objectType == 2 && e.type == URE_TYPE_LOG && e.tpoint == 60) erases.push_back(e);
  ASSERT_EQ(erases.size(), 2u);
  EXPECT_NE(erases[0].text.find(fileset(BROKEN_FILESET)->packageName), std::string::npos)
      << erases[0].text;
  EXPECT_NE(erases[0].info, 0);
  EXPECT_EQ(erases[1].info, 0);
  EXPECT_EQ(erases[1].text.find(fileset(BROKEN_FILESET)->packageName), std::string::npos)
      << erases[1].text;

  EXPECT_EQ(installedPackages(), before);
  EXPECT_EQ(events.progress(URE_PROGRESS_PERCENT).size(), 1u);
  // What was erased counts as not installed, so another run installs it.
  EXPECT_FALSE(fileset("SQL_ASSIST")->isInstalled());
  EXPECT_FALSE(fileset(BROKEN_FILESET)->isInstalled());
}

// A rollback whose erase fails names the package it leaves installed, with
// the package tool's output as errors; the failed fileset, which was never
// installed, is not reported so.
TEST_F(PackageTask, ARollbackThatCannotEraseAPackageSaysWhichIsLeftInstalled) {
  selectComponents({STUCK_FILESET, BROKEN_FILESET});
  ASSERT_EQ(TaskRunPI::isRspFileOK(), 1);
  EXPECT_EQ(task.execute(), 3);

  std::vector<Event> left = events.messages(5211);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].type, URE_TYPE_LOG_ERROR);
  EXPECT_EQ(left[0].tokens, std::vector<std::string>{fileset(STUCK_FILESET)->packageName});
  EXPECT_NE(left[0].text.find(fileset(STUCK_FILESET)->packageName), std::string::npos);
  bool scriptOutput = false;
  for (const Event& e : events.all)
    if (e.type == URE_TYPE_LOG_ERROR && e.tpoint == 60 &&
        e.text.find("removal of " + std::string(STUCK_FILESET) + " refused") != std::string::npos)
      scriptOutput = true;
  EXPECT_TRUE(scriptOutput);

  EXPECT_NE(installedPackages().find(fileset(STUCK_FILESET)->packageName), std::string::npos);
  EXPECT_TRUE(fileset(STUCK_FILESET)->isInstalled());
}

TEST_F(PackageTask, NotEnoughSpaceStopsBeforeAnythingIsInstalled) {
  selectComponents({"CLIENT_APPLICATION_ENABLER", HUGE_FILESET});
  ASSERT_EQ(TaskRunPI::isRspFileOK(), 1);
  std::string before = installedPackages();
  EXPECT_EQ(task.execute(), 3);
  std::vector<Event> space = events.messages(5519);
  ASSERT_EQ(space.size(), 1u);
  EXPECT_EQ(space[0].tokens.size(), 1u);
  EXPECT_TRUE(startedNameIds().empty());
  EXPECT_EQ(installedPackages(), before);
}

TEST_F(PackageTask, APrerequisiteMissingFromTheMediaIsToldToTheUser) {
  selectComponents({"INFORMATION_CATALOGUE_MANAGER"});
  EXPECT_EQ(TaskRunPI::isRspFileOK(), 0);
  std::vector<Event> missing = events.messages(5208);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].tokens[1], "INFORMATION_CATALOGUE_WEB");
  EXPECT_EQ(missing[0].type, URE_TYPE_LOG_ERROR);

  events.all.clear();
  std::string before = installedPackages();
  EXPECT_EQ(task.execute(), 3);
  EXPECT_EQ(events.messages(5208).size(), 1u);
  EXPECT_TRUE(startedNameIds().empty());
  EXPECT_EQ(installedPackages(), before);
}

TEST_F(PackageTask, UnknownOrUnavailableValuesAreReportedPerValue) {
  // FI and VORLIX pass the keyword table but the catalogue has no such items.
  select({"COMP=SQL_ASSIST", "PROD=VANTRIL", "COMP=NO_SUCH_FILESET", "LANG=FI", "LANG=DE",
          "ENCODING=VORLIX", "ENCODING=UTF8"});
  EXPECT_EQ(TaskRunPI::isRspFileOK(), 0);
  EXPECT_EQ(rspFileOK, 0);
  TaskRunPI::readRspFile();
  std::vector<std::pair<int, std::string>> seen;
  for (const Event& e : events.messages(5015)) seen.push_back({e.tpoint, e.tokens.at(0)});
  // Unknown items twice (value check, then selection; only the first
  // encoding line selects); German and UTF-8 are known but not on these
  // media (only English in ISO is), so only the value check reports them.
  std::vector<std::pair<int, std::string>> expected = {
      {81, "NO_SUCH_FILESET"}, {82, "FI"}, {82, "DE"}, {83, "VORLIX"}, {83, "UTF8"},
      {9, "VORLIX"}, {6, "FI"}, {29, "NO_SUCH_FILESET"}};
  EXPECT_EQ(seen, expected);
  // A component before the first product is checked but selects nothing.
  EXPECT_FALSE(fileset("SQL_ASSIST")->isSelected());
  events.all.clear();
  EXPECT_EQ(task.execute(), 3);
  EXPECT_TRUE(events.progress(URE_PROGRESS_START).empty());
}

TEST_F(PackageTask, ConfigOnlyInstallNeedsNoPackages) {
  struct Case {
    std::vector<std::string> lines;
    int needed;
  } cases[] = {{{"PROD=VANTRIL", "CONFIG_ONLY=yes"}, 0},
               {{"PROD=VANTRIL", "CONFIG_ONLY=NO"}, 1},
               {{"PROD=VANTRIL"}, 1}};
  for (const Case& c : cases) {
    select(c.lines);
    EXPECT_EQ(task.isNeeded(), c.needed) << c.lines.back();
  }
  EXPECT_EQ(task.getId(), 9);
}

TEST_F(PackageTask, NothingSelectedInstallsNothing) {
  select({"PROD=VANTRIL", "INSTALL_TYPE=COMPACT"});
  std::string before = installedPackages();
  EXPECT_EQ(task.execute(), 0);
  EXPECT_TRUE(events.progress(URE_PROGRESS_START).empty());
  EXPECT_TRUE(events.progress(URE_PROGRESS_PERCENT).empty());
  EXPECT_EQ(installedPackages(), before);
}

TEST_F(PackageTask, EachProductSectionSelectsByItsOwnInstallType) {
  // VANTRIL's typical set is the application enabler alone.
  struct Case {
    std::vector<std::string> lines;
    bool adminTools;   // selected through a COMP line
    bool enabler;      // selected through the typical set
  } cases[] = {
      {{"PROD=VANTRIL", "COMP=SYSTEM_ADMIN_TOOLS"}, true, false},
      {{"PROD=VANTRIL", "INSTALL_TYPE=compact", "COMP=SYSTEM_ADMIN_TOOLS"}, true, false},
      {{"PROD=VANTRIL", "INSTALL_TYPE=COMPACT", "COMP=SYSTEM_ADMIN_TOOLS"}, false, false},
      {{"COMP=SYSTEM_ADMIN_TOOLS", "PROD=VANTRIL", "INSTALL_TYPE=CUSTOM"}, false, false},
      {{"PROD=VANTRIL", "INSTALL_TYPE=TYPICAL", "COMP=SYSTEM_ADMIN_TOOLS"}, false, true},
      // The second section's install type is not the first one's.
      {{"PROD=VANTRIL", "COMP=SYSTEM_ADMIN_TOOLS", "PROD=VANTRIL", "INSTALL_TYPE=COMPACT"}, true,
       false},
  };
  for (const Case& c : cases) {
    select(c.lines);
    std::string name = c.lines[0] + " " + c.lines[1] + " " + c.lines.back();
    EXPECT_EQ(fileset("SYSTEM_ADMIN_TOOLS")->isSelected(), c.adminTools) << name;
    EXPECT_EQ(fileset("CLIENT_APPLICATION_ENABLER")->isSelected(), c.enabler) << name;
    EXPECT_EQ(TaskRunPI::isRspFileOK(), 1) << name;
  }
}

TEST_F(PackageTask, OnlyTheFirstEncodingIsSelectedButEveryOneIsChecked) {
  select({"PROD=VANTRIL", "INSTALL_TYPE=COMPACT", "ENCODING=UTF8", "ENCODING=ISO"});
  TaskRunPI::readRspFile();
  EncodingList* encodings = EncodingList::getInstance();
  EXPECT_TRUE(encodings->getEncoding("UTF8")->selected);
  EXPECT_FALSE(encodings->getEncoding("ISO")->selected);
  // UTF-8 is not on these media; ISO is.
  std::vector<std::pair<int, std::string>> seen;
  for (const Event& e : events.messages(5015)) seen.push_back({e.tpoint, e.tokens.at(0)});
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{83, "UTF8"}}));
}

// The install path on a file system of a known size: a private tmpfs.
TEST_F(PackageTask, FreeSpaceExactlyAsLargeAsNeededIsEnough) {
  const char* space = "/tmp/zybpkgtask-space";
  ASSERT_EQ(system((std::string("mkdir -p ") + space).c_str()), 0);
  ASSERT_EQ(mount("zybpkgtask-space", space, "tmpfs", 0, "size=4m"), 0);
  struct statvfs vfs;
  ASSERT_EQ(statvfs(space, &vfs), 0);
  uint32_t freeKB = static_cast<uint32_t>(vfs.f_bavail * vfs.f_frsize / 1024);
  setenv("ZYB_INSTALL_PATH", space, 1);
  Fileset* sample = fileset("SAMPLE_DATABASE_SOURCE");
  uint32_t size = sample->size;

  selectComponents({"SAMPLE_DATABASE_SOURCE"});
  ASSERT_EQ(startedNameIds().size(), 0u);
  sample->size = freeKB + 1;
  EXPECT_EQ(task.execute(), 3);
  ASSERT_EQ(events.messages(5519).size(), 1u);
  EXPECT_EQ(events.messages(5519)[0].tokens, std::vector<std::string>{space});
  EXPECT_TRUE(startedNameIds().empty());

  events.all.clear();
  sample->size = freeKB;
  EXPECT_EQ(task.execute(), 0);
  EXPECT_TRUE(events.messages(5519).empty());
  EXPECT_EQ(startedNameIds(), std::vector<int>{sample->nameId});
  EXPECT_TRUE(sample->isInstalled());

  sample->size = size;
  unsetenv("ZYB_INSTALL_PATH");
  umount(space);
}

// Last: the development tools stay selected once installed, and so keep the
// Java runtime they need selected for every later selection of this process.
TEST_F(PackageTask, AFailedJavaRuntimeMarksTheRunFailedButGoesOn) {
  ASSERT_TRUE(fileset("JDK")->isOnCD());
  selectComponents({"APPLICATION_DEVELOPMENT_TOOLS"});
  ASSERT_TRUE(fileset("JDK")->isSelected());
  EXPECT_EQ(task.execute(), 2);
  EXPECT_EQ(startedNameIds(), (std::vector<int>{fileset("APPLICATION_DEVELOPMENT_TOOLS")->nameId,
                                                fileset("JDK")->nameId}));
  std::vector<Event> ends = events.progress(URE_PROGRESS_END);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[1].info, 5079);
  EXPECT_TRUE(events.messages(5207).empty());
  for (const Event& e : events.all) {
    if (e.objectType == 2 && e.function == "TaskRunPI::execute") {
      EXPECT_EQ(e.type, URE_TYPE_LOG_OUTPUT) << e.text;
    }
  }
  EXPECT_TRUE(fileset("APPLICATION_DEVELOPMENT_TOOLS")->isInstalled());
  EXPECT_FALSE(fileset("JDK")->isInstalled());
  EXPECT_EQ(events.progress(URE_PROGRESS_PERCENT).back().info, 100);
}

}  // namespace
