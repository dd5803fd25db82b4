// The run-time loader against the product's stand-in libraries: the table,
// caching, the client's one-time initialisation, unloading and the failure
// codes and events.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <functional>
#include <vector>

#include "zybcattest.h"
#include "zybiload.h"
#include "zybisys.h"
#include "zybiuser.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"

namespace {

typedef int (*RunningFn)(int*);

// The log line of the client initialisation; the number in it is the stamp passed as
// URE_CLIENT_INIT_STAMP.
const char* const CLIENT_INIT = "isysSqlo_create_init_app_data 950801";

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables outlive a test, so a library left loaded would hand out cached addresses and the
    // expected initialisation lines would be missing from the log.
    unloadAll();
    tmp = zybScratchDir();
    // A failure here ends SetUp early, yet TearDown still runs. The environment pointers are then
    // null and deleting them does nothing.
    ASSERT_FALSE(tmp.empty());
    install = zybProductInstallDir();
    installEnv = new ZybScopedEnv("ZYB_INSTALL_PATH", install.c_str());
    calls = tmp + "/calls.log";
    logEnv = new ZybScopedEnv("ZYB_PRODUCT_LOG", calls.c_str());
    // A running administration server in the scratch directory.
    kivDirEnv = new ZybScopedEnv("ZYB_KIV_DIR", tmp.c_str());
    kivUserEnv = new ZybScopedEnv("ZYB_KIV_USER", "zybkiv1");
    // The tests that expect isKivRunning to answer 1 depend on this file.
    zybWriteFile(tmp + "/zybadmin.running", "");
  }
  // Libraries go first, so nothing loaded here reaches the next test, and the environment objects
  // follow in reverse order of their creation. The scratch directory goes last, because the
  // environment and a test's linked library point into it.
  void TearDown() override {
    unloadAll();
    delete kivUserEnv;
    delete kivDirEnv;
    delete logEnv;
    delete installEnv;
    zybRemoveScratch(tmp);
  }
  static void unloadAll() {
    // The answers are ignored, since a library that is not loaded answers -1.
    for (int library = 0; library < URE_LIB_COUNT; ++library) ureCacheUnloadLibrary(library, 0);
  }
  // The whole log in call order; tests that compare it with a full vector check the number of
  // calls as well as their order.
  std::vector<std::string> recorded() { return zybReadLines(calls); }
  // The library with isKivRunning, startKIV and stopKIV lies here, apart from the others the tests
  // load from the install path's lib directory.
  std::string kivLib() const { return install + "/kiv/lib"; }

  std::string tmp, install, calls;
  // Pointers, because the values to set are known only once SetUp has found its paths.
  ZybScopedEnv* installEnv = nullptr;
  ZybScopedEnv* logEnv = nullptr;
  ZybScopedEnv* kivDirEnv = nullptr;
  ZybScopedEnv* kivUserEnv = nullptr;
};

// The two tables row by row: a row out of place hands a caller another
// function than the one it asks for.
TEST(LoaderTable, LibrariesInTheirFixedOrder) {
  struct Row {
    const char* file;
    uint32_t client;
    // Set for libzybisys.so alone, the library that is loaded from the install path whatever
    // directory the caller passes.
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
  // A row's position is the function number: row 13 is isysSqlfxsys in library 0, row 41
  // isKivRunning in library 4. The array is sized by URE_FN_COUNT, so a surplus row does not
  // compile and a missing one leaves a null symbol that fails the comparison.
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
    // No row names library 2, so with these two skipped the loop resolves functions from libraries
    // 0, 4 and 5.
    if (library == URE_LIB_ZYB || library == URE_LIB_MDFILE) continue;
    const std::string directory = library == URE_LIB_KIVGCF ? kivLib() : install + "/lib";
    UREFunction function = nullptr;
    EXPECT_EQ(ureCacheGetFunction(directory.c_str(), number, &function, 1), 0) << IFnList[number].symbol;
    EXPECT_NE(function, nullptr) << IFnList[number].symbol;
  }
}

