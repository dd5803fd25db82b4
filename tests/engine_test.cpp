// The engine object: singleton, settings, the response file and the reports
// of its problems, the caller guard and the owned services.
#include <gtest/gtest.h>
#include <pwd.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "zybenginetest.h"
#include "zybiexp.h"
#include "zybiinst.h"
#include "zybincfg.h"
#include "zybirspf.h"
#include "zybiuser.h"
#include "zybrecorder.h"
#include "zybure.h"

namespace {

// Drives the one shared URE object through its public calls and checks the return codes, the texts
// it hands back and the events it sends to observers. The engine pointer comes from the base
// fixture, and a test that calls URE::cleanup() must fetch it again, since TearDown still uses it.
// Tests about reported problems call record() before they load a file, so that the events reach
// the recorder. Response file tests also read back through ureReadRspFile, which sees the same
// loaded file as the engine. The account lookups at the end build IUser objects directly and need
// no engine.
class EngineTest : public ZybEngineTest {
 protected:
  // The recorder is a member of the fixture and dies with it, so it is detached here first. This
  // also runs for tests that never called record().
  void TearDown() override {
    if (engine) engine->deleteObserver(recorder);
    ZybEngineTest::TearDown();
  }

  // A failed ASSERT returns only from this helper, so the test body would still go on. The later
  // checks on recorder.numbers() then catch the missing events.
  void record() { ASSERT_EQ(engine->addObserver(recorder), 0); }

