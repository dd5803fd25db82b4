// The database section step: one DATABASE section of the response file, in a
// silent install, before anything is changed. It checks that the section says
// where the database is, names it and one of the response file's instances,
// and that the keywords of a local or a remote database fit together. In the
// wizard it checks nothing.
#ifndef ZYBIVALDB_H
#define ZYBIVALDB_H

#include "zybivalfail.h"

class IValidatorDatabase : public IValidatorFailingStep {
 public:
  IValidatorDatabase();
  ~IValidatorDatabase() override;
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check();
  // The keywords of a local and of a remote database, given the codes of
  // the SYSTEM_NAME, SVCENAME and PATH reads.
  int checkLocal(int hostRc, int serviceRc, const char* service, int pathRc);
  int checkRemote(int hostRc, int serviceRc, int pathRc);
};

#endif