// Each function of the engine library's index (and the three the engine
// core calls itself) resolves and takes its callers' arguments: called
// through the declared type, the stand-in records what it was given.
TEST_F(LoaderTest, IndexFunctionsTakeTheirCallersArguments) {
  struct sqlca ca;
  char text[1024] = "";
  // Starts at 7 so that the 0 checked after the loop must have been written by the open call. The
  // later rows log that 0 as their handle.
  uint16_t handle = 7;
  uint16_t count = 7;
  long first = 0;
  long db = 0;
  int32_t code32 = 0;
  long code = 0;
  // Starts at 1, so the table detection has to clear it even when it refuses for want of a
  // connection.
  int found = 1;
  char** names = nullptr;
  int nameCount = 5;
  uint32_t tablespaces = 9;
  uint32_t filled = 9;
  ZybDbDirEntry* entry = nullptr;
  SQLB_TBSPQRY_DATA records[1] = {};
  // The tablespace fetch reads this tag from the record, and its row expects it in the log as
  // TBSQ0030.
  memcpy(records[0].version, SQLB_TBSPQRY_VERSION, 8);
  // The 33 is the parameter's token, which row 13 expects back as token=33; text receives the
  // value.
  SqlfParameterRequest request = {33, {}, text};
  kivInstallInfo info = {};
  int running = 0;
  KivSysCommandRequest sysRequest = {};
  char echo[] = "true";
  sysRequest.command = echo;

  // The calls on instances find none here: the library's answer for no
  // such instance, or none current, counts as taking the arguments.
  const int STANDIN_NO_INSTANCE = -1390;
  const int STANDIN_NOT_CONNECTED = -1024;
  // Turns just this one code into 0 and passes the others on: -1390 becomes 0, while -1024 stays
  // -1024 and fails the row.
  auto noInstance = [&](int rc) { return rc == STANDIN_NO_INSTANCE ? 0 : rc; };
  // Without an instance nothing connects: the calls on a connection refuse.
  auto notConnected = [&](int rc) { return rc == STANDIN_NOT_CONNECTED ? 0 : rc; };
  ZybScopedEnv noCurrent("ZYBINSTANCE", nullptr);
  // One call to try: the function number, the first line it must log, and a wrapper that answers 0
  // when the call went as expected. Calls whose raw result does not follow that pattern are turned
  // into a comparison, which gives 1 on failure. The rows run in order and share the variables
  // above, so the directory is opened, read and closed in that sequence.
  struct Call {
    int id;
    const char* recorded;
    std::function<int(UREFunction)> call;
  } cases[] = {
      {1, "isysOpenDirectoryScan (null)", [&](UREFunction f) {
         return noInstance(
             ureFunctionAs<IsysOpenDirectoryScanFn>(f)(nullptr, &handle, &count, &ca)); }},
      {3, "isysGetNextDirectoryEntry 0", [&](UREFunction f) {
         // The directory is empty, so the call has to report that there is no entry; an answer of
         // 0 would be the failure here.
         return ureFunctionAs<IsysGetNextDirectoryEntryFn>(f)(handle, &entry, &ca) == 0; }},
      {2, "isysCloseDirectoryScan 0", [&](UREFunction f) {
         return ureFunctionAs<IsysCloseDirectoryScanFn>(f)(handle, &ca); }},
      {4, "isysSwitchCurrentZYBInstance zybinst", [&](UREFunction f) {
         return noInstance(ureFunctionAs<IsysSwitchCurrentZYBInstanceFn>(f)("zybinst")); }},
      {5, "isysGetCurrentZYBInstance", [&](UREFunction f) {
         return noInstance(ureFunctionAs<IsysGetCurrentZYBInstanceFn>(f)(text, &ca)); }},
      {6, "isysConnectToDataBase SAMPLE user=zybinst password=(set)", [&](UREFunction f) {
         // The log must show that a password was given without its text, so pw is expected as
         // (set). An empty one appears as (empty) and a null one as (null) in later rows.
         return noInstance(
             ureFunctionAs<IsysConnectToDataBaseFn>(f)(&first, &db, "SAMPLE", "zybinst", "pw")); }},
      {7, "isysDisConnectFromDataBase 0 0", [&](UREFunction f) {
         return notConnected(ureFunctionAs<IsysDisConnectFromDataBaseFn>(f)(first, db)); }},
      {13, "isysSqlfxsys 1 token=33", [&](UREFunction f) {
         return noInstance(ureFunctionAs<IsysSqlfxsysFn>(f)(1, &request, &ca)); }},
      {16, "isysGetSchemaNames 0", [&](UREFunction f) {
         return notConnected(ureFunctionAs<IsysGetSchemaNamesFn>(f)(db, &names, &nameCount, text,
                                                                    &code32, text)); }},
      {17, "isysOpenTablespaceQuery 0", [&](UREFunction f) {
         return notConnected(ureFunctionAs<IsysOpenTablespaceQueryFn>(f)(&ca, 0, &tablespaces)); }},
      {18, "isysFetchTablespaceQuery 1 TBSQ0030", [&](UREFunction f) {
         return notConnected(
             ureFunctionAs<IsysFetchTablespaceQueryFn>(f)(&ca, 1, records, &filled)); }},
      {19, "isysCloseTablespaceQuery", [&](UREFunction f) {
         return ureFunctionAs<IsysCloseTablespaceQueryFn>(f)(&ca); }},
      {22, "isysStopZYBInstance", [&](UREFunction f) {
         return noInstance(ureFunctionAs<IsysStopZYBInstanceFn>(f)(&ca)); }},
      {23, "isysGetSQLstateMsg 1024 79 42601", [&](UREFunction f) {
         // The message calls answer a positive number on success, so zero or less is turned into a
         // failure.
         return ureFunctionAs<IsysGetSQLstateMsgFn>(f)(text, 1024, 79, "42601") <= 0; }},
      {24, "isysGetSqlcaErrMsg 1024 79", [&](UREFunction f) {
         return ureFunctionAs<IsysGetSqlcaErrMsgFn>(f)(text, 1024, 79, &ca) <= 0; }},
      {25, "isysCatalogDataBase SAMPLE SAMP 1 NODE1 (null)", [&](UREFunction f) {
         // The type is passed as the character '1', not the number 1, and appears in the log as 1.
         return noInstance(ureFunctionAs<IsysCatalogDataBaseFn>(f)("SAMPLE", "SAMP", '1', "NODE1",
                                                                   nullptr, &ca)); }},
      {27, "isysInit", [&](UREFunction f) { return ureFunctionAs<IsysInitFn>(f)(); }},
      {28, "isysZybKivCfgGet 4 8010000", [&](UREFunction f) {
         return ureFunctionAs<IsysZybKivCfgGetFn>(f)(nullptr, nullptr, nullptr, nullptr, 4, text,
                                                     8010000); }},
      {29, "isysZybKivCfgSet 4 value 8010000", [&](UREFunction f) {
         return ureFunctionAs<IsysZybKivCfgSetFn>(f)(nullptr, nullptr, nullptr, nullptr, 4,
                                                     "value", 8010000); }},
      {35, "isysDetectTableInDatabase 0 businessview", [&](UREFunction f) {
         // Fails on a code other than the missing connection, and also when found is still set.
         return notConnected(ureFunctionAs<IsysDetectTableInDatabaseFn>(f)(
                    db, "businessview", text, &code, text, &found)) != 0 || found; }},
      {36, "isysCatalogDCSDatabase SAMPLE HOSTDB", [&](UREFunction f) {
         return noInstance(
             ureFunctionAs<IsysCatalogDCSDatabaseFn>(f)("SAMPLE", "HOSTDB", &ca)); }},
      {37, "isysCatalogTCPIPNode NODE1 host zybsvc", [&](UREFunction f) {
         return noInstance(
             ureFunctionAs<IsysCatalogTCPIPNodeFn>(f)("NODE1", "host", "zybsvc", &ca)); }},
      {39, "isysSqlfvald 10 0", [&](UREFunction f) {
         return ureFunctionAs<IsysSqlfvaldFn>(f)(nullptr, const_cast<char*>("10"), 0); }},
      {40, "isysIsInstanceActive zybinst -1", [&](UREFunction f) {
         return ureFunctionAs<IsysIsInstanceActiveFn>(f)("zybinst", -1); }},
      {45, "isysGetKIVInstallInfo", [&](UREFunction f) {
         // The name is looked at only after the call has succeeded, as the || stops at a nonzero
         // code.
         return ureFunctionAs<IsysGetKIVInstallInfoFn>(f)(&info) != 0 ||
                strcmp(info.first, "zybkiv") != 0; }},
      {46, "isysZYBGetContacts 2", [&](UREFunction f) {
         return ureFunctionAs<IsysZYBGetContactsFn>(f)(2, text, text); }},
      {51, "isysZybkivRunSysCmd 20020930 host=(null) instance=(null) user=(null) "
           "password=(null) command=true", [&](UREFunction f) {
         // The code is kept so that the output, which the library allocates and the caller must
         // release, can be freed before returning.
         int rc = ureFunctionAs<KivRunSysCommandFn>(f)(URE_KIV_REQUEST_STAMP, &sysRequest, &ca);
         free(sysRequest.output);
         return rc; }},
      {15, "isysSqlo_create_init_app_data 950801", [&](UREFunction f) {
         return ureFunctionAs<IsysClientInitFn>(f)(URE_CLIENT_INIT_STAMP); }},
      {38, "isysAddContact host=h user=u password=(empty) name=n address=a@b pager=1 "
           "description=d 80", [&](UREFunction f) {
         // The null argument between the password and the name does not appear in the expected
         // line; the others do, in the order they are passed.
         return ureFunctionAs<IsysAddContactFn>(f)("h", "u", "", nullptr, "n", "a@b", 1, "d",
                                                   80); }},
      {52, "isysSqlaintp 1024 79 zybsql.mo", [&](UREFunction f) {
         // The lambda captures text by reference, so sizeof gives the array's 1024, the size the
         // log must show, and not that of a pointer.
         return ureFunctionAs<IsysSqlaintpFn>(f)(text, sizeof text, 79, "zybsql.mo", &ca) <= 0; }},
      {41, "isKivRunning", [&](UREFunction f) {
         // This function answers 1 on success and sets running too; both are needed. The row
         // stands before stopKIV, while the server is still expected to run.
         return ureFunctionAs<KivIsRunningFn>(f)(&running) != 1 || running != 1; }},
      {43, "stopKIV 1", [&](UREFunction f) {
         return ureFunctionAs<KivStopFn>(f)(1, &ca) != 0 || ca.sqlcode != 0; }},
  };
  for (const Call& c : cases) {
    const std::string directory =
        IFnList[c.id].library == URE_LIB_KIVGCF ? kivLib() : install + "/lib";
    UREFunction function = nullptr;
    ASSERT_EQ(ureCacheGetFunction(directory.c_str(), c.id, &function, 1), 0) << c.id;
    // Resolving a function can load its library and log the initialisation calls. Removing the log
    // after the lookup makes the first line the call under test.
    unlink(calls.c_str());
    EXPECT_EQ(c.call(function), 0) << IFnList[c.id].symbol;
    std::vector<std::string> lines = recorded();
    ASSERT_FALSE(lines.empty()) << IFnList[c.id].symbol;
    // Only the first line is compared, so anything a call logs after it does not matter.
    EXPECT_EQ(lines.front(), c.recorded);
  }
  EXPECT_EQ(handle, 0) << "an empty directory";
  EXPECT_EQ(count, 0);
  EXPECT_EQ(entry, nullptr);
  EXPECT_EQ(filled, 0u);
}

