// The platform stand-ins: what the engine relies on from the operating-system,
// locale and install-path services.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "zybenginetest.h"
#include "zybgenreg.h"
#include "zybinstall.h"
#include "zyblocale.h"
#include "zybosse.h"

namespace {

// A scratch directory with one empty file in it.
class ScratchDir : public ZybScratchTest {
 protected:
  // A fatal assertion in the base class only returns from the base's SetUp, not from this one.
  // Without the check below, the file would be written into a scratch directory that may not
  // exist.
  void SetUp() override {
    ZybScratchTest::SetUp();
    if (HasFatalFailure()) return;
    file = writeFile("file", "");
    ASSERT_EQ(access(file.c_str(), F_OK), 0);
  }
  std::string file;
};

TEST_F(ScratchDir, PathTestsTellFilesFromDirectories) {
  struct Case {
    std::string path;
    int exists, isFile, isDirectory;
  };
  // A path that exists is either a file or a directory here, never both. A missing path and the
  // empty path answer 0 to all three questions.
  const Case cases[] = {
      {file, 1, 1, 0}, {scratch, 1, 0, 1}, {scratch + "/missing", 0, 0, 0}, {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ossPathExists(c.path.c_str()), c.exists) << c.path;
    EXPECT_EQ(ossIsFile(c.path.c_str()), c.isFile) << c.path;
    EXPECT_EQ(ossIsDirectory(c.path.c_str()), c.isDirectory) << c.path;
  }
  // Null is tested apart from the table because a std::string cannot be built from a null pointer.
  EXPECT_EQ(ossPathExists(nullptr), 0);
}

TEST(OssDirectoryName, ParentsEndAtTheRoot) {
  struct Case {
    const char* path;
    const char* parent;
  };
  // A trailing slash does not count as a part of its own, so "/opt/zyb/v81/" has the same parent
  // as "/opt/zyb/v81". The root is its own parent and a bare name lies in ".". In "//a//b" both
  // slashes before the last part go, while the leading pair stays.
  const Case cases[] = {
      {"/opt/zyb/v81", "/opt/zyb"}, {"/opt/zyb/v81/", "/opt/zyb"}, {"/opt", "/"}, {"/", "/"},
      {"relative/dir", "relative"}, {"name", "."},                  {"//a//b", "//a"},
  };
  for (const Case& c : cases) {
    char buffer[64];
    EXPECT_EQ(ossDirectoryName(c.path, buffer, sizeof buffer), 0) << c.path;
    EXPECT_STREQ(buffer, c.parent) << c.path;
  }
  // The parent "/opt/zyb" needs 9 bytes with its terminator and only 4 are there. The call must
  // then fail and leave an empty string, not the cut-off start of a path.
  char tiny[4];
  EXPECT_NE(ossDirectoryName("/opt/zyb/v81", tiny, sizeof tiny), 0);
  EXPECT_STREQ(tiny, "");
}

TEST_F(ScratchDir, CurrentDirectoryChangesAndComesBack) {
  char before[1024];
  // The size goes in as the capacity of the buffer and comes back as the length of the path
  // without its terminator. It must therefore be set again before each call.
  size_t size = sizeof before;
  ASSERT_EQ(ossDirectoryGetCurrent(before, &size), 0);
  EXPECT_EQ(size, strlen(before));
  ASSERT_EQ(ossDirectorySetCurrent(scratch.c_str()), 0);
  char now[1024];
  size = sizeof now;
  ASSERT_EQ(ossDirectoryGetCurrent(now, &size), 0);
  char real[PATH_MAX];
  // The scratch path may lead through symbolic links, while the current directory is reported in
  // resolved form, so the comparison uses the resolved path.
  ASSERT_NE(realpath(scratch.c_str(), real), nullptr);
  EXPECT_STREQ(now, real);
  // The current directory belongs to the whole process, so it is put back for the tests that run
  // later.
  EXPECT_EQ(ossDirectorySetCurrent(before), 0);
  EXPECT_NE(ossDirectorySetCurrent((scratch + "/missing").c_str()), 0);

  // Two bytes hold one character and the terminator, so no directory but the root fits.
  char small[2];
  size = sizeof small;
  EXPECT_NE(ossDirectoryGetCurrent(small, &size), 0);
}

TEST_F(ScratchDir, DiskInfoReportsFreeSpace) {
  OSSDiskInfo info;
  ASSERT_EQ(ossGetDiskInfo(scratch.c_str(), &info), 0);
  EXPECT_GT(info.blockSize, 0u);
  EXPECT_GT(info.totalBytes, 0u);
  EXPECT_LE(info.freeBytes, info.totalBytes);
  EXPECT_NE(info.fsType[0], '\0');
  EXPECT_NE(ossGetDiskInfo((scratch + "/missing").c_str(), &info), 0);
  EXPECT_NE(ossGetDiskInfo(nullptr, &info), 0);
}

TEST(OssMemory, AllocatedMemoryIsZeroAndReleaseClearsThePointer) {
  void* memory = nullptr;
  ASSERT_EQ(_ossMemAlloc(&memory, 0, 64, 1, "test", 1), 0);
  ASSERT_NE(memory, nullptr);
  const unsigned char* bytes = static_cast<const unsigned char*>(memory);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(bytes[i], 0);
  // The release takes the address of the pointer, which lets it set the caller's pointer to null
  // as well as free the memory.
  EXPECT_EQ(_ossMemFree(&memory, 0, 0, "test", 2), 0);
  EXPECT_EQ(memory, nullptr);
  EXPECT_NE(_ossMemAlloc(nullptr, 0, 64, 1, "test", 3), 0);
  EXPECT_EQ(ossProcessID(), static_cast<int>(getpid()));
  // The second call checks that repeating the one-time setup does no harm; there is no result to
  // compare.
  ossOneTimeOnly();
  ossOneTimeOnly();
}

TEST(Gtrace, FacilityUsesNoMoreThanItsMemoryWasSizedFor) {
  size_t allocSize = 0;
  // The size returned covers the facility's own data as well as the trace buffer, so it must be
  // strictly larger than the 0x80000 bytes asked for.
  ASSERT_EQ(gtraceGetAllocSize(0x80000, &allocSize), 0);
  EXPECT_GT(allocSize, 0x80000u);
  void* memory = nullptr;
  ASSERT_EQ(_ossMemAlloc(&memory, 0, allocSize, 1, "test", 1), 0);

  OSSTraceParameters parameters;
  memset(&parameters, 0, sizeof parameters);
  static_assert(sizeof parameters == 664, "the facility's parameter block is 664 bytes");
  parameters.bufferSize = 0x4000000;  // far larger than the memory
  parameters.flags = 1;
  // The call is not told how large the memory is, yet it must not accept the 0x4000000 bytes
  // requested. The buffer size is cut to the 0x80000 that gtraceGetAllocSize was asked for.
  ASSERT_EQ(gtraceInitialize(memory, &parameters), 0);
  EXPECT_EQ(gtraceBufferSize(), 0x80000u);

  // Attaching is refused for process 0 and for memory other than the initialized block. A refused
  // attach leaves the facility unattached, so enabling fails until the right memory and process
  // are given: the order is initialize, attach, enable.
  EXPECT_NE(gtraceAttach(memory, 0, 0, 0), 0);
  char other[16];
  EXPECT_NE(gtraceAttach(other, getpid(), 0, 0), 0);
  EXPECT_NE(gtraceEnable(), 0);  // not attached yet
  EXPECT_EQ(gtraceAttach(memory, getpid(), 0, 0), 0);
  EXPECT_EQ(gtraceEnable(), 0);

  // The earlier size is an upper limit, not a fixed value: 0x1000 is below 0x80000 and is kept as
  // it is. Initializing again is allowed even after the facility was enabled, but a buffer size of
  // zero is refused.
  parameters.bufferSize = 0x1000;
  ASSERT_EQ(gtraceInitialize(memory, &parameters), 0);
  EXPECT_EQ(gtraceBufferSize(), 0x1000u);
  parameters.bufferSize = 0;
  EXPECT_NE(gtraceInitialize(memory, &parameters), 0);
  EXPECT_NE(gtraceInitialize(nullptr, &parameters), 0);
  EXPECT_NE(gtraceGetAllocSize(0x80000, nullptr), 0);
  _ossMemFree(&memory, 0, 0, "test", 2);
}

TEST(EcfError, CodesOfThePlatformAndTheRegistryHaveTexts) {
  const int codes[] = {OSS_ERR_INVALID_PARAMETER, OSS_ERR_NO_MEMORY, OSS_ERR_NOT_FOUND,
                       OSS_ERR_BUFFER_TOO_SMALL, OSS_ERR_SYSTEM, OSS_ERR_TRACE_STATE,
                       GENREG_RC_NOT_FOUND, GENREG_RC_NO_SUCH_ENTRY, GENREG_RC_UNCHANGED,
                       GENREG_RC_FILE_MISSING, GENREG_RC_READ_FAILED, GENREG_RC_WRITE_FAILED,
                       GENREG_RC_NO_SCAN, GENREG_RC_BAD_RECORD, GENREG_RC_BAD_MASK,
                       GENREG_RC_NOT_SUPPORTED, GENREG_RC_ENTRY_TOO_LARGE,
                       GENREG_RC_BAD_ARGUMENT, GENREG_RC_CANNOT_OPEN};
  for (int code : codes) {
    const char* text = ecfErrorGetDescription(code);
    // This check has to be fatal, because the next line reads the first character through the
    // pointer.
    ASSERT_NE(text, nullptr) << std::hex << code;
    EXPECT_NE(text[0], '\0');
  }
  // An unknown code gives null instead of a general text, so callers have to test the result
  // before printing it.
  EXPECT_EQ(ecfErrorGetDescription(12345), nullptr);
}

TEST(SqloInstallPath, EnvironmentOrTheDefault) {
  char buffer[64];
  // A value inherited from the environment would hide the default, so it is removed first. It is
  // removed again at the end because later tests share the environment.
  unsetenv("ZYB_INSTALL_PATH");
  ASSERT_EQ(sqloInstallPath(sizeof buffer, buffer), 0);
  EXPECT_STREQ(buffer, "/opt/zyb/v81");
  setenv("ZYB_INSTALL_PATH", "/srv/zyb", 1);
  ASSERT_EQ(sqloInstallPath(sizeof buffer, buffer), 0);
  EXPECT_STREQ(buffer, "/srv/zyb");
  unsetenv("ZYB_INSTALL_PATH");
}

TEST(SqloInstallPath, TellsAMissingPathFromASmallBuffer) {
  // The old content shows that a failing call empties the buffer. A relative path is not taken as
  // an install path and is reported as if there were none.
  char buffer[64] = "old";
  setenv("ZYB_INSTALL_PATH", "relative/zyb", 1);
  EXPECT_EQ(sqloInstallPath(sizeof buffer, buffer), SQLO_RC_NO_INSTALL_PATH);
  EXPECT_STREQ(buffer, "");
  setenv("ZYB_INSTALL_PATH", "/srv/zyb", 1);
  char tiny[8] = "old";  // "/srv/zyb" and its terminator are 9 bytes
  EXPECT_EQ(sqloInstallPath(sizeof tiny, tiny), SQLO_RC_BUFFER_TOO_SMALL);
  EXPECT_STREQ(tiny, "");
  // Ten bytes would be enough for the 9 needed, so it is the null buffer alone that is reported as
  // too small.
  EXPECT_EQ(sqloInstallPath(10, nullptr), SQLO_RC_BUFFER_TOO_SMALL);
  unsetenv("ZYB_INSTALL_PATH");
}

TEST(SqloLocale, NormalizedDirectoryIsAlwaysASafeName) {
  struct Case {
    const char* language;
    const char* directory;
  };
  // A name is accepted as two letters, an underscore and two letters, optionally followed by a
  // codeset after "." or a modifier after "@", which are dropped. Letter case is kept, as in
  // "Ja_JP". Anything else falls back to "en_US", including names with a valid start such as
  // "de_DEUTSCH" or "de_DE/../../x".
  const Case cases[] = {
      {"de_DE", "de_DE"},           {"ja_JP.eucJP", "ja_JP"}, {"fr_CA.UTF-8@euro", "fr_CA"},
      {"Ja_JP", "Ja_JP"},           {"C", "en_US"},           {"POSIX", "en_US"},
      {"", "en_US"},                {nullptr, "en_US"},       {"../../etc", "en_US"},
      {"de_DE/../../x", "en_US"},   {"en", "en_US"},          {"d_DE", "en_US"},
      {"de_DEUTSCH", "en_US"},      {"de_DE x", "en_US"},
  };
  for (const Case& c : cases) {
    const char* directory = sqloNormalizedLocaleDir(c.language, 1);
    EXPECT_STREQ(directory, c.directory) << (c.language ? c.language : "(null)");
    EXPECT_EQ(strchr(directory, '/'), nullptr);
  }
}

TEST(SqloLocale, LocaleOfALanguageAndTerritoryOfALocale) {
  // A bare language is completed with a territory, while a full locale only loses its codeset. An
  // empty or malformed name gets the same "en_US" fallback as the directory name.
  EXPECT_STREQ(sqloGetLocaleFromLanguage("en"), "en_US");
  EXPECT_STREQ(sqloGetLocaleFromLanguage("ja"), "ja_JP");
  EXPECT_STREQ(sqloGetLocaleFromLanguage("de"), "de_DE");
  EXPECT_STREQ(sqloGetLocaleFromLanguage("pt_PT.UTF-8"), "pt_PT");
  EXPECT_STREQ(sqloGetLocaleFromLanguage(""), "en_US");
  EXPECT_STREQ(sqloGetLocaleFromLanguage("../x"), "en_US");

  struct Case {
    const char* locale;
    const char* territory;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", "DE"}, {"ja_JP", "JP"}, {"C", "US"}, {nullptr, "US"}, {"zh_TW.big5", "TW"},
  };
  for (const Case& c : cases) {
    char territory[SQLO_TERRITORY_SIZE];
    // With no zero byte left in the buffer, the comparison only succeeds if the call writes the
    // terminator itself.
    memset(territory, 'x', sizeof territory);
    EXPECT_EQ(sqloGetISOTerritory(c.locale, territory), 0);
    EXPECT_STREQ(territory, c.territory);
  }
  EXPECT_NE(sqloGetISOTerritory("de_DE", nullptr), 0);
}

}  // namespace
