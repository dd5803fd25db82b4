// Environment, the English locale around parsed commands, the install
// directory, host and platform queries and the exit code of an install.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/statvfs.h>
#include <unistd.h>

#include "zybiutility.h"
#include "zybosse.h"
#include "zybscratch.h"

namespace {

// Restores one environment variable when the test ends.
class SavedVariable {
 public:
  // The value is copied because a later setenv may invalidate what getenv returned. The name is
  // kept as a bare pointer, so it must outlive the guard; the tests pass literals.
  explicit SavedVariable(const char* variable) : name(variable) {
    const char* value = getenv(name);
    had = value != nullptr;
    if (had) saved = value;
  }
  // As a destructor this also runs when a failed ASSERT leaves the test early, so later tests find
  // the environment as it was.
  ~SavedVariable() {
    if (had)
      setenv(name, saved.c_str(), 1);
    else
      unsetenv(name);
  }

 private:
  const char* name;
  // Tells an unset variable from an empty one; saved is empty in both cases.
  bool had;
  std::string saved;
};

// A null value sets the variable to an empty string and does not remove it. A null name is refused
// with 5144.
TEST(Environment, PutenvSetsNameAndValue) {
  SavedVariable guard("ZYB_UTIL_TEST");
  EXPECT_EQ(iPutenv("ZYB_UTIL_TEST", "a b=c"), 0);
  EXPECT_STREQ(getenv("ZYB_UTIL_TEST"), "a b=c");
  EXPECT_EQ(iPutenv("ZYB_UTIL_TEST", nullptr), 0);
  EXPECT_STREQ(getenv("ZYB_UTIL_TEST"), "");
  EXPECT_EQ(iPutenv(nullptr, "x"), 5144);
}

// Argument 0 saves LANG and switches to English, and 1 puts the saved value back. Each restore
// belongs to one switch, so calls must come in pairs and do not nest.
TEST(Environment, EnglishLocaleIsSwitchedAndRestored) {
  SavedVariable guard("LANG");
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(iSetEnglishLocale(1), 0) << "a restore without a switch does nothing";
  EXPECT_STREQ(getenv("LANG"), "de_DE.UTF-8");

  EXPECT_EQ(iSetEnglishLocale(0), 0);
  const std::string english = getenv("LANG");
  // rfind with position 0 matches only at the start, so any locale whose name begins with "en"
  // passes.
  EXPECT_EQ(english.rfind("en", 0), 0u) << english;
  EXPECT_EQ(iSetEnglishLocale(1), 0);
  EXPECT_STREQ(getenv("LANG"), "de_DE.UTF-8");
  EXPECT_EQ(iSetEnglishLocale(1), 0);
  EXPECT_STREQ(getenv("LANG"), "de_DE.UTF-8");

  // A second switch without a restore saves the English value: the restore
  // then keeps English.
  iSetEnglishLocale(0);
  iSetEnglishLocale(0);
  iSetEnglishLocale(1);
  EXPECT_EQ(std::string(getenv("LANG")), english);
  setenv("LANG", "de_DE.UTF-8", 1);

  // A value longer than a fixed save buffer comes back whole.
  const std::string longValue = "xx_XX." + std::string(150, 'u');
  setenv("LANG", longValue.c_str(), 1);
  iSetEnglishLocale(0);
  iSetEnglishLocale(1);
  EXPECT_EQ(std::string(getenv("LANG")), longValue);

  // An unset LANG comes back as an empty string, not unset. EXPECT_STREQ would fail on a null
  // pointer here.
  unsetenv("LANG");
  iSetEnglishLocale(0);
  iSetEnglishLocale(1);
  EXPECT_STREQ(getenv("LANG"), "");
}

// The size counts the terminator. A null expected text means that the buffer is not looked at
// after the failure.
struct InstallPathCase {
  const char* reported;
  int size;
  int rc;
  const char* expected;
};

// "/opt/zyb/v81" has 12 characters, so size 13 is the smallest that works and 12 gives 5007.
TEST(InstallPath, TrailingSlashIsRemovedAndSizeIsHonoured) {
  SavedVariable guard("ZYB_INSTALL_PATH");
  const InstallPathCase cases[] = {
      {"/opt/zyb/", 1024, 0, "/opt/zyb"},
      {"/opt/zyb", 1024, 0, "/opt/zyb"},
      {"/opt/zyb/v81", 13, 0, "/opt/zyb/v81"},
      {"/opt/zyb/v81", 12, 5007, nullptr},
  };
  for (const InstallPathCase& c : cases) {
    setenv("ZYB_INSTALL_PATH", c.reported, 1);
    char buffer[1024] = "";
    EXPECT_EQ(iGetZYBInstallPath(buffer, c.size), c.rc) << c.reported << " size " << c.size;
    if (c.expected) {
      EXPECT_STREQ(buffer, c.expected);
    }
  }
  setenv("ZYB_INSTALL_PATH", "/opt/zyb/v81", 1);
  char buffer[1024];
  EXPECT_EQ(iGetSafeZYBInstallPath(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "/opt/zyb/v81");
  EXPECT_EQ(iGetKivPath(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "/opt/zyb/v81/kiv");
  // The 12 characters of the directory plus the 4 of "/kiv" make 16, and the terminator needs a
  // 17th byte.
  EXPECT_EQ(iGetKivPath(buffer, 16), 5007) << "the directory and /kiv must fit together";
  EXPECT_EQ(iGetKivPath(buffer, 17), 0);
  EXPECT_STREQ(buffer, "/opt/zyb/v81/kiv");
  // A failed query must leave the caller's buffer as it was, so a text is placed there to be
  // compared.
  char untouched[8] = "same";
  EXPECT_EQ(iGetOldZYBInstallPath(untouched, sizeof untouched), -1);
  EXPECT_STREQ(untouched, "same");
}

TEST(Platform, HostAndPlatformCode) {
  char host[256];
  EXPECT_EQ(iGetHostName(host, sizeof host), 0);
  EXPECT_GT(strlen(host), 0u);
  // Repeated calls check that the answer stays the same after the first one.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(iGetOS(), 32u);
  EXPECT_EQ(iGetOS() & 0x4300000u, 0u);
  EXPECT_EQ(iGetOS() & 0x10000000u, 0u);
}

// A command that exits with a nonzero status gives -1 and leaves the buffer alone. On success,
// output that is too long is cut without an error: of ten characters, seven fit into the 8 bytes
// with the terminator.
TEST(Platform, CommandOutputIsCopiedOnlyOnSuccess) {
  // The runner's output files go to a private directory.
  SavedVariable guard("TMPDIR");
  ZybScratchDir scratch;
  const char* directory = scratch.path.c_str();
  ASSERT_NE(*directory, '\0');
  setenv("TMPDIR", directory, 1);
  char buffer[8] = "same";
  EXPECT_EQ(iGetPlatInfo("exit 3", buffer, sizeof buffer), -1);
  EXPECT_STREQ(buffer, "same");
  EXPECT_EQ(iGetPlatInfo("printf 'abcdefghij'", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "abcdefg");
  // rmdir only removes an empty directory, so its success proves that neither run left a file
  // behind.
  EXPECT_EQ(rmdir(directory), 0) << "the output files are gone again";
}

TEST(Platform, FreeSpaceIsReadOrItsQueryFailureAnswered) {
  char directory[] = "/tmp/zybspaceXXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  struct statvfs fs;
  ASSERT_EQ(statvfs(directory, &fs), 0);
  uint64_t freeKB = 0;
  EXPECT_EQ(iGetFreeSpaceKB(directory, &freeKB), 0);
  EXPECT_GT(freeKB, 0u);
  // Free space changes while other processes write, so no exact value is expected, only that it is
  // no more than the whole file system. The cast makes the product 64 bits wide before the
  // division to KB.
  EXPECT_LE(freeKB, static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize / 1024);

  // A failed query answers the platform's code and leaves the space unknown.
  const std::string missing = std::string(directory) + "/missing";
  uint64_t untouched = 7;
  EXPECT_EQ(iGetFreeSpaceKB(missing.c_str(), &untouched), OSS_ERR_NOT_FOUND);
  EXPECT_EQ(untouched, 7u);
  rmdir(directory);
}

// Several engine results share one exit code: 5078 and 5402 both become 1603, 5079 and 5403 both
// become 1. The other results listed, apart from 5573, pass through unchanged, including 0 and -1.
// These are the function's return values; a POSIX parent that waits for the process sees only the
// low 8 bits, so 1603 would arrive as 67.
TEST(ExitCode, EngineResultsMapToProcessExitCodes) {
  const struct {
    int result;
    int exitCode;
  } cases[] = {{0, 0},       {5078, 1603}, {5402, 1603}, {5079, 1},    {5403, 1},
               {5573, 1639}, {5272, 5272}, {5273, 5273}, {5519, 5519}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(iGetInstallExitCode(c.result), c.exitCode) << c.result;
}

}  // namespace
