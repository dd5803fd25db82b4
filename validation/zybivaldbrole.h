// The role database and schema steps: a database a product role points to
// (warehouse control, tools catalogue, information catalogue, satellite
// control) checked with the database checks, and the wizard's database and
// schema pages. In a silent install a role step finds its DATABASE section
// through its pointer keyword and checks nothing without one; in the wizard
// the page gives the section. The steps that serve wizard pages only answer
// valid in a silent install.
#ifndef ZYBIVALDBROLE_H
#define ZYBIVALDBROLE_H

#include "zybivaldbbase.h"

// The metadata database.
class IValidatorDBMetadata : public IValidatorDBBase {
 public:
  IValidatorDBMetadata();
  ~IValidatorDBMetadata() override;
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check(char** message);
};

// The warehouse control database.
class IValidatorDBWHC : public IValidatorDBBase {
 public:
  IValidatorDBWHC();
  ~IValidatorDBWHC() override;
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check(char** message);
};

// The tools catalogue database.
class IValidatorDBToolsCatalog : public IValidatorDBBase {
 public:
  IValidatorDBToolsCatalog();
  ~IValidatorDBToolsCatalog() override;
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check(char** message);
};

// The information catalogue database.
class IValidatorDBYERK : public IValidatorDBBase {
 public:
  IValidatorDBYERK();
  ~IValidatorDBYERK() override;
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check(char** message);
};

// The metadata schemas.
class IValidatorDBMetadataSchema : public IValidatorDBBase {
 public:
  IValidatorDBMetadataSchema();
  ~IValidatorDBMetadataSchema() override;
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check(char** message);
};

// The satellite control database.
class IValidatorDBSatelite : public IValidatorDBBase {
 public:
  IValidatorDBSatelite();
  ~IValidatorDBSatelite() override;
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check(char** message);
};

// The warehouse control schema.
class IValidatorDBWHCSchema : public IValidatorDBBase {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check(char** message);
};

// The tools catalogue schema.
class IValidatorDBToolsSchema : public IValidatorDBBase {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check(char** message);
};

// A database that is the tools catalogue database.
class IValidatorDBSameAsTools : public IValidatorDBBase {
 public:
  int isValid(char** message) override;
  unsigned long getID() const override;

 private:
  int check(char** message);
};

#endif