  ZybRecorder recorder;
};

// Settings live in the object, not beside it: product, location and silent flag are set to
// non-default values first, so that an engine that kept any of them would show it.
TEST_F(EngineTest, SingletonIsRebuiltEmptyAfterCleanup) {
  EXPECT_EQ(URE::getInstance(), engine);
  engine->setCurrentProduct("ZYB_OVU");
  engine->setRuntimeLocation("/img");
  engine->setSilentInstall(1);
  URE::cleanup();
  engine = URE::getInstance();
  char text[1024];
  EXPECT_STREQ(engine->getCurrentProduct(text), "");
  EXPECT_STREQ(engine->getRuntimeLocation(text), "");
  EXPECT_EQ(engine->isSilentInstall(), 0u);
  EXPECT_EQ(engine->isResponseFileValid(), 0u);
  EXPECT_EQ(engine->getResponseFile(), nullptr);
  EXPECT_EQ(engine->isInitialConfig(), 1u);
}

// Building an engine appends its kiv/lib directory to LD_LIBRARY_PATH. Unset and empty both give
// the bare directory with no leading colon, because the loader reads an empty entry as the current
// directory.
TEST_F(EngineTest, EachNewEngineExtendsTheLibraryPath) {
  const std::string kiv = scratch + "/inst/kiv/lib";
  struct Case {
    const char* before;  // null: unset
    std::string after;
  } cases[] = {{nullptr, kiv}, {"", kiv}, {"/a:/b", "/a:/b:" + kiv}};
  for (const Case& c : cases) {
    // The old engine has to go before the variable is prepared, as only the construction in the
    // next getInstance() extends it.
    URE::cleanup();
    if (c.before) {
      setenv("LD_LIBRARY_PATH", c.before, 1);
    } else {
      unsetenv("LD_LIBRARY_PATH");
    }
    engine = URE::getInstance();
    ASSERT_NE(getenv("LD_LIBRARY_PATH"), nullptr);
    EXPECT_EQ(std::string(getenv("LD_LIBRARY_PATH")), c.after);
  }
  // The last case left "/a:/b:" plus the directory. One more rebuild appends the directory again
  // without looking for a duplicate, so it now stands there twice.
  URE::cleanup();
  engine = URE::getInstance();
  EXPECT_EQ(std::string(getenv("LD_LIBRARY_PATH")), "/a:/b:" + kiv + ":" + kiv);
  unsetenv("LD_LIBRARY_PATH");
}

// With no package location set, the answer is derived from the runtime location by cutting its
// last part: "/media/cd/zyb" gives "/media/cd", and "/img" gives "". A name without any slash,
// such as "image", is answered as it is. An explicit package location wins over this and loses its
// own trailing slash.
TEST_F(EngineTest, LocationsDropOneTrailingSlash) {
  char text[1024];
  struct Case {
    const char* runtime;
    const char* package;
    const char* storedRuntime;
    const char* givenPackage;
  } cases[] = {{"/img/", "", "/img", ""},
               {"/media/cd/zyb", "", "/media/cd/zyb", "/media/cd"},
               {"image", "", "image", "image"},
               {"/media/cd/zyb", "/pkgs/", "/media/cd/zyb", "/pkgs"}};
  for (const Case& c : cases) {
    engine->setRuntimeLocation(c.runtime);
    engine->setPackageLocation(c.package);
    EXPECT_STREQ(engine->getRuntimeLocation(text), c.storedRuntime);
    EXPECT_STREQ(engine->getPackageLocation(text), c.givenPackage) << c.runtime;
    // A null buffer is allowed; the answer then comes through the return value alone.
    EXPECT_STREQ(engine->getPackageLocation(nullptr), c.givenPackage) << c.runtime;
  }
  // Overlong values are cut, not refused. 2000 characters become 1023 for a location and 79 for a
  // product, so with the terminator they need 1024 and 80 bytes, and text is just large enough.
  std::string longName(2000, 'p');
  engine->setRuntimeLocation(longName.c_str());
  EXPECT_EQ(strlen(engine->getRuntimeLocation(text)), 1023u);
  engine->setCurrentProduct(longName.c_str());
  EXPECT_EQ(strlen(engine->getCurrentProduct(text)), 79u);
}

TEST_F(EngineTest, LanguageRules) {
  char language[100];
  unsetenv("LANG");
  // The rebuilt engine has no language set, so the next answers come from the default and then
  // from LANG.
  URE::cleanup();
  engine = URE::getInstance();
  engine->getLanguage(language);
  EXPECT_STREQ(language, "en_US");
  // LANG is looked up on each call while no language is set: the same engine answered en_US a
  // moment before.
  setenv("LANG", "it_IT.UTF-8", 1);
  engine->getLanguage(language);
  EXPECT_STREQ(language, "it_IT.UTF-8");
  // With LANG gone, the answers below can only come from setLanguage.
  unsetenv("LANG");

  engine->setLanguage("de_DE");
  engine->getLanguage(language);
  EXPECT_STREQ(language, "de_DE");
  // An unknown code is dropped silently and the earlier choice, de_DE, stays in force.
  engine->setLanguage("qq");  // no message locale gives this code
  engine->getLanguage(language);
  EXPECT_STREQ(language, "de_DE");
  engine->setLanguage("SE");  // the territory code of sv_SE
  engine->getLanguage(language);
  EXPECT_STREQ(language, "SE");
  // The 22 characters are cut to the first 11, which a caller's buffer must hold together with the
  // terminator.
  engine->setLanguage("a_much_longer_language");
  engine->getLanguage(language);
  EXPECT_STREQ(language, "a_much_long");
}

// Loading a good file has a side effect: its PROD value becomes the current product. A null path
// is refused with 5003.
TEST_F(EngineTest, GoodResponseFileSetsTheProduct) {
  std::string path = writeFile("good.rsp", "PROD = ZYB_OVU\nCONTACT = a\n");
  EXPECT_EQ(engine->setResponseFile(path.c_str()), 0);
  EXPECT_EQ(engine->isResponseFileValid(), 1u);
  char product[1024];
  EXPECT_STREQ(engine->getCurrentProduct(product), "ZYB_OVU");
  EXPECT_EQ(engine->setResponseFile(nullptr), 5003);
}

// Each problem sends its own event, and one closing 5016, also the return value, names the file.
// The unknown keyword comes first, then the two bad values in file order. PROD itself is fine
// here, yet the product stays empty because the file as a whole failed.
TEST_F(EngineTest, BadResponseFileIsReportedKeywordByKeywordInOrder) {
  record();
  std::string path = writeFile(
      "bad.rsp",
      "PROD = ZYB_OVU\n* a comment\n\nCONTACT = a\n\n\nNOT_A_KEYWORD = 1\nKIV_PASSWORD = "
      "far-too-long-for-its-rule\nINSTALL_TYPE = HUGE\n");
  EXPECT_EQ(engine->setResponseFile(path.c_str()), 5016);
  EXPECT_EQ(engine->isResponseFileValid(), 0u);
  char product[1024];
  EXPECT_STREQ(engine->getCurrentProduct(product), "");
  // This must be an ASSERT, as the lines below index four events.
  ASSERT_EQ(recorder.numbers(), (std::vector<int32_t>{5017, 5015, 5015, 5016}));
  const auto& events = recorder.events;
  EXPECT_EQ(events[0].tokens, (std::vector<std::string>{"NOT_A_KEYWORD", "7"}));
  EXPECT_EQ(events[0].info, 1);
  // A secret's value never travels in a message.
  EXPECT_EQ(events[1].tokens, (std::vector<std::string>{"********", "KIV_PASSWORD"}));
  EXPECT_EQ(events[2].tokens, (std::vector<std::string>{"HUGE", "INSTALL_TYPE"}));
  EXPECT_EQ(events[2].info, 2);
  EXPECT_EQ(events[3].tokens, (std::vector<std::string>{path}));
  for (const auto& event : events) {
    EXPECT_EQ(event.type, 0x4000001);
    EXPECT_EQ(event.function, "URE::initResponseFile");
  }
}

// A file that does not exist gives 5014 as the return value and as the single event. No closing
// 5016 follows, unlike for a file that was read and found bad.
TEST_F(EngineTest, FileStatusesGiveTheirMessages) {
  record();
  std::string missing = scratch + "/no-such.rsp";
  EXPECT_EQ(engine->setResponseFile(missing.c_str()), 5014);
  ASSERT_EQ(recorder.numbers(), (std::vector<int32_t>{5014}));
  EXPECT_EQ(recorder.events[0].tokens, (std::vector<std::string>{missing}));
  EXPECT_EQ(recorder.events[0].info, 2);
}

// Each load replaces the state of the one before. After the bad file the valid flag falls from 1
// to 0, and PROD from the good file can no longer be read: the reader answers 5020 rather than an
// old value.
TEST_F(EngineTest, ASecondBrokenFileIsNotTakenForValid) {
  std::string good = writeFile("good.rsp", "PROD = ZYB_OVU\n");
  ASSERT_EQ(engine->setResponseFile(good.c_str()), 0);
  ASSERT_EQ(engine->isResponseFileValid(), 1u);
  std::string bad = writeFile("bad.rsp", "NOT_A_KEYWORD = 1\n");
  EXPECT_EQ(engine->setResponseFile(bad.c_str()), 5016);
  EXPECT_EQ(engine->isResponseFileValid(), 0u);
  char value[64];
  EXPECT_EQ(ureReadRspFile("PROD", URE_RSP_TEXT, 1, nullptr, value, sizeof(value), nullptr,
                           nullptr),
            5020);
}

// The call answers -1 both before any file is loaded and after a bad one. After a good load the
// new keyword can be read at once, just like one from the file.
TEST_F(EngineTest, AddingAKeywordNeedsAGoodResponseFile) {
  EXPECT_EQ(engine->addKeywordToResponseFile("CONTACT = b"), -1);
  std::string bad = writeFile("bad.rsp", "NOT_A_KEYWORD = 1\n");
  engine->setResponseFile(bad.c_str());
  EXPECT_EQ(engine->addKeywordToResponseFile("CONTACT = b"), -1);
  std::string good = writeFile("good.rsp", "PROD = ZYB_OVU\n");
  ASSERT_EQ(engine->setResponseFile(good.c_str()), 0);
  EXPECT_EQ(engine->addKeywordToResponseFile("CONTACT = b"), 0);
  char value[64] = {0};
  EXPECT_EQ(ureReadRspFile("CONTACT", URE_RSP_TEXT, 1, nullptr, value, sizeof(value), nullptr,
                           nullptr),
            0);
  EXPECT_STREQ(value, "b");
}

TEST_F(EngineTest, OnlyTheOutermostCallerGuardHoldsTheHandle) {
  // These addresses point at nothing. They may only be stored and compared, and code that used one
  // as a real JNIEnv would crash.
  JNIEnv* outer = reinterpret_cast<JNIEnv*>(0x1000);
  JNIEnv* inner = reinterpret_cast<JNIEnv*>(0x2000);
  {
    UREMSIHandle first(outer);
    EXPECT_EQ(engine->getCurrentCallerHandle(), outer);
    {
      UREMSIHandle nested(inner);
      EXPECT_EQ(engine->getCurrentCallerHandle(), outer);
    }
    // The end of the nested guard must not clear the handle, since the outer call is still running
    // and needs its own environment.
    EXPECT_EQ(engine->getCurrentCallerHandle(), outer);
  }
  EXPECT_EQ(engine->getCurrentCallerHandle(), nullptr);
}

TEST_F(EngineTest, OwnedServicesAreMadeOnce) {
  InstanceManager* instances = engine->getInstanceManager();
  ASSERT_NE(instances, nullptr);
  EXPECT_EQ(engine->getInstanceManager(), instances);
  instances->reset();
  EXPECT_EQ(instances->getNext(), nullptr);
  // The odd start value shows whether a failed lookup writes to its output. It answers 5021 and
  // leaves the pointer alone, so a caller must check the code before using the pointer.
  Instance* found = reinterpret_cast<Instance*>(0x1);
  EXPECT_EQ(instances->getInstance("zybinst1", &found), 5021);
  EXPECT_EQ(found, reinterpret_cast<Instance*>(0x1));
  EXPECT_EQ(instances->getTirvInstance(), nullptr);

  ZYBCfgHandler* handler = engine->getGlobalProfileRegHandler();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(engine->getGlobalProfileRegHandler(), handler);
  EXPECT_EQ(handler->getInstance(), nullptr);
}

// An unknown name answers 0, as a successful switch does, so a caller cannot tell from the result
// that the ids stayed the same.
TEST_F(EngineTest, SwitchingToAMissingAccountChangesNothing) {
  uid_t real = getuid(), effective = geteuid();
  gid_t group = getgid();
  EXPECT_EQ(engine->changeEffectiveUser("zyb-no-such-user"), 0);
  EXPECT_EQ(engine->changeRealUser("zyb-no-such-user"), 0);
  EXPECT_EQ(getuid(), real);
  EXPECT_EQ(geteuid(), effective);
  EXPECT_EQ(getgid(), group);
}

TEST(Accounts, LookupByName) {
  IUser root("root", nullptr, nullptr, nullptr, -1, -1);
  char text[1024];
  EXPECT_EQ(root.exists(), 1);
  EXPECT_EQ(root.getUID(), 0);
  EXPECT_EQ(root.getGID(), 0);
  EXPECT_STREQ(root.getName(text), "root");
  EXPECT_STREQ(root.getGroupName(text), "root");
  EXPECT_STREQ(root.getHomeDir(nullptr), "/root");

  // A name without an account still gives a usable object: exists() is 0, the home directory is
  // built as /home/ plus the name, and the group name is empty.
  IUser missing("zyb-no-such-user", nullptr, nullptr, nullptr, -1, -1);
  EXPECT_EQ(missing.exists(), 0);
  // A new user gets a fresh uid that no account has.
  EXPECT_GE(missing.getUID(), 100);
  EXPECT_EQ(getpwuid(static_cast<uid_t>(missing.getUID())), nullptr);
  EXPECT_STREQ(missing.getName(text), "zyb-no-such-user");
  EXPECT_STREQ(missing.getHomeDir(text), "/home/zyb-no-such-user");
  EXPECT_STREQ(missing.getGroupName(text), "");

  IUser copy(root);
  EXPECT_STREQ(copy.getName(text), "root");
  EXPECT_EQ(copy.getUID(), 0);
}

}  // namespace
