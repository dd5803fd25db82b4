// The tablespaces of a database, collected once for the process.
#ifndef ZYBITBLSPC_H
#define ZYBITBLSPC_H

#include "zybilist.h"
#include "zybisys.h"

class IDataBase;
class IUser;

// One tablespace: a copy of the engine's query record.
class ITablespace {
 public:
  explicit ITablespace(const char* name);
  explicit ITablespace(SQLB_TBSPQRY_DATA& record);
  void setName(const char* name);
  void setData(SQLB_TBSPQRY_DATA& record);
  // Copies the name into the buffer, or into a static buffer when it is null.
  char* getName(char* buffer) const;

 private:
  SQLB_TBSPQRY_DATA data;
};

// The tablespaces of one database; it frees none of them.
class ITablespaceMgr : public ILIST<ITablespace> {
 public:
  enum : int { COLLECTED = 0, PENDING = 1, FAILED = 2 };

  explicit ITablespaceMgr(IDataBase* database);
  // Asks the engine at most once; later calls only mark the list collected.
  int collectTablespaceInfo(IUser* user);
  // 1 when a collected tablespace has the name (any case).
  int isTablespaceInDataBase(const char* name);
  int getState() const { return state; }

 private:
  IDataBase* database;
  int state;
};

#endif
