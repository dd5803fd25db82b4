// The database section step, the database checks and the role database and
// schema steps over small response files, in a silent install and in the
// wizard, with the project's own message texts. The accounts named here do
// not exist on the machine: a database user is one the install creates, or
// none (the checks against existing accounts and instance catalogues run in
// the sandbox, dbsteps_sbx_test).
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "zybdbprobes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybivaldb.h"
#include "zybivaldbbase.h"
#include "zybivaldbrole.h"
#include "zybsteptest.h"
#include "zybure.h"

namespace {

const ZybStepOutcome kValid = {0, 0, {}};

// Two instances whose owners and fenced users the install creates, and the
// administration server's user.
const char kInstances[] =
    "INSTANCE = inst1\ninst1.NAME = zybone\ninst1.PASSWORD = OnePw1\n"
    "inst1.FENCED_USERNAME = zybfone\ninst1.FENCED_PASSWORD = FenPw1\n"
    "INSTANCE = inst2\ninst2.NAME = zybtwo\ninst2.PASSWORD = TwoPw2\n"
    "inst2.FENCED_USERNAME = zybftwo\ninst2.FENCED_PASSWORD = FenPw2\n"
    "KIV_USERNAME = zybkivu\nKIV_PASSWORD = KivPw3\n";
// The database section db1, without its location.
const char kDatabase[] = "DATABASE = db1\ndb1.DATABASE_NAME = SAMPLE\ndb1.INSTANCE = inst1\n";
const char kLocal[] = "db1.LOCATION = LOCAL\n";
const char kRemote[] =
    "db1.LOCATION = REMOTE\ndb1.SYSTEM_NAME = dbhost\ndb1.SVCENAME = zybsvc\n";
const char kOwner[] = "db1.USERNAME = zybone\ndb1.PASSWORD = OnePw1\n";

std::string text(int number) { return zybStepText(number, {}); }

class DbStepsTest : public ZybStepTest {
 protected:
  // A role step: in a silent install without a prefix (its pointer finds
  // the section), in the wizard with the page's section db1.
  template <typename Step>
  void runRoleCases(const std::vector<Case>& cases, unsigned long id) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      load(c.file, c.below);
      Step silentStep;
      EXPECT_EQ(silentStep.getID(), id);
      expect(silentStep, true, c.silent, c.given);
      Step wizardStep;
      wizardStep.setPrefix("db1");
      expect(wizardStep, false, c.wizard, c.given);
    }
  }
};

// ---------------------------------------------------------------------------
// The database section step
// ---------------------------------------------------------------------------

