// Scratch directories of the tests: one new empty directory per test (or per
// holder), removed with everything in it afterwards, and whole-file reads
// and writes in them.
#ifndef ZYBSCRATCH_H
#define ZYBSCRATCH_H

#include <gtest/gtest.h>
#include <string>

// A new empty directory under parent, by default the temporary directory
// ("" when none can be made).
std::string zybScratchDir(const std::string& parent = std::string());

// Removes a scratch directory with everything in it.
void zybRemoveScratch(const std::string& dir);

// Whole content of a file ("" when it cannot be read).
std::string zybReadFile(const std::string& path);

// Writes text (byte for byte) to a file, replacing it; 0 on success.
int zybWriteFile(const std::string& path, const std::string& text);

// A scratch directory that lives as long as its holder (for suites and
// helpers outside a test fixture).
class ZybScratchDir {
 public:
  explicit ZybScratchDir(const std::string& parent = std::string()) : path(zybScratchDir(parent)) {}
  ~ZybScratchDir() { zybRemoveScratch(path); }
  ZybScratchDir(const ZybScratchDir&) = delete;
  ZybScratchDir& operator=(const ZybScratchDir&) = delete;

  const std::string path;
};

// A new scratch directory per test, removed with everything in it afterwards.
class ZybScratchTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes text (byte for byte) to scratch/name; answers the path.
  std::string writeFile(const std::string& name, const std::string& text);

  std::string scratch;
};

#endif