TEST_F(LoaderTest, FirstClientFunctionRunsTheInitialisationOnce) {
  char before[1024], after[1024];
  // The working directory belongs to the whole process, so the loader has to put it back after
  // changing it for the load.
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
  // The second lookup must come from the cache: the same address, with the handle unchanged.
  EXPECT_EQ(first, second);
  EXPECT_EQ(ILibList[URE_LIB_KIVGCF].handle, handle);
  // Loading library 0 by itself logs the first two lines, as the engine library test shows; the
  // third is what library 4 adds. The repeated lookup and stopKIV add nothing.
  EXPECT_EQ(recorded(), (std::vector<std::string>{CLIENT_INIT, "isysInit", CLIENT_INIT}));

  int running = 0;
  EXPECT_EQ(ureFunctionAs<RunningFn>(first)(&running), 1);
  EXPECT_EQ(running, 1);
}

TEST_F(LoaderTest, EngineLibraryAlwaysComesFromTheInstallPath) {
  ZybRecorder recorder(ZYB_ON_ENGINE);
  UREFunction function = nullptr;
  // The directory does not exist, so success shows that the caller's path is not used for this
  // library.
  ASSERT_EQ(ureCacheGetFunction("/nonexistent/dir", URE_FN_isysConnectToDataBase, &function, 1), 0);
  EXPECT_NE(function, nullptr);
  EXPECT_EQ(recorded(), (std::vector<std::string>{CLIENT_INIT, "isysInit"}));

  // Its failures are never announced.
  ZybScopedEnv elsewhere("ZYB_INSTALL_PATH", tmp.c_str());
  // Without unloading, the cached address would be returned and the changed install path would go
  // unnoticed.
  unloadAll();
  // The scratch directory holds no engine library, so the load fails with 5001.
  EXPECT_EQ(ureCacheGetFunction(nullptr, URE_FN_isysConnectToDataBase, &function, 1), 5001);
  EXPECT_TRUE(recorder.events.empty());
}