TEST_F(DbStepsTest, SectionStepChecksOneDatabaseSectionInASilentInstall) {
  const std::string db = std::string(kInstances) + kDatabase;
  const std::string local = db + kLocal;
  const std::string remote = db + kRemote;
  const std::vector<Case> cases = {
      {"local", local, "", {}, kValid, kValid},
      {"local in small letters", db + "db1.LOCATION = local\n", "", {}, kValid, kValid},
      {"local with a path", local + "db1.PATH = /data/zyb\n", "", {}, kValid, kValid},
      {"local with a path without value", local, "", {{"db1.PATH", ""}}, {4, 5286, {""}}, kValid},
      {"local with a path too long to read", local, "", {{"db1.PATH", "/" + std::string(1023, 'p')}},
       {4, 5286, {"/" + std::string(1023, 'p')}}, kValid},
      {"local with a host without value", local, "", {{"db1.SYSTEM_NAME", ""}}, {1, 5296, {"db1"}},
       kValid},
      {"local with a host", local + "db1.SYSTEM_NAME = dbhost\n", "", {}, {1, 5296, {"db1"}},
       kValid},
      {"local with a service", local + "db1.SVCENAME = zybsvc\n", "", {},
       {1, 5287, {"zybsvc", ""}}, kValid},
      {"local with a service without value", local, "", {{"db1.SVCENAME", ""}}, {1, 5287, {"", ""}},
       kValid},
      {"no location", db, "", {}, {1, 5294, {"db1"}}, kValid},
      {"a location of nine characters", db, "db1.LOCATION = REMOTEXYZ", {}, {1, 5294, {"db1"}},
       kValid},
      {"a location that is neither", db, "db1.LOCATION = LAN", {}, {1, 5293, {}}, kValid},
      {"no database name", std::string(kInstances) + "DATABASE = db1\ndb1.INSTANCE = inst1\n" + kLocal,
       "", {}, {1, 5295, {}}, kValid},
      {"no instance", std::string(kInstances) + "DATABASE = db1\ndb1.DATABASE_NAME = SAMPLE\n" +
                          kLocal,
       "", {}, {1, 5290, {"db1"}}, kValid},
      {"an instance in another case", local, "", {{"db1.INSTANCE", "INST2"}}, kValid, kValid},
      {"an instance that is not listed", local, "", {{"db1.INSTANCE", "inst9"}},
       {1, 5290, {"db1"}}, kValid},
      {"remote", remote, "", {}, kValid, kValid},
      {"remote in mixed case with an alias", db + "db1.SYSTEM_NAME = dbhost\ndb1.SVCENAME = zybsvc\n"
                                                   "db1.ALIAS = FARDB\n",
       "db1.LOCATION = Remote", {}, kValid, kValid},
      {"remote without host", db + "db1.LOCATION = REMOTE\ndb1.SVCENAME = zybsvc\n", "", {},
       {1, 5288, {"db1"}}, kValid},
      {"remote without service", db + "db1.LOCATION = REMOTE\ndb1.SYSTEM_NAME = dbhost\n", "", {},
       {1, 5289, {"db1"}}, kValid},
      {"remote with a path", remote + "db1.PATH = /data/zyb\n", "", {}, {1, 5291, {}}, kValid},
      {"remote with a path without value", remote, "", {{"db1.PATH", ""}}, kValid, kValid},
      {"remote with an alias without value", remote, "", {{"db1.ALIAS", ""}}, {4, 5292, {"db1"}},
       kValid},
      {"remote with an alias of nine characters", remote, "db1.ALIAS = FARDBNINE", {},
       {4, 5292, {"db1"}}, kValid},
  };
  runCases<IValidatorDatabase>(cases, "db1", 8);
}

TEST_F(DbStepsTest, SectionStepWithoutASection) {
  load(std::string(kInstances) + kDatabase + kLocal);
  IValidatorDatabase step;
  expect(step, true, {1, 5361, {}});
  expect(step, false, kValid);
}

// ---------------------------------------------------------------------------
// The database checks
// ---------------------------------------------------------------------------

TEST_F(DbStepsTest, LocationIsLocalOrRemote) {
  const std::string db = std::string(kInstances) + kDatabase;
  const std::vector<Case> cases = {
      {"local", db + kLocal, "", {}, kValid, kValid},
      {"remote in mixed case", db, "db1.LOCATION = Remote", {}, {7, 0, {}}, {7, 0, {}}},
      {"another value", db, "db1.LOCATION = lan", {}, {1, 5354, {"db1"}}, {4, 5354, {"db1"}}},
      {"absent", db, "", {}, {1, 5260, {}}, {5, 5260, {}}},
      {"empty", db, "", {{"db1.LOCATION", ""}}, {1, 5260, {}}, {5, 5260, {}}},
  };
  runCases<LocationProbe>(cases, "db1", 901);
}

