// Databases against the product's stand-ins with instance owners made by
// useradd: the directory scan of an instance (with failing reads and a
// failing switch), and the commit of response-file sections: a new database
// made by the command line processor as the owner (hostile paths stay one
// word), a directory-only database and a remote one catalogued, a failing
// create reported with its output; the DCS entry of a catalogue, the
// warehouse probe, and the update of the machine's other instances. Changes
// accounts, home directories and the profile registry: runs inside
// scripts/sandbox.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "zybenginetest.h"
#include "zybidb.h"
#include "zybidblist.h"
#include "zybiexec.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybiinstops.h"
#include "zybiload.h"
#include "zybimage.h"
#include "zybinsttest.h"
#include "zybiproc.h"
#include "zybiquote.h"
#include "zybischema.h"
#include "zybitasks.h"
#include "zybitblspc.h"
#include "zybiutility.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"
#include "zybsqloenv.h"
#include "zybtrap.h"
#include "zybure.h"

namespace {

const bool inSandbox = zybRequireSandbox();
const char OWNER1[] = "zybdbo1";
const char OWNER2[] = "zybdbo2";

std::string sqllib(const char* user) { return std::string("/home/") + user + "/sqllib"; }

int shell(const std::string& command) { return system(command.c_str()); }

bool logHas(const std::string& path, const std::string& text) {
  for (const std::string& line : zybReadLines(path))
    if (line.find(text) != std::string::npos) return true;
  return false;
}

class DatabaseSandboxTest : public ZybEngineTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(inSandbox);
    for (const char* user : {OWNER1, OWNER2})
      ASSERT_EQ(shell(std::string("useradd -m ") + user + " 2>/dev/null || id " + user +
                      " >/dev/null"),
                0);
  }
  void SetUp() override {
    ZybEngineTest::SetUp();
    if (HasFatalFailure()) return;
    zybLinkInstallTree(scratch + "/inst", true);
    const std::string tree = zybProductInstallDir();
    for (const char* user : {OWNER1, OWNER2}) {
      const std::string dir = sqllib(user);
      ASSERT_EQ(shell("rm -rf '" + dir + "' && mkdir -p '" + dir + "/adm' && cp '" + tree +
                      "/adm/zybstart' '" + dir + "/adm/' && ln -s '" + tree + "/bin' '" + dir +
                      "/bin' && chown -R " + user + " '" + dir + "'"),
                0);
    }
    calls = scratch + "/calls.log";
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
    chmod(calls.c_str(), 0666);
    env.emplace_back(new ZybScopedEnv("ZYB_PRODUCT_LOG", calls.c_str()));
    env.emplace_back(new ZybScopedEnv("ZYBINSTANCE", nullptr));
    env.emplace_back(new ZybScopedEnv("ZYB_PRODUCT_FAIL", nullptr));
    manager = engine->getInstanceManager();
    for (const char* user : {OWNER1, OWNER2}) {
      Instance* instance = manager->addInstance(user, 1);
      ASSERT_NE(instance, nullptr);
      instance->setExists(1);
      instance->setNodeType(1);
    }
  }
  void TearDown() override {
    ureCacheUnloadLibrary(URE_LIB_ISYS, 0);
    env.clear();
    ZybEngineTest::TearDown();
  }
  void directory(const char* user, const std::string& lines) {
    const std::string file = sqllib(user) + "/zybdbdir";
    ASSERT_EQ(zybWriteFile(file, lines), 0);
    ASSERT_EQ(shell(std::string("chown ") + user + " '" + file + "'"), 0);
  }
  std::string current() {
    char name[ZYB_CURRENT_INSTANCE_SIZE] = "";
    return manager->GetCurrentZYBInstance(name) == 0 ? name : "<failed>";
  }
  void load(const std::string& text) {
    ASSERT_EQ(engine->setResponseFile(writeFile("test.rsp", text).c_str()), 0);
  }
  // The processor's listing of the owner's directory, run as the owner.
  std::string listing(const char* user) {
    const std::string out = scratch + "/list.out";
    shell(scratch + "/inst/instance/zybiexec " + user + " zyb LIST DB DIRECTORY > '" + out + "'");
    return zybReadFile(out);
  }

  InstanceManager* manager = nullptr;
  std::string calls;
  std::vector<std::unique_ptr<ZybScopedEnv>> env;
};

TEST_F(DatabaseSandboxTest, ScanReadsTheInstancesDirectoryAndPutsTheCurrentInstanceBack) {
  directory(OWNER1, "SAMP\tSAMPLE\t0\t\t/home/zybdbo1\nFAR\tFARDB\t1\tNODE1\t\n"
                    "LOOSE\tLOOSE\t2\t\t/data/loose\n");
  ASSERT_EQ(manager->SwitchCurrentZYBInstance(OWNER2), 0);
  ZybRecorder recorder(ZYB_ON_ENGINE);
  IDataBaseList list(OWNER1);
  ASSERT_EQ(list.getCount(), 3u);
  char text[256];
  list.reset();
  IDataBase* sample = list.getNext();
  EXPECT_STREQ(sample->getAlias(text), "SAMP");
  EXPECT_STREQ(sample->getName(text), "SAMPLE");
  EXPECT_STREQ(sample->getDrive(text), "/home/zybdbo1");
  EXPECT_STREQ(sample->getDBRelease(text), "a.00");
  EXPECT_EQ(sample->getDBEntryType(), '0');
  EXPECT_TRUE(sample->exists());
  EXPECT_EQ(list.getNext()->getDBEntryType(), '1');
  EXPECT_EQ(list.getNext()->getDBEntryType(), '2');
  EXPECT_EQ(current(), OWNER2) << "the current instance is put back";
  EXPECT_TRUE(recorder.withMessage(5101).empty());

  struct Case {
    const char* what;
    const char* failure;
    const char* instance;
    int rc;
    unsigned records;
    bool opened;
  };
  const Case cases[] = {
      {"two entries, then a failing read", "isysGetNextDirectoryEntry.after=2", OWNER1, 5101, 2,
       true},
      {"the open fails", "isysOpenDirectoryScan.sqlcode=-1031", OWNER1, 5101, 0, true},
      {"an empty directory", "", OWNER2, 0, 0, true},
      {"the switch fails", "isysSwitchCurrentZYBInstance=-1390", OWNER1, 5104, 0, false},
      {"an instance the manager does not list", "", "zybnolist", 5193, 0, false},
  };
  for (const Case& c : cases) {
    recorder.events.clear();
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
    IDataBaseList scanned;
    int rc;
    {
      ZybScopedEnv fail("ZYB_PRODUCT_FAIL", c.failure);
      rc = scanned.setExistingDatabasesForInstance(c.instance);
    }
    EXPECT_EQ(rc, c.rc) << c.what;
    EXPECT_EQ(scanned.getCount(), c.records) << c.what;
    EXPECT_EQ(recorder.withMessage(5101).size(), c.rc == 5101 ? 1u : 0u) << c.what;
    EXPECT_EQ(logHas(calls, "isysOpenDirectoryScan"), c.opened) << c.what;
    if (c.rc != 5193) {
      EXPECT_EQ(current(), OWNER2) << c.what;
    }
  }
}

