// The federated data-source home steps.
#ifndef ZYBIVALFED_H
#define ZYBIVALFED_H

#include "zybivald.h"

// The Oracle client home of an instance.
class IValidatorOracle : public IValidatorStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// The Sybase client home of an instance.
class IValidatorSybase : public IValidatorStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// The Marbel client home of an instance.
class IValidatorMarbel : public IValidatorStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// The SQL Server ODBC settings of an instance.
class IValidatorSQLServer : public IValidatorStep {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

#endif