TEST_F(DbStepsTest, NameAndInstanceMustBeReadable) {
  const std::string local = std::string(kInstances) + kDatabase + kLocal;
  const std::string remote = std::string(kInstances) + kDatabase + kRemote;
  const std::string longName(81, 'n');
  const std::vector<Case> cases = {
      {"local database of a new instance", local, "", {}, kValid, kValid},
      {"remote database", remote, "", {}, kValid, kValid},
      {"no database name", local, "", {{"db1.DATABASE_NAME", ""}}, {1, 5295, {}}, {4, 5295, {}}},
      {"database name too long to read", local, "", {{"db1.DATABASE_NAME", longName}},
       {1, 5347, {longName}}, {4, 5347, {longName}}},
      {"no instance", local, "", {{"db1.INSTANCE", ""}}, {1, 5290, {"db1"}}, {4, 5290, {"db1"}}},
      {"an instance section without a name", local, "", {{"inst1.NAME", ""}}, {1, 5290, {"db1"}},
       {4, 5290, {"db1"}}},
      {"an instance section name too long to read", local, "",
       {{"db1.INSTANCE", std::string(81, 'i')}}, {1, 5348, {std::string(81, 'i')}},
       {4, 5348, {std::string(81, 'i')}}},
      {"an instance's name that cannot be read", local, "", {{"inst1.NAME", "!5015"}},
       {1, 5348, {"inst1"}}, {4, 5348, {"inst1"}}},
  };
  runCases<NameInstanceProbe>(cases, "db1", 902);
}

TEST_F(DbStepsTest, UserAndPasswordOfADatabase) {
  const std::string local = std::string(kInstances) + kDatabase + kLocal;
  const std::string remote = std::string(kInstances) + kDatabase + kRemote;
  const std::string longUser(31, 'u');
  const std::vector<Case> cases = {
      {"the owner of the first instance", local + kOwner, "", {}, kValid, kValid},
      {"the owner with another password", local + "db1.USERNAME = zybone\ndb1.PASSWORD = OnePw9\n",
       "", {}, {1, 5356, {"zybone"}}, {4, 5356, {"zybone"}}},
      {"the fenced user of the second instance",
       local + "db1.USERNAME = zybftwo\ndb1.PASSWORD = FenPw2\n", "", {}, kValid,
       {4, 5550, {}}},
      {"the fenced user with the password in another case",
       local + "db1.USERNAME = zybftwo\ndb1.PASSWORD = fenpw2\n", "", {}, {1, 5356, {"zybftwo"}},
       {4, 5550, {}}},
      {"the fenced user of the first instance",
       local + "db1.USERNAME = zybfone\ndb1.PASSWORD = FenPw1\n", "", {}, kValid, kValid},
      {"the owner of the second instance",
       local + "db1.USERNAME = zybtwo\ndb1.PASSWORD = TwoPw2\n", "", {}, kValid, {4, 5550, {}}},
      {"the administration server's user",
       local + "db1.USERNAME = zybkivu\ndb1.PASSWORD = KivPw3\n", "", {}, kValid, kValid},
      {"a user nobody makes", local + "db1.USERNAME = zybnone\ndb1.PASSWORD = NonePw4\n", "", {},
       {1, 5550, {}}, {4, 5550, {}}},
      {"a name in another case is another user",
       local + "db1.USERNAME = ZybOne\ndb1.PASSWORD = OnePw1\n", "", {}, {1, 5550, {}},
       {4, 5550, {}}},
      {"a remote database needs no account", remote + "db1.USERNAME = zybnone\n"
                                                      "db1.PASSWORD = NonePw4\n",
       "", {}, kValid, kValid},
      {"no user", local + "db1.PASSWORD = OnePw1\n", "", {}, {1, 5375, {"db1.USERNAME"}},
       {5, 5375, {"db1.USERNAME"}}},
      {"an empty user", local + kOwner, "", {{"db1.USERNAME", ""}}, {1, 5539, {"SAMPLE"}},
       {4, 5539, {"SAMPLE"}}},
      {"a user too long to read", local + "db1.PASSWORD = OnePw1\n", "db1.USERNAME = " + longUser,
       {}, {1, 5540, {longUser, "SAMPLE"}}, {4, 5540, {longUser, "SAMPLE"}}},
      {"no password", local + "db1.USERNAME = zybone\n", "", {}, {1, 5355, {"SAMPLE"}},
       {4, 5355, {"SAMPLE"}}},
      {"an empty password", local + kOwner, "", {{"db1.PASSWORD", ""}}, {1, 5355, {"SAMPLE"}},
       {4, 5355, {"SAMPLE"}}},
      {"a password of 43 characters", local + "db1.USERNAME = zybone\n",
       "db1.PASSWORD = " + std::string(43, 'w'), {}, {1, 5356, {"zybone"}},
       {4, 5356, {"zybone"}}},
      {"an empty password of a remote database", remote + kOwner, "", {{"db1.PASSWORD", ""}},
       {1, 5355, {"SAMPLE"}}, {4, 5355, {"SAMPLE"}}},
  };
  runCases<UserProbe>(cases, "db1", 903);
}

