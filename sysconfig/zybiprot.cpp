// Communication protocols: detection through the protocol kit, NetBIOS
// workstation names, TCP/IP services and FCM port ranges.
#include "zybiprot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zybibounded.h"
#include "zybiexp.h"
#include "zybiinst.h"
#include "zybisrvf.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybosse.h"
#include "zybure.h"

namespace {

const int TEXT_SIZE = 1024;
const char FCM_PREFIX[] = "ZYB_";
const char DEFAULT_SERVICE_PREFIX[] = "zybc_";
const unsigned int INSTANCE_NAME_MAX = 8;

bool entriesEqual(const qoProIf_dbm_cfg_t& a, const qoProIf_dbm_cfg_t& b) {
  return strncmp(a.text, b.text, sizeof(a.text)) == 0 &&
         strncmp(a.text2, b.text2, sizeof(a.text2)) == 0 &&
         strncmp(a.text3, b.text3, sizeof(a.text3)) == 0 && a.value1 == b.value1 &&
         a.value2 == b.value2;
}

// A name that fits a field of size bytes with its terminator.
bool fits(const char* name, size_t size) { return name != nullptr && strlen(name) < size; }

}  // namespace

// ---------------------------------------------------------------------------
// IProtocol
// ---------------------------------------------------------------------------

IProtocol::IProtocol(Instance* boundInstance, int protocolKind)
    : kind(0), kitStarted(0), fixed(0), listTail(nullptr), detected(0), status(0),
      instance(nullptr), configured(0) {
  URETraceScope t("IProtocol::IProtocol");
  (void)boundInstance;  // bound by the derived class
  memset(&context, 0, sizeof(context));
  memset(&record, 0, sizeof(record));
  char location[1024];
  location[0] = '\0';
  URE::getInstance()->getRuntimeLocation(location);
  if (location[0] != '\0' && location[strlen(location) - 1] != '/') {
    if (iAppendBounded(location, "/") != 0) location[0] = '\0';
  }
  if (iCopyBounded(record.location, location) != 0) record.location[0] = '\0';
  setProtocol(protocolKind);
}

IProtocol::~IProtocol() {
  URETraceScope t("IProtocol::~IProtocol");
  qoProIf_dbm_cfg_t* entry = record.list;
  while (entry != nullptr) {
    qoProIf_dbm_cfg_t* next = entry->next;
    delete entry;
    entry = next;
  }
  record.list = listTail = nullptr;
  if (kitStarted) qoProIfTerm(&record, &context);
}

void IProtocol::setProtocol(int protocolKind) {
  kind = protocolKind;
  record.kind = static_cast<uint8_t>(protocolKind);
}

// An instance whose name does not fit the record's field is refused: the
// kit would otherwise work on a cut name.
int IProtocol::setInstanceBase(Instance* boundInstance) {
  URETraceScope t("IProtocol::setInstanceBase");
  instance = boundInstance;
  memset(record.instance, 0, sizeof(record.instance));
  if (instance == nullptr) return t.ret(0);
  char name[256];
  instance->getName(name);
  if (strlen(name) > INSTANCE_NAME_MAX) {
    ureTraceErrorText(t.name(), 10, name);
    return t.ret(URE_RC_BUFFER_TOO_SMALL);
  }
  iCopyBounded(record.instance, name);
  return t.ret(0);
}

// Starts the kit for the record (ending an earlier start first) and asks
// whether the protocol is present; 0 means detected.
int IProtocol::initialize() {
  URETraceScope t("IProtocol::initialize");
  if (kitStarted) {
    qoProIfTerm(&record, &context);
    kitStarted = 0;
    memset(&context, 0, sizeof(context));
  }
  int rc = qoProIfInit(&record, &context);
  if (rc != 0) {
    detected = 0;
    return t.ret(rc);
  }
  kitStarted = 1;
  rc = qoProIfQuery(&record, &context);
  detected = rc == 0 ? 1 : 0;
  return t.ret(rc);
}

