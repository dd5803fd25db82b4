// The Java bridge from a real JVM under -Xcheck:jni: every group of natives
// runs in a JVM of its own (the engine's state is process-wide), and fails
// on any check warning. Also the library's JNI exports against the headers
// javac writes, and the bridge's own lists and helpers in this process.
#include <gtest/gtest.h>
#include <dirent.h>
#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>
#include "zybcattest.h"
#include "zybijniutil.h"
#include "zybiobs.h"
#include "zybiscramble.h"
#include "zybitask.h"
#include "zybiurebl.h"
#include "zybjavarun.h"
#include "zybjavatest.h"
#include "zybure.h"

namespace {

std::set<std::string> headerNatives() {
  std::set<std::string> names;
  const std::regex native("(Java_[A-Za-z0-9_]+)\\s*\\(");
  DIR* dir = opendir(ZYB_JAVA_HEADERS);
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() < 2 || name.substr(name.size() - 2) != ".h") continue;
    std::string text = zybReadFile(std::string(ZYB_JAVA_HEADERS) + "/" + name);
    for (std::sregex_iterator m(text.begin(), text.end(), native), end; m != end; ++m) {
      names.insert((*m)[1]);
    }
  }
  closedir(dir);
  return names;
}

std::set<std::string> exportedSymbols() {
  std::set<std::string> names;
  std::string command = std::string("nm -D --defined-only '") + ZYB_ENGINE_LIBRARY + "'";
  FILE* nm = popen(command.c_str(), "r");
  if (!nm) return names;
  char line[1024];
  while (fgets(line, sizeof(line), nm)) {
    std::string text = line;
    const size_t blank = text.find_last_of(' ');
    if (blank == std::string::npos) continue;
    std::string name = text.substr(blank + 1);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    names.insert(name);
  }
  pclose(nm);
  return names;
}

TEST(JniExports, EveryDeclaredNativeIsExportedAndNoOther) {
  const std::set<std::string> declared = headerNatives();
  const std::set<std::string> exported = exportedSymbols();
  ASSERT_GT(declared.size(), 80u);
  for (const std::string& name : declared) EXPECT_TRUE(exported.count(name)) << name;
  for (const std::string& name : exported) {
    if (name.rfind("Java_", 0) == 0) {
      EXPECT_TRUE(declared.count(name)) << "undeclared " << name;
    }
  }
  EXPECT_TRUE(exported.count(
      "Java_com_vorlix_zyb_install_core_JMsgTokenHolder_addTokenNative__Ljava_lang_String_2"));
  EXPECT_TRUE(exported.count("Java_com_vorlix_zyb_install_core_JMsgTokenHolder_addTokenNative__I"));
  EXPECT_FALSE(exported.count("JNI_OnLoad"));
  EXPECT_FALSE(exported.count("JNI_OnUnload"));
  EXPECT_TRUE(exported.count("jvm"));
}

TEST(JavaBridge, NullArgumentsGiveFailureValues) {
  ZybJavaRun run = zybRunJavaDriver("nulls", {});
  EXPECT_JAVA_GROUP_PASSES(run, "nulls");
}

TEST(JavaBridge, NativeExceptionAndRefusedSizes) {
  ZybJavaRun run = zybRunJavaDriver("exception", {});
  EXPECT_JAVA_GROUP_PASSES(run, "exception");
}

TEST(JavaBridge, TokenHoldersAndEventRecords) {
  ZybJavaRun run = zybRunJavaDriver("records", {});
  EXPECT_JAVA_GROUP_PASSES(run, "records");
}

// A holder class whose constructor makes no engine holder (a handle of 0)
// is given a copy of the record's tokens, its own to delete.
TEST(JavaBridge, TokensOfARecordReachAHolderWithoutEngineHolder) {
  ZybJavaRun run = zybRunPartsDriver("tokens", {});
  EXPECT_JAVA_GROUP_PASSES(run, "tokens");
}

TEST(JavaBridge, ScramblerSizesItsResultFromTheInput) {
  char scrambled[8] = {0};
  ASSERT_NE(iEncrypt("\xE9", scrambled, sizeof(scrambled)), nullptr);
  ZybJavaRun run = zybRunJavaDriver("scrambler", {std::string("scrambledE9=") + scrambled},
                                    {"-Dfile.encoding=ISO-8859-1"});
  EXPECT_JAVA_GROUP_PASSES(run, "scrambler");
}