TEST_F(DbStepsTest, UserCheckWithoutALocationChecksTheAccount) {
  load(std::string(kInstances) + kDatabase + "db1.USERNAME = zybnone\ndb1.PASSWORD = NonePw4\n");
  struct UserOnly : IValidatorDBBase {
    int isValid(char** message) override { return isValidDBUserPasswd(message); }
    unsigned long getID() const override { return 906; }
  } step;
  step.setPrefix("db1");
  EXPECT_EQ(step.getDBMode(), IValidatorDBBase::NOT_SET);
  expect(step, true, {1, 5550, {}});
}

TEST_F(DbStepsTest, SchemaMustBeGiven) {
  const std::vector<Case> cases = {
      {"given", "TOOLS_CATALOG_SCHEMA = TOOLS\n", "", {}, kValid, kValid},
      {"thirty characters", "PROD = VANTRIL\n", "TOOLS_CATALOG_SCHEMA = " + std::string(30, 's'),
       {}, kValid, kValid},
      {"absent", "PROD = VANTRIL\n", "", {}, {1, 5357, {}}, {4, 5357, {}}},
      {"empty", "PROD = VANTRIL\n", "", {{"TOOLS_CATALOG_SCHEMA", ""}}, {1, 5357, {}},
       {4, 5357, {}}},
      {"thirty-one characters", "PROD = VANTRIL\n",
       "TOOLS_CATALOG_SCHEMA = " + std::string(31, 's'), {}, {1, 5358, {std::string(31, 's')}},
       {4, 5358, {std::string(31, 's')}}},
  };
  runCases<SchemaProbe>(cases, "db1", 904);
}

TEST_F(DbStepsTest, HostAndServiceOfARemoteDatabase) {
  const std::string db = std::string(kInstances) + kDatabase + "db1.LOCATION = REMOTE\n";
  const std::string host = db + "db1.SYSTEM_NAME = dbhost\n";
  const std::string role = text(1041);
  const std::vector<Case> cases = {
      {"both", host + "db1.SVCENAME = zybsvc\n", "", {}, kValid, kValid},
      {"no host", db + "db1.SVCENAME = zybsvc\n", "", {}, {1, 5288, {"SAMPLE"}},
       {5, 5596, {role}}},
      {"an empty host", db + "db1.SVCENAME = zybsvc\n", "", {{"db1.SYSTEM_NAME", ""}},
       {1, 5288, {"SAMPLE"}}, {4, 5596, {role}}},
      {"a host too long to read", db + "db1.SVCENAME = zybsvc\n",
       "db1.SYSTEM_NAME = " + std::string(256, 'h'), {}, {1, 5256, {std::string(256, 'h')}},
       {4, 5256, {std::string(256, 'h')}}},
      {"no service", host, "", {}, {1, 5289, {"SAMPLE"}}, {4, 5289, {"SAMPLE"}}},
      {"an empty service", host, "", {{"db1.SVCENAME", ""}}, {1, 5289, {"SAMPLE"}},
       {4, 5289, {"SAMPLE"}}},
      {"a service of fifteen characters", host, "db1.SVCENAME = " + std::string(15, 's'), {},
       {1, 5257, {std::string(15, 's')}}, {4, 5257, {std::string(15, 's')}}},
  };
  runCases<HostProbe<0>>(cases, "db1", 905);
}