void IProtocol::createAppendDbmCfg(qoProIf_dbm_cfg_t** out) {
  URETraceScope t("IProtocol::createAppendDbmCfg");
  qoProIf_dbm_cfg_t* entry = new qoProIf_dbm_cfg_t();
  if (listTail == nullptr)
    record.list = entry;
  else
    listTail->next = entry;
  listTail = entry;
  if (out != nullptr) *out = entry;
}

void IProtocol::removeDbmCfg(const qoProIf_dbm_cfg_t* key) {
  URETraceScope t("IProtocol::removeDbmCfg");
  qoProIf_dbm_cfg_t* previous = nullptr;
  qoProIf_dbm_cfg_t* entry = record.list;
  while (entry != nullptr) {
    qoProIf_dbm_cfg_t* next = entry->next;
    if (entriesEqual(*entry, *key)) {
      if (previous == nullptr)
        record.list = next;
      else
        previous->next = next;
      if (listTail == entry) listTail = previous;
      delete entry;
    } else {
      previous = entry;
    }
    entry = next;
  }
}

// ZYBCOMM lists the protocol: nothing to do when the instance's section of
// the response file gives the variable (the configuration handler writes
// it); otherwise the word is added to the variable's value.
int IProtocol::addToZybComm(const char* word) {
  URETraceScope t("IProtocol::addToZybComm");
  char section[256];
  instance->getRspSetID(section);
  char value[TEXT_SIZE];
  if (ureReadRspFile("ZYBCOMM", URE_RSP_TEXT, 1, nullptr, value, sizeof(value), section, nullptr) ==
      0)
    return t.ret(0);
  value[0] = '\0';
  if (instance->getProfileRegVar("ZYBCOMM", value) != 0) value[0] = '\0';
  if (value[0] != '\0' && iStristr(value, word) != nullptr) return t.ret(0);
  std::string updated = value[0] != '\0' ? std::string(value) + "," + word : std::string(word);
  return t.ret(instance->setProfileRegVar("ZYBCOMM", updated.c_str()));
}

// ---------------------------------------------------------------------------
// INetbios
// ---------------------------------------------------------------------------

char INetbios::defaultNName[9] = "";
unsigned short INetbios::defaultAdapter = 255;

INetbios::INetbios(Instance* boundInstance, const char* name, unsigned short adapter)
    : IProtocol(boundInstance, QOPROIF_NETBIOS) {
  URETraceScope t("INetbios::INetbios");
  setInstance(boundInstance);
  if (name != nullptr) setNName(name, adapter);
}

INetbios::~INetbios() { URETraceScope t("INetbios::~INetbios"); }

int INetbios::setInstance(Instance* boundInstance) {
  URETraceScope t("INetbios::setInstance");
  int rc = setInstanceBase(boundInstance);
  if (rc != 0) return t.ret(rc);
  return t.ret(reinitialize());
}

int INetbios::reinitialize() {
  URETraceScope t("INetbios::reinitialize");
  int rc = initialize();
  if (rc != 0) {
    status = rc;
    return t.ret(rc);
  }
  if (instance == nullptr) {
    status = 0;
    return t.ret(0);
  }
  if (qoProIfGen(&record, &context) != 0) return t.ret(SYS_PROT_NNAME_NOT_MADE);
  appendEntry(record.workstation);
  status = 0;
  return t.ret(0);
}

void INetbios::appendEntry(const char* name) {
  qoProIf_dbm_cfg_t* entry = nullptr;
  createAppendDbmCfg(&entry);
  iCopyBounded(entry->text, name);
}