TEST_F(LoaderTest, UnknownInstallPath) {
  // 2001 characters in all, longer than the loader accepts, which makes the install path count as
  // unknown.
  std::string tooLong = "/" + std::string(2000, 'p');
  ZybScopedEnv unknown("ZYB_INSTALL_PATH", tooLong.c_str());
  UREFunction function = nullptr;
  EXPECT_EQ(ureCacheGetFunction(nullptr, URE_FN_isysInit, &function, 1), 5007);
  EXPECT_EQ(function, nullptr);
  // A client library from the caller's directory loads, but its
  // initialisation cannot: the address is handed out, the code answered.
  EXPECT_EQ(ureCacheGetFunction(kivLib().c_str(), URE_FN_isKivRunning, &function, 1), 5007);
  // A caller therefore has to go by the returned code; a usable pointer does not mean that the
  // initialisation ran.
  EXPECT_NE(function, nullptr);
}

TEST_F(LoaderTest, MissingLibraryIsAnnouncedAndTriedAgain) {
  // With or without the slash at the end, the announced path must be the same, with a single slash
  // before the file name.
  for (const char* directory : {"/nonexistent/kiv", "/nonexistent/kiv/"}) {
    // A new recorder for each directory, so the count of one below covers this attempt alone.
    ZybRecorder recorder(ZYB_ON_ENGINE);
    UREFunction function = nullptr;
    EXPECT_EQ(ureCacheGetFunction(directory, URE_FN_isKivRunning, &function, 1), 5001);
    // A failed load leaves no handle behind, which is what allows the later lookup with the right
    // directory to succeed.
    EXPECT_EQ(ILibList[URE_LIB_KIVGCF].handle, nullptr);
    std::vector<ZybRecordedEvent> errors = recorder.withMessage(5001);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].type, 0x4000001);
    ASSERT_EQ(errors[0].tokens.size(), 2u);
    EXPECT_EQ(errors[0].tokens[0], "/nonexistent/kiv/libzybkivgcf.so");
    // The second token carries the loader's reason in brackets at its end, and that reason has to
    // name the library.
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
  // The link gives another library the tracing library's name: the load succeeds and the symbol
  // lookup fails, hence 5004 rather than 5001.
  ZybRecorder recorder(ZYB_ON_ENGINE);
  UREFunction function = nullptr;
  EXPECT_EQ(ureCacheGetFunction(tmp.c_str(), URE_FN_trcOn, &function, 1), 5004);
  EXPECT_EQ(function, nullptr);
  // The failure is not cached as an address, so a later lookup would search again.
  EXPECT_EQ(IFnList[URE_FN_trcOn].address, nullptr);
  std::vector<ZybRecordedEvent> errors = recorder.withMessage(5004);
  ASSERT_EQ(errors.size(), 1u);
  ASSERT_EQ(errors[0].tokens.size(), 2u);
  EXPECT_EQ(errors[0].tokens[0], "trcOn");
  // Without announce the failure is only traced.
  EXPECT_EQ(ureCacheGetFunction(tmp.c_str(), URE_FN_trcOff, &function, 0), 5004);
  // Still the one event from trcOn; the trcOff lookup passed 0 for announce and added none.
  EXPECT_EQ(recorder.withMessage(5004).size(), 1u);
}

