// The catalogue tasks: the tools catalog created in an existing database by
// its instance's command line processor, and the information catalogue set
// up by the product's set-up command; both run as the instance owner.
#ifndef ZYBITASKCAT_H
#define ZYBITASKCAT_H

#include "zybitask.h"

// Needed when TOOLS_CATALOG_DATABASE is given. Makes the database's instance
// current (and leaves it so) and starts the administration server first.
class TaskInitToolsCat : public InstallTask {
 public:
  TaskInitToolsCat();
  ~TaskInitToolsCat();
  int execute() override;
  int isNeeded() override;
  int getId() override;
};

// Needed when YERK_DATABASE is given. The database user and password are
// passed only when both are given; the password stands in clear only in the
// command that is run.
class TaskInitMigrateYERK : public InstallTask {
 public:
  TaskInitMigrateYERK();
  ~TaskInitMigrateYERK();
  int execute() override;
  int isNeeded() override;
  int getId() override;
};

#endif
