// The federated data-source home tasks, the last of the task table: for
// every instance section they write where a data source's client software
// is into the instance's federation configuration (cfg/zybqel.ini), warn
// when the client library the link needs is missing or a paired setting is
// given alone, and then run the data source's link command under the install
// path once, as the installing user.
//
// Needed when an instance section gives the task's home keyword and the
// data source's feature is installed. An instance that is not in the
// engine's list ends the task (status 2, no link); a configuration file that
// cannot be opened ends it fatally (status 3, no link).
#ifndef ZYBITASKFED_H
#define ZYBITASKFED_H

#include "zybitask.h"

#define ZYB_FEDERATED_TASK(name)     \
  class name : public InstallTask {  \
   public:                           \
    name();                          \
    ~name();                         \
    int execute() override;          \
    int isNeeded() override;         \
    int getId() override;            \
  }

// ORACLE_HOME as ORACLE_HOME; bin/qelxlinkOracle.
ZYB_FEDERATED_TASK(TaskUpdateOracleHome);
// MARBEL_CLIENT_HOME and MARBEL_SERVER_HOME as MARBELDIR and MARBELSERVER,
// one not without the other; bin/qelxlinkMarbel.
ZYB_FEDERATED_TASK(TaskUpdateMarbelHome);
// SYBASE_HOME as SYBASE; bin/qelxlinkSybase.
ZYB_FEDERATED_TASK(TaskUpdateSybaseHome);
// The ODBC library path, initialisation file and trace path as
// QELX_ODBC_LIBRARY_PATH, ODBCINI and QELXODBCTRACE (library and
// initialisation file paired), and with a library path the instance's
// profile variables that put it on the library path; bin/qelxlinkMssql.
ZYB_FEDERATED_TASK(TaskUpdateSQLServerHome);

#undef ZYB_FEDERATED_TASK

#endif
