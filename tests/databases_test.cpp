// Database records and lists without the machine: lookups, the manager's
// questions, adding records, the warehouse names and the records that
// response-file sections make.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zybenginetest.h"
#include "zybidb.h"
#include "zybidblist.h"
#include "zybiinst.h"
#include "zybrecorder.h"
#include "zybure.h"

namespace {

class DatabaseListTest : public ZybEngineTest {
 protected:
  Instance* instance(const char* name) {
    return engine->getInstanceManager()->addInstance(name, 0);
  }
  IDataBase* add(IDataBaseList& list, const char* name, const char* alias, char type,
                 Instance* owner) {
    return list.addExistingDataBase(name, alias, "/data", "a.00", type, owner);
  }
  void load(const std::string& text) {
    ZybRecorder recorder(ZYB_ON_ENGINE);
    ASSERT_EQ(engine->setResponseFile(writeFile("test.rsp", text).c_str()), 0) << [&] {
      std::string all;
      for (const ZybRecordedEvent& event : recorder.events) all += event.text + "\n";
      return all;
    }();
  }
};

TEST_F(DatabaseListTest, LookupsMatchNameAliasInstanceAndEntryType) {
  Instance* one = instance("zybdbl1");
  Instance* two = instance("zybdbl2");
  IDataBaseList list;
  IDataBase* sample = add(list, "SAMPLE", "SAMP", '0', one);
  IDataBase* remote = add(list, "REMOTE", "REM", '1', two);
  IDataBase* loose = list.addExistingDataBase("LOOSE", "LOOSE", "", "", '2', nullptr);
  IDataBase* unnamed = add(list, "", "", '0', one);
  ASSERT_NE(unnamed, nullptr);

  struct Case {
    const char* what;
    bool byAlias;
    const char* key;
    const char* instance;
    char type;
    IDataBase* found;  // null: 5021
  };
  const Case cases[] = {
      {"name in any case", false, "sample", "zybdbl1", '0', sample},
      {"instance in any case", false, "SAMPLE", "ZYBDBL1", '0', sample},
      {"another entry type", false, "sample", "zybdbl1", '1', nullptr},
      {"another instance", false, "SAMPLE", "zybdbl2", '0', nullptr},
      {"no instance: only records without one", false, "SAMPLE", nullptr, '0', nullptr},
      {"no instance finds the loose record", false, "loose", nullptr, '2', loose},
      {"remote by name", false, "REMOTE", "zybdbl2", '1', remote},
      {"alias", true, "samp", "zybdbl1", 0, sample},
      {"alias of another instance", true, "SAMP", "zybdbl2", 0, nullptr},
      {"alias without instance", true, "LOOSE", nullptr, 0, nullptr},
      {"a name is no alias", true, "SAMPLE", "zybdbl1", 0, nullptr},
  };
  for (const Case& c : cases) {
    IDataBase* out = reinterpret_cast<IDataBase*>(&list);  // untouched on 5021
    const int rc = c.byAlias ? list.getDataBasebyAlias(c.key, c.instance, &out)
                             : list.getDataBasebyName(c.key, c.instance, c.type, &out);
    EXPECT_EQ(rc, c.found ? 0 : 5021) << c.what;
    EXPECT_EQ(out, c.found ? c.found : reinterpret_cast<IDataBase*>(&list)) << c.what;
  }
  EXPECT_EQ(list.isDataBaseInList(""), 0u) << "an empty name never matches";
  EXPECT_EQ(list.isDataBaseInListByAlias(""), 0u);
  EXPECT_EQ(list.isDataBaseInList("Sample"), 1u);
  EXPECT_EQ(list.isDataBaseInList(sample), 1u);
  IDataBase stranger("SAMPLE");
  EXPECT_EQ(list.isDataBaseInList(&stranger), 0u) << "identity, not name";
  EXPECT_TRUE(sample->exists());
  EXPECT_TRUE(sample->isLocal());
}

TEST_F(DatabaseListTest, LookupsKeepTheCallersWalk) {
  IDataBaseList list;
  Instance* one = instance("zybdbl3");
  add(list, "A", "A", '0', one);
  IDataBase* second = add(list, "B", "B", '0', one);
  add(list, "C", "C", '0', one);
  list.reset();
  list.getNext();
  ASSERT_EQ(list.getNext(), second);
  IDataBase* out = nullptr;
  EXPECT_EQ(list.getDataBasebyName("C", "zybdbl3", '0', &out), 0);
  EXPECT_EQ(list.getDataBasebyAlias("A", "zybdbl3", &out), 0);
  EXPECT_NE(list.getNext(), nullptr) << "the walk goes on after B";
  IDataBaseManager machine;
  machine.addExistingDataBase("C", "C", "", "", '0', one);
  EXPECT_EQ(machine.IsDatabaseLocalInAnyInstance("C"), 1u);
}

TEST_F(DatabaseListTest, ManagerQuestions) {
  IDataBaseManager built;
  EXPECT_EQ(built.DoesDatabaseExist("X"), 0u);
  EXPECT_EQ(built.IsDatabaseLocalOnSystem("X"), 0u);
  EXPECT_EQ(built.DoesSystemHaveLocalDatabases(), 0u);
  char text[8] = "keep";
  EXPECT_EQ(built.RetrieveWHDatabases(text, sizeof(text), nullptr), 0);
  EXPECT_STREQ(text, "keep") << "nothing contributes, nothing is written";

  IDataBaseManager machine;
  Instance* one = instance("zybdbm1");
  machine.addExistingDataBase("LOOSE", "LOOSE", "", "", '2', nullptr);
  add(machine, "REM", "REM", '1', one);
  EXPECT_EQ(machine.IsDatabaseLocalOnSystem("loose"), 1u) << "directory-only, no instance";
  EXPECT_EQ(machine.IsDatabaseLocalInAnyInstance("loose"), 0u);
  EXPECT_EQ(machine.IsDatabaseNotCataloguedInAnyInstance("LOOSE"), 1u);
  EXPECT_EQ(machine.IsDatabaseRemoteInInstance("rem", "zybdbm1"), 1u);
  EXPECT_EQ(machine.IsDatabaseLocalInInstance("rem", "zybdbm1"), 0u);
  EXPECT_EQ(machine.DoesSystemHaveLocalDatabases(), 1u);
}

TEST_F(DatabaseListTest, WarehouseNamesFitWholeOrNotAtAll) {
  IDataBaseManager machine;
  IDataBase* qdb = machine.addExistingDataBase("QDB", "QDB", "", "", '0', nullptr);
  qdb->addRole(IDB_WAREHOUSE_CONTROL);
  machine.addExistingDataBase("PLAIN", "PLAIN", "", "", '0', nullptr);
  char five[5] = "";
  EXPECT_EQ(machine.RetrieveWHDatabases(five, sizeof(five), nullptr), 0);
  EXPECT_STREQ(five, "QDB;");
  char four[4] = "";
  EXPECT_EQ(machine.RetrieveWHDatabases(four, sizeof(four), nullptr), 5006);
  EXPECT_STREQ(four, "");
  IDataBase* second = machine.addExistingDataBase("WH2", "WH2", "", "", '0', nullptr);
  second->addRole(IDB_WAREHOUSE_CONTROL);
  char both[16] = "";
  EXPECT_EQ(machine.RetrieveWHDatabases(both, sizeof(both), nullptr), 0);
  EXPECT_STREQ(both, "QDB;WH2;");
  char one[6] = "";
  EXPECT_EQ(machine.RetrieveWHDatabases(one, sizeof(one), nullptr), 5006);
  EXPECT_STREQ(one, "QDB;") << "the names appended so far stay";
}

TEST_F(DatabaseListTest, InstanceManagerAddsAndFindsWithinItsInstance) {
  Instance* owner = instance("zybdbi1");
  InstanceIDataBaseManager* databases = owner->getInstanceIDataBaseManager();
  ASSERT_NE(databases, nullptr);
  EXPECT_EQ(owner->getInstanceIDataBaseManager(), databases) << "made once";
  EXPECT_EQ(databases->getCount(), 0u) << "an instance not on the machine is not scanned";
  IDataBase* local = add(*databases, "SALES", "SALES", '0', owner);
  IDataBase* aliased = add(*databases, "OTHER", "sales2", '1', owner);

  IDataBase newAlias("NEWDB");
  newAlias.setAlias("SALES2");
  EXPECT_EQ(databases->addDatabaseIfNotExist(&newAlias), 5009) << "the alias is taken";
  IDataBase newName("sales");
  newName.setAlias("");
  EXPECT_EQ(databases->addDatabaseIfNotExist(&newName), 5009) << "the name is taken";
  IDataBase fresh("FRESH");
  fresh.setAlias("");
  EXPECT_EQ(databases->addDatabaseIfNotExist(&fresh), 0) << "an empty alias matches nothing";
  EXPECT_EQ(databases->getCount(), 3u);

  IDataBase* out = nullptr;
  EXPECT_EQ(databases->getDatabase("sales2", &out), 0);
  EXPECT_EQ(out, aliased);
  EXPECT_EQ(databases->getDatabase("SALES", &out), 0);
  EXPECT_EQ(out, local);
  EXPECT_EQ(databases->getDatabase("FRESH", &out), 5021) << "not yet local";
  EXPECT_EQ(databases->IsDatabaseRemote("OTHER"), 1u);
  EXPECT_EQ(databases->IsDatabaseCatalogued("SALES"), 1u);
  EXPECT_EQ(databases->IsDatabaseLocal("OTHER"), 0u);
}

TEST_F(DatabaseListTest, GetDatabasePrefersTheAlias) {
  Instance* owner = instance("zybdbi2");
  InstanceIDataBaseManager* databases = owner->getInstanceIDataBaseManager();
  IDataBase* local = add(*databases, "DB1", "LOCAL1", '0', owner);
  IDataBase* aliased = add(*databases, "DB9", "DB1", '1', owner);
  IDataBase* out = nullptr;
  ASSERT_EQ(databases->getDatabase("DB1", &out), 0);
  EXPECT_EQ(out, aliased);
  (void)local;
}

TEST_F(DatabaseListTest, SectionsMakeRecordsOfTheirInstance) {
  instance("zybdbs1");
  load("INSTANCE = I1\nI1.NAME = zybdbs1\n"
       "DATABASE = DB1\nDB1.DATABASE_NAME = LOCAL1\nDB1.ALIAS = LOC1\nDB1.INSTANCE = I1\n"
       "DB1.LOCATION = local\nDB1.PATH = /data/db one\n"
       "DATABASE = DB2\nDB2.DATABASE_NAME = REMOTE1\nDB2.INSTANCE = I1\n"
       "DB2.LOCATION = REMOTE\nDB2.SYSTEM_NAME = host.example\nDB2.SVCENAME = zybsvc\n"
       "DB2.PATH = /ignored\n"
       "DATABASE = DB3\nDB3.INSTANCE = I1\n"
       "DATABASE = DB4\nDB4.DATABASE_NAME = OTHER\nDB4.INSTANCE = I9\nINSTANCE = I9\nI9.NAME = ZYBDBS1\n"
       "DATABASE = DB5\nDB5.DATABASE_NAME = HALF\nDB5.INSTANCE = I1\nDB5.LOCATION = remote\n"
       "DB5.SYSTEM_NAME = h2\n"
       "WAREHOUSE_CONTROL_DATABASE = db1\nTOOLS_CATALOG_DATABASE = DB2\n"
       "SATELLITE_CONTROL_DATABASE = DB1\n");
  UREIDataBase local("DB1");
  char text[256];
  EXPECT_STREQ(local.getName(text), "LOCAL1");
  EXPECT_STREQ(local.getAlias(text), "LOC1");
  EXPECT_STREQ(local.getDrive(text), "/data/db one");
  EXPECT_EQ(local.getRoles(), static_cast<uint32_t>(IDB_WAREHOUSE_CONTROL | IDB_SATELLITE_CONTROL))
      << "role keywords name the section in any case";
  EXPECT_TRUE(local.isInRspFile());
  EXPECT_TRUE(local.isLocal());
  EXPECT_EQ(local.getDBEntryType(), '9');

  UREIDataBase remote("DB2");
  EXPECT_EQ(remote.getDBEntryType(), '1');
  EXPECT_FALSE(remote.isLocal());
  EXPECT_STREQ(remote.getSystemName(text), "host.example");
  EXPECT_STREQ(remote.getServiceName(text), "zybsvc");
  EXPECT_STREQ(remote.getNodeName(text), "NODE001");
  EXPECT_STREQ(remote.getDrive(text), "") << "a remote section's PATH is not read";
  EXPECT_EQ(remote.getRoles(), static_cast<uint32_t>(IDB_TOOLS_CATALOG));

  UREIDataBase nameless("DB3");
  EXPECT_EQ(nameless.initializeSettings(), 5261);
  EXPECT_EQ(nameless.getInstance(), nullptr);
  UREIDataBase otherCase("DB4");
  EXPECT_EQ(otherCase.initializeSettings(), 5021) << "instance names are exact";
  UREIDataBase half("DB5");
  EXPECT_STREQ(half.getSystemName(text), "h2");
  EXPECT_STREQ(half.getServiceName(text), "") << "stops at the missing SVCENAME";
  EXPECT_STREQ(half.getNodeName(text), "");

  Instance* owner = nullptr;
  ASSERT_EQ(engine->getInstanceManager()->getInstance("zybdbs1", &owner), 0);
  InstanceIDataBaseManager* databases = owner->getInstanceIDataBaseManager();
  EXPECT_EQ(databases->isDataBaseInList(&local), 1u);
  EXPECT_EQ(databases->isDataBaseInList(&remote), 1u);
  EXPECT_EQ(local.getInstance(), owner);
}

TEST_F(DatabaseListTest, ASectionOfAListedDatabaseGoesToItsRecordOrIsReported) {
  Instance* owner = instance("zybdbs2");
  InstanceIDataBaseManager* databases = owner->getInstanceIDataBaseManager();
  IDataBase* listed = add(*databases, "LISTED", "LISTED", '2', owner);
  IDataBase* remote = add(*databases, "FAR", "FARA", '1', owner);
  (void)remote;
  load("INSTANCE = I1\nI1.NAME = zybdbs2\n"
       "DATABASE = D1\nD1.DATABASE_NAME = LISTED\nD1.INSTANCE = I1\nD1.PATH = /p\n"
       "DATABASE = D2\nD2.DATABASE_NAME = FAR\nD2.INSTANCE = I1\n");
  ZybRecorder recorder(ZYB_ON_ENGINE);
  UREIDataBase section("D1");
  // The listed record has the alias LISTED: it takes the section's settings.
  EXPECT_EQ(section.getTarget(), listed);
  EXPECT_TRUE(listed->isInRspFile());
  char text[256];
  EXPECT_STREQ(listed->getDrive(text), "/p");
  EXPECT_FALSE(section.isInRspFile());
  EXPECT_TRUE(recorder.withMessage(5102).empty());

  // FAR is listed as a remote database under another alias: no record of
  // the instance takes the section, and that is said.
  UREIDataBase unheld("D2");
  EXPECT_EQ(unheld.initializeSettings(), 5102);
  ASSERT_FALSE(recorder.withMessage(5102).empty());
  EXPECT_EQ(recorder.withMessage(5102)[0].tokens, std::vector<std::string>{"FAR"});
  EXPECT_EQ(databases->isDataBaseInList(&unheld), 0u);
}

TEST_F(DatabaseListTest, FirstConstructorGivesAPlainLocalRecord) {
  IDataBase record("SAMPLE");
  char text[256];
  EXPECT_STREQ(record.getAlias(text), "SAMPLE");
  EXPECT_EQ(record.getRoles(), 0u);
  EXPECT_EQ(record.getDBEntryType(), '9');
  EXPECT_EQ(record.getDBHandle(), -2);
  record.setName("TOOLONGNAME");
  EXPECT_STREQ(record.getName(text), "TOOLONGN") << "cut to the field";
}

}  // namespace
