// The run-time loader against the product's stand-in libraries: the table,
// caching, the client's one-time initialisation, unloading and the failure
// codes and events.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "zybcattest.h"
#include "zybiload.h"
#include "zybiuser.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"

namespace {

typedef int (*RunningFn)(int*);

const char* const CLIENT_INIT = "isysSqlo_create_init_app_data 950801";

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unloadAll();
    tmp = zybScratchDir();
    ASSERT_FALSE(tmp.empty());
    install = zybProductInstallDir();
    installEnv = new ZybScopedEnv("ZYB_INSTALL_PATH", install.c_str());
    calls = tmp + "/calls.log";
    logEnv = new ZybScopedEnv("ZYB_PRODUCT_LOG", calls.c_str());
  }
  void TearDown() override {
    unloadAll();
    delete logEnv;
    delete installEnv;
    zybRemoveScratch(tmp);
  }
  static void unloadAll() {
    for (int library = 0; library < URE_LIB_COUNT; ++library) ureCacheUnloadLibrary(library, 0);
  }
  std::vector<std::string> recorded() { return zybReadLines(calls); }
  std::string kivLib() const { return install + "/kiv/lib"; }

  std::string tmp, install, calls;
  ZybScopedEnv* installEnv = nullptr;
  ZybScopedEnv* logEnv = nullptr;
};

// The two tables row by row: a row out of place hands a caller another
// function than the one it asks for.
TEST(LoaderTable, LibrariesInTheirFixedOrder) {
  struct Row {
    const char* file;
    uint32_t client;
    uint32_t fromInstallPath;
  } rows[URE_LIB_COUNT] = {
      {"libzybisys.so", 1, 1}, {"libzyb.so", 1, 0},   {"libzybkivapi.so", 1, 0},
      {"zybmdfile", 0, 0},     {"libzybkivgcf.so", 1, 0}, {"libzybtrcapi.so", 0, 0},
  };
  for (int i = 0; i < URE_LIB_COUNT; ++i) {
    EXPECT_STREQ(ILibList[i].fileName, rows[i].file) << i;
    EXPECT_EQ(ILibList[i].databaseClient, rows[i].client) << i;
    EXPECT_EQ(ILibList[i].fromInstallPath, rows[i].fromInstallPath) << i;
  }
}

TEST(LoaderTable, EveryFunctionNumberNamesItsSymbolAndLibrary) {
  struct Row {
    const char* symbol;
    int library;
  } rows[URE_FN_COUNT] = {
      {"isysInstanceCreate", 0},        {"isysOpenDirectoryScan", 0},
      {"isysCloseDirectoryScan", 0},    {"isysGetNextDirectoryEntry", 0},
      {"isysSwitchCurrentZYBInstance", 0}, {"isysGetCurrentZYBInstance", 0},
      {"isysConnectToDataBase", 0},     {"isysDisConnectFromDataBase", 0},
      {"isysProcessDDLFile", 0},        {"sqlf_instance_create", 1},
      {"sqloCreateNetworkShare", 1},    {"sqloDeleteNetworkShare", 1},
      {"sqloChangeNTServiceConfig", 1}, {"isysSqlfxsys", 0},
      {"isysSqlfusys", 0},              {"isysSqlo_create_init_app_data", 0},
      {"isysGetSchemaNames", 0},        {"isysOpenTablespaceQuery", 0},
      {"isysFetchTablespaceQuery", 0},  {"isysCloseTablespaceQuery", 0},
      {"isysCreateDataBase", 0},        {"isysStartZYBInstance", 0},
      {"isysStopZYBInstance", 0},       {"isysGetSQLstateMsg", 0},
      {"isysGetSqlcaErrMsg", 0},        {"isysCatalogDataBase", 0},
      {"sqlogmsg", 1},                  {"isysInit", 0},
      {"isysZybKivCfgGet", 0},          {"isysZybKivCfgSet", 0},
      {"MDContact_insert", 3},          {"MDContact_remove", 3},
      {"MDContact_retrieve", 3},        {"MDContact_update", 3},
      {"MDContact_retrieveKeys", 3},    {"isysDetectTableInDatabase", 0},
      {"isysCatalogDCSDatabase", 0},    {"isysCatalogTCPIPNode", 0},
      {"isysAddContact", 0},            {"isysSqlfvald", 0},
      {"isysIsInstanceActive", 0},      {"isKivRunning", 4},
      {"startKIV", 4},                  {"stopKIV", 4},
      {"isysAddNotification", 0},       {"isysGetKIVInstallInfo", 0},
      {"isysZYBGetContacts", 0},        {"trcOn", 5},
      {"trcInstantaneousDump", 5},      {"trcOff", 5},
      {"isysZybkivRunZYBCmd", 0},       {"isysZybkivRunSysCmd", 0},
      {"isysSqlaintp", 0},
  };
  for (int number = 0; number < URE_FN_COUNT; ++number) {
    EXPECT_STREQ(IFnList[number].symbol, rows[number].symbol) << number;
    EXPECT_EQ(IFnList[number].library, rows[number].library) << number;
  }
  // The names the callers use agree with the rows.
  EXPECT_STREQ(IFnList[URE_FN_isysSqlo_create_init_app_data].symbol, "isysSqlo_create_init_app_data");
  EXPECT_STREQ(IFnList[URE_FN_isysInit].symbol, "isysInit");
  EXPECT_STREQ(IFnList[URE_FN_isysZybkivRunZYBCmd].symbol, "isysZybkivRunZYBCmd");
  EXPECT_STREQ(IFnList[URE_FN_isysSqlaintp].symbol, "isysSqlaintp");
}

