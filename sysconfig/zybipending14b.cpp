// PENDING-14B: stand-ins until the protocols, the handler's operations and the
// engine operations on instances land; removed at that merge.
#include <cstdio>
#include <cstring>
#include "zybiinst.h"
#include "zybincfg.h"
#include "zybiprot.h"
#include "zybisrvf.h"
#include "zybsqloenv.h"

ITCP::ITCP(Instance* owner) : instance(owner), port(0), fcmBegin(0), fcmEnd(0) {
  name[0] = fcmName[0] = '\0';
}
ITCP::~ITCP() {}
int ITCP::setService(const char* serviceName, unsigned long servicePort) {
  if (serviceName && strcmp(serviceName, name) == 0 && servicePort == port) return 0;
  if (!serviceName || servicePort == 0 || servicePort > 65535) return 5117;
  IServiceFile* file = IServiceFile::getInstance();
  int rc = file ? file->validate(serviceName, servicePort) : 5116;
  if (rc != 0) return rc;
  snprintf(name, sizeof(name), "%s", serviceName);
  port = servicePort;
  return 0;
}
int ITCP::getServiceName(char* out) const {
  if (out) strcpy(out, name);
  return 0;
}
unsigned long ITCP::getPortNumber() const { return port; }
int ITCP::getDefaultService(const char* inst, char* outName, unsigned long* outPort) {
  snprintf(outName, 80, "zybc_%s", inst);
  IServiceFile* file = IServiceFile::getInstance();
  return file ? file->generatePort(outName, outPort) : 5116;
}
int ITCP::setFCMPorts(char* service, unsigned long begin, unsigned long end) {
  snprintf(fcmName, sizeof(fcmName), "%s", service);
  fcmBegin = begin;
  fcmEnd = end;
  return 0;
}
unsigned long ITCP::getFCMBeginPort() const { return fcmBegin; }
unsigned long ITCP::getFCMEndPort() const { return fcmEnd; }
unsigned long ITCP::getMaxLogicalNodes() const { return fcmEnd ? fcmEnd - fcmBegin + 1 : 0; }
int ITCP::commit() {
  if (name[0] == '\0') return 0;
  IServiceFile* file = IServiceFile::getInstance();
  return file ? file->addService(name, port, "tcp", nullptr, nullptr) : 5116;
}
int ITCP::commitFCM() { return 0; }

INetbios::INetbios(Instance*, const char*, unsigned short) {}
INetbios::~INetbios() {}

int ZYBCfgHandler::initializeParms() { return 0; }
int ZYBCfgHandler::setDBMCfgParm(const char*, const char*) { return 0; }
int ZYBCfgHandler::getDBMCfgParm(const char*, char* out) const {
  if (out) out[0] = '\0';
  return 5011;
}
int ZYBCfgHandler::setProfileRegVar(const char* variable, const char* value) {
  pending.emplace_back(variable, value);
  return 0;
}
int ZYBCfgHandler::getProfileRegVar(const char* variable, char* out) const {
  out[0] = '\0';
  if (!instance || !instance->exists()) return 5011;
  char instanceName[9];
  instance->getName(instanceName);
  return sqloPRegValuePE(SQLO_PREG_GET, nullptr, const_cast<char*>(variable), out, instanceName, -1);
}
int ZYBCfgHandler::commit() {
  char instanceName[9];
  instance->getName(instanceName);
  for (auto& entry : pending) {
    int rc = sqloPRegValuePE(SQLO_PREG_SET, nullptr, &entry.first[0], &entry.second[0],
                             instanceName, -1);
    if (rc != 0) return rc;
  }
  pending.clear();
  return 0;
}
void ZYBCfgHandler::printProfileReg() const {}
void ZYBCfgHandler::printDBMCfg() const {}

unsigned int iIsInstanceActive(const char*, int) { return 0; }
int iSwitchCurrentZYBInstance(const char*) { return 0; }
int iGetCurrentZYBInstance(char* name, sqlca*) {
  name[0] = '\0';
  return 0;
}
int iStartZYBInstance(const char*) { return 0; }
int iStopZYBInstance(const char*) { return 0; }
