// The package-tool driver against Debian's real rpm, in the sandbox: the
// listings and their token search, version queries, caching of the listings
// (counted as runs of the package tool), installs and erases with their output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "zybifilesetun.h"
#include "zybimage.h"
#include "zybrecorder.h"
#include "zybure.h"

namespace {

// Exercises the package-tool driver and the free functions around it against two small images that
// the suite builds once. The tests share one process, one package database and one driver instance
// with its remembered listings and last output, so a test that installs a package also erases it,
// and a test that counts runs first fills the listing it measures. Runs are judged as differences
// from a starting count, command lines through a temporary observer. The sandbox call initialises
// a namespace-scope constant, so it happens before gtest starts any test.
const bool inSandbox = zybRequireSandbox();

// The names are chosen to collide: ALPHA_EXTRA also begins with "zyb-alpha-", so a plain prefix
// search would confuse the two. Each release number differs, so a version such as "8.1.0-2" shows
// which package it was read from.
const char* const ALPHA = "zyb-alpha-8.1.0-1";
const char* const ALPHA_EXTRA = "zyb-alpha-extra-8.1.0-2";
const char* const BROKEN = "zyb-broken-8.1.0-3";
const char* const GAMMA = "zyb-gamma-8.1.0-4";

// Two media directories: the main one and a second with one other package.
class Driver : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    media = "/tmp/zybpkg-media";
    other = "/tmp/zybpkg-other";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before zybBuildImage reads it.
    std::ofstream("/tmp/zybpkg-pairs") << "ALPHA " << ALPHA << "\nALPHA_EXTRA " << ALPHA_EXTRA
                                        << "\nBROKEN " << BROKEN << "\n";
    std::ofstream("/tmp/zybpkg-other-pairs") << "GAMMA " << GAMMA << "\n";
    ZybImageOptions options;
    options.pairs = true;
    options.catalogues = false;
    options.broken = {"BROKEN"};
    ASSERT_EQ(zybBuildImage("/tmp/zybpkg-pairs", media, {}, options), 0);
    // The options are used again for the second image, whose pairs have no BROKEN token.
    options.broken.clear();
    ASSERT_EQ(zybBuildImage("/tmp/zybpkg-other-pairs", other, {}, options), 0);
    URE::getInstance()->setPackageLocation(media.c_str());
    // The caching tests compare counts for equality, and a counter stuck at an error value would
    // satisfy "no new run" without proving anything.
    ASSERT_GE(zybPackageToolRuns(), 0) << "cannot count the package tool's runs";
  }

  FilesetUtility* driver() { return FilesetUtility::getInstance(); }

  // Holds at most 4095 characters of the output of the last install or erase; longer output is
  // cut, and cleared output gives an empty string.
  std::string stdoutText() {
    char buffer[4096];
    driver()->getStdoutOutput(buffer, sizeof buffer);
    return buffer;
  }

  static std::string media;
  static std::string other;
};

std::string Driver::media;
std::string Driver::other;

TEST_F(Driver, MediaListingFindsFullAndBareNamesButNotPrefixesOfNames) {
  struct Case {
    const char* name;
    bool found;
  } cases[] = {
      {ALPHA, true},           {"zyb-alpha", true},   {ALPHA_EXTRA, true},
      {"zyb-alpha-extra", true}, {"zyb-alph", false}, {"alph", false},
      {"zyb-alpha-8.1.0-11", false}, {"", false},     {GAMMA, false},
  };
  // The name must match whole, with or without its version: "zyb-alpha-8.1.0-11" fails although
  // ALPHA is its beginning, and GAMMA fails because it is only on the other media.
  for (const Case& c : cases)
    EXPECT_EQ(driver()->isAvailable(c.name, media.c_str()), c.found) << c.name;
  EXPECT_FALSE(driver()->isAvailable(nullptr, media.c_str()));
}