// The role chooses the text the wizard's host message names.
TEST_F(DbStepsTest, HostMessageNamesTheRoleOfTheDatabase) {
  load(std::string(kInstances) + kDatabase + "db1.LOCATION = REMOTE\n");
  struct Row {
    int number;
    std::unique_ptr<IValidatorStep> step;
  };
  std::vector<Row> rows;
  rows.push_back({1041, std::unique_ptr<IValidatorStep>(new HostProbe<0>())});
  rows.push_back({1045, std::unique_ptr<IValidatorStep>(new HostProbe<1>())});
  rows.push_back({1042, std::unique_ptr<IValidatorStep>(new HostProbe<2>())});
  rows.push_back({1043, std::unique_ptr<IValidatorStep>(new HostProbe<3>())});
  rows.push_back({1043, std::unique_ptr<IValidatorStep>(new HostProbe<4>())});
  rows.push_back({1040, std::unique_ptr<IValidatorStep>(new HostProbe<9>())});
  for (Row& row : rows) {
    SCOPED_TRACE(row.number);
    row.step->setPrefix("db1");
    expect(*row.step, false, {5, 5596, {text(row.number)}});
  }
  EXPECT_EQ(zybExpectMessageTexts({{1040, 0}, {1041, 0}, {1042, 0}, {1043, 0}, {1045, 0}}).size(),
            5u);
}

// Without its role text the check reads nothing and answers -1.
TEST_F(DbStepsTest, HostCheckWithoutItsRoleText) {
  useImageCatalogue({{5598, "No text %1."}});
  load(std::string(kInstances) + kDatabase + "db1.LOCATION = REMOTE\n");
  for (bool silent : {true, false}) {
    HostProbe<2> step;
    step.setPrefix("db1");
    ZybGivenRetriever retriever({});
    expectFrom(step, silent, retriever, -1, 5598, "No text 1042.");
    EXPECT_TRUE(retriever.read.empty());
  }
}

// ---------------------------------------------------------------------------
// The role steps
// ---------------------------------------------------------------------------

TEST_F(DbStepsTest, WarehouseControlDatabaseStep) {
  const std::string db = std::string(kInstances) + kDatabase;
  const std::string pointed = db + "WAREHOUSE_CONTROL_DATABASE = db1\nWAREHOUSE_SCHEMA = WHS\n";
  const std::string valid = pointed + kLocal + kOwner;
  const std::vector<Case> cases = {
      {"local, with schema, user and password", valid, "", {}, kValid, kValid},
      {"no pointer checks nothing", db + "WAREHOUSE_SCHEMA = WHS\n" + kOwner, "", {}, kValid,
       {5, 5260, {}}},
      {"an empty pointer", valid, "", {{"WAREHOUSE_CONTROL_DATABASE", ""}}, {1, 5425, {""}},
       kValid},
      {"a pointer too long to read", valid, "",
       {{"WAREHOUSE_CONTROL_DATABASE", std::string(81, 'p')}}, {1, 5425, {""}}, kValid},
      {"a pointer in another case", valid, "", {{"WAREHOUSE_CONTROL_DATABASE", "DB1"}},
       {1, 5525, {"DB1", "WAREHOUSE_CONTROL_DATABASE"}}, kValid},
      {"a pointer to a section that is not listed", valid, "",
       {{"WAREHOUSE_CONTROL_DATABASE", "db9"}}, {1, 5525, {"db9", "WAREHOUSE_CONTROL_DATABASE"}},
       kValid},
      {"remote", pointed + kRemote + kOwner, "", {}, {1, 5352, {"db1"}}, {5, 5352, {"db1"}}},
      {"no location", pointed + kOwner, "", {}, {1, 5260, {}}, {5, 5260, {}}},
      {"no schema", db + "WAREHOUSE_CONTROL_DATABASE = db1\n" + kLocal + kOwner, "", {},
       {1, 5357, {}}, {4, 5357, {}}},
      {"a user nobody makes", pointed + kLocal + "db1.USERNAME = zybnone\ndb1.PASSWORD = Pw4\n",
       "", {}, {1, 5550, {}}, {4, 5550, {}}},
      {"no database name", valid, "", {{"db1.DATABASE_NAME", ""}}, {1, 5295, {}}, {4, 5295, {}}},
  };
  runRoleCases<IValidatorDBWHC>(cases, 16);
}

