// The role database and schema steps.
#ifndef ZYBIVALDBROLE_H
#define ZYBIVALDBROLE_H

#include "zybivaldbbase.h"

// The metadata database.
class IValidatorDBMetadata : public IValidatorDBBase {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// The warehouse control database.
class IValidatorDBWHC : public IValidatorDBBase {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// The tools catalogue database.
class IValidatorDBToolsCatalog : public IValidatorDBBase {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// The information catalogue database.
class IValidatorDBYERK : public IValidatorDBBase {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// The metadata schemas.
class IValidatorDBMetadataSchema : public IValidatorDBBase {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// The satellite control database.
class IValidatorDBSatelite : public IValidatorDBBase {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// The warehouse control schema.
class IValidatorDBWHCSchema : public IValidatorDBBase {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// The tools catalogue schema.
class IValidatorDBToolsSchema : public IValidatorDBBase {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

// A database that is the tools catalogue database.
class IValidatorDBSameAsTools : public IValidatorDBBase {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;
};

#endif