TEST_F(Driver, AvailableVersionIsTheListingsSecondColumn) {
  char version[32];
  ASSERT_EQ(driver()->getAvailableFilesetVersion(ALPHA_EXTRA, media.c_str(), version,
                                                 sizeof version), 0);
  EXPECT_STREQ(version, "8.1.0-2");
  EXPECT_EQ(iGetAvailableFilesetVersion(GAMMA, media.c_str(), version, sizeof version), -1);

  // "8.1.0-1" has 7 characters: a buffer of 7 is too small and stays as it was.
  char exact[7];
  // The six letters and their terminator fill the array exactly, so the later string comparison
  // would notice a partial copy.
  memcpy(exact, "keepme", 7);
  EXPECT_EQ(driver()->getAvailableFilesetVersion(ALPHA, media.c_str(), exact, sizeof exact),
            5006);
  EXPECT_STREQ(exact, "keepme");
  // Seven characters and the terminator need exactly 8 bytes, the smallest size that succeeds.
  char fits[8];
  EXPECT_EQ(driver()->getAvailableFilesetVersion(ALPHA, media.c_str(), fits, sizeof fits), 0);
  EXPECT_STREQ(fits, "8.1.0-1");
}

TEST_F(Driver, MediaListingIsQueriedOncePerLocation) {
  // The result is ignored: the call makes this location the remembered one, whichever location an
  // earlier test left there.
  driver()->isAvailable(ALPHA, media.c_str());
  long before = zybPackageToolRuns();
  EXPECT_TRUE(driver()->isAvailable(ALPHA, media.c_str()));
  EXPECT_EQ(zybPackageToolRuns(), before);

  EXPECT_TRUE(driver()->isAvailable(GAMMA, other.c_str()));
  EXPECT_FALSE(driver()->isAvailable(ALPHA, other.c_str()));
  // Two questions about the new location cost one run, and a package that is not found does not
  // cause another query.
  EXPECT_EQ(zybPackageToolRuns(), before + 1);

  // An installed copy of the engine is no media: nothing runs and the
  // listing of the earlier location answers.
  const char* native = "/opt/zyb/v81/instance/native";
  EXPECT_TRUE(driver()->isAvailable(GAMMA, native));
  EXPECT_EQ(zybPackageToolRuns(), before + 1);

  // Only the latest location's listing is kept, so going back to the first one costs a second run.
  EXPECT_TRUE(driver()->isAvailable(ALPHA, media.c_str()));
  EXPECT_EQ(zybPackageToolRuns(), before + 2);
}

TEST_F(Driver, InstalledListingIsQueriedAgainOnlyAfterAChange) {
  driver()->isInstalled(ALPHA);
  long before = zybPackageToolRuns();
  driver()->isInstalled(ALPHA);
  driver()->isInstalled("zyb-anything");
  EXPECT_EQ(zybPackageToolRuns(), before);

  ASSERT_EQ(iInstallFileset(GAMMA, other.c_str()), 0);
  // The one run is the install itself; the installed listing is not read again until somebody asks
  // for it.
  EXPECT_EQ(zybPackageToolRuns(), before + 1);
  EXPECT_TRUE(driver()->isInstalled(GAMMA));
  EXPECT_TRUE(driver()->isInstalled(GAMMA));
  EXPECT_EQ(zybPackageToolRuns(), before + 2);

  ASSERT_EQ(iRemoveFileset(GAMMA), 0);
  EXPECT_FALSE(driver()->isInstalled(GAMMA));
  // Four runs since the start: install, listing, erase, listing. The second isInstalled after the
  // install added none.
  EXPECT_EQ(zybPackageToolRuns(), before + 4);
}

