// The schemas of a database, collected on demand for the process.
#ifndef ZYBISCHEMA_H
#define ZYBISCHEMA_H

#include "zybilist.h"

class IDataBase;
class IUser;

// One schema; names keep at most 30 characters.
class IDataBaseSchema {
 public:
  explicit IDataBaseSchema(const char* name);
  void setName(const char* name);
  // Copies into the buffer, or into a static buffer when it is null.
  char* getName(char* buffer) const;

  static const int NAME_SIZE = 31;

 private:
  char name[NAME_SIZE];
};

// The schemas of one database; it frees none of them.
class IDataBaseSchemaMgr : public ILIST<IDataBaseSchema> {
 public:
  enum : int { COLLECTED = 0, PENDING = 1, FAILED = 2 };

  explicit IDataBaseSchemaMgr(IDataBase* database);
  // Reads the names once while the database exists; a failed switch or
  // connection leaves the list pending for a later try.
  int collectSchemaInfo(IUser* user);
  // 1 when a collected schema has the name (any case).
  int isSchemaInDataBase(const char* name);
  int getState() const { return state; }

 private:
  int state;
  IDataBase* database;
};

// The schema names of the connected database: an array of count texts made
// with new[] (the caller releases the array). 0, 5114 or the loader's code.
int iGetSchemaNames(const char* database, long handle, char*** names, int* count);

#endif