// A workstation name longer than the record's field is refused as the kit
// refuses an unusable name.
int INetbios::setNName(const char* name, unsigned short adapter) {
  URETraceScope t("INetbios::setNName");
  if (!fits(name, sizeof(record.workstation))) return t.ret(SYS_PROT_NNAME_REFUSED);
  if (iStricmp(name, record.workstation) == 0 && adapter == record.adapter) {
    configured = record.workstation[0] != '\0' ? 1 : 0;
    return t.ret(0);
  }
  qoProIf_dbm_cfg_t key;
  memset(&key, 0, sizeof(key));
  iCopyBounded(key.text, record.workstation);
  removeDbmCfg(&key);
  char oldName[sizeof(record.workstation)];
  iCopyBounded(oldName, record.workstation);
  const unsigned short oldAdapter = record.adapter;
  iCopyBounded(record.workstation, name);
  record.adapter = adapter;

  if (detected) {
    const int rc = qoProIfVerify(&record, &context);
    if (rc != 0) {
      appendEntry(oldName);
      iCopyBounded(record.workstation, oldName);
      record.adapter = oldAdapter;
      return t.ret(rc == QOPROIF_VERIFY_BAD_NAME ? SYS_PROT_NNAME_REFUSED
                                                 : SYS_PROT_NETBIOS_REFUSED);
    }
  }
  appendEntry(record.workstation);
  configured = record.workstation[0] != '\0' ? 1 : 0;
  return t.ret(0);
}

int INetbios::getNName(char* out) const {
  URETraceScope t("INetbios::getNName");
  iCopyBounded(out, sizeof(record.workstation), record.workstation);
  return t.ret(0);
}

int INetbios::getAdapterNumber(unsigned short* out) const {
  URETraceScope t("INetbios::getAdapterNumber");
  *out = record.adapter;
  return t.ret(0);
}

// The default is asked of the protocol's own instance only.
int INetbios::checkDefaultFor(const char* instanceName) {
  if (instance == nullptr) return SYS_PROT_NO_INSTANCE;
  char own[256];
  instance->getName(own);
  return instanceName != nullptr && strcmp(own, instanceName) == 0 ? 0 : SYS_PROT_OTHER_INSTANCE;
}

int INetbios::getDefaultNName(const char* instanceName, char* out) {
  URETraceScope t("INetbios::getDefaultNName");
  int rc = checkDefaultFor(instanceName);
  if (rc != 0) return t.ret(rc);
  if (defaultNName[0] == '\0') getNName(defaultNName);
  iCopyBounded(out, sizeof(defaultNName), defaultNName);
  return t.ret(0);
}

int INetbios::getDefaultNName(char* out) {
  URETraceScope t("INetbios::getDefaultNName");
  if (instance == nullptr) return t.ret(SYS_PROT_NO_INSTANCE);
  char own[256];
  return t.ret(getDefaultNName(instance->getName(own), out));
}

int INetbios::getDefaultAdapterNumber(const char* instanceName, unsigned short* out) {
  URETraceScope t("INetbios::getDefaultAdapterNumber");
  int rc = checkDefaultFor(instanceName);
  if (rc != 0) return t.ret(rc);
  if (defaultAdapter == 255) getAdapterNumber(&defaultAdapter);
  *out = defaultAdapter;
  return t.ret(0);
}

int INetbios::getDefaultAdapterNumber(unsigned short* out) {
  URETraceScope t("INetbios::getDefaultAdapterNumber");
  if (instance == nullptr) return t.ret(SYS_PROT_NO_INSTANCE);
  char own[256];
  return t.ret(getDefaultAdapterNumber(instance->getName(own), out));
}

int INetbios::commit() {
  URETraceScope t("INetbios::commit");
  if (!configured || instance == nullptr) return t.ret(0);
  int rc = instance->setDBMCfgParm("NNAME", record.workstation);
  if (rc != 0) return t.ret(rc);

  const std::string number = std::to_string(record.adapter);
  char adapters[TEXT_SIZE];
  adapters[0] = '\0';
  if (instance->getProfileRegVar("ZYBNBADAPTERS", adapters) != 0) adapters[0] = '\0';
  if (adapters[0] == '\0')
    instance->setProfileRegVar("ZYBNBADAPTERS", number.c_str());
  else if (iStristr(adapters, number.c_str()) == nullptr)
    instance->setProfileRegVar("ZYBNBADAPTERS", (std::string(adapters) + "," + number).c_str());
  return t.ret(addToZybComm("NETBIOS"));
}