TEST_F(DbStepsTest, ToolsCatalogueDatabaseStep) {
  const std::string db = std::string(kInstances) + kDatabase;
  const std::string pointed = db + "TOOLS_CATALOG_DATABASE = db1\nTOOLS_CATALOG_SCHEMA = TLS\n";
  const std::vector<Case> cases = {
      {"local with its schema, no user", pointed + kLocal, "", {}, kValid, kValid},
      {"no pointer checks nothing, in both modes", db, "", {}, kValid, kValid},
      {"an empty pointer", pointed + kLocal, "", {{"TOOLS_CATALOG_DATABASE", ""}}, {1, 5363, {}},
       {4, 5363, {}}},
      {"a pointer to a section that is not listed", pointed + kLocal, "",
       {{"TOOLS_CATALOG_DATABASE", "db9"}}, {1, 5525, {"db9", "TOOLS_CATALOG_DATABASE"}}, kValid},
      {"remote as written", pointed, "db1.LOCATION = Remote", {},
       {1, 5376, {"db1.LOCATION", "Remote"}}, {5, 5376, {"db1.LOCATION", "Remote"}}},
      {"no schema", db + "TOOLS_CATALOG_DATABASE = db1\n" + kLocal, "", {}, {1, 5357, {}},
       {4, 5357, {}}},
  };
  runRoleCases<IValidatorDBToolsCatalog>(cases, 17);
}

TEST_F(DbStepsTest, InformationCatalogueDatabaseStep) {
  const std::string db = std::string(kInstances) + kDatabase;
  const std::string pointed = db + "YERK_DATABASE = db1\nYERK_SCHEMA = YRK\n";
  const std::string stranger = "db1.USERNAME = zybnone\ndb1.PASSWORD = NonePw4\n";
  const std::vector<Case> cases = {
      {"local without user", pointed + kLocal, "", {}, kValid, kValid},
      {"local with a user nobody makes", pointed + kLocal + stranger, "", {}, kValid, kValid},
      {"remote with what it needs", pointed + kRemote + stranger, "", {}, kValid, kValid},
      {"no pointer", db + kLocal, "", {}, kValid, {4, 5357, {}}},
      {"an empty pointer", pointed + kLocal, "", {{"YERK_DATABASE", ""}},
       {1, 5376, {"YERK_DATABASE", ""}}, kValid},
      {"a pointer to a section that is not listed", pointed + kLocal, "",
       {{"YERK_DATABASE", "db9"}}, {1, 5525, {"db9", "YERK_DATABASE"}}, kValid},
      {"remote without host", pointed + "db1.LOCATION = REMOTE\ndb1.SVCENAME = zybsvc\n" + stranger,
       "", {}, {1, 5288, {"SAMPLE"}}, {5, 5596, {text(1041)}}},
      {"remote without service", pointed + "db1.LOCATION = REMOTE\ndb1.SYSTEM_NAME = dbhost\n" +
                                     stranger,
       "", {}, {1, 5289, {"SAMPLE"}}, {4, 5289, {"SAMPLE"}}},
      {"remote without password", pointed + kRemote + "db1.USERNAME = zybnone\n", "", {},
       {1, 5355, {"SAMPLE"}}, {4, 5355, {"SAMPLE"}}},
      {"remote without user", pointed + kRemote, "", {}, {1, 5375, {"db1.USERNAME"}},
       {5, 5375, {"db1.USERNAME"}}},
  };
  runRoleCases<IValidatorDBYERK>(cases, 18);
}