TEST(JavaBridge, WithoutTheExceptionClassAFailureIsStillRaised) {
  const std::string dir = zybScratchDir();
  const std::string classes = dir + "/classes";
  const std::string copy = "cp -r '" ZYB_JAVA_CLASSES "' '" + classes + "' && rm '" + classes +
                           "/com/vorlix/zyb/install/core/ZYBInstallNativeException.class'";
  ASSERT_EQ(system(copy.c_str()), 0);
  ZybJavaRun run = zybRunJavaDriver(
      "bare", {}, {"-cp", classes + ":" ZYB_JAVA_TEST_CLASSES}, "BareDriver");
  EXPECT_JAVA_GROUP_PASSES(run, "bare");
  zybRemoveScratch(dir);
}

TEST(JavaBridge, EngineSettingsAndQueries) {
  ZybJavaRun run = zybRunJavaDriver("engine", {});
  EXPECT_JAVA_GROUP_PASSES(run, "engine");
}

TEST(JavaBridge, MessagesFromTheImageCatalogue) {
  const std::string image = zybScratchDir();
  ASSERT_EQ(zybWriteCatalogue(image + "/locale/en_US/zybistring.cat",
                              {{3509, "Installing packages"}, {7001, "Hello %1"}}),
            0);
  ZybJavaRun run = zybRunJavaDriver("messages", {"image=" + image});
  EXPECT_JAVA_GROUP_PASSES(run, "messages");
  zybRemoveScratch(image);
}

// Without a selection the plan the wizard shows holds only the needed
// tasks; in wizard mode that is the package task (the validator runs silent
// only), the two global registry tasks, the two instance tasks that always
// run and the administration server's configuration, needed in every
// install. The plan of a selection
// runs on media, in the sandbox.
TEST(TaskArrays, WithoutSelectionOnlyTheNeededTasks) {
  std::string ids, times;
  for (int id : {9, 18, 4, 6, 50, 52}) {
    InstallTask* task = nullptr;
    ASSERT_EQ(InstallTaskList().getTask(id, &task), 0);
    ids += (ids.empty() ? "" : ",") + std::to_string(id);
    // The administration server's configuration sets its time (3, one a
    // setting) when it is asked whether it is needed, as the plan asks.
    const long time = id == 50 ? 3 : static_cast<long>(task->getEstTime());
    times += (times.empty() ? "" : ",") + std::to_string(time);
  }
  ZybJavaRun run = zybRunJavaDriver("tasks", {"ids=" + ids, "times=" + times});
  EXPECT_JAVA_GROUP_PASSES(run, "tasks");
}

// The native listener list, in this process.
std::vector<int> calls;
void first(const UREBaseInfo*) { calls.push_back(1); }
void second(const UREBaseInfo*) { calls.push_back(2); }
void never(const UREBaseInfo*) { calls.push_back(9); }

TEST(NativeListeners, CalledInOrderAndRemovedOnce) {
  UREInfo record(0x4000000, "fn", 1, 0, "text", 1);
  addListenerFunc(first);
  addListenerFunc(second);
  addListenerFunc(first);
  removeListenerFunc(never);
  iNotifyListenerFuncs(&record);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
  removeListenerFunc(first);
  calls.clear();
  iNotifyListenerFuncs(&record);
  EXPECT_EQ(calls, (std::vector<int>{2, 1}));
  removeListenerFunc(first);
  removeListenerFunc(second);
  addListenerFunc(second);
  calls.clear();
  iNotifyListenerFuncs(&record);
  EXPECT_EQ(calls, (std::vector<int>{2}));
  removeListenerFunc(second);
}

TEST(JavaHelpersWithoutCaller, NothingReachesJava) {
  char name[16] = "untouched";
  EXPECT_EQ(iGetJavaString("CompStringPool", "CLIENT", name, sizeof(name)), -1);
  EXPECT_STREQ(name, "untouched");
  UREInfo record(0x4000000, "fn", 1, 0, "text", 1);
  generateJavaEvent(&record);  // dropped: no entry native lends an environment
}

}  // namespace