TEST_F(DatabaseSandboxTest, CommitCreatesCataloguesAndReportsAsTheOwner) {
  const std::string hostile = scratch + "/db place; $(touch zybpwned)";
  ASSERT_EQ(mkdir(hostile.c_str(), 0777), 0);
  chmod(scratch.c_str(), 0755);
  directory(OWNER1, "LOOSE\tLOOSE\t2\t\t/data/loose\n");
  load("INSTANCE = I1\nI1.NAME = zybdbo1\n"
       "DATABASE = D1\nD1.DATABASE_NAME = NEWDB\nD1.ALIAS = NEWA\nD1.INSTANCE = I1\n"
       "D1.PATH = " + hostile + "\n"
       "DATABASE = D2\nD2.DATABASE_NAME = LOOSE\nD2.INSTANCE = I1\n"
       "DATABASE = D3\nD3.DATABASE_NAME = FARDB\nD3.INSTANCE = I1\nD3.LOCATION = remote\n"
       "D3.SYSTEM_NAME = db.example\nD3.SVCENAME = zybsvc\n"
       "DATABASE = D4\nD4.DATABASE_NAME = PLAIN\nD4.INSTANCE = I1\n"
       "DATABASE = D5\nD5.DATABASE_NAME = BROKEN\nD5.INSTANCE = I1\nD5.PATH = /nowhere/at all\n");
  ASSERT_EQ(manager->StartZYBInstance(OWNER1), 0);
  ASSERT_EQ(manager->SwitchCurrentZYBInstance(OWNER2), 0);
  ZybRecorder recorder(ZYB_ON_ENGINE);
  std::vector<std::unique_ptr<UREIDataBase>> sections;
  for (const char* section : {"D1", "D2", "D3", "D4", "D5"})
    sections.emplace_back(new UREIDataBase(section));
  Instance* owner = nullptr;
  ASSERT_EQ(manager->getInstance(OWNER1, &owner), 0);
  InstanceIDataBaseManager* databases = owner->getInstanceIDataBaseManager();
  ASSERT_EQ(databases->getCount(), 5u) << "LOOSE from the scan, four sections";

  EXPECT_EQ(databases->commit(), 5102);
  EXPECT_EQ(current(), OWNER2) << "the current instance is put back";
  EXPECT_EQ(geteuid(), 0u);

  // The create words as the processor got them, run as the owner.
  EXPECT_TRUE(logHas(calls, "zyb CREATE DATABASE NEWDB ON " + hostile + " ALIAS NEWA")) << zybReadFile(calls);
  EXPECT_TRUE(logHas(calls, "zyb CREATE DATABASE PLAIN")) << zybReadFile(calls);
  EXPECT_FALSE(logHas(calls, "zyb CREATE DATABASE PLAIN ON"));
  for (const std::string& where : {std::string("zybpwned"), sqllib(OWNER1) + "/../zybpwned"})
    EXPECT_NE(access(where.c_str(), F_OK), 0) << "the path was not run";
  EXPECT_TRUE(sections[0]->exists());
  EXPECT_TRUE(sections[0]->isInstallCreated());
  EXPECT_EQ(sections[0]->getDBEntryType(), '0');

  // The directory-only database is catalogued in place, the remote one
  // with its node first.
  IDataBase* loose = nullptr;
  ASSERT_EQ(databases->getDatabase("LOOSE", &loose), 0);
  EXPECT_EQ(loose->getDBEntryType(), '0');
  EXPECT_EQ(sections[1]->getTarget(), loose);
  EXPECT_TRUE(logHas(calls, "isysCatalogTCPIPNode NODE001 db.example zybsvc"));
  EXPECT_TRUE(logHas(calls, "isysCatalogDataBase FARDB  1 NODE001"));

  // The failing create: its output as command-output events, then 5102.
  bool outputSent = false;
  for (const ZybRecordedEvent& event : recorder.events)
    if (event.type == (URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA) &&
        event.text.find("/nowhere/at all") != std::string::npos)
      outputSent = true;
  EXPECT_TRUE(outputSent);
  ASSERT_EQ(recorder.withMessage(5102).size(), 1u);
  EXPECT_EQ(recorder.withMessage(5102)[0].tokens, std::vector<std::string>{"BROKEN"});
  EXPECT_FALSE(sections[4]->exists());

  // What another process of the owner lists.
  const std::string listed = listing(OWNER1);
  for (const char* name : {"NEWA", "NEWDB", "LOOSE", "FARDB", "PLAIN", "Remote", "NODE001"})
    EXPECT_NE(listed.find(name), std::string::npos) << name << "\n" << listed;
  EXPECT_EQ(listed.find("BROKEN"), std::string::npos);
  EXPECT_EQ(listed.find("Local database directory only"), std::string::npos);

  // A second commit creates nothing and catalogues nothing again.
  ASSERT_EQ(zybWriteFile(calls, ""), 0);
  EXPECT_EQ(databases->commit(), 5102) << "only BROKEN is tried again";
  EXPECT_FALSE(logHas(calls, "CREATE DATABASE NEWDB"));
  EXPECT_FALSE(logHas(calls, "isysCatalogDataBase LOOSE"));
}