// ---------------------------------------------------------------------------
// ITCP
// ---------------------------------------------------------------------------

ITCP::ITCP(Instance* boundInstance)
    : IProtocol(boundInstance, QOPROIF_TCPIP), defaultPort(0), fcmBegin(0), fcmEnd(0), heldPort(0),
      heldFcmBegin(0), heldFcmEnd(0) {
  URETraceScope t("ITCP::ITCP");
  record.service[0] = '\0';
  record.port = 0;
  defaultServiceName[0] = fcmServiceName[0] = heldName[0] = '\0';
  setInstance(boundInstance);
}

// Whatever this object reserved is free again once it is gone.
ITCP::~ITCP() {
  URETraceScope t("ITCP::~ITCP");
  IServiceFile* services = IServiceFile::getInstance();
  if (heldName[0] != '\0') services->unreserveService(heldName);
  if (heldPort != 0) services->unreservePort(heldPort, heldPort);
  if (heldFcmBegin != 0) services->unreservePort(heldFcmBegin, heldFcmEnd);
}

// The service of an existing instance: its SVCENAME, which holds a service
// name or a port number (whose name the services file gives).
void ITCP::takeServiceOfInstance() {
  char value[256];
  memset(value, 0, sizeof(value));
  if (instance->getDBMCfgParm("SVCENAME", value) != 0) return;
  value[sizeof(value) - 1] = '\0';
  char* end = nullptr;
  const unsigned long port = strtoul(value, &end, 10);
  if (value[0] >= '0' && value[0] <= '9' && end != nullptr && *end == '\0') {
    char name[IServiceFile::NAME_BUFFER];
    if (IServiceFile::getInstance()->getServiceName(port, name) == 0 &&
        fits(name, sizeof(record.service))) {
      iCopyBounded(record.service, name);
      record.port = static_cast<uint32_t>(port);
    }
    return;
  }
  if (fits(value, sizeof(record.service))) iCopyBounded(record.service, value);
}

int ITCP::setInstance(Instance* boundInstance) {
  URETraceScope t("ITCP::setInstance");
  int rc = setInstanceBase(boundInstance);
  if (rc != 0) return t.ret(rc);
  if (instance != nullptr && instance->exists()) takeServiceOfInstance();
  return t.ret(reinitialize());
}

int ITCP::reinitialize() {
  URETraceScope t("ITCP::reinitialize");
  return t.ret(initialize());
}

void ITCP::releaseStoredService() {
  IServiceFile* services = IServiceFile::getInstance();
  if (record.service[0] != '\0') services->unreserveService(record.service);
  if (record.port != 0) services->unreservePort(record.port, record.port);
  heldName[0] = '\0';
  heldPort = 0;
}

void ITCP::reserveStoredService() {
  IServiceFile* services = IServiceFile::getInstance();
  char entryName[IServiceFile::NAME_BUFFER];
  if (record.port != 0 &&
      !(record.service[0] != '\0' && services->getServiceName(record.port, entryName) == 0)) {
    services->reservePort(record.port, record.port);
    heldPort = record.port;
  }
  if (record.service[0] != '\0' && (record.port == 0 || services->getPort(record.service) == 0)) {
    services->reserveService(record.service);
    iCopyBounded(heldName, record.service);
  }
}