TEST_F(Driver, InstallAndEraseChangeThePackageDatabase) {
  // Needs a database without ALPHA, so tests that run earlier must have erased it.
  ASSERT_FALSE(driver()->isInstalled(ALPHA));
  ASSERT_EQ(driver()->installFileset(ALPHA, media.c_str()), 0);
  EXPECT_NE(stdoutText().find(ALPHA), std::string::npos) << stdoutText();
  EXPECT_TRUE(driver()->isInstalled(ALPHA));
  EXPECT_TRUE(driver()->isInstalled("zyb-alpha"));
  EXPECT_FALSE(driver()->isInstalled("zyb-alpha-extra"));
  struct stat st;
  // The marker file comes with the package, so its presence shows that files were really unpacked
  // and not only that the database changed.
  EXPECT_EQ(stat("/opt/zyb/v81/.filesets/ALPHA", &st), 0);

  char version[32];
  EXPECT_EQ(iGetInstalledFilesetVersion(ALPHA, version, sizeof version), 0);
  EXPECT_STREQ(version, "8.1.0-1");
  EXPECT_EQ(iGetInstalledFilesetVersion(ALPHA_EXTRA, version, sizeof version), -1);
  EXPECT_EQ(iGetInstalledFilesetVersion("", version, sizeof version), -1);

  ASSERT_EQ(driver()->removeFileset(ALPHA), 0);
  EXPECT_FALSE(driver()->isInstalled(ALPHA));
  EXPECT_NE(stat("/opt/zyb/v81/.filesets/ALPHA", &st), 0);
}

TEST_F(Driver, FailedInstallAnswersTheToolsCodeAndKeepsItsOutput) {
  int rc = driver()->installFileset(BROKEN, media.c_str());
  EXPECT_NE(rc, 0);
  EXPECT_FALSE(driver()->isInstalled(BROKEN));
  // Stops here if nothing was captured, since the text search below would then have nothing to
  // look at.
  ASSERT_GT(driver()->getStderrOutputLength(), 0u);
  char text[4096];
  driver()->getStderrOutput(text, sizeof text);
  EXPECT_NE(strstr(text, "zyb-capability-nothing-provides"), nullptr) << text;

  // A name that is no package: no file is found and rpm says so.
  EXPECT_NE(driver()->installFileset("zyb-missing-1-1", media.c_str()), 0);
  // Erasing what is not installed fails as well.
  EXPECT_NE(driver()->removeFileset("zyb-missing-1-1"), 0);
}

// The command lines that were announced (message 1038) while `action` ran.
template <typename Action>
std::vector<std::string> announced(Action action) {
  ZybRecorder recorder;
  URE::getInstance()->addObserver(recorder);
  action();
  // The recorder is local to this function, so it must be unregistered before the return ends its
  // life.
  URE::getInstance()->deleteObserver(recorder);
  std::vector<std::string> lines;
  for (const ZybRecordedEvent& e : recorder.events)
    if (e.msgNumber == 1038 && !e.tokens.empty()) lines.push_back(e.tokens[0]);
  return lines;
}

TEST_F(Driver, InstallsAndErasesAreAnnouncedWithTheirCommandLinesQueriesAreNot) {
  std::vector<std::string> lines = announced([&] {
    EXPECT_EQ(driver()->installFileset(ALPHA, media.c_str()), 0);
    EXPECT_TRUE(driver()->isInstalled(ALPHA));
    EXPECT_TRUE(driver()->isAvailable(GAMMA, other.c_str()));
    EXPECT_EQ(driver()->removeFileset(ALPHA), 0);
  });
  // The suffix stands outside the quotes; the shell joins both parts into one word. The two
  // queries made between install and erase add no line.
  std::vector<std::string> expected = {
      "/bin/rpm -ivh '/tmp/zybpkg-media/zyb-alpha-8.1.0-1'.i386.rpm",
      "/bin/rpm -ev --nodeps -- 'zyb-alpha-8.1.0-1'"};
  EXPECT_EQ(lines, expected);
}

