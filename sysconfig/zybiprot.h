// PENDING-14B: stand-in declarations until the protocols land; replaced by theirs at merge.
#ifndef ZYBIPROT_H
#define ZYBIPROT_H

class Instance;

class IProtocol {
 public:
  virtual ~IProtocol() {}
  int isDetected() const { return 1; }
};

class ITCP : public IProtocol {
 public:
  explicit ITCP(Instance* instance);
  ~ITCP() override;
  int setService(const char* name, unsigned long port);
  int getServiceName(char* out) const;
  unsigned long getPortNumber() const;
  int getDefaultService(const char* instance, char* outName, unsigned long* outPort);
  int setFCMPorts(char* name, unsigned long begin, unsigned long end);
  unsigned long getFCMBeginPort() const;
  unsigned long getFCMEndPort() const;
  unsigned long getMaxLogicalNodes() const;
  int commit();
  int commitFCM();

 private:
  Instance* instance;
  char name[80];
  unsigned long port;
  char fcmName[80];
  unsigned long fcmBegin;
  unsigned long fcmEnd;
};

class INetbios : public IProtocol {
 public:
  INetbios(Instance* instance, const char* name, unsigned short adapter);
  ~INetbios() override;
};

#endif
