// The tools catalog and information catalogue tasks inside the sandbox:
// each one command run as the database's instance owner against the
// recording stand-ins (the command line processor's tools-catalog form and
// the information catalogue's set-up command), with their failures.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "zybiinst.h"
#include "zybimage.h"
#include "zybiquote.h"
#include "zybitaskcat.h"
#include "zybownedtest.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"
#include "zybure.h"

namespace {

const bool inSandbox = zybRequireSandbox();

std::string q(const std::string& text) { return iShellQuote(text.c_str()); }

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The messages sent (number, return code, tokens), in order.
struct Message {
  int number;
  long long rc;
  std::vector<std::string> tokens;
  bool operator==(const Message& o) const {
    return number == o.number && rc == o.rc && tokens == o.tokens;
  }
};
std::ostream& operator<<(std::ostream& out, const Message& m) {
  out << m.number << "/" << m.rc;
  for (const std::string& token : m.tokens) out << " [" << token << "]";
  return out;
}
// The task's own messages are of type 0x24000001; those of the services it
// calls (serviceMessages) may be of another.
std::vector<Message> messagesOf(const ZybRecorder& recorder, bool serviceMessages = false) {
  std::vector<Message> all;
  for (const ZybRecordedEvent& e : recorder.events) {
    if (e.msgNumber == 0) continue;
    if (!serviceMessages) {
      EXPECT_EQ(e.type, 0x24000001) << e.msgNumber;
    }
    all.push_back({e.msgNumber, e.info, e.tokens});
  }
  return all;
}

std::string databaseRsp(const char* keyword, const std::string& instance = "zwhinst1") {
  return "INSTANCE = WHI\nWHI.NAME = " + instance +
         "\nDATABASE = TDB\nTDB.DATABASE_NAME = WHDB\nTDB.INSTANCE = WHI\n" + keyword + " = TDB\n";
}

// ---------------------------------------------------------------------------
// The tools catalog
// ---------------------------------------------------------------------------

const char* const TOOLS_SCHEMA = "\"TC $1\"";

// An administration server of the owner in a directory of the test's own.
class ToolsCatalogTest : public ZybOwnedInstanceTest {
 protected:
  void SetUp() override {
    ZybOwnedInstanceTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string server = scratch + "/kiv";
    ASSERT_EQ(
        system(("mkdir -p " + q(server + "/bin") + " && cp " + q(install + "/kiv/bin/zybadmin") +
                " " + q(server + "/bin/") + " && chown -R " + OWNER + " " + q(server))
                   .c_str()),
        0);
    setenv("ZYB_KIV_DIR", server.c_str(), 1);
    setenv("ZYB_KIV_USER", OWNER, 1);
  }
  void TearDown() override {
    unsetenv("ZYB_KIV_DIR");
    unsetenv("ZYB_KIV_USER");
    ZybOwnedInstanceTest::TearDown();
  }
  // The response file loaded and the instance list made (which looks at the
  // machine's instances): the call record then starts empty.
  void load(const std::string& rsp, const std::string& added) {
    loadRsp(rsp, added);
    ASSERT_NE(engine->getInstanceManager(), nullptr);
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
  }
  std::string command(const std::string& database = "WHDB") const {
    return q(sqllib + "/bin/zyb") + " CREATE TOOLS CATALOG " + q(TOOLS_SCHEMA) +
           " USE EXISTING DATABASE " + q(database) + " FORCE";
  }
  std::vector<std::string> words(const std::string& database = "WHDB") const {
    return {"zyb " + ownerIds(), "CREATE",   "TOOLS",  "CATALOG", TOOLS_SCHEMA, "USE",
            "EXISTING",          "DATABASE", database, "FORCE"};
  }
  bool switched() const {
    for (const std::string& line : recorded())
      if (line.compare(0, 29, "isysSwitchCurrentZYBInstance ") == 0) return true;
    return false;
  }
};

TEST_F(ToolsCatalogTest, CreatesTheCatalogAsTheOwnerInTheCurrentInstance) {
  // Also when the administration server cannot start (none is configured):
  // its own message, and the catalog is still created.
  for (bool server : {true, false}) {
    if (!server) unsetenv("ZYB_KIV_DIR");
    unlink((sqllib + "/zybtoolscat").c_str());
    load(databaseRsp("TOOLS_CATALOG_DATABASE"),
         std::string("TOOLS_CATALOG_SCHEMA = ") + TOOLS_SCHEMA + "\n");
    TaskInitToolsCat task;
    EXPECT_EQ(task.getEstTime(), 15u);
    ASSERT_EQ(task.isNeeded(), 1);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    ZybTraceCapture trace(scratch + "/trace");
    EXPECT_EQ(task.execute(), 0) << installLog();
    EXPECT_EQ(wordsOf("zyb"), std::vector<std::vector<std::string>>{words()});
    EXPECT_EQ(zybReadLines(sqllib + "/zybtoolscat"),
              std::vector<std::string>{std::string("WHDB\t") + TOOLS_SCHEMA});
    EXPECT_TRUE(switched());
    EXPECT_EQ(has(zybReadFile(calls), "zybadmin start"), server);
    EXPECT_EQ(has(trace.text(), "KIV_START_ERROR"), !server);
    std::vector<int> numbers;
    for (const Message& m : messagesOf(recorder, !server)) numbers.push_back(m.number);
    EXPECT_EQ(numbers, server ? std::vector<int>{} : std::vector<int>{5582});
  }
}

TEST_F(ToolsCatalogTest, FailuresAndTheirMessages) {
  struct Case {
    const char* what;
    std::string rsp;
    std::string added;
    const char* fail;
    bool switches;  // the instance is to be made current
    size_t runs;    // statements run
    std::vector<Message> messages;
    const char* output;  // in the install log
  };
  const std::string schema = std::string("TOOLS_CATALOG_SCHEMA = ") + TOOLS_SCHEMA + "\n";
  std::string other = databaseRsp("TOOLS_CATALOG_DATABASE");
  other.replace(other.find("= WHDB"), 6, "= OTHERDB");
  const Case cases[] = {
      {"no schema", databaseRsp("TOOLS_CATALOG_DATABASE"), "", nullptr, false, 0, {}, ""},
      {"not the instance's database",
       other,
       schema,
       nullptr,
       true,
       1,
       {{5507, 2, {command("OTHERDB"), "4"}}},
       "SQL1013N"},
      {"the statement fails",
       databaseRsp("TOOLS_CATALOG_DATABASE"),
       schema,
       "zybtoolscat=7",
       true,
       1,
       {{5507, 2, {command(), "7"}}},
       "zybtoolscat: failed as asked"},
      {"the instance cannot be made current",
       databaseRsp("TOOLS_CATALOG_DATABASE"),
       schema,
       "isysSwitchCurrentZYBInstance=-1390",
       true,
       0,
       {{5104, -1390, {OWNER, "-1390"}}, {5508, 2, {command(), "5104"}}},
       ""},
      {"instance not listed",
       databaseRsp("TOOLS_CATALOG_DATABASE", "zwhnone9"),
       schema,
       nullptr,
       false,
       0,
       {},
       ""},
  };
  for (const Case& c : cases) {
    load(c.rsp, c.added);
    if (c.fail) setenv("ZYB_PRODUCT_FAIL", c.fail, 1);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskInitToolsCat task;
    ASSERT_EQ(task.isNeeded(), 1) << c.what;
    EXPECT_EQ(task.execute(), 2) << c.what;
    unsetenv("ZYB_PRODUCT_FAIL");
    EXPECT_EQ(switched(), c.switches) << c.what;
    EXPECT_EQ(wordsOf("zyb").size(), c.runs) << c.what;
    EXPECT_EQ(messagesOf(recorder, true), c.messages) << c.what;
    EXPECT_TRUE(has(installLog(), c.output)) << c.what;
    unsetenv("ZYBINSTANCE");
  }
}

TEST_F(ToolsCatalogTest, AMissingOwnerGets5506) {
  load(databaseRsp("TOOLS_CATALOG_DATABASE", "zwhnone1"),
       std::string("TOOLS_CATALOG_SCHEMA = ") + TOOLS_SCHEMA + "\n");
  ASSERT_NE(engine->getInstanceManager()->addRspInstance("WHI"), nullptr);
  ZybRecorder recorder(ZYB_ON_ENGINE);
  TaskInitToolsCat task;
  EXPECT_EQ(task.execute(), 2);
  EXPECT_EQ(messagesOf(recorder), (std::vector<Message>{{5506, 2, {"zwhnone1"}}}));
  EXPECT_TRUE(wordsOf("zyb").empty());
  EXPECT_FALSE(switched());
}

TEST_F(ToolsCatalogTest, NotNeededWithoutTheKeyword) {
  loadRsp("INSTANCE = WHI\nWHI.NAME = zwhinst1\n");
  TaskInitToolsCat task;
  EXPECT_EQ(task.isNeeded(), 0);
}

// ---------------------------------------------------------------------------
// The information catalogue
// ---------------------------------------------------------------------------

const char* const YERK_USER = "yk 'u$1";
const std::string LONG_PASSWORD = "p'w \"$HOME\" `id` ;x" + std::string(23, 'z');  // 42

class InformationCatalogueTest : public ZybOwnedInstanceTest {
 protected:
  std::string program() const { return install + "/bin/zybyerkinit"; }
};

TEST_F(InformationCatalogueTest, CommandLinesByTheValuesGiven) {
  struct Case {
    const char* what;
    std::string added;               // values beyond the keyword table's rules
    std::string password;            // the database accepts this password
    std::vector<std::string> words;  // as the command records them (after its name)
    std::string catalogue;           // what the instance then holds
  } cases[] = {
      {"user, one-character password and schema",
       "TDB.USERNAME = " + std::string(YERK_USER) + "\nTDB.PASSWORD = x\nYERK_SCHEMA = Y $S\n",
       "x",
       {"-db", "WHDB", "-u", YERK_USER, "-p", "********", "-s", "\"Y $S\"", "-api", "create",
        "-app", "skip", "def"},
       "WHDB\tY $S"},
      {"a 42-character password",
       "TDB.USERNAME = " + std::string(YERK_USER) + "\nTDB.PASSWORD = " + LONG_PASSWORD + "\n",
       LONG_PASSWORD,
       {"-db", "WHDB", "-u", YERK_USER, "-p", "********", "-api", "create", "-app", "skip", "def"},
       std::string("WHDB\t") + YERK_USER},
      {"a user without password",
       "TDB.USERNAME = " + std::string(YERK_USER) + "\n",
       "",
       {"-db", "WHDB", "-api", "create", "-app", "skip", "def"},
       "WHDB\tzwhinst1"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
    unlink((sqllib + "/zybyerk").c_str());
    unlink((sqllib + "/zybdbusers").c_str());
    if (!c.password.empty()) acceptUser(YERK_USER, c.password);
    loadRsp(databaseRsp("YERK_DATABASE"), c.added);
    ZybTraceCapture trace(scratch + "/trace");
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskInitMigrateYERK task;
    EXPECT_EQ(task.getEstTime(), 10u);
    ASSERT_EQ(task.isNeeded(), 1) << c.what;
    EXPECT_EQ(task.execute(), 0) << c.what << installLog();
    std::vector<std::string> expected = {"zybyerkinit " + ownerIds()};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(wordsOf("zybyerkinit"), std::vector<std::vector<std::string>>{expected}) << c.what;
    EXPECT_EQ(zybReadLines(sqllib + "/zybyerk"), std::vector<std::string>{c.catalogue}) << c.what;
    EXPECT_TRUE(messagesOf(recorder).empty()) << c.what;
    EXPECT_TRUE(has(trace.text(), "trace turned off")) << c.what;
    EXPECT_TRUE(has(trace.text(), program())) << c.what;
    EXPECT_FALSE(has(trace.text(), LONG_PASSWORD)) << c.what;
    EXPECT_FALSE(has(installLog(), LONG_PASSWORD)) << c.what;
    EXPECT_FALSE(has(zybReadFile(calls), LONG_PASSWORD)) << c.what;
  }
}

TEST_F(InformationCatalogueTest, FailuresShowTheMaskedCommand) {
  const std::string withPassword =
      "TDB.USERNAME = " + std::string(YERK_USER) + "\nTDB.PASSWORD = " + LONG_PASSWORD + "\n";
  const std::string masked =
      q(program()) + " -db 'WHDB' -u " + q(YERK_USER) + " -p ******** -api create -app skip def";
  const std::string plain = q(program()) + " -db 'WHDB' -api create -app skip def";
  struct Case {
    const char* what;
    std::string added;
    const char* fail;
    bool accepted;
    std::vector<Message> messages;
    const char* output;
  } cases[] = {
      {"wrong password", withPassword, nullptr, false, {{5305, 2, {masked, "4"}}}, "SQL30082N"},
      {"the command fails",
       withPassword,
       "zybyerkinit=5",
       true,
       {{5305, 2, {masked, "5"}}},
       "zybyerkinit: failed as asked"},
      {"no password: shown unmasked",
       "TDB.USERNAME = u\n",
       "zybyerkinit=5",
       true,
       {{5305, 2, {plain, "5"}}},
       "zybyerkinit: failed as asked"},
  };
  for (const Case& c : cases) {
    unlink((sqllib + "/zybdbusers").c_str());
    acceptUser(YERK_USER, c.accepted ? LONG_PASSWORD : "other");
    loadRsp(databaseRsp("YERK_DATABASE"), c.added);
    if (c.fail) setenv("ZYB_PRODUCT_FAIL", c.fail, 1);
    ZybTraceCapture trace(scratch + "/trace");
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskInitMigrateYERK task;
    EXPECT_EQ(task.execute(), 2) << c.what;
    unsetenv("ZYB_PRODUCT_FAIL");
    EXPECT_EQ(messagesOf(recorder), c.messages) << c.what;
    EXPECT_TRUE(has(installLog(), c.output)) << c.what;
    EXPECT_FALSE(has(trace.text(), LONG_PASSWORD)) << c.what;
    EXPECT_FALSE(has(installLog(), LONG_PASSWORD)) << c.what;
    EXPECT_FALSE(has(zybReadFile(calls), LONG_PASSWORD)) << c.what;
  }
}

TEST_F(InformationCatalogueTest, ALineThatDoesNotFitIsNotRun) {
  // An install path so long that the command line would pass its 2047 bytes.
  const std::string longPath = "/" + std::string(2030, 'p');
  ZybScopedEnv path("ZYB_INSTALL_PATH", longPath.c_str());
  loadRsp(databaseRsp("YERK_DATABASE"), "YERK_SCHEMA = YS\n");
  ZybTraceCapture trace(scratch + "/trace");
  ZybRecorder recorder(ZYB_ON_ENGINE);
  TaskInitMigrateYERK task;
  EXPECT_EQ(task.execute(), 2);
  EXPECT_TRUE(messagesOf(recorder).empty());
  EXPECT_TRUE(has(trace.text(), "COMMAND_TOO_LONG"));
  EXPECT_TRUE(wordsOf("zybyerkinit").empty());
}

TEST_F(InformationCatalogueTest, MissingValuesOrOwnerRunNothing) {
  struct Case {
    const char* what;
    std::string rsp;
    std::vector<Message> messages;
  } cases[] = {
      {"no instance section",
       "DATABASE = TDB\nTDB.DATABASE_NAME = WHDB\nYERK_DATABASE = TDB\n",
       {}},
      {"no owner account", databaseRsp("YERK_DATABASE", "zwhnone1"), {{5313, 2, {"zwhnone1"}}}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
    loadRsp(c.rsp);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskInitMigrateYERK task;
    ASSERT_EQ(task.isNeeded(), 1) << c.what;
    EXPECT_EQ(task.execute(), 2) << c.what;
    EXPECT_EQ(messagesOf(recorder), c.messages) << c.what;
    EXPECT_TRUE(wordsOf("zybyerkinit").empty()) << c.what;
  }
  loadRsp("INSTANCE = WHI\nWHI.NAME = zwhinst1\n");
  TaskInitMigrateYERK task;
  EXPECT_EQ(task.isNeeded(), 0);
}

}  // namespace