// Three defences show in the expected lines: single quotes make the value one word, with an inner
// quote written as '\''; "--" ends the options before an erased name; and a location that does not
// start with a slash gets "./" in front, so "--eval=..." is read as a path.
TEST_F(Driver, ValuesReachThePackageToolAsOneWordAndNeverAsAnOption) {
  const std::string injected = "/tmp/zybpkg-injected";
  const std::string evalText = "--eval=%(touch " + injected + ")";
  struct Case {
    bool install;
    std::string name;
    std::string location;
    std::string line;
  } cases[] = {
      {false, "x; touch " + injected, "", "/bin/rpm -ev --nodeps -- 'x; touch " + injected + "'"},
      {false, evalText, "", "/bin/rpm -ev --nodeps -- '" + evalText + "'"},
      {false, "-a", "", "/bin/rpm -ev --nodeps -- '-a'"},
      {true, "x'$(touch " + injected + ")'", media,
       "/bin/rpm -ivh '" + media + "/x'\\''$(touch " + injected + ")'\\'''.i386.rpm"},
      {true, "x", evalText, "/bin/rpm -ivh './" + evalText + "/x'.i386.rpm"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = announced([&] {
      int rc = c.install ? driver()->installFileset(c.name.c_str(), c.location.c_str())
                         : driver()->removeFileset(c.name.c_str());
      // None of these names is a package, so every call has to fail, yet its command line must
      // still be announced exactly once.
      EXPECT_NE(rc, 0) << c.line;
    });
    EXPECT_EQ(lines, std::vector<std::string>{c.line});
  }
  // The media query takes its location as one path as well.
  char version[32];
  EXPECT_EQ(driver()->getAvailableFilesetVersion("x", evalText.c_str(), version, sizeof version),
            -1);
  // Pasted unquoted into a shell line, this location would end the command, run touch and turn the
  // rest into a comment.
  EXPECT_FALSE(driver()->isAvailable("x", (media + "; touch " + injected + " #").c_str()));
  struct stat st;
  // One check covers all the calls above, because each embedded touch would create this same file.
  EXPECT_NE(stat(injected.c_str(), &st), 0);
}

TEST_F(Driver, OutputCopiesReportWhatDidNotFit) {
  ASSERT_EQ(driver()->installFileset(ALPHA_EXTRA, media.c_str()), 0);
  unsigned long length = driver()->getStdoutOutputLength();
  // The lengths are unsigned, so the subtraction below would wrap around for output shorter than 9
  // characters.
  ASSERT_GT(length, 10u);
  char small[10];
  // The result counts the bytes left out, terminator included: for 50 characters, 51 bytes are
  // needed, 10 fit and 41 is returned. The buffer then holds 9 characters and the terminator.
  EXPECT_EQ(driver()->getStdoutOutput(small, sizeof small), length + 1 - sizeof small);
  EXPECT_EQ(strlen(small), 9u);

  driver()->clearProcessOutput();
  EXPECT_EQ(driver()->getStdoutOutputLength(), 0u);
  EXPECT_EQ(driver()->getStderrOutputLength(), 0u);
  char empty[4] = "xyz";
  // Empty output still writes the terminator, so the old "xyz" does not survive.
  EXPECT_EQ(driver()->getStdoutOutput(empty, sizeof empty), 0u);
  EXPECT_STREQ(empty, "");
  EXPECT_EQ(driver()->removeFileset(ALPHA_EXTRA), 0);
}

// The u suffix picks the overloads that take an index rather than a name. The version queries
// answer -1 and leave the buffer alone, while the size query has no error code and answers 0, as
// it does for an unknown token.
TEST_F(Driver, ByIndexFunctionsRefuseIndexesOutsideTheCatalogue) {
  char version[32] = "same";
  EXPECT_NE(iInstallFileset(100000u, media.c_str()), 0);
  EXPECT_NE(iRemoveFileset(100000u), 0);
  EXPECT_EQ(iGetInstalledFilesetVersion(100000u, version, sizeof version), -1);
  EXPECT_EQ(iGetAvailableFilesetVersion(100000u, media.c_str(), version, sizeof version), -1);
  EXPECT_EQ(iGetAvailableZYBFilesetSize(100000u), 0u);
  EXPECT_EQ(iGetAvailableZYBFilesetSize("NO_SUCH_TOKEN"), 0u);
  EXPECT_STREQ(version, "same");
}

}  // namespace