TEST_F(DatabaseSandboxTest, TheProcessorRefusesWhatTheRealOneWould) {
  const std::string zyb = scratch + "/inst/instance/zybiexec " + std::string(OWNER2) + " zyb ";
  const std::string out = scratch + "/zyb.out";
  auto run = [&](const std::string& words) {
    return WEXITSTATUS(shell(zyb + words + " > '" + out + "' 2>&1"));
  };
  EXPECT_NE(run("CREATE DATABASE STOPPED"), 0) << "the instance is not started";
  EXPECT_NE(zybReadFile(out).find("SQL1032N"), std::string::npos) << zybReadFile(out);
  ASSERT_EQ(manager->StartZYBInstance(OWNER2), 0);
  EXPECT_EQ(run("CREATE DATABASE ONE"), 0) << zybReadFile(out);
  EXPECT_NE(run("CREATE DATABASE one"), 0) << "the name is there";
  EXPECT_NE(run("CREATE DATABASE TWO ALIAS ONE"), 0) << "the alias is there";
  EXPECT_NE(run("CREATE DATABASE THREE ON /no/such/dir"), 0);
  EXPECT_NE(zybReadFile(out).find("SQL1052N"), std::string::npos);
  EXPECT_NE(run("CREATE DATABASE TOOLONGNAME"), 0);
  EXPECT_EQ(run("LIST DB DIRECTORY"), 0);
  EXPECT_NE(zybReadFile(out).find("Number of entries in the directory = 1"), std::string::npos)
      << zybReadFile(out);
}

// The processor's three forms, run as the owner: the statement as one word
// after -ec -v or -a -v, or word by word.
struct FormRun {
  int exitCode;
  std::string out;
};

TEST_F(DatabaseSandboxTest, EveryFormTakesTheSameStatementsAndAnswersAlike) {
  const std::string zyb = scratch + "/inst/instance/zybiexec " + std::string(OWNER2) + " zyb ";
  const std::string out = scratch + "/zyb.out";
  const std::string notify = sqllib(OWNER2) + "/zybnotify";
  const std::string one = "ONE\tONE\t0\t\t/home/zybdbo2\n";
  ASSERT_EQ(manager->StartZYBInstance(OWNER2), 0);
  struct Case {
    const char* statement;
    std::string databases;  // the owner's directory before each form runs
    int exitCode;
    int sqlcode;
    const char* shown;  // in every form's output
  } cases[] = {
      {"LIST DB DIRECTORY", "", 2, 1057, "SQL1057W"},
      {"LIST DB DIRECTORY", one, 0, 0, " Database alias                       = ONE\n"},
      {"list db directory extra", one, 4, -104, "SQL0104N"},
      {"FROB THE DATABASE", one, 4, -104, "SQL0104N  An unexpected token \"FROB\""},
      {"CREATE DATABASE TWO", one, 0, 0, "DB20000I"},
      {"CREATE DATABASE ONE", one, 4, -1005, "SQL1005N"},
      {"CREATE TOOLS CATALOG TOOLS USE EXISTING DATABASE ONE", one, 0, 0, "DB20000I"},
      {"CREATE TOOLS CATALOG TOOLS USE EXISTING DATABASE NONE", one, 4, -1013, "SQL1013N"},
      {"UPDATE NOTIFICATION LIST ADD CONTACT 'Ann'", one, 0, 0, "DB20000I"},
      {"UPDATE NOTIFICATION LIST ADD CONTACT 'Ops'", one, 2, 22013, "SQL22013W"},
      {"GET NOTIFICATION LIST", one, 0, 0, "Ops\nDB20000I"},
      {"update dbm config using SVCENAME zybsvc2", one, 4, -1093, "SQL1093N"},
  };
  auto prepare = [&](const Case& c) {
    directory(OWNER2, c.databases);
    unlink((sqllib(OWNER2) + "/zybtoolscat").c_str());
    EXPECT_EQ(zybWriteFile(notify, "Ops\n"), 0);
    EXPECT_EQ(shell(std::string("chown ") + OWNER2 + " '" + notify + "'"), 0);
  };
  auto run = [&](const Case& c, const std::string& arguments) {
    prepare(c);
    const int status = shell(zyb + arguments + " > '" + out + "' 2>&1");
    return FormRun{WEXITSTATUS(status), zybReadFile(out)};
  };
  // The statement sent to the owner's instance through the administration
  // server, with the SQL code of the record it hands back.
  auto remote = [&](const Case& c, int* sqlcode) {
    prepare(c);
    InstallProcess process(c.statement, nullptr, 1, 0, 0);
    process.setHostname("remotehost");
    process.setRemoteInstance(OWNER2);
    EXPECT_EQ(process.execute(1, 0), 0) << c.statement;
    unsigned long exitCode = 99;
    EXPECT_EQ(process.exitCode(exitCode), 0) << c.statement;
    EXPECT_EQ(process.getSQLCode(sqlcode), 0) << c.statement;
    return FormRun{static_cast<int>(exitCode), stdoutOf(process)};
  };
  auto words = [](const std::string& statement) {
    std::string quoted;
    std::istringstream in(statement);
    for (std::string word; in >> word;) quoted += " " + iShellQuote(word.c_str());
    return quoted;
  };
  for (const Case& c : cases) {
    const std::string quoted = iShellQuote(c.statement);
    const FormRun forms[] = {run(c, "-ec -v " + quoted), run(c, "-a -v " + quoted),
                             run(c, words(c.statement))};
    for (const FormRun& form : forms) {
      EXPECT_EQ(form.exitCode, c.exitCode) << c.statement << "\n" << form.out;
      EXPECT_NE(form.out.find(c.shown), std::string::npos) << c.statement << "\n" << form.out;
    }
    // The same printout in every form; -ec adds the SQL code as the last
    // line, -a the communication area.
    const std::string printout = std::string(c.statement) + "\n" + forms[2].out;
    EXPECT_EQ(forms[0].out, printout + std::to_string(c.sqlcode) + "\n") << c.statement;
    EXPECT_EQ(forms[1].out.rfind(printout + "\nSQLCA Information", 0), 0u) << forms[1].out;
    EXPECT_NE(forms[1].out.find("sqlcode: " + std::to_string(c.sqlcode) + " "), std::string::npos)
        << c.statement << "\n"
        << forms[1].out;
    // The administration server answers alike; a warning's exit code is its
    // SQL code there.
    int sqlcode = 0;
    const FormRun served = remote(c, &sqlcode);
    EXPECT_EQ(served.out, printout) << c.statement;
    EXPECT_EQ(sqlcode, c.sqlcode) << c.statement;
    EXPECT_EQ(served.exitCode, c.sqlcode > 0 ? c.sqlcode : c.exitCode) << c.statement;
  }
}