TEST_F(DbStepsTest, SatelliteControlDatabaseStep) {
  const std::string db = std::string(kInstances) + kDatabase;
  const std::string pointed = db + "SATELLITE_CONTROL_DATABASE = db1\n";
  const std::vector<Case> cases = {
      {"local, nothing more", pointed + kLocal, "", {}, kValid, kValid},
      {"no pointer", db, "", {}, kValid, {5, 5260, {}}},
      {"an empty pointer", pointed + kLocal, "", {{"SATELLITE_CONTROL_DATABASE", ""}},
       {1, 5362, {""}}, kValid},
      {"a pointer to a section that is not listed", pointed + kLocal, "",
       {{"SATELLITE_CONTROL_DATABASE", "db9"}},
       {1, 5525, {"db9", "SATELLITE_CONTROL_DATABASE"}}, kValid},
      {"remote", pointed + kRemote, "", {}, {1, 5376, {"db1.LOCATION", "REMOTE"}},
       {5, 5376, {"db1.LOCATION", "REMOTE"}}},
      {"no database name", pointed + kLocal, "", {{"db1.DATABASE_NAME", ""}}, {1, 5295, {}},
       {4, 5295, {}}},
  };
  runRoleCases<IValidatorDBSatelite>(cases, 20);
}

TEST_F(DbStepsTest, MetadataDatabaseStepOfTheWizard) {
  const std::string db = std::string(kInstances) + kDatabase;
  const std::string both = "TOOLS_CATALOG_DATABASE = db1\nWAREHOUSE_CONTROL_DATABASE = DB1\n";
  const std::string valid = db + both + kLocal + kOwner;
  const std::vector<Case> cases = {
      {"both pointers, in another case", valid, "", {}, kValid, kValid},
      {"pointers that differ", db + "TOOLS_CATALOG_DATABASE = db1\n"
                                    "WAREHOUSE_CONTROL_DATABASE = db2\n" + kLocal + kOwner,
       "", {}, kValid, {5, 5350, {"db2"}}},
      {"a tools pointer too long to read", valid, "",
       {{"TOOLS_CATALOG_DATABASE", std::string(81, 't')}}, kValid,
       {5, 5350, {std::string(81, 't')}}},
      {"no warehouse pointer", db + "TOOLS_CATALOG_DATABASE = db1\n" + kLocal + kOwner, "", {},
       kValid, {4, 5295, {}}},
      {"remote", db + both + kRemote + kOwner, "", {}, kValid, {5, 5349, {"db1"}}},
      {"an empty database name", valid, "", {{"db1.DATABASE_NAME", ""}}, kValid, {4, 5295, {}}},
      {"a database name too long to read", valid, "", {{"db1.DATABASE_NAME", std::string(81, 'n')}},
       kValid, {4, 5347, {std::string(81, 'n')}}},
      {"a wrong password", valid, "", {{"db1.PASSWORD", "OnePw9"}}, kValid,
       {4, 5356, {"zybone"}}},
  };
  runRoleCases<IValidatorDBMetadata>(cases, 15);
}

TEST_F(DbStepsTest, SchemaStepsOfTheWizard) {
  const std::string db = std::string(kInstances) + kDatabase;
  const std::string schemas = "TOOLS_CATALOG_SCHEMA = TLS\nWAREHOUSE_SCHEMA = WHS\n";
  const std::vector<Case> metadata = {
      {"both schemas", db + schemas + kLocal, "", {}, kValid, kValid},
      {"no warehouse schema", db + "TOOLS_CATALOG_SCHEMA = TLS\n" + kLocal, "", {}, kValid,
       {4, 5357, {}}},
      {"remote", db + schemas + kRemote, "", {}, kValid, {5, 5349, {"db1"}}},
  };
  runRoleCases<IValidatorDBMetadataSchema>(metadata, 19);
  const std::vector<Case> warehouse = {
      {"given", "WAREHOUSE_SCHEMA = WHS\n", "", {}, kValid, kValid},
      {"absent", "TOOLS_CATALOG_SCHEMA = TLS\n", "", {}, {1, 5357, {}}, {4, 5357, {}}},
  };
  runRoleCases<IValidatorDBWHCSchema>(warehouse, 27);
  const std::vector<Case> tools = {
      {"given", "TOOLS_CATALOG_SCHEMA = TLS\n", "", {}, kValid, kValid},
      {"too long", "PROD = VANTRIL\n", "TOOLS_CATALOG_SCHEMA = " + std::string(31, 's'), {},
       {1, 5358, {std::string(31, 's')}}, {4, 5358, {std::string(31, 's')}}},
  };
  runRoleCases<IValidatorDBToolsSchema>(tools, 28);
}