// Every function that the stand-ins provide resolves from its library.
TEST_F(LoaderTest, StandInsProvideEveryFunctionOfTheirLibraries) {
  for (int number = 0; number < URE_FN_COUNT; ++number) {
    const int library = IFnList[number].library;
    if (library == URE_LIB_ZYB || library == URE_LIB_MDFILE) continue;
    const std::string directory = library == URE_LIB_KIVGCF ? kivLib() : install + "/lib";
    UREFunction function = nullptr;
    EXPECT_EQ(ureCacheGetFunction(directory.c_str(), number, &function, 1), 0) << IFnList[number].symbol;
    EXPECT_NE(function, nullptr) << IFnList[number].symbol;
  }
}

TEST_F(LoaderTest, FirstClientFunctionRunsTheInitialisationOnce) {
  char before[1024], after[1024];
  ASSERT_NE(getcwd(before, sizeof(before)), nullptr);
  UREFunction first = nullptr, second = nullptr, stop = nullptr;
  ASSERT_EQ(ureCacheGetFunction(kivLib().c_str(), URE_FN_isKivRunning, &first, 1), 0);
  // Loading changes into the install path's /lib and back.
  ASSERT_NE(getcwd(after, sizeof(after)), nullptr);
  EXPECT_STREQ(after, before);
  void* handle = ILibList[URE_LIB_KIVGCF].handle;
  ASSERT_NE(handle, nullptr);
  ASSERT_EQ(ureCacheGetFunction(kivLib().c_str(), URE_FN_isKivRunning, &second, 1), 0);
  ASSERT_EQ(ureCacheGetFunction(kivLib().c_str(), URE_FN_stopKIV, &stop, 1), 0);
  EXPECT_EQ(first, second);
  EXPECT_EQ(ILibList[URE_LIB_KIVGCF].handle, handle);
  EXPECT_EQ(recorded(), (std::vector<std::string>{CLIENT_INIT, "isysInit", CLIENT_INIT}));

  int running = 0;
  EXPECT_EQ(ureFunctionAs<RunningFn>(first)(&running), 1);
  EXPECT_EQ(running, 1);
}

TEST_F(LoaderTest, EngineLibraryAlwaysComesFromTheInstallPath) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  UREFunction function = nullptr;
  ASSERT_EQ(ureCacheGetFunction("/nonexistent/dir", URE_FN_isysConnectToDataBase, &function, 1), 0);
  EXPECT_NE(function, nullptr);
  EXPECT_EQ(recorded(), (std::vector<std::string>{CLIENT_INIT, "isysInit"}));

  // Its failures are never announced.
  ZybScopedEnv elsewhere("ZYB_INSTALL_PATH", tmp.c_str());
  unloadAll();
  EXPECT_EQ(ureCacheGetFunction(nullptr, URE_FN_isysConnectToDataBase, &function, 1), 5001);
  EXPECT_TRUE(recorder.events.empty());
}