// Record files the owner replaced with a trap, read and changed by the
// superuser: the administration server's statements on the instance answer
// the I/O failure (-902) and the engine's scan of the directory fails, in
// bounded time and within a small address space, and the file a trap names
// is left alone. A record added where there is no file yet makes one the
// owner's.
TEST_F(DatabaseSandboxTest, RecordFilesTheOwnerPlantedAreRefused) {
  const std::string dir = sqllib(OWNER2);
  const std::string target = writeFile("target", "ROOT\tROOTDB\t0\t\t/root\n");
  const ZybFileState before = zybFileState(target);
  ASSERT_EQ(manager->StartZYBInstance(OWNER2), 0);
  // The SQL code the server's statement hands back.
  auto served = [](const char* statement) {
    InstallProcess process(statement, nullptr, 1, 0, 0);
    process.setHostname("remotehost");
    process.setRemoteInstance(OWNER2);
    int sqlcode = 0;
    if (process.execute(1, 0) != 0 || process.getSQLCode(&sqlcode) != 0) return 1;
    return sqlcode;
  };
  struct Case {
    const char* file;
    std::vector<const char*> statements;
    bool scanned;  // the engine's scan of the directory reads it too
  } cases[] = {
      {"zybdbdir", {"LIST DB DIRECTORY", "CREATE DATABASE TWO"}, true},
      {"zybnotify", {"GET NOTIFICATION LIST", "UPDATE NOTIFICATION LIST ADD CONTACT 'Ann'"}, false},
  };
  auto refused = [&](const Case& c) {
    int failed = 0;
    for (const char* statement : c.statements) {
      const int sqlcode = served(statement);
      if (sqlcode != -902) fprintf(stderr, "%s answered %d\n", statement, sqlcode), failed = 1;
    }
    if (c.scanned) {
      IDataBaseList scanned;
      const int rc = scanned.setExistingDatabasesForInstance(OWNER2);
      if (rc != 5101) fprintf(stderr, "the scan answered %d\n", rc), failed = 1;
    }
    return failed;
  };
  for (const Case& c : cases) {
    const std::string file = c.file;
    const std::string traps[] = {
        "ln -s '" + target + "' " + file,
        "mkfifo " + file,
        "truncate -s 3G " + file,
        "printf 'ONE\\tONE\\t0\\t\\t/x\\n' > own && ln own " + file,
    };
    for (const std::string& trap : traps) {
      SCOPED_TRACE(trap);
      ASSERT_EQ(zybAsAccount(OWNER2, "cd '" + dir + "' && rm -f " + file + " own && " + trap), 0);
      const ZybFileState planted = zybFileState(dir + "/" + file);
      EXPECT_EQ(zybRunBounded([&] { return refused(c); }, 60, 1UL << 30), 0);
      EXPECT_TRUE(zybFileState(dir + "/" + file) == planted) << "never replaced";
    }
    // One of a third owner, put there by the superuser.
    ASSERT_EQ(shell("rm -f '" + dir + "/" + file + "' && echo 'ONE' > '" + dir + "/" + file +
                    "' && chown 4722 '" + dir + "/" + file + "'"),
              0);
    EXPECT_EQ(zybRunBounded([&] { return refused(c); }, 60), 0) << "a third owner's";
    EXPECT_TRUE(zybFileState(target) == before)
        << before.text() << " became " << zybFileState(target).text();

    // Without a file the record is added, in a new file of the owner's.
    ASSERT_EQ(shell("rm -f '" + dir + "/" + file + "' '" + dir + "/own'"), 0);
    const char* adding = c.statements.back();
    EXPECT_EQ(zybRunBounded([&] { return served(adding) == 0 ? 0 : 1; }, 60, 1UL << 30), 0);
    struct stat made;
    ASSERT_EQ(lstat((dir + "/" + file).c_str(), &made), 0) << file;
    EXPECT_EQ(made.st_uid, getpwnam(OWNER2)->pw_uid) << file;
    EXPECT_EQ(made.st_mode & 07777, 0644u) << file;
    EXPECT_EQ(made.st_nlink, 1u) << file;
  }
}

// The engine's check for databases of an instance on another host reads the
// named instance's directory through the administration server.
TEST_F(DatabaseSandboxTest, RemoteDatabaseCheckReadsTheNamedInstance) {
  char host[] = "remotehost";
  char owner[] = "zybdbo2";
  char nobody[] = "zybnone";
  struct Case {
    const char* databases;
    char* instance;
    int rc;
    unsigned exists;
  } cases[] = {
      {"ONE\tONE\t0\t\t/home/zybdbo2\n", owner, 0, 1},
      {"", owner, 0, 0},
      {"ONE\tONE\t0\t\t/home/zybdbo2\n", nobody, -1, 7},
  };
  for (const Case& c : cases) {
    directory(OWNER2, c.databases);
    unsigned exists = 7;
    EXPECT_EQ(iDoAnyDatabasesExistRemotely(host, c.instance, nullptr, &exists), c.rc)
        << c.instance << " " << c.databases;
    EXPECT_EQ(exists, c.exists) << c.instance << " " << c.databases;
  }
}

