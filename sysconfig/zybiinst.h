// Database-engine instances as the engine core sees them: the instance
// record, the instance list and the engine's instance manager.
#ifndef ZYBIINST_H
#define ZYBIINST_H

#include <cstdint>
#include <memory>
#include "zybilist.h"

class IUser;
class ZYBCfgHandler;

// What is known of one instance; the getters copy into the buffer, or into a
// static buffer of their own when it is null, and return that buffer.
class InstanceData {
 public:
  InstanceData();
  virtual ~InstanceData();

  char* getName(char* buffer) const;
  char* getPath(char* buffer) const;
  char* getWordWidth(char* buffer) const;
  char* getNodeTypeStr(char* buffer) const;
  int getNodeType() const;
  int getVersion() const;
  IUser* getUser() const;
  IUser* getFencedUser() const;
  int exists() const;

 protected:
  InstanceData(const InstanceData&) = delete;
  InstanceData& operator=(const InstanceData&) = delete;

  char name[256];
  char path[1024];
  char wordWidth[16];
  char nodeTypeStr[64];
  int32_t nodeType;
  int32_t version;
  IUser* user;
  IUser* fencedUser;
  uint32_t registered;
};

class Instance : public InstanceData {
 public:
  Instance();
  ~Instance() override;

  char* getAuthType(char* buffer) const;
  char* getRspSetID(char* buffer) const;
  int isActive() const;
  void printDBMCfg();
  void printProfileReg();

 protected:
  char authType[64];
  char rspSetID[256];
  uint32_t active;

 public:
  // The instance's configuration handler's operations of the same names.
  int setDBMCfgParm(const char* name, const char* value);
  int getDBMCfgParm(const char* name, char* out) const;
  int setProfileRegVar(const char* name, const char* value);
  int getProfileRegVar(const char* name, char* out) const;
  int commitCfgVarChanges();
  ZYBCfgHandler* getCfgHandler() const;

 private:
  mutable std::unique_ptr<ZYBCfgHandler> cfgHandler;  // made on first use
};

// The list of instances, walked with the list's cursor (reset, then getNext
// until null). It frees neither nodes nor instances.
class InstanceList : public ILIST<Instance> {
 public:
  InstanceList();
  virtual ~InstanceList();

  // 0 and the instance in out when one has the name (exact, with case);
  // 5021 and out unchanged otherwise. The cursor is left where it was.
  int getInstance(const char* name, Instance** out);

  // The file-link manager's instance; null until one is set.
  void setTirvInstance(Instance* instance);
  Instance* getTirvInstance() const;

 private:
  Instance* tirvInstance;

 public:
  // Instance-type bits: 8 for the file-link manager's instance, else 1.
  unsigned int getTypesForInstance(const Instance* instance) const;
};

// The engine's instance manager over the instances registered on the
// machine; it starts with an empty list here.
class InstanceManager : public InstanceList {
 public:
  explicit InstanceManager(const char* text);
  ~InstanceManager() override;

  // The current instance's name into buffer (9 bytes): -1 for a null
  // buffer, else iGetCurrentZYBInstance's result.
  int GetCurrentZYBInstance(char* buffer);
};

#endif
