// Scratch directories of the tests.
#include "zybscratch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

std::string zybScratchDir(const std::string& parent) {
  const char* base = getenv("TMPDIR");
  const std::string under = !parent.empty() ? parent : base && *base ? base : "/tmp";
  std::string pattern = under + "/zybtest.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

void zybRemoveScratch(const std::string& dir) {
  if (dir.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

std::string zybReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int zybWriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return out.good() ? 0 : -1;
}

void ZybScratchTest::SetUp() {
  scratch = zybScratchDir();
  ASSERT_FALSE(scratch.empty());
}

void ZybScratchTest::TearDown() { zybRemoveScratch(scratch); }

std::string ZybScratchTest::writeFile(const std::string& name, const std::string& text) {
  const std::string path = scratch + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}