TEST_F(DatabaseSandboxTest, CommitTaskStartsServersOnlyAndCommitsEveryList) {
  load("INSTANCE = I1\nI1.NAME = zybdbo1\nINSTANCE = I2\nI2.NAME = zybdbo2\n"
       "DATABASE = D1\nD1.DATABASE_NAME = SRVDB\nD1.INSTANCE = I1\n"
       "DATABASE = D2\nD2.DATABASE_NAME = CLIDB\nD2.INSTANCE = I2\nD2.LOCATION = remote\n"
       "D2.SYSTEM_NAME = far.example\nD2.SVCENAME = zybfar\n");
  Instance* client = nullptr;
  ASSERT_EQ(manager->getInstance(OWNER2, &client), 0);
  client->setNodeType(2);
  TaskBuildDBList build;
  TaskCommitDBList commit;
  ASSERT_EQ(build.isNeeded(), 1);
  EXPECT_EQ(build.getEstTime(), 2u);
  ASSERT_EQ(commit.isNeeded(), 1);
  EXPECT_EQ(commit.getEstTime(), 180u);
  EXPECT_EQ(build.execute(), 0);
  EXPECT_EQ(commit.execute(), 0);
  EXPECT_TRUE(iIsInstanceActive(OWNER1, 0)) << "the server stays running";
  EXPECT_FALSE(iIsInstanceActive(OWNER2, 0)) << "a client is never started";
  EXPECT_NE(listing(OWNER1).find("SRVDB"), std::string::npos);
  EXPECT_NE(listing(OWNER2).find("CLIDB"), std::string::npos) << "the client's list is committed";
  EXPECT_TRUE(logHas(calls, "isysCatalogTCPIPNode NODE001 far.example zybfar"));

  // A server that does not start: status 2, and its list is still committed.
  client->setNodeType(1);
  ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "zybstart=3");
  EXPECT_EQ(commit.execute(), 2);
}

TEST_F(DatabaseSandboxTest, DatabaseTasksWithoutSectionsAreNotNeeded) {
  load("INSTANCE = I1\nI1.NAME = zybdbo1\nSATELLITE_CONTROL_DATABASE = \n");
  TaskBuildDBList build;
  TaskCommitDBList commit;
  TaskPrepSatelliteDB satellite;
  EXPECT_EQ(build.isNeeded(), 0);
  EXPECT_EQ(commit.isNeeded(), 0);
  EXPECT_EQ(build.getEstTime(), 2u);
  EXPECT_EQ(commit.getEstTime(), 180u);
  EXPECT_EQ(satellite.isNeeded(), 0) << "an empty value";
  load("SATELLITE_CONTROL_DATABASE = SAT1\n");
  EXPECT_EQ(satellite.isNeeded(), 1);
  EXPECT_EQ(satellite.execute(), 0);
}

// The global registry's set-up: made when absent (with final modes: never
// writable by other users), kept when one of its files is there, the host
// name recorded through the registry command, failures reported.
TEST_F(DatabaseSandboxTest, GlobalRegistryTaskMakesRecordsAndReports) {
  const std::string global = "/var/zyb/v81/default.env";
  const std::string profiles = "/var/zyb/v81/profiles.reg";
  char host[256] = "";
  ASSERT_EQ(iGetHostName(host, sizeof(host)), 0);
  load("ZYB_ENABLE_LDAP = NO\n");
  struct Case {
    const char* what;
    const char* before;    // shell command run first
    const char* failure;   // ZYB_PRODUCT_FAIL
    int status;
    bool hostRecorded;
  };
  const Case cases[] = {
      {"no registry", "rm -rf /var/zyb", "", 0, true},
      {"only the profile list", "rm -rf /var/zyb && mkdir -p /var/zyb/v81 && "
                                "echo kept > /var/zyb/v81/profiles.reg", "", 0, true},
      {"the registry command fails", "rm -rf /var/zyb", "zybiset=3", 2, false},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(shell(c.before), 0) << c.what;
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskSetDefGlobalProfReg task;
    ASSERT_EQ(task.isNeeded(), 1);
    int status;
    {
      ZybScopedEnv fail("ZYB_PRODUCT_FAIL", c.failure);
      status = task.execute();
    }
    EXPECT_EQ(status, c.status) << c.what;
    const bool recorded =
        zybReadFile(global).find(std::string("ZYBSYSTEM='") + host + "'") != std::string::npos;
    EXPECT_EQ(recorded, c.hostRecorded) << c.what << "\n" << zybReadFile(global);
    for (const std::string& file : {global, profiles}) {
      struct stat info {};
      if (stat(file.c_str(), &info) != 0) continue;
      EXPECT_EQ(info.st_uid, 0u) << file;
      EXPECT_EQ(info.st_mode & 0002, 0u) << file << ": writable by any user";
    }
    if (c.status == 2) {
      ASSERT_EQ(recorder.withMessage(5059).size(), 1u) << c.what;
      EXPECT_EQ(recorder.withMessage(5059)[0].tokens,
                (std::vector<std::string>{"ZYBSYSTEM", host, "3"}));
    } else {
      EXPECT_TRUE(recorder.withMessage(5059).empty()) << c.what;
    }
    if (std::string(c.what) == "only the profile list") {
      EXPECT_EQ(zybReadFile(profiles), "kept\n") << "not made again";
    }
  }
  TaskCommitGlobalProfileRegistry commit;
  EXPECT_EQ(commit.isNeeded(), 1);
  EXPECT_EQ(commit.execute(), 0);
}