TEST_F(LoaderTest, UnknownFunctionNumber) {
  UREFunction function = nullptr;
  // Valid numbers run from 0 to URE_FN_COUNT - 1, so this and the -1 below are the nearest ones
  // outside.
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
  // The -1 comes from the library that was taken along. Library 4 itself is unloaded all the same,
  // so that answer does not mean nothing happened.
  EXPECT_EQ(ILibList[URE_LIB_KIVGCF].handle, nullptr);
  EXPECT_EQ(IFnList[URE_FN_isKivRunning].address, nullptr);
  // The tracing library is not tied to library 4 and stays loaded until it is unloaded by its own
  // number.
  EXPECT_NE(ILibList[URE_LIB_TRCAPI].handle, nullptr);
  EXPECT_EQ(ureCacheUnloadLibrary(URE_LIB_TRCAPI, 1), 0);
  EXPECT_EQ(ILibList[URE_LIB_TRCAPI].handle, nullptr);
  // The first unload cleared the handle, so there is nothing left to unload.
  EXPECT_EQ(ureCacheUnloadLibrary(URE_LIB_TRCAPI, 1), -1);

  // After library 0 is unloaded the initialisation runs again.
  ASSERT_EQ(ureCacheGetFunction(nullptr, URE_FN_isysInit, &function, 0), 0);
  EXPECT_EQ(ureCacheUnloadLibrary(URE_LIB_ISYS, 0), -1);
  // The cached address of the initialisation must go with its library, or the next load would call
  // into code that is no longer mapped.
  EXPECT_EQ(IFnList[URE_FN_isysSqlo_create_init_app_data].address, nullptr);
  // Drops the lines of the first load, so the log compared below holds the second one alone.
  unlink(calls.c_str());
  ASSERT_EQ(ureCacheGetFunction(nullptr, URE_FN_isysInit, &function, 0), 0);
  EXPECT_EQ(recorded(), (std::vector<std::string>{CLIENT_INIT, "isysInit"}));
}

