// Lists of database records: lookups, the machine-wide questions and the
// databases of one instance. Lists free neither nodes nor records; every
// lookup and walk keeps its own position, so a caller's walk stays put.
#ifndef ZYBIDBLIST_H
#define ZYBIDBLIST_H

#include "zybidb.h"
#include "zybilist.h"

class IUser;

class IDataBaseList : public ILIST<IDataBase> {
 public:
  IDataBaseList();
  // Filled from the instance's database directory when the engine's
  // manager lists an existing instance of exactly that name.
  explicit IDataBaseList(const char* instance);

  unsigned int isDataBaseInList(IDataBase* database);
  unsigned int isDataBaseInList(const char* name);
  unsigned int isDataBaseInListByAlias(const char* alias);
  // 0 and the record in out, or 5021 with out untouched.
  int getDataBasebyName(const char* name, const char* instance, char entryType, IDataBase** out);
  int getDataBasebyAlias(const char* alias, const char* instance, IDataBase** out);
  IDataBase* addExistingDataBase(const char* name, const char* alias, const char* drive,
                                 const char* release, char entryType, Instance* instance);
  // The directory scan: 0, 5193, 5101, the switch's or the loader's code.
  int setExistingDatabasesForInstance(const char* instance);
};

class IDataBaseManager : public IDataBaseList {
 public:
  IDataBaseManager();
  unsigned int DoesDatabaseExist(const char* name);
  unsigned int IsDatabaseLocalInInstance(const char* name, const char* instance);
  unsigned int IsDatabaseRemoteInInstance(const char* name, const char* instance);
  unsigned int IsDatabaseNotCataloguedInAnyInstance(const char* name);
  unsigned int IsDatabaseLocalInAnyInstance(const char* name);
  unsigned int IsDatabaseLocalOnSystem(const char* name);
  unsigned int DoesSystemHaveLocalDatabases();
  // The warehouse control databases' names, each followed by ";"; 0 or 5006.
  int RetrieveWHDatabases(char* buffer, int size, IUser* user);
};

class InstanceIDataBaseManager : public IDataBaseList {
 public:
  explicit InstanceIDataBaseManager(const char* instance);
  // Commits the records the response file describes; 0 or 5102.
  int commit();
  int getDatabase(const char* name, IDataBase** out);
  // 0 when appended, 5009 when the name or alias is listed.
  int addDatabaseIfNotExist(IDataBase* database);
  unsigned int IsDatabaseLocal(const char* name);
  unsigned int IsDatabaseRemote(const char* name);
  unsigned int IsDatabaseCatalogued(const char* name);
  const char* getInstanceName() const { return instanceName; }

 private:
  char instanceName[IDataBase::NAME_SIZE];
};

// An empty debug entry.
void test_db();

#endif