TEST_F(LoaderTest, UnknownInstallPath) {
  std::string tooLong = "/" + std::string(2000, 'p');
  ZybScopedEnv unknown("ZYB_INSTALL_PATH", tooLong.c_str());
  UREFunction function = nullptr;
  EXPECT_EQ(ureCacheGetFunction(nullptr, URE_FN_isysInit, &function, 1), 5007);
  EXPECT_EQ(function, nullptr);
  // A client library from the caller's directory loads, but its
  // initialisation cannot: the address is handed out, the code answered.
  EXPECT_EQ(ureCacheGetFunction(kivLib().c_str(), URE_FN_isKivRunning, &function, 1), 5007);
  EXPECT_NE(function, nullptr);
}

TEST_F(LoaderTest, MissingLibraryIsAnnouncedAndTriedAgain) {
  for (const char* directory : {"/nonexistent/kiv", "/nonexistent/kiv/"}) {
    ZybRecorder recorder(ZYB_ON_ENGINE);
    UREFunction function = nullptr;
    EXPECT_EQ(ureCacheGetFunction(directory, URE_FN_isKivRunning, &function, 1), 5001);
    EXPECT_EQ(ILibList[URE_LIB_KIVGCF].handle, nullptr);
    std::vector<ZybRecordedEvent> errors = recorder.withMessage(5001);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].type, 0x4000001);
    ASSERT_EQ(errors[0].tokens.size(), 2u);
    EXPECT_EQ(errors[0].tokens[0], "/nonexistent/kiv/libzybkivgcf.so");
    const std::string& detail = errors[0].tokens[1];
    EXPECT_NE(detail.find(" ("), std::string::npos) << detail;
    EXPECT_NE(detail.find("libzybkivgcf.so"), std::string::npos) << detail;
    EXPECT_EQ(detail.back(), ')');
  }
  UREFunction function = nullptr;
  EXPECT_EQ(ureCacheGetFunction(kivLib().c_str(), URE_FN_isKivRunning, &function, 1), 0);
  EXPECT_NE(function, nullptr);
}

TEST_F(LoaderTest, MissingSymbolIsAnnounced) {
  // A tracing library that lacks the trace functions.
  ASSERT_EQ(symlink((kivLib() + "/libzybkivgcf.so").c_str(), (tmp + "/libzybtrcapi.so").c_str()), 0);
  ZybRecorder recorder(ZYB_ON_ENGINE);
  UREFunction function = nullptr;
  EXPECT_EQ(ureCacheGetFunction(tmp.c_str(), URE_FN_trcOn, &function, 1), 5004);
  EXPECT_EQ(function, nullptr);
  EXPECT_EQ(IFnList[URE_FN_trcOn].address, nullptr);
  std::vector<ZybRecordedEvent> errors = recorder.withMessage(5004);
  ASSERT_EQ(errors.size(), 1u);
  ASSERT_EQ(errors[0].tokens.size(), 2u);
  EXPECT_EQ(errors[0].tokens[0], "trcOn");
  // Without announce the failure is only traced.
  EXPECT_EQ(ureCacheGetFunction(tmp.c_str(), URE_FN_trcOff, &function, 0), 5004);
  EXPECT_EQ(recorder.withMessage(5004).size(), 1u);
}

TEST_F(LoaderTest, UnknownFunctionNumber) {
  UREFunction function = nullptr;
  EXPECT_EQ(ureCacheGetFunction(nullptr, URE_FN_COUNT, &function, 1), 5005);
  EXPECT_EQ(ureCacheGetFunction(nullptr, -1, &function, 1), 5005);
  EXPECT_EQ(function, nullptr);
}