TEST_F(LoaderTest, StaticDataInitialisationRunsEachTime) {
  iInitZYBStaticData();
  iInitZYBStaticData();
  // The first two lines come from loading library 0 on the first call. Each of the two calls then
  // adds its own isysInit, which makes three in all.
  EXPECT_EQ(recorded(), (std::vector<std::string>{CLIENT_INIT, "isysInit", "isysInit", "isysInit"}));
}

TEST_F(LoaderTest, SqlMessageFormatter) {
  sqlca area;
  memset(&area, 0, sizeof(area));
  area.sqlcode = -204;
  char buffer[200];
  EXPECT_GT(iSqlaintp(buffer, sizeof(buffer), 79, "zybsql.mo", &area), 0);
  // Tests for a prefix: rfind with position 0 can match at the start only. The code -204 appears
  // as SQL0204N, without its sign and padded to four digits.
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
      // No answer line: the server lists the instance's directory, and this
      // machine has no instance of that name.
      {"", "", -1, 7, 1, 0},
      {"", "isysZybkivRunZYBCmd=-1", 5011, 7, 0, 1},
  };
  char host[] = "remotehost";
  char instance[] = "zybinst1";
  for (const Case& c : cases) {
    // Written anew for each case, so no answer from the previous row remains.
    ASSERT_EQ(zybWriteFile(answers, c.answer), 0);
    ZybScopedEnv fail("ZYB_PRODUCT_FAIL", c.fail);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    // The function stores 0 or 1 when it has an answer, so a 7 afterwards shows that a failure
    // left the caller's variable alone.
    unsigned exists = 7;
    EXPECT_EQ(iDoAnyDatabasesExistRemotely(host, instance, nullptr, &exists), c.rc) << c.answer;
    EXPECT_EQ(exists, c.exists) << c.answer;
    int warnings = 0, errors = 0;
    for (const ZybRecordedEvent& event : recorder.withMessage(5101)) {
      // Warnings and errors share message number 5101 and differ in the event type alone; each
      // comparison adds 1 when it holds.
      warnings += event.type == 0x4000100;
      errors += event.type == 0x4000001;
    }
    EXPECT_EQ(warnings, c.warnings) << c.answer;
    EXPECT_EQ(errors, c.errors) << c.answer;
  }
}

}  // namespace
