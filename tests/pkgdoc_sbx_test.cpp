// Documentation media: the documentation installer two directories above the
// package location lists the sets it has and installs them; a stand-in
// script plays it and records how it was called. In the sandbox, because
// installed sets are looked for under /var/zyb.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "zybifilesetinfo.h"
#include "zybifilesetun.h"
#include "zybilists.h"
#include "zybimage.h"
#include "zybiobs.h"
#include "zybitaskpi.h"
#include "zybrecorder.h"
#include "zybure.h"

namespace {

const bool inSandbox = zybRequireSandbox();

const char* const MEDIA = "/tmp/zybdoc/cd";
const char* const PACKAGES = "/tmp/zybdoc/cd/linux/pkgs";
const char* const CALLS = "/tmp/zybdoc/calls";
const char* const DESTINATION = "/tmp/zyb doc's $HOME";

// Lists three sets; installing the German ones fails.
const char* const INSTALLER =
    "#!/bin/sh\n"
    "if [ \"$1\" = -q ]; then echo 'core-en_US core-de_DE start-de_DE'; exit 0; fi\n"
    "printf '%s\\n' \"$@\" >> /tmp/zybdoc/calls\n"
    "echo \"installing $2 for $4\"\n"
    "case \"$4\" in de_DE) echo 'no German today' >&2; exit 3 ;; esac\n";

struct Erase {
  int tpoint;
  std::string text;
};

// The erase reports among the recorded events: log messages at points 50 and 60.
std::vector<Erase> erasesOf(const ZybRecorder& recorder) {
  std::vector<Erase> erases;
  for (const ZybRecordedEvent& e : recorder.events)
    if (e.objectType == 2 && e.type == URE_TYPE_LOG && (e.tpoint == 50 || e.tpoint == 60))
      erases.push_back({e.tpoint, e.text});
  return erases;
}

std::vector<std::string> installerCalls() {
  std::ifstream in(CALLS);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

Fileset* fileset(const char* token) { return FilesetList::getInstance()->getFilesetByToken(token); }

class DocumentationMedia : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(system("mkdir -p /tmp/zybdoc/cd/linux/pkgs /var/zyb/v81/doc/htmlcd/en_US/admin"), 0);
    std::string installer = std::string(MEDIA) + "/doc_install";
    std::ofstream(installer) << INSTALLER;
    ASSERT_EQ(chmod(installer.c_str(), 0755), 0);
    {
      std::ofstream rsp("/tmp/zybdoc/doc.rsp");
      rsp << "LANG=DE\nPROD=ZYB_HTML_DOCUMENTATION\nINSTALL_TYPE=COMPACT\nFILE=" << DESTINATION
          << "\n";
    }
    // Before the catalogue's first use, which scans the machine and the media.
    URE::getInstance()->setPackageLocation(PACKAGES);
    ASSERT_EQ(URE::getInstance()->setResponseFile("/tmp/zybdoc/doc.rsp"), 0);
  }
};

TEST_F(DocumentationMedia, SetsAreFoundByDirectoryAndLocale) {
  EXPECT_TRUE(FilesetUtility::getInstance()->isDocCD());
  struct Case {
    const char* token;
    bool onMedia;
    bool installed;
  } cases[] = {
      {"DOC_CORE_EN_ISO", true, false},   {"DOC_CORE_DE_ISO", true, false},
      {"DOC_CORE", true, false},          {"DOC_START_DE_ISO", true, false},
      {"DOC_START_EN_ISO", false, false}, {"DOC_APPDEV_DE_ISO", false, false},
      {"DOC_ADMIN_EN_ISO", false, true},  {"DOC_ADMIN", false, true},
      {"BASE_CLIENT", false, false},
  };
  for (const Case& c : cases) {
    ASSERT_NE(fileset(c.token), nullptr) << c.token;
    EXPECT_EQ(fileset(c.token)->isOnCD(), c.onMedia) << c.token;
    EXPECT_EQ(fileset(c.token)->isInstalled(), c.installed) << c.token;
  }
}

TEST_F(DocumentationMedia, InstallCallsTheInstallerPerLanguageAndRollsBackQuietly) {
  TaskRunPI::readRspFile();
  ASSERT_EQ(TaskRunPI::isRspFileOK(), 1);
  ASSERT_TRUE(fileset("DOC_CORE_EN_ISO")->isSelected());
  ASSERT_TRUE(fileset("DOC_CORE")->isSelected());
  ASSERT_TRUE(fileset("DOC_CORE_DE_ISO")->isSelected());

  ZybRecorder events;
  URE::getInstance()->addObserver(events);
  TaskRunPI task;
  EXPECT_EQ(task.execute(), 3);
  URE::getInstance()->deleteObserver(events);

  // English first, the neutral set without a call, then German, which fails;
  // the destination arrives as one argument whatever it holds.
  std::vector<std::string> expected = {"-t", "core", "-l", "en_US", "-p", DESTINATION,
                                       "-t", "core", "-l", "de_DE", "-p", DESTINATION};
  EXPECT_EQ(installerCalls(), expected);
  EXPECT_TRUE(fileset("DOC_CORE")->isInstalled());

  // Removing a documentation set runs nothing, so its erase events carry no
  // text, certainly not the failed installer's output.
  ASSERT_EQ(erasesOf(events).size(), 6u);
  for (const Erase& e : erasesOf(events)) EXPECT_EQ(e.text, "") << e.tpoint;
}

// The documentation's install directory is the one that holds the target of
// the documentation link.
TEST(DocInstallDir, IsTheDirectoryOfTheLinksTarget) {
  const char* link = "/var/zyb/v81/doc";
  struct stat st {};
  // The other tests may have made the documentation directory: put it aside.
  ASSERT_EQ(system("mkdir -p /var/zyb/v81"), 0);
  if (lstat(link, &st) == 0) {
    ASSERT_EQ(rename(link, "/var/zyb/v81/doc.aside"), 0);
  }
  char buffer[64];
  EXPECT_FALSE(DocFileset::getDocInstallDir(buffer, sizeof buffer));  // no link

  const struct {
    const char* target;
    int size;
    bool ok;
    const char* directory;
  } cases[] = {
      {"/opt/zyb/docs/html", 64, true, "/opt/zyb/docs"},
      {"html/v81", 64, true, "html"},
      {"html", 64, true, "."},
      {"/opt/zyb/docs/html", 18, false, ""},  // the target does not fit
      {"/opt/zyb/docs/html", 19, true, "/opt/zyb/docs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    unlink(link);
    ASSERT_EQ(symlink(c.target, link), 0);
    char out[64] = "unchanged";
    EXPECT_EQ(DocFileset::getDocInstallDir(out, c.size), c.ok);
    if (c.ok) {
      EXPECT_STREQ(out, c.directory);
    }
  }
  unlink(link);
  if (lstat("/var/zyb/v81/doc.aside", &st) == 0) rename("/var/zyb/v81/doc.aside", link);
}

}  // namespace
