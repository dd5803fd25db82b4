#include "zybownedtest.h"

#include <crypt.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <cstdlib>
#include <sstream>
#include "zybiload.h"
#include "zybilog.h"
#include "zybimage.h"
#include "zybiquote.h"
#include "zybrunnertest.h"
#include "zybsqloenv.h"
#include "zybure.h"

const char* const ZybOwnedInstanceTest::OWNER = "zwhinst1";
const char* const ZybOwnedInstanceTest::DATABASE = "WHDB";

namespace {

int run(const std::string& command) { return system(command.c_str()); }
std::string q(const std::string& text) { return iShellQuote(text.c_str()); }

}  // namespace

void ZybOwnedInstanceTest::SetUp() {
  ZybLogTest::SetUp();
  if (HasFatalFailure()) return;
  install = scratch + "/inst";
  ASSERT_EQ(chmod(scratch.c_str(), 0755), 0);
  ASSERT_EQ(run("mkdir -p " + q(install) + " " + q(scratch + "/img/locale/en_US") + " && cp -a " +
                q(zybProductInstallDir()) + "/. " + q(install) +
                " && cp " ZYB_BINARY_DIR "/msg/en_US/zybistring.cat " +
                q(scratch + "/img/locale/en_US/")),
            0);
  // A server edition stands installed, so the product's libraries load.
  ASSERT_EQ(run("mkdir -p " + q(install + "/cfg")), 0);
  ASSERT_EQ(zybWriteFile(install + "/cfg/zybiyo.lvl", "8.1\n"), 0);
  engine->setRuntimeLocation((scratch + "/img").c_str());

  ASSERT_TRUE(zybEnsureAccount(OWNER));
  const struct passwd* owner = getpwnam(OWNER);
  ASSERT_NE(owner, nullptr);
  sqllib = std::string(owner->pw_dir) + "/sqllib";
  std::string config(4096, '\0');
  config[40] = 3;
  ASSERT_EQ(run("rm -rf " + q(sqllib) + " && mkdir -p " + q(sqllib + "/ctrl") + " && ln -s " +
                q(install + "/bin") + " " + q(sqllib + "/bin")),
            0);
  ASSERT_EQ(zybWriteFile(sqllib + "/ctrl/.instuse", "INSTVER=81\n"), 0);
  ASSERT_EQ(zybWriteFile(sqllib + "/zybsystm", config), 0);
  ASSERT_EQ(zybWriteFile(sqllib + "/zybdbdir", std::string(DATABASE) + "\t" + DATABASE + "\t0\t\t" +
                                                   owner->pw_dir + "\n"),
            0);
  ASSERT_EQ(run("chown -hR " + std::string(OWNER) + " " + q(sqllib)), 0);
  std::string name = OWNER;
  ASSERT_EQ(sqloPRegProfilePE(SQLO_PROF_ADD_INSTANCE, &name[0], SQLO_NODE_INSTANCE) == 0 ||
                sqloPRegProfilePE(SQLO_PROF_IS_REGISTERED, &name[0], SQLO_NODE_INSTANCE) == 0,
            true);

  // The commands that run as the owner record themselves too.
  calls = scratch + "/calls.log";
  ASSERT_EQ(zybWriteFile(calls, ""), 0);
  ASSERT_EQ(chmod(calls.c_str(), 0666), 0);
  setenv("ZYB_PRODUCT_LOG", calls.c_str(), 1);
  unsetenv("ZYB_PRODUCT_FAIL");
  unsetenv("ZYBINSTANCE");
  // The product's libraries come from this test's install path.
  for (int library = 0; library < URE_LIB_COUNT; ++library) ureCacheUnloadLibrary(library, 0);
  logFile = scratch + "/install.log";
  ASSERT_EQ(log->setLogFileName(logFile.c_str()), 0);
  log->setEnabled(1);
}

void ZybOwnedInstanceTest::TearDown() {
  if (log != nullptr) log->closeLog();
  for (int library = 0; library < URE_LIB_COUNT; ++library) ureCacheUnloadLibrary(library, 0);
  unsetenv("ZYB_PRODUCT_LOG");
  unsetenv("ZYB_PRODUCT_FAIL");
  unsetenv("ZYBINSTANCE");
  ZybLogTest::TearDown();
}

void ZybOwnedInstanceTest::loadRsp(const std::string& text, const std::string& added) {
  ASSERT_EQ(engine->setResponseFile(writeFile("task.rsp", text).c_str()), 0);
  ASSERT_TRUE(engine->isResponseFileValid()) << text;
  std::istringstream lines(added);
  std::string line;
  while (std::getline(lines, line))
    ASSERT_EQ(engine->addKeywordToResponseFile(line.c_str()), 0) << line;
}

void ZybOwnedInstanceTest::acceptUser(const std::string& user, const std::string& password) {
  struct crypt_data work = {};
  const char* hash = crypt_r(password.c_str(), "$6$zybtest$", &work);
  ASSERT_NE(hash, nullptr);
  const std::string users = sqllib + "/zybdbusers";
  std::string text = zybReadFile(users) + user + "\t" + hash + "\n";
  ASSERT_EQ(zybWriteFile(users, text), 0);
  ASSERT_EQ(run("chown " + std::string(OWNER) + " " + q(users)), 0);
}

std::vector<std::string> ZybOwnedInstanceTest::recorded() const { return zybReadLines(calls); }

std::vector<std::vector<std::string>> ZybOwnedInstanceTest::wordsOf(
    const std::string& command) const {
  std::vector<std::vector<std::string>> runs;
  for (const std::string& line : recorded()) {
    if (line.compare(0, command.size() + 5, command + " uid=") != 0) continue;
    // "name uid=R euid=E [word] [word] ...": the words between the brackets.
    const size_t first = line.find(" [");
    std::vector<std::string> words = {line.substr(0, first)};
    for (size_t at = first; at != std::string::npos && at + 2 <= line.size();) {
      const size_t end = line.find("] [", at + 2);
      const size_t stop = end == std::string::npos ? line.size() - 1 : end;
      words.push_back(line.substr(at + 2, stop - at - 2));
      at = end == std::string::npos ? std::string::npos : end + 1;
    }
    runs.push_back(words);
  }
  return runs;
}

std::string ZybOwnedInstanceTest::installLog() const { return zybReadFile(logFile); }

std::string ZybOwnedInstanceTest::ownerIds() const {
  const std::string uid = std::to_string(getpwnam(OWNER)->pw_uid);
  return "uid=" + uid + " euid=" + uid;
}
