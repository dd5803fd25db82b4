// The file-link manager steps: the services of the file-link manager and of
// its replication copy daemon, and the local backup directory, of the
// instance that carries the file-link manager.
#ifndef ZYBIVALTIRV_H
#define ZYBIVALTIRV_H

#include "zybivalfail.h"

// What both steps do first.
class IValidatorTirvStep : public IValidatorFailingStep {
 protected:
  // A silent install checks only for the file-link manager's product, and
  // then the section of the first INSTANCE value. CONTINUE_CHECK when the
  // step goes on; any other answer is the step's result.
  int startCheck();
  static const int CONTINUE_CHECK = -1;
};

// The file-link manager's TCP/IP settings.
class IValidatorTirvTCPIP : public IValidatorTirvStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check();
  int checkService(unsigned long* port);
  int checkReplication(unsigned long port);
  int checkGivenReplicationName(unsigned long replicationPort);
  // A generated replication name against the port; failures give 5267 with
  // the results given.
  int checkGeneratedReplicationName(unsigned long replicationPort, int generateResult,
                                    int validateResult);
  int failReplication(unsigned long replicationPort, int result);
};

// The file-link manager's backup settings.
class IValidatorBackup : public IValidatorTirvStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check();
  int checkNewDirectory(const char* directory);
  int checkExistingDirectory(const char* directory);
};

#endif
