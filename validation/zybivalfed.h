// The federated data-source home steps: where the client software of a data
// source is installed, for one instance section. Each checks that the file
// the federation support needs is there; none changes anything.
#ifndef ZYBIVALFED_H
#define ZYBIVALFED_H

#include "zybivalfail.h"

// The Oracle client home of an instance.
class IValidatorOracle : public IValidatorFailingStep {
 public:
  IValidatorOracle();
  ~IValidatorOracle() override;
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check();
};

// The Sybase client home of an instance.
class IValidatorSybase : public IValidatorFailingStep {
 public:
  IValidatorSybase();
  ~IValidatorSybase() override;
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check();
};

// The Marbel client home of an instance, and the server home paired with it.
class IValidatorMarbel : public IValidatorFailingStep {
 public:
  IValidatorMarbel();
  ~IValidatorMarbel() override;
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check();
  int checkServerHome(bool clientGiven);
};

// The SQL Server ODBC settings of an instance: library path, initialisation
// file and trace path.
class IValidatorSQLServer : public IValidatorFailingStep {
 public:
  IValidatorSQLServer();
  ~IValidatorSQLServer() override;
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check();
};

#endif