int ITCP::setService(const char* name, unsigned long port) {
  URETraceScope t("ITCP::setService");
  if (name != nullptr && strcmp(name, record.service) == 0 && port == record.port) return t.ret(0);
  if (fixed) return t.ret(SYS_PROT_SERVICE_FIXED);
  if (!fits(name, sizeof(record.service))) return t.ret(SYS_SRV_NAME_UNUSABLE);
  releaseStoredService();
  const int rc = IServiceFile::getInstance()->validate(name, port);
  if (rc == 0) {
    iCopyBounded(record.service, name);
    record.port = static_cast<uint32_t>(port);
    configured = 1;
  }
  reserveStoredService();
  return t.ret(rc);
}

int ITCP::getServiceName(char* out) const {
  URETraceScope t("ITCP::getServiceName");
  if (status != 0) return t.ret(status);
  if (!detected) return t.ret(SYS_PROT_TCPIP_ABSENT);
  iCopyBounded(out, sizeof(record.service), record.service);
  return t.ret(0);
}

unsigned long ITCP::getPortNumber() const { return record.port; }

int ITCP::getDefaultService(const char* instanceName, char* outName, unsigned long* outPort) {
  URETraceScope t("ITCP::getDefaultService");
  if (defaultServiceName[0] == '\0') {
    if (instanceName == nullptr || strlen(instanceName) > INSTANCE_NAME_MAX)
      return t.ret(SYS_SRV_NAME_UNUSABLE);
    char name[SERVICE_NAME_SIZE];
    iCopyBounded(name, DEFAULT_SERVICE_PREFIX);
    iAppendBounded(name, instanceName);
    IServiceFile* services = IServiceFile::getInstance();
    unsigned long port = services->getPort(name);
    if (port == 0) {
      const int rc = services->generatePort(name, &port);
      if (rc != 0) return t.ret(rc);
    }
    iCopyBounded(defaultServiceName, name);
    defaultPort = static_cast<uint32_t>(port);
  }
  iCopyBounded(outName, SERVICE_NAME_SIZE, defaultServiceName);
  *outPort = defaultPort;
  setService(defaultServiceName, defaultPort);
  return t.ret(0);
}

int ITCP::getDefaultService(char* outName, unsigned long* outPort) {
  URETraceScope t("ITCP::getDefaultService");
  if (instance == nullptr) return t.ret(SYS_PROT_NO_INSTANCE);
  char own[256];
  return t.ret(getDefaultService(instance->getName(own), outName, outPort));
}

// The range is stored under the name whose ports were found: a candidate
// name that replaced the first one becomes the range's name. A search that
// finds no range of the size asked for stores nothing.
int ITCP::getDefaultFCMInfo(const char* instanceName, char* outName, unsigned long* outBegin,
                            unsigned long* outEnd, unsigned long count) {
  URETraceScope t("ITCP::getDefaultFCMInfo");
  char name[IServiceFile::NAME_BUFFER];
  if (fcmServiceName[0] != '\0') {
    iCopyBounded(name, fcmServiceName);
  } else {
    if (instanceName == nullptr || strlen(instanceName) > INSTANCE_NAME_MAX)
      return t.ret(SYS_SRV_NAME_UNUSABLE);
    iCopyBounded(name, FCM_PREFIX);
    iAppendBounded(name, instanceName);
  }
  iCopyBounded(outName, SERVICE_NAME_SIZE, name);
  auto sizeFits = [count](unsigned long begin, unsigned long end) {
    const unsigned long span = begin > end ? begin - end : end - begin;
    return count == FCM_DEFAULT_COUNT || span + 1 == count;
  };
  if (fcmBegin != 0 && sizeFits(fcmBegin, fcmEnd)) {
    *outBegin = fcmBegin;
    *outEnd = fcmEnd;
    return t.ret(setFCMPorts(outName, *outBegin, *outEnd));
  }
  const unsigned long ports = count == FCM_DEFAULT_COUNT ? 4 : count;
  IServiceFile* services = IServiceFile::getInstance();
  char candidate[IServiceFile::NAME_BUFFER];
  iCopyBounded(candidate, name);
  for (int i = 0; i < 1000; ++i) {
    if (services->generatePort(candidate, outBegin, outEnd, ports) == 0 &&
        sizeFits(*outBegin, *outEnd)) {
      if (!fits(candidate, SERVICE_NAME_SIZE)) return t.ret(SYS_SRV_NAME_UNUSABLE);
      iCopyBounded(outName, SERVICE_NAME_SIZE, candidate);
      return t.ret(setFCMPorts(outName, *outBegin, *outEnd));
    }
    const int rc = services->generateServiceName(name, candidate, i);
    if (rc != 0) return t.ret(rc);
  }
  return t.ret(SYS_SRV_PORT_TAKEN);
}

