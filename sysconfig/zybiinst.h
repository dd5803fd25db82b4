// Database-engine instances: the instance record, its settings from the
// response file, the instance list and the engine's instance manager.
#ifndef ZYBIINST_H
#define ZYBIINST_H

#include <cstdint>
#include "zybilist.h"
#include "zybismart.h"

class IUser;
class ITCP;
class INetbios;
class ZYBCfgHandler;

typedef int32_t INSTALL_VERSION;

// The identity of one instance. Text getters copy into the buffer, or into a
// static buffer of their own when it is null, and return that buffer.
class InstanceData {
 public:
  // Names keep at most 8 characters; the exists flag follows the profile
  // registry's list of instances.
  explicit InstanceData(const char* name);
  ~InstanceData();

  char* getName(char* buffer) const;
  // Renames and reads the exists flag again.
  void setName(const char* name);
  IUser* getUser() const;
  IUser* getFencedUser() const;
  // Keeps a copy as owner and takes its login name as the instance's name.
  void setUser(const IUser& user);
  void setFencedUser(const IUser& user);
  // The fenced user's login name; without one the buffer comes back unchanged.
  char* getFencedUserName(char* buffer) const;

  int getNodeType() const;
  void setNodeType(int nodeType);
  int getOldNodeType() const;
  void setOldNodeType(int nodeType);
  char* getNodeTypeStr(char* buffer) const;
  char* getWordWidth(char* buffer) const;
  void setWordWidth(const char* width);
  char* getHostName(char* buffer) const;
  int exists() const;
  void setExists(unsigned int flag);
  INSTALL_VERSION getVersion() const;
  void setVersion(INSTALL_VERSION version);
  unsigned int getAutostart() const;
  void setAutostart(unsigned int flag);

  // The owner's home directory and "/sqllib"; empty without an owner or
  // home directory.
  char* getPath(char* buffer) const;
  // The same, cut to the size; always 0.
  int getInstanceDirectory(char* buffer, unsigned long size) const;

  static const int NAME_SIZE = 9;

 protected:
  InstanceData(const InstanceData&) = delete;
  InstanceData& operator=(const InstanceData&) = delete;

  IUser* owner;
  IUser* fencedUser;
  char name[NAME_SIZE];
  IntSmartProperty nodeType;
  CharSmartProperty hostName;
  CharSmartProperty wordWidth;
  INSTALL_VERSION version;
  uint32_t existsFlag;
  uint32_t autostart;
};

// An instance with its protocols, pending configuration changes, section of
// the response file and databases; it changes the machine on commit.
class Instance : public InstanceData {
 public:
  explicit Instance(const char* name);
  ~Instance();

  int setService(const char* name, int port);
  int getServiceName(char* buffer) const;
  int getPortNumber() const;
  int setOldServiceName(const char* name);
  int setOldService(const char* name, int port);
  int setFCMPorts(int begin, int end);
  int getFCMBeginPort() const;
  int getFCMEndPort() const;
  int getMaxLogicalNodes() const;
  ITCP* getTCPIP();
  INetbios* getNetbios();

  void setAuthType(const char* type);
  char* getAuthType(char* buffer) const;
  int setDBMCfgParm(const char* name, const char* value);
  int getDBMCfgParm(const char* name, char* out) const;
  int setProfileRegVar(const char* name, const char* value);
  int getProfileRegVar(const char* name, char* out) const;
  int commitCfgVarChanges();
  ZYBCfgHandler* getCfgHandler() const { return cfgHandler; }
  void printProfileReg();
  void printDBMCfg();
  int getDBMCfgFileName(char* buffer, unsigned long size, int nodeType) const;

  unsigned int installStarted() const;
  void setInstallStarted(unsigned int flag);
  int isActive() const;

  void setRspSetID(const char* section);
  char* getRspSetID(char* buffer) const;
  void setClientImportProfile(const char* path);
  const char* getClientImportProfile() const { return clientImportProfile; }

  // Changes on the machine.
  int commit();
  int create();
  int update(unsigned int upgradeType);
  unsigned int isUpdatable() const;
  int migrate();
  int importConfigFile();
  int commitAutoStart();

  static const int SECTION_SIZE = 81;
  static const int PROFILE_SIZE = 1024;
  static const int OLD_SERVICE_SIZE = 15;

 protected:
  ZYBCfgHandler* cfgHandler;
  ITCP* tcpip;
  char rspSetID[SECTION_SIZE];

 private:
  int isTirv() const;
  int commitOwner();
  int makeHomeDirectory(int soFar);
  int commitFencedUser();
  int runCreate(const char* command);
  int commitService();

  char clientImportProfile[PROFILE_SIZE];
  INetbios* netbios;
  char oldServiceName[OLD_SERVICE_SIZE];
  int32_t oldPort;
  CharSmartProperty authType;
  uint32_t installerStarted;
};

// The instance the instance list makes, filled from its response-file section.
class UREInstance : public Instance {
 public:
  // With exists set, the instance is marked existing and its autostart
  // setting is read from its profile.
  UREInstance(const char* name, unsigned int exists);
  int initializeSettings();

 private:
  int readNodeType();
  int readOwner(IUser& working);
  void readFencedUser(IUser& working);
  void readAutostart();
  void readService(int tirv);
  void readClientProfile();
  int readFCMPorts();
};

// A list of instances in insertion order, walked with the list's cursor. It
// frees neither nodes nor instances; lookups keep a caller's cursor.
class InstanceList : public ILIST<Instance> {
 public:
  explicit InstanceList(int version = 8);
  virtual ~InstanceList();

  virtual int setTirvInstance(char* name);
  virtual int setTirvInstance(Instance* instance);
  Instance* getTirvInstance() const { return tirvInstance; }

  int setVersion(int version);
  Instance* addInstance(const char* name, unsigned int existing);
  // 0 and the instance in out when one has the name (exact, with case);
  // 5021 and out unchanged otherwise.
  int getInstance(const char* name, Instance** out);
  unsigned int isInstanceInList(Instance* instance);
  int getNumberOfInstances() const;
  // 8 for the file-link manager's instance, 1 for any other.
  unsigned int getTypesForInstance(const Instance* instance) const;

 private:
  int listVersion;
  Instance* tirvInstance;
};

// The instances registered on the machine, with their old node type and
// service read from their configuration files.
class OldInstances : public InstanceList {
 public:
  explicit OldInstances(const char* text);
  ~OldInstances();
  void getInstancesInfo();
};

// The engine's instances: the machine's and the response file's, and what
// acts on them through the engine.
class InstanceManager : public OldInstances {
 public:
  explicit InstanceManager(const char* text);
  ~InstanceManager();

  int SwitchCurrentZYBInstance(const char* name);
  int GetCurrentZYBInstance(char* buffer);
  int StartZYBInstance(const char* name);
  int StopZYBInstance(const char* name);
  int commit();
  int importConfigFiles();
  Instance* addRspInstance(const char* section);
};

// Prints the name of every instance of the engine's manager (debugging).
void test_inst();

#endif
