// The media listing against Debian's real rpm, in the sandbox, over images
// whose directories really hold packages under hostile names: the package
// tool expands macros in the names of the files it reads ("%(...)" runs a
// command) and takes braces, patterns, quotes and backslashes in them as
// something else. No name may run anything or make the tool read another
// file; what cannot be read is told to the user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "zybicatcodes.h"
#include "zybicodes.h"
#include "zybifilesetun.h"
#include "zybiinfo.h"
#include "zybimage.h"
#include "zybrecorder.h"
#include "zybure.h"

namespace {

const bool inSandbox = zybRequireSandbox();

const char* const ROOT = "/tmp/zybmedia";
const char* const ALPHA = "zyb-alpha-8.1.0-1";
const char* const GAMMA = "zyb-gamma-8.1.0-4";
// Every "%(...)" below creates the marker file zybmedia-ran in HOME (the
// sandbox's scratch directory) when it is expanded.
const char* const RUN_MARKER = "%(cd;touch zybmedia-ran)";

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool anyMarker() { return exists(std::string(getenv("HOME")) + "/zybmedia-ran"); }

int shell(const std::string& command) { return system(command.c_str()); }

std::string shellWord(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class Media : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ofstream(std::string(ROOT) + "-alpha") << "ALPHA " << ALPHA << "\n";
    std::ofstream(std::string(ROOT) + "-gamma") << "GAMMA " << GAMMA << "\n";
    ZybImageOptions options;
    options.pairs = true;
    options.catalogues = false;
    ASSERT_EQ(zybBuildImage(std::string(ROOT) + "-gamma", gammaImage(), {}, options), 0);
    options.catalogues = true;
    ASSERT_EQ(zybBuildImage(std::string(ROOT) + "-alpha", alphaImage(), {}, options), 0);
    // The messages' texts come from the image's catalogue.
    URE::getInstance()->setRuntimeLocation(zybImageRuntimeDir(alphaImage()).c_str());
  }

  void SetUp() override {
    URE::getInstance()->addObserver(recorder);
    // A fresh location each time: the driver lists a location once.
    ++serial;
  }
  void TearDown() override { URE::getInstance()->deleteObserver(recorder); }

  static std::string alphaImage() { return std::string(ROOT) + "/alpha"; }
  static std::string gammaImage() { return std::string(ROOT) + "/gamma"; }
  static std::string alphaFile() { return alphaImage() + "/" + ALPHA + ".i386.rpm"; }
  static std::string gammaFile() { return gammaImage() + "/" + GAMMA + ".i386.rpm"; }

  // A media directory at ROOT/<serial>/<name> holding a copy of `file`
  // under `fileName` (its own name when empty).
  std::string mediaWith(const std::string& name, const std::string& file,
                        const std::string& fileName = "") {
    std::string dir = std::string(ROOT) + "/" + std::to_string(serial) + "/" + name;
    std::string own = file.substr(file.rfind('/') + 1);
    std::string target = dir + "/" + (fileName.empty() ? own : fileName);
    EXPECT_EQ(shell("mkdir -p " + shellWord(dir) + " && cp " + shellWord(file) + " " +
                    shellWord(target)),
              0);
    return dir;
  }

  std::vector<ZybRecordedEvent> messages(int number) const {
    std::vector<ZybRecordedEvent> found;
    for (const ZybRecordedEvent& e : recorder.events)
      if (e.msgNumber == number) found.push_back(e);
    return found;
  }

  FilesetUtility* driver() { return FilesetUtility::getInstance(); }

  ZybRecorder recorder;
  static int serial;
};

int Media::serial = 0;

// Directory names with macros: the listing reads the packages they really
// hold and runs nothing.
TEST_F(Media, MacrosInTheImagePathRunNothing) {
  const std::string names[] = {
      RUN_MARKER,
      std::string("img") + RUN_MARKER + "x",
      "%_tmppath%%literal",
      std::string("(a,b) ~ ") + RUN_MARKER,
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string media = mediaWith(name, alphaFile());
    ASSERT_TRUE(exists(media + "/" + ALPHA + ".i386.rpm"));
    EXPECT_TRUE(driver()->isAvailable(ALPHA, media.c_str()));
    EXPECT_FALSE(anyMarker());
    EXPECT_TRUE(messages(CAT_MSG_MEDIA_NOT_READ).empty());
  }
}

// A location the tool would take for another one is no media: installing
// from it would read other files. The user hears which.
TEST_F(Media, LocationsTheToolCannotTakeAsWrittenAreRefusedAndNamed) {
  const char* const refused[] = {"brace{a,b}", "q'uote", "d\"quote", "back\\slash", "st*r",
                                 "qm?", "br[a]"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    recorder.events.clear();
    ++serial;
    std::string media = mediaWith(name, alphaFile());
    EXPECT_FALSE(driver()->isAvailable(ALPHA, media.c_str()));
    std::vector<ZybRecordedEvent> told = messages(CAT_MSG_MEDIA_PATH_REFUSED);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].type, URE_TYPE_LOG_ERROR);
    EXPECT_EQ(told[0].tokens, std::vector<std::string>{media});
    EXPECT_NE(told[0].text.find(media), std::string::npos) << told[0].text;
    EXPECT_FALSE(anyMarker());
  }
}

