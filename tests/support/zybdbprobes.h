// Probes of the single database checks: each runs what a role step would
// run of one check, alone, under an id of its own.
#ifndef ZYBDBPROBES_H
#define ZYBDBPROBES_H

#include "zybivaldbbase.h"

class LocationProbe : public IValidatorDBBase {
 public:
  // 0 for a local database, 7 for a remote one.
  int isValid(char** message) override {
    const int rc = isValidDBLocation(message);
    return rc != 0 ? rc : (getDBMode() == REMOTE ? 7 : 0);
  }
  unsigned long getID() const override { return 901; }
};

class NameInstanceProbe : public IValidatorDBBase {
 public:
  int isValid(char** message) override {
    const int rc = isValidDBLocation(message);
    return rc != 0 ? rc : isValidDBNameInstance(message);
  }
  unsigned long getID() const override { return 902; }
};

class UserProbe : public IValidatorDBBase {
 public:
  int isValid(char** message) override {
    const int rc = isValidDBLocation(message);
    return rc != 0 ? rc : isValidDBUserPasswd(message);
  }
  unsigned long getID() const override { return 903; }
};

class SchemaProbe : public IValidatorDBBase {
 public:
  int isValid(char** message) override { return isValidDBSchema(message, "TOOLS_CATALOG_SCHEMA"); }
  unsigned long getID() const override { return 904; }
};

template <int Role>
class HostProbe : public IValidatorDBBase {
 public:
  int isValid(char** message) override {
    dbRole = Role;
    return isValidDBHostService(message);
  }
  unsigned long getID() const override { return 905; }
};

#endif