// The machine's instances that the response file does not name: neither
// can be updated here (no library link), so the running one gets the update
// command and the stopped one the drop command; the file-link manager's
// instance its own commands; a named instance is left alone.
TEST_F(DatabaseSandboxTest, UpdateTaskTellsWhichCommandToRun) {
  const std::string commands = scratch + "/inst/instance/";
  struct Case {
    const char* what;
    bool fileLink;
    bool named;
    std::vector<std::vector<std::string>> running;  // 5368 tokens
    std::vector<std::vector<std::string>> stopped;  // 5595 tokens
  };
  const Case cases[] = {
      {"ordinary instances", false, false, {{OWNER1, commands + "zybiupdt"}},
       {{OWNER2, commands + "zybidrop"}}},
      {"the file-link manager's", true, false, {{OWNER1, commands + "tirvupdt"}},
       {{OWNER2, commands + "zybidrop"}}},
      {"a named instance is left alone", false, true, {}, {{OWNER2, commands + "zybidrop"}}},
  };
  ASSERT_EQ(manager->StartZYBInstance(OWNER1), 0);
  Instance* first = nullptr;
  ASSERT_EQ(manager->getInstance(OWNER1, &first), 0);
  for (const Case& c : cases) {
    if (c.fileLink) {
      ASSERT_EQ(manager->setTirvInstance(first), 0);
    }
    first->setRspSetID(c.named ? "I1" : "");
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskUpdateInstances task;
    ASSERT_EQ(task.isNeeded(), 1) << c.what;
    EXPECT_EQ(task.execute(), 2) << c.what;
    std::vector<std::vector<std::string>> running, stopped;
    for (const ZybRecordedEvent& event : recorder.withMessage(5368)) running.push_back(event.tokens);
    for (const ZybRecordedEvent& event : recorder.withMessage(5595)) stopped.push_back(event.tokens);
    EXPECT_EQ(running, c.running) << c.what;
    EXPECT_EQ(stopped, c.stopped) << c.what;
    EXPECT_EQ(recorder.withMessage(5369).size(), 1u) << c.what;
    EXPECT_TRUE(recorder.withMessage(5515).empty());
  }
}