// File names with macros are read as the files they name.
TEST_F(Media, MacrosInAPackageFileNameRunNothing) {
  std::string media = mediaWith("files", alphaFile(), std::string(RUN_MARKER) + ".rpm");
  ASSERT_EQ(shell("cp " + shellWord(gammaFile()) + " " + shellWord(media + "/%{name}%%.rpm")), 0);
  EXPECT_TRUE(driver()->isAvailable(ALPHA, media.c_str()));
  EXPECT_FALSE(driver()->isAvailable(GAMMA, media.c_str()));  // braces: refused
  EXPECT_FALSE(anyMarker());
}

// A name the package tool would take for another one is not read: neither
// the file it names nor the one the tool would make of it. The user hears
// which file of which media was left out.
TEST_F(Media, NamesTheToolCannotTakeAsWrittenAreRefusedAndNamed) {
  const char* const refused[] = {"p{a,b}.rpm", "q'uote.rpm", "d\"quote.rpm", "back\\slash.rpm",
                                 "st*r.rpm", "qm?.rpm", "br[a].rpm"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    recorder.events.clear();
    ++serial;
    std::string media = mediaWith("refused", gammaFile(), name);
    // What the tool would read instead holds another package.
    for (const char* other : {"pa.rpm", "pb.rpm", "quote.rpm", "dquote.rpm", "backslash.rpm",
                              "stAr.rpm", "qmX.rpm", "bra.rpm"})
      ASSERT_EQ(shell("cp " + shellWord(alphaFile()) + " " + shellWord(media + "/" + other)), 0);
    EXPECT_FALSE(driver()->isAvailable(GAMMA, media.c_str()));
    EXPECT_TRUE(driver()->isAvailable(ALPHA, media.c_str()));
    std::vector<ZybRecordedEvent> told = messages(CAT_MSG_MEDIA_NAME_REFUSED);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].type, URE_TYPE_LOG_ERROR);
    EXPECT_EQ(told[0].tokens, (std::vector<std::string>{media, name}));
    EXPECT_NE(told[0].text.find(media), std::string::npos) << told[0].text;
  }
}

// A file that is no package is not read as a list of other files to read.
TEST_F(Media, APackageFileThatListsOtherFilesIsNotFollowed) {
  std::string media = mediaWith("manifest", alphaFile());
  std::ofstream(media + "/list.rpm") << gammaFile() << "\n";
  EXPECT_TRUE(driver()->isAvailable(ALPHA, media.c_str()));
  EXPECT_FALSE(driver()->isAvailable(GAMMA, media.c_str()));
  EXPECT_EQ(messages(CAT_MSG_MEDIA_NOT_READ).size(), 1u);
}

// The install and erase forms do not expand macros: with the same hostile
// names they install from the directory and run nothing.
TEST_F(Media, InstallAndEraseExpandNothing) {
  std::string media = mediaWith(RUN_MARKER, alphaFile());
  EXPECT_EQ(driver()->installFileset(ALPHA, media.c_str()), 0);
  EXPECT_TRUE(driver()->isInstalled(ALPHA));
  EXPECT_EQ(driver()->removeFileset(ALPHA), 0);
  EXPECT_NE(driver()->removeFileset(RUN_MARKER), 0);
  EXPECT_FALSE(anyMarker());
}

// Media the tool cannot list end with a message that names them, and the
// tool's error output is an error text for the log.
TEST_F(Media, UnreadableMediaAreToldWithTheToolsErrorOutput) {
  std::string damaged = mediaWith("damaged", alphaFile());
  ASSERT_EQ(shell("head -c 300 " + shellWord(gammaFile()) + " > " +
                  shellWord(damaged + "/zyb-damaged-1-1.i386.rpm")), 0);
  std::string empty = std::string(ROOT) + "/" + std::to_string(serial) + "/empty";
  ASSERT_EQ(shell("mkdir -p " + shellWord(empty)), 0);
  const struct {
    std::string media;
    bool toolOutput;
  } cases[] = {{damaged, true}, {empty, false}, {std::string(ROOT) + "/nowhere", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.media);
    recorder.events.clear();
    driver()->isAvailable(ALPHA, c.media.c_str());
    std::vector<ZybRecordedEvent> told = messages(CAT_MSG_MEDIA_NOT_READ);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].type, URE_TYPE_LOG_ERROR);
    EXPECT_EQ(told[0].tokens, std::vector<std::string>{c.media});
    bool output = false;
    for (const ZybRecordedEvent& e : recorder.events)
      if (e.type == URE_TYPE_LOG_ERROR && e.text.find("zyb-damaged-1-1") != std::string::npos)
        output = true;
    EXPECT_EQ(output, c.toolOutput) << told[0].text;
  }
  // What could be read is still listed.
  EXPECT_TRUE(driver()->isAvailable(ALPHA, damaged.c_str()));
}

}  // namespace