TEST_F(LoaderTest, UnloadingForgetsAddressesAndHandles) {
  UREFunction function = nullptr;
  ASSERT_EQ(ureCacheGetFunction(kivLib().c_str(), URE_FN_isKivRunning, &function, 0), 0);
  ASSERT_EQ(ureCacheGetFunction((install + "/lib").c_str(), URE_FN_trcOn, &function, 0), 0);
  // Library 4 takes library 1 along, which was never loaded.
  EXPECT_EQ(ureCacheUnloadLibrary(URE_LIB_KIVGCF, 1), -1);
  EXPECT_EQ(ILibList[URE_LIB_KIVGCF].handle, nullptr);
  EXPECT_EQ(IFnList[URE_FN_isKivRunning].address, nullptr);
  EXPECT_NE(ILibList[URE_LIB_TRCAPI].handle, nullptr);
  EXPECT_EQ(ureCacheUnloadLibrary(URE_LIB_TRCAPI, 1), 0);
  EXPECT_EQ(ILibList[URE_LIB_TRCAPI].handle, nullptr);
  EXPECT_EQ(ureCacheUnloadLibrary(URE_LIB_TRCAPI, 1), -1);

  // After library 0 is unloaded the initialisation runs again.
  ASSERT_EQ(ureCacheGetFunction(nullptr, URE_FN_isysInit, &function, 0), 0);
  EXPECT_EQ(ureCacheUnloadLibrary(URE_LIB_ISYS, 0), -1);
  EXPECT_EQ(IFnList[URE_FN_isysSqlo_create_init_app_data].address, nullptr);
  unlink(calls.c_str());
  ASSERT_EQ(ureCacheGetFunction(nullptr, URE_FN_isysInit, &function, 0), 0);
  EXPECT_EQ(recorded(), (std::vector<std::string>{CLIENT_INIT, "isysInit"}));
}

TEST_F(LoaderTest, StaticDataInitialisationRunsEachTime) {
  iInitZYBStaticData();
  iInitZYBStaticData();
  EXPECT_EQ(recorded(), (std::vector<std::string>{CLIENT_INIT, "isysInit", "isysInit", "isysInit"}));
}

TEST_F(LoaderTest, SqlMessageFormatter) {
  sqlca area;
  memset(&area, 0, sizeof(area));
  area.sqlcode = -204;
  char buffer[200];
  EXPECT_GT(iSqlaintp(buffer, sizeof(buffer), 79, "zybsql.mo", &area), 0);
  EXPECT_EQ(std::string(buffer).rfind("SQL0204N", 0), 0u);
  ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "isysSqlaintp");
  EXPECT_LT(iSqlaintp(buffer, sizeof(buffer), 79, "zybsql.mo", &area), 0);
}

TEST_F(LoaderTest, RemoteDatabaseDirectory) {
  const std::string answers = tmp + "/answers";
  ZybScopedEnv answersEnv("ZYB_CLP_ANSWERS", answers.c_str());
  struct Case {
    const char* answer;
    const char* fail;
    int rc;
    unsigned exists;
    int warnings;
    int errors;
  } cases[] = {
      {"LIST DB DIRECTORY\t0\t0\n", "", 0, 1, 0, 0},
      {"LIST DB DIRECTORY\t1057\t1057\n", "", 0, 0, 0, 0},
      {"LIST DB DIRECTORY\t-1031\t4\n", "", -1, 7, 1, 0},
      {"", "isysZybkivRunZYBCmd=-1", 5011, 7, 0, 1},
  };
  char host[] = "remotehost";
  char instance[] = "zybinst1";
  for (const Case& c : cases) {
    ASSERT_EQ(zybWriteFile(answers, c.answer), 0);
    ZybScopedEnv fail("ZYB_PRODUCT_FAIL", c.fail);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    unsigned exists = 7;
    EXPECT_EQ(iDoAnyDatabasesExistRemotely(host, instance, nullptr, &exists), c.rc) << c.answer;
    EXPECT_EQ(exists, c.exists) << c.answer;
    int warnings = 0, errors = 0;
    for (const ZybRecordedEvent& event : recorder.withMessage(5101)) {
      warnings += event.type == 0x4000100;
      errors += event.type == 0x4000001;
    }
    EXPECT_EQ(warnings, c.warnings) << c.answer;
    EXPECT_EQ(errors, c.errors) << c.answer;
  }
}

}  // namespace
