// One database of a database-engine instance as the installer sees it, the
// record a response-file DATABASE section makes, and the engine work on
// databases: connecting, the warehouse probe and the create command.
#ifndef ZYBIDB_H
#define ZYBIDB_H

#include <cstdint>

class Instance;
class IUser;
class IDataBaseSchemaMgr;
class ITablespaceMgr;

typedef int32_t I_AUTH_TYPE;

// Role flags of a database.
enum : uint32_t {
  IDB_SATELLITE_CONTROL = 0x2,
  IDB_WAREHOUSE_CONTROL = 0x8,
  IDB_TOOLS_CATALOG = 0x20,
  IDB_INFORMATION_CATALOG = 0x40,
};

// Entry types: catalogued local, catalogued remote, in a local database
// directory only, not yet determined.
const char IDB_ENTRY_LOCAL = '0';
const char IDB_ENTRY_REMOTE = '1';
const char IDB_ENTRY_DIRECTORY_ONLY = '2';
const char IDB_ENTRY_UNKNOWN = '9';

// The authentication type that makes a catalogue add a DCS entry.
const I_AUTH_TYPE IDB_AUTH_DCS = 3;

// Text getters copy into the caller's buffer, or into a static buffer of
// their own when it is null, and return it; setters copy bounded to the
// field (a null text empties it).
class IDataBase {
 public:
  explicit IDataBase(const char* name);
  IDataBase(const char* name, const char* alias, const char* drive, const char* release,
            char entryType, Instance* instance, unsigned int local, const char* systemName,
            int port, I_AUTH_TYPE authType, const char* serviceName);
  ~IDataBase();
  IDataBase(const IDataBase&) = delete;
  IDataBase& operator=(const IDataBase&) = delete;

  char* getName(char* buffer) const;
  char* getAlias(char* buffer) const;
  char* getDrive(char* buffer) const;
  char* getDBRelease(char* buffer) const;
  char* getSystemName(char* buffer) const;
  char* getServiceName(char* buffer) const;
  char* getNodeName(char* buffer) const;
  void setName(const char* text);
  void setAlias(const char* text);
  void setDrive(const char* text);
  void setDBRelease(const char* text);
  void setSystemName(const char* text);
  void setServiceName(const char* text);
  void setNodeName(const char* text);

  char getDBEntryType() const { return entryType; }
  void setEntryType(char type) { entryType = type; }
  unsigned int exists() const { return existsFlag; }
  void setExists(unsigned int flag) { existsFlag = flag; }
  unsigned int isInRspFile() const { return inRspFile; }
  void setInRspFile(unsigned int flag) { inRspFile = flag; }
  unsigned int isInstallCreated() const { return installCreated; }
  unsigned int isLocal() const { return localFlag; }
  void setLocal(unsigned int flag) { localFlag = flag; }
  int getPortNumber() const { return portNumber; }
  void setPortNumber(int port) { portNumber = port; }
  I_AUTH_TYPE getAuthType() const { return authType; }
  void setAuthType(I_AUTH_TYPE type) { authType = type; }
  Instance* getInstance() const { return instance; }
  void setInstance(Instance* owner) { instance = owner; }
  long getDBHandle() const { return dbHandle; }
  uint32_t getRoles() const { return roles; }
  void addRole(uint32_t role) { roles |= role; }
  void setIDB_unknown() { roles = 0; }

  // Collect the lists first while the database exists.
  IDataBaseSchemaMgr* getSchemaMgr(IUser* user) const;
  ITablespaceMgr* getTablespaceMgr(IUser* user) const;

  int connectToDataBase(IUser* user);
  int disconnect();
  void detectWHDatabase(IUser* user);
  int create();
  // Creates a new local database, or catalogues a remote or directory-only
  // one, in the database's instance; 0 on success.
  int commit();
  int ProcessDDLFile(const char* file);

  static const int NAME_SIZE = 9;
  static const int DRIVE_SIZE = 217;
  static const int RELEASE_SIZE = 21;
  static const int SYSTEM_NAME_SIZE = 256;
  static const int SERVICE_NAME_SIZE = 15;

 private:
  void init(const char* name, const char* alias, const char* drive, const char* release,
            char type, Instance* owner, unsigned int local, const char* systemName, int port,
            I_AUTH_TYPE auth, const char* serviceName);
  int createWithLdapOff(const char* instanceName);
  void stopIfInstallStarted();

  uint32_t roles;
  char name[NAME_SIZE];
  char alias[NAME_SIZE];
  char drive[DRIVE_SIZE];
  char release[RELEASE_SIZE];
  char entryType;
  uint32_t existsFlag;
  uint32_t inRspFile;
  uint32_t installCreated;
  char systemName[SYSTEM_NAME_SIZE];
  char nodeName[NAME_SIZE];
  char serviceName[SERVICE_NAME_SIZE];
  int portNumber;
  uint32_t localFlag;
  I_AUTH_TYPE authType;
  Instance* instance;
  long firstHandle;
  long dbHandle;
  IDataBaseSchemaMgr* schemaMgr;
  ITablespaceMgr* tablespaceMgr;
};

// The record of one DATABASE section of the response file.
class UREIDataBase : public IDataBase {
 public:
  explicit UREIDataBase(const char* section);
  void setSectionName(const char* section);
  char* getSectionName(char* buffer) const;
  // Reads the section and hands the record to its instance's manager;
  // 0, 5261 (no usable name) or 5021 (no usable instance).
  int initializeSettings();
  // The record the section's settings went to: this one, or the manager's
  // record of the same database.
  IDataBase* getTarget() const { return target; }

  static const int SECTION_SIZE = 81;

 private:
  char sectionName[SECTION_SIZE];
  IDataBase* target;
};

int iConnectToDataBase(long* firstHandle, long* dbHandle, const char* alias, const char* user,
                       const char* password);
int iDisConnectFromDataBase(const char* alias, long firstHandle, long dbHandle);
// Non-zero when the database holds the warehouse control table.
int iDetectWHDatabase(const char* name, long dbHandle);
// Creates the database with the command line processor as the current
// instance's owner; alias and path may be null.
int iCreateDataBase(const char* name, const char* alias, const char* path);

#endif