TEST_F(DbStepsTest, SameAsToolsStepOfTheWizard) {
  const std::string db = std::string(kInstances) + kDatabase;
  const std::vector<Case> cases = {
      {"local with the owner", db + kLocal + kOwner, "", {}, kValid, kValid},
      {"remote needs no account", db + kRemote + "db1.USERNAME = zybnone\ndb1.PASSWORD = Pw4\n",
       "", {}, kValid, kValid},
      {"no location", db + kOwner, "", {}, kValid, {5, 5260, {}}},
      {"a user nobody makes", db + kLocal + "db1.USERNAME = zybnone\ndb1.PASSWORD = Pw4\n", "",
       {}, kValid, {4, 5550, {}}},
  };
  runRoleCases<IValidatorDBSameAsTools>(cases, 29);
}

TEST_F(DbStepsTest, WizardRoleStepsNeedTheirSection) {
  load(std::string(kInstances) + kDatabase + kLocal + kOwner +
       "TOOLS_CATALOG_DATABASE = db1\nWAREHOUSE_CONTROL_DATABASE = db1\n");
  IValidatorDBWHC warehouse;
  expect(warehouse, false, {5, 5361, {}});
  IValidatorDBToolsCatalog tools;
  expect(tools, false, {5, 5361, {}});
  IValidatorDBYERK yerk;
  expect(yerk, false, {5, 5361, {}});
  IValidatorDBSatelite satellite;
  expect(satellite, false, {5, 5361, {}});
  IValidatorDBMetadata metadata;
  expect(metadata, false, {5, 5361, {}});
  IValidatorDBSameAsTools same;
  expect(same, false, {5, 5361, {}});
}

// The database's password shows in no trace record; the step traced the
// value it read masked.
TEST_F(DbStepsTest, PasswordIsNeverTraced) {
  load(std::string(kInstances) + kDatabase + kLocal +
       "WAREHOUSE_CONTROL_DATABASE = db1\nWAREHOUSE_SCHEMA = WHS\n"
       "db1.USERNAME = zybftwo\ndb1.PASSWORD = FenPw2\n");
  IValidatorDBWHC step;
  const TracedRun run = runWithSecret(step, "FenPw2");
  EXPECT_EQ(run.rc, 0);
  EXPECT_GT(run.events, 0u);
  load(std::string(kInstances) + kDatabase + kLocal +
       "WAREHOUSE_CONTROL_DATABASE = db1\nWAREHOUSE_SCHEMA = WHS\n"
       "db1.USERNAME = zybftwo\ndb1.PASSWORD = QzWrong7\n");
  IValidatorDBWHC wrong;
  const TracedRun refused = runWithSecret(wrong, "QzWrong7");
  EXPECT_EQ(refused.rc, 1);
  ASSERT_NE(refused.message, nullptr);
  EXPECT_EQ(std::string(refused.message).find("QzWrong7"), std::string::npos);
  EXPECT_EQ(std::string(refused.message).find("FenPw2"), std::string::npos);
}

TEST_F(DbStepsTest, MessageTextsShowTheirTokens) {
  const std::map<int, int> tokensOf = {
      {5256, 1}, {5257, 1}, {5260, 0}, {5286, 1}, {5287, 2}, {5288, 1}, {5289, 1}, {5290, 1},
      {5291, 0}, {5292, 1}, {5293, 0}, {5294, 1}, {5295, 0}, {5296, 1}, {5332, 2}, {5347, 1},
      {5348, 1}, {5349, 1}, {5350, 1}, {5352, 1}, {5354, 1}, {5355, 1}, {5356, 1}, {5357, 0},
      {5358, 1}, {5361, 0}, {5362, 1}, {5363, 0}, {5375, 1}, {5376, 2}, {5425, 1}, {5525, 2},
      {5539, 1}, {5540, 2}, {5550, 0}, {5596, 1}, {5598, 1}};
  EXPECT_EQ(zybExpectMessageTexts(tokensOf).size(), tokensOf.size());
}

}  // namespace