int ITCP::getDefaultFCMInfo(char* outName, unsigned long* outBegin, unsigned long* outEnd,
                            unsigned long count) {
  URETraceScope t("ITCP::getDefaultFCMInfo");
  if (instance == nullptr) return t.ret(SYS_PROT_NO_INSTANCE);
  char own[256];
  return t.ret(getDefaultFCMInfo(instance->getName(own), outName, outBegin, outEnd, count));
}

void ITCP::releaseStoredRange() {
  if (fcmBegin != 0) IServiceFile::getInstance()->unreservePort(fcmBegin, fcmEnd);
  heldFcmBegin = heldFcmEnd = 0;
}

void ITCP::reserveStoredRange() {
  if (fcmBegin == 0) return;
  IServiceFile::getInstance()->reservePort(fcmBegin, fcmEnd);
  heldFcmBegin = fcmBegin;
  heldFcmEnd = fcmEnd;
}

int ITCP::setFCMPorts(char* name, unsigned long begin, unsigned long end) {
  URETraceScope t("ITCP::setFCMPorts");
  if (name != nullptr && strcmp(name, fcmServiceName) == 0 && begin == fcmBegin && end == fcmEnd)
    return t.ret(0);
  if (!fits(name, sizeof(fcmServiceName))) return t.ret(SYS_SRV_NAME_UNUSABLE);
  releaseStoredRange();
  const int rc = IServiceFile::getInstance()->validate(name, begin, end);
  if (rc == 0) {
    iCopyBounded(fcmServiceName, name);
    fcmBegin = static_cast<uint32_t>(begin);
    fcmEnd = static_cast<uint32_t>(end);
  }
  reserveStoredRange();
  return t.ret(rc);
}

void ITCP::reservePort(unsigned long begin, unsigned long end) {
  IServiceFile::getInstance()->reservePort(begin, end);
}

void ITCP::unreservePort(unsigned long begin, unsigned long end) {
  IServiceFile::getInstance()->unreservePort(begin, end);
}

void ITCP::reserveService(const char* name) { IServiceFile::getInstance()->reserveService(name); }

void ITCP::unreserveService(const char* name) {
  IServiceFile::getInstance()->unreserveService(name);
}

int ITCP::commit() {
  URETraceScope t("ITCP::commit");
  const char* fn = t.name();
  if (!configured) return t.ret(0);
  InstanceManager* manager = URE::getInstance()->getInstanceManager();
  if (instance != nullptr && (!manager || (manager->getTypesForInstance(instance) & 8) == 0)) {
    int rc = instance->setDBMCfgParm("SVCENAME", record.service);
    if (rc != 0) return t.ret(rc);
    rc = addToZybComm("TCPIP");
    if (rc != 0) ureTraceInt(fn, 20, rc);
  }
  return t.ret(iAddTcpServiceReported(fn, 30, record.service, record.port));
}

int ITCP::commitFCM() {
  URETraceScope t("ITCP::commitFCM");
  if (fcmBegin >= fcmEnd || fcmServiceName[0] == '\0') return t.ret(0);
  return t.ret(
      IServiceFile::getInstance()->addService(fcmServiceName, fcmBegin, fcmEnd, "tcp", "", ""));
}
