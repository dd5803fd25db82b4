// Communication protocols of an instance: TCP/IP (service name and port,
// the FCM port range of a partitioned instance) and NetBIOS (workstation
// name and adapter). Each asks the product's protocol-detection kit whether
// its protocol is present, proposes and reserves defaults, and on commit
// writes its settings into the instance's configuration and, for TCP/IP,
// into the services file.
#ifndef ZYBIPROT_H
#define ZYBIPROT_H

#include <cstdint>
#include "qoproif.h"

class Instance;

class IProtocol {
 public:
  IProtocol(Instance* instance, int kind);
  virtual int commit() = 0;
  virtual int setInstance(Instance* instance) = 0;
  virtual ~IProtocol();
  virtual int reinitialize() = 0;

  uint32_t isDetected() const { return detected; }
  uint32_t isConfigured() const { return configured; }
  uint32_t isFixed() const { return fixed; }
  void setFixed(unsigned int flag) { fixed = flag; }
  int getStatus() const { return status; }
  Instance* getInstance() { return instance; }
  void setProtocol(int kind);
  int getProtocol() const { return kind; }
  int setInstanceBase(Instance* instance);
  int initialize();
  void createAppendDbmCfg(qoProIf_dbm_cfg_t** out);
  void removeDbmCfg(const qoProIf_dbm_cfg_t* key);

 protected:
  IProtocol(const IProtocol&) = delete;
  IProtocol& operator=(const IProtocol&) = delete;
  // ZYBCOMM of the instance lists the protocol's word (see the commits).
  int addToZybComm(const char* word);

  int32_t kind;
  uint32_t kitStarted;
  uint32_t fixed;
  qoProIf_dbm_cfg_t* listTail;
  uint32_t detected;
  int32_t status;
  Instance* instance;
  uint32_t configured;
  qoProIf_context_t context;
  qoProIf_record_t record;
};

class INetbios : public IProtocol {
 public:
  INetbios(Instance* instance, const char* name, unsigned short adapter);
  ~INetbios() override;

  int setNName(const char* name, unsigned short adapter);
  int getNName(char* out) const;  // 9 bytes
  int getAdapterNumber(unsigned short* out) const;
  int getDefaultNName(const char* instanceName, char* out);
  int getDefaultNName(char* out);
  int getDefaultAdapterNumber(const char* instanceName, unsigned short* out);
  int getDefaultAdapterNumber(unsigned short* out);

  int commit() override;
  int setInstance(Instance* instance) override;
  int reinitialize() override;

 private:
  int checkDefaultFor(const char* instanceName);
  void appendEntry(const char* name);

  static char defaultNName[9];
  static unsigned short defaultAdapter;  // 255: not yet known
};

class ITCP : public IProtocol {
 public:
  // Service names hold at most 15 characters.
  static const unsigned int SERVICE_NAME_SIZE = 16;

  explicit ITCP(Instance* instance);
  ~ITCP() override;

  int setService(const char* name, unsigned long port);
  int getServiceName(char* out) const;  // SERVICE_NAME_SIZE bytes
  unsigned long getPortNumber() const;
  int getDefaultService(const char* instanceName, char* outName, unsigned long* outPort);
  int getDefaultService(char* outName, unsigned long* outPort);
  int getDefaultFCMInfo(const char* instanceName, char* outName, unsigned long* outBegin,
                        unsigned long* outEnd, unsigned long count);
  int getDefaultFCMInfo(char* outName, unsigned long* outBegin, unsigned long* outEnd,
                        unsigned long count);
  int setFCMPorts(char* name, unsigned long begin, unsigned long end);
  unsigned long getFCMBeginPort() const { return fcmBegin; }
  unsigned long getFCMEndPort() const { return fcmEnd; }
  unsigned long getMaxLogicalNodes() const { return fcmEnd - fcmBegin + 1; }

  void reservePort(unsigned long begin, unsigned long end);
  void unreservePort(unsigned long begin, unsigned long end);
  void reserveService(const char* name);
  void unreserveService(const char* name);

  int commit() override;
  int setInstance(Instance* instance) override;
  int reinitialize() override;
  virtual int commitFCM();

  // A count of FCM ports that asks for the default size.
  static const unsigned long FCM_DEFAULT_COUNT = 9999;

 private:
  void takeServiceOfInstance();
  void releaseStoredService();
  void reserveStoredService();
  void releaseStoredRange();
  void reserveStoredRange();

  char defaultServiceName[SERVICE_NAME_SIZE];
  uint32_t defaultPort;
  uint32_t fcmBegin;
  uint32_t fcmEnd;
  char fcmServiceName[SERVICE_NAME_SIZE];
  // What this object holds reserved in the services file's tables, released
  // when it is dropped.
  char heldName[SERVICE_NAME_SIZE];
  uint32_t heldPort;
  uint32_t heldFcmBegin;
  uint32_t heldFcmEnd;
};

#endif