// Instances the response file does not name whose directories and node
// type's template are in place: each is updated by the update command, or
// reported with the command to run when the command refuses or fails.
TEST_F(DatabaseSandboxTest, UpdateTaskUpdatesWhatItCanAndReportsTheRest) {
  const std::string install = scratch + "/inst";
  const std::string update = install + "/instance/zybiupdt";
  ASSERT_EQ(shell("head -c 4096 /dev/zero > '" + install + "/cfg/zybsysmp'"), 0);
  // The update command lays the links to the product's tree it runs from.
  const std::string tree = zybProductInstallDir();
  const std::string old = scratch + "/oldlib";
  ASSERT_EQ(mkdir(old.c_str(), 0755), 0);
  for (const char* user : {OWNER1, OWNER2}) {
    Instance* instance = nullptr;
    ASSERT_EQ(manager->getInstance(user, &instance), 0);
    instance->setOldNodeType(4);
  }
  struct Case {
    const char* what;
    const char* failure;     // ZYB_PRODUCT_FAIL
    bool secondRegistered;   // OWNER2 in the profile registry
    std::vector<std::string> updated;               // 5515 names
    std::vector<std::vector<std::string>> failed;   // 5370 tokens
  };
  const std::string code = "5370";
  const Case cases[] = {
      {"both updated", "", true, {OWNER1, OWNER2}, {}},
      {"the command fails", "zybiupdt=3", true, {},
       {{OWNER1, code, update}, {OWNER2, code, update}}},
      {"an instance the registry does not list", "", false, {OWNER1}, {{OWNER2, code, update}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sqloPRegProfilePE(SQLO_PROF_DELETE_REGISTRY, nullptr, -1);
    ASSERT_EQ(sqloPRegProfilePE(SQLO_PROF_CREATE_REGISTRY, nullptr, -1), 0);
    for (const char* user : {OWNER1, OWNER2}) {
      if (user == OWNER2 && !c.secondRegistered) continue;
      std::string name = user;
      ASSERT_EQ(sqloPRegProfilePE(SQLO_PROF_ADD_INSTANCE, &name[0], SQLO_NODE_INSTANCE), 0);
      // The library link points elsewhere until an update lays it again.
      ASSERT_EQ(shell("rm -f '" + sqllib(user) + "/lib' && ln -s '" + old + "' '" +
                      sqllib(user) + "/lib' && chown -h " + user + " '" + sqllib(user) + "/lib'"),
                0);
    }
    if (!c.secondRegistered) {
      ASSERT_EQ(shell("rm -f '" + sqllib(OWNER2) + "/lib' && ln -s '" + old + "' '" +
                      sqllib(OWNER2) + "/lib'"),
                0);
    }
    ASSERT_EQ(zybWriteFile(calls, ""), 0);
    ZybRecorder recorder(ZYB_ON_ENGINE);
    TaskUpdateInstances task;
    ASSERT_EQ(task.isNeeded(), 1);
    int status;
    {
      ZybScopedEnv fail("ZYB_PRODUCT_FAIL", c.failure);
      status = task.execute();
    }
    std::vector<std::string> updated;
    for (const ZybRecordedEvent& event : recorder.withMessage(5515))
      updated.push_back(event.tokens.at(0));
    std::vector<std::vector<std::string>> failed;
    for (const ZybRecordedEvent& event : recorder.withMessage(5370)) failed.push_back(event.tokens);
    EXPECT_EQ(updated, c.updated);
    EXPECT_EQ(failed, c.failed);
    size_t outputs = 0;
    for (const ZybRecordedEvent& event : recorder.events)
      if (event.text.rfind("zybiupdt: ", 0) == 0) ++outputs;
    EXPECT_EQ(outputs, c.failed.size()) << "the command's output reaches the log";
    EXPECT_EQ(status, c.failed.empty() ? 0 : 2);
    EXPECT_EQ(recorder.withMessage(5369).size(), c.failed.empty() ? 0u : 1u);
    EXPECT_TRUE(recorder.withMessage(5368).empty());
    EXPECT_TRUE(recorder.withMessage(5595).empty());
    for (const char* user : {OWNER1, OWNER2})
      EXPECT_TRUE(logHas(calls, std::string("zybiupdt -k ") + user)) << zybReadFile(calls);
    for (const char* user : {OWNER1, OWNER2}) {
      char target[1024] = "";
      const ssize_t length =
          readlink((sqllib(user) + "/lib").c_str(), target, sizeof(target) - 1);
      ASSERT_GT(length, 0) << user;
      const bool updatedHere =
          std::find(c.updated.begin(), c.updated.end(), user) != c.updated.end();
      EXPECT_EQ(std::string(target, static_cast<size_t>(length)),
                updatedHere ? tree + "/lib" : old)
          << user;
    }
  }
  // A running instance the command refuses, whoever asks.
  ASSERT_EQ(manager->StartZYBInstance(OWNER1), 0);
  const std::string out = scratch + "/update.out";
  EXPECT_NE(shell("'" + update + "' -k " + OWNER1 + " > '" + out + "' 2>&1"), 0);
  EXPECT_NE(zybReadFile(out).find("is running"), std::string::npos) << zybReadFile(out);
  // The process's registry is closed with its files, as the other tests expect it.
  sqloPRegProfilePE(SQLO_PROF_DELETE_REGISTRY, nullptr, -1);
}

// A database whose authentication goes through a gateway gets its DCS entry
// between the node and the database; a failing DCS entry catalogues no
// database. The current instance is put back either way.
TEST_F(DatabaseSandboxTest, CatalogueAddsTheDcsEntryBeforeTheDatabase) {
  Instance* owner = nullptr;
  ASSERT_EQ(manager->getInstance(OWNER1, &owner), 0);
  ASSERT_EQ(manager->SwitchCurrentZYBInstance(OWNER2), 0);
  IDataBase gateway("HOSTDB", "HOSTA", "", "", IDB_ENTRY_REMOTE, owner, 0, "host.example", 0,
                    IDB_AUTH_DCS, "zybhost");
  gateway.setNodeName("NODE007");
  EXPECT_EQ(manager->catalogDataBaseInInstance(OWNER1, &gateway), 0);
  std::vector<std::string> catalogued;
  for (const std::string& line : zybReadLines(calls))
    if (line.rfind("isysCatalog", 0) == 0) catalogued.push_back(line);
  const std::vector<std::string> expected = {"isysCatalogTCPIPNode NODE007 host.example zybhost",
                                             "isysCatalogDCSDatabase HOSTDB HOSTDB",
                                             "isysCatalogDataBase HOSTDB HOSTA 1 NODE007 "};
  EXPECT_EQ(catalogued, expected);
  EXPECT_EQ(zybReadFile(sqllib(OWNER1) + "/zybdcsdir"), "HOSTDB\tHOSTDB\n");
  EXPECT_EQ(current(), OWNER2);
  const std::string listed = listing(OWNER1);
  EXPECT_NE(listed.find("HOSTA"), std::string::npos) << listed;

  IDataBase refused("HOSTDB2", "HOSTB", "", "", IDB_ENTRY_LOCAL, owner, 1, "", 0, IDB_AUTH_DCS,
                    "");
  ASSERT_EQ(zybWriteFile(calls, ""), 0);
  {
    ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "isysCatalogDCSDatabase=-1005");
    EXPECT_NE(manager->catalogDataBaseInInstance(OWNER1, &refused), 0);
  }
  EXPECT_TRUE(logHas(calls, "isysCatalogDCSDatabase HOSTDB2 HOSTDB2")) << zybReadFile(calls);
  EXPECT_FALSE(logHas(calls, "isysCatalogDataBase HOSTDB2"));
  EXPECT_EQ(current(), OWNER2);
  EXPECT_EQ(listing(OWNER1).find("HOSTB"), std::string::npos);
}

// The warehouse probe over the current instance's databases: each is
// connected to (its instance started for it and stopped again), the control
// database's name is handed back; a failing probe is reported with the
// engine's answer and finds nothing, and a role once found is kept.
TEST_F(DatabaseSandboxTest, WarehouseProbeNamesTheControlDatabases) {
  directory(OWNER1, "WH\tWHDB\t0\t\t/home/zybdbo1\nPLAIN\tPLAINDB\t0\t\t/home/zybdbo1\n");
  ASSERT_EQ(zybWriteFile(sqllib(OWNER1) + "/zybtables",
                         "WHDB\tBUSINESSVIEW\nPLAINDB\tORDERS\n"),
            0);
  ASSERT_EQ(manager->SwitchCurrentZYBInstance(OWNER1), 0);
  IDataBaseManager machine;
  ASSERT_EQ(machine.setExistingDatabasesForInstance(OWNER1), 0);
  ASSERT_EQ(machine.getCount(), 2u);
  IDataBaseManager* databases = &machine;
  ZybRecorder recorder(ZYB_ON_ENGINE);
  char names[64] = "";
  EXPECT_EQ(databases->RetrieveWHDatabases(names, sizeof(names), nullptr), 0);
  EXPECT_STREQ(names, "WHDB;");
  EXPECT_FALSE(iIsInstanceActive(OWNER1, 0)) << "started for the probe, stopped again";
  EXPECT_EQ(current(), OWNER1);
  for (const char* alias : {"WH", "PLAIN"})
    EXPECT_TRUE(logHas(calls, std::string("isysConnectToDataBase ") + alias)) << alias;
  EXPECT_TRUE(logHas(calls, "businessview"));
  EXPECT_TRUE(recorder.withMessage(5225).empty());

  ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "isysDetectTableInDatabase=-204");
  char again[64] = "";
  EXPECT_EQ(databases->RetrieveWHDatabases(again, sizeof(again), nullptr), 0);
  EXPECT_STREQ(again, "WHDB;") << "the role found before is kept";
  ASSERT_EQ(recorder.withMessage(5225).size(), 1u);
  EXPECT_EQ(recorder.withMessage(5225)[0].tokens,
            (std::vector<std::string>{"PLAINDB", "-204", "42704", "-204",
                                      "The table could not be looked for."}));
  EXPECT_FALSE(iIsInstanceActive(OWNER1, 0));
}

// Schemas and tablespaces of a database of the stand-in's store: collected
// on the first request only, switching to the database's instance and back.
TEST_F(DatabaseSandboxTest, SchemasAndTablespacesComeFromTheStore) {
  directory(OWNER1, "SAMP\tSAMPLE\t0\t\t/home/zybdbo1\nEMPTY\tEMPTY\t0\t\t/home/zybdbo1\n");
  ASSERT_EQ(zybWriteFile(sqllib(OWNER1) + "/zybschemas", "SAMPLE\tSYSCAT\nSAMPLE\tAPP\n"), 0);
  ASSERT_EQ(zybWriteFile(sqllib(OWNER1) + "/zybtbspaces", "SAMPLE\tUSERSPACE1\n"), 0);
  ASSERT_EQ(manager->SwitchCurrentZYBInstance(OWNER2), 0);
  Instance* owner = nullptr;
  ASSERT_EQ(manager->getInstance(OWNER1, &owner), 0);
  InstanceIDataBaseManager* databases = owner->getInstanceIDataBaseManager();
  IDataBase* sample = nullptr;
  IDataBase* empty = nullptr;
  ASSERT_EQ(databases->getDatabase("SAMP", &sample), 0);
  ASSERT_EQ(databases->getDatabase("EMPTY", &empty), 0);

  IDataBaseSchemaMgr* schemas = sample->getSchemaMgr(nullptr);
  EXPECT_EQ(schemas->getState(), 0);
  EXPECT_EQ(schemas->getCount(), 2u);
  EXPECT_EQ(schemas->isSchemaInDataBase("syscat"), 1);
  EXPECT_EQ(schemas->isSchemaInDataBase(""), 0);
  EXPECT_EQ(current(), OWNER2) << "switched back";
  EXPECT_FALSE(iIsInstanceActive(OWNER1, 0)) << "started for the read, stopped again";
  ASSERT_EQ(zybWriteFile(calls, ""), 0);
  sample->getSchemaMgr(nullptr);
  EXPECT_FALSE(logHas(calls, "isysGetSchemaNames")) << "collected once";

  EXPECT_EQ(empty->getSchemaMgr(nullptr)->getState(), 2) << "a count of 0";
  ASSERT_EQ(zybWriteFile(calls, ""), 0);
  empty->getSchemaMgr(nullptr);
  EXPECT_FALSE(logHas(calls, "isysGetSchemaNames")) << "not asked again";

  ITablespaceMgr* tablespaces = nullptr;
  {
    ZybScopedEnv more("ZYB_PRODUCT_FAIL", "isysOpenTablespaceQuery.extra=2");
    ASSERT_EQ(manager->SwitchCurrentZYBInstance(OWNER1), 0);
    tablespaces = sample->getTablespaceMgr(nullptr);
  }
  EXPECT_EQ(tablespaces->getState(), 0);
  EXPECT_EQ(tablespaces->getCount(), 1u) << "only the filled records";
  EXPECT_EQ(tablespaces->isTablespaceInDataBase("userspace1"), 1);

  // A failing schema read: 5114, without the engine's details for 120.
  IDataBase* loose = databases->addExistingDataBase("SAMPLE", "SAMP2", "", "", '0', owner);
  ASSERT_EQ(zybWriteFile(sqllib(OWNER1) + "/zybdbdir",
                         zybReadFile(sqllib(OWNER1) + "/zybdbdir") +
                             "SAMP2\tSAMPLE\t0\t\t/home/zybdbo1\n"),
            0);
  ZybRecorder recorder(ZYB_ON_ENGINE);
  {
    ZybScopedEnv fail("ZYB_PRODUCT_FAIL", "isysGetSchemaNames=120");
    EXPECT_EQ(loose->getSchemaMgr(nullptr)->getState(), 2);
  }
  ASSERT_EQ(recorder.withMessage(5114).size(), 1u);
  EXPECT_EQ(recorder.withMessage(5114)[0].tokens, (std::vector<std::string>{"SAMPLE", "120"}));
}

// Directory services are off while a database is created and on again
// afterwards, also when the create fails; an instance without them on is
// not touched.
TEST_F(DatabaseSandboxTest, LdapIsOffAroundTheCreateWhateverItGives) {
  ASSERT_EQ(shell("rm -rf /var/zyb"), 0);
  ASSERT_EQ(sqloPRegProfilePE(SQLO_PROF_CREATE_REGISTRY, nullptr, -1), 0);
  for (const char* user : {OWNER1, OWNER2}) {
    std::string name = user;
    ASSERT_EQ(sqloPRegProfilePE(SQLO_PROF_ADD_INSTANCE, &name[0], -1), 0);
  }
  ASSERT_EQ(iAddProfileRegVar(nullptr, "ZYB_ENABLE_LDAP", "YES", OWNER1, -1), 0);
  load("INSTANCE = I1\nI1.NAME = zybdbo1\nINSTANCE = I2\nI2.NAME = zybdbo2\n"
       "DATABASE = D1\nD1.DATABASE_NAME = LDAPDB\nD1.INSTANCE = I1\nD1.PATH = /nowhere\n"
       "DATABASE = D2\nD2.DATABASE_NAME = PLAIN2\nD2.INSTANCE = I2\n");
  for (const char* user : {OWNER1, OWNER2}) ASSERT_EQ(manager->StartZYBInstance(user), 0);
  UREIDataBase failing("D1");
  UREIDataBase plain("D2");
  ASSERT_EQ(zybWriteFile(calls, ""), 0);
  EXPECT_EQ(failing.commit(), 5109);
  EXPECT_EQ(plain.commit(), 0);
  std::vector<std::string> sets;
  for (const std::string& line : zybReadLines(calls))
    if (line.rfind("zybiset ", 0) == 0) sets.push_back(line);
  EXPECT_EQ(sets, (std::vector<std::string>{"zybiset zybdbo1 ZYB_ENABLE_LDAP=NO",
                                            "zybiset zybdbo1 ZYB_ENABLE_LDAP=YES"}));
  char variable[] = "ZYB_ENABLE_LDAP";
  char value[256] = "";
  ASSERT_EQ(sqloPRegValuePE(SQLO_PREG_GET, nullptr, variable, value, OWNER1, -1), 0);
  EXPECT_STREQ(value, "YES");
}

}  // namespace
