// The services file: the singleton, its lookups and validation, and the
// entries it writes and removes through the registry library.
#include "zybisrvf.h"

#include <arpa/inet.h>

#include <cstring>
#include <new>
#include <string>

#include "zybibounded.h"
#include "zybicodes.h"
#include "zybisrvftext.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybosse.h"

IServiceFile* IServiceFile::pInstance = nullptr;
char* IServiceFile::szLocation = nullptr;

namespace {

const char DEFAULT_LOCATION[] = "/etc/services";
const char KEY_PROTOCOL[] = "tcp";
const char END_SUFFIX[] = "_END";
const char OLD_MEMBER_SUFFIX[] = "a";  // "<name>a": a range member an earlier install wrote
const uint32_t DEFAULT_BASE_PORT = 50000;
const uint32_t DEFAULT_FCM_BASE_PORT = 60000;
const unsigned long HIGHEST_PORT = 65535;
const size_t LOCATION_SIZE = 1024;

int networkPort(unsigned long port) { return htons(static_cast<uint16_t>(port)); }

unsigned long hostPort(const ServicesRec& record) {
  return ntohs(static_cast<uint16_t>(record.entry.s_port & 0xffff));
}

std::string memberName(const char* name, unsigned long index) {
  return std::string(name) + "_" + std::to_string(index);
}

std::string endName(const char* name) { return std::string(name) + END_SUFFIX; }

}  // namespace

IServiceFile* IServiceFile::getInstance() {
  URETraceScope t("IServiceFile::getInstance");
  if (pInstance == nullptr) pInstance = new (std::nothrow) IServiceFile(szLocation);
  return pInstance;
}

void IServiceFile::setLocation(const char* location) {
  URETraceScope t("IServiceFile::setLocation");
  delete[] szLocation;
  szLocation = location != nullptr ? iStrDup(location) : nullptr;
}

void IServiceFile::cleanup() {
  URETraceScope t("IServiceFile::cleanup");
  delete pInstance;
  pInstance = nullptr;
  delete[] szLocation;
  szLocation = nullptr;
}

int IServiceFile::getLocation(char* out, unsigned long size) {
  URETraceScope t("IServiceFile::getLocation");
  if (out == nullptr || size == 0) return t.ret(0);
  size_t length = strlen(DEFAULT_LOCATION);
  if (length > size - 1) length = size - 1;
  memcpy(out, DEFAULT_LOCATION, length);
  out[length] = '\0';
  return t.ret(0);
}

IServiceFile::IServiceFile(const char* location)
    : initCode(0),
      registry(nullptr),
      basePort(DEFAULT_BASE_PORT),
      fcmBasePort(DEFAULT_FCM_BASE_PORT),
      lastEcfError(0) {
  URETraceScope t("IServiceFile::IServiceFile");
  memset(reservedPorts, 0, sizeof reservedPorts);
  memset(reservedNames, 0, sizeof reservedNames);
  char path[LOCATION_SIZE] = "";
  if (location == nullptr || location[0] == '\0')
    initCode = getLocation(path, sizeof path);
  else
    initCode = iCopyBounded(path, location);  // a longer location is refused, not cut
  if (initCode == 0 && !iFileExists(path)) initCode = URE_RC_FILE_OPEN_FAILED;
  unsigned int code = static_cast<unsigned int>(initCode);
  registry = new (std::nothrow) GenRegServices(path, &code);
  initCode = registry != nullptr ? static_cast<int>(code) : URE_RC_NO_MEMORY;
  ureTraceText(t.name(), 10, path);
  ureTraceInt(t.name(), 20, initCode);
  if (initCode != 0) {
    delete registry;
    registry = nullptr;
  }
}

IServiceFile::~IServiceFile() {
  URETraceScope t("IServiceFile::~IServiceFile");
  for (char*& name : reservedNames) {
    delete[] name;
    name = nullptr;
  }
  delete registry;
}

int IServiceFile::libraryFailure(const char* function, int32_t tpoint, int code) {
  const char* text = ecfErrorGetDescription(code);
  ureTraceErrorText(function, tpoint, text != nullptr ? text : "");
  lastEcfError = code;
  return SYS_SRV_REGISTRY_FAILED;
}

// The first entry of the file by name (mask 1) or by port (mask 2).
int IServiceFile::lookup(const char* name, unsigned long port, uint64_t mask, ServicesRec* out) {
  URETraceScope t("IServiceFile::lookup");
  if (initCode != 0) return t.ret(SYS_SRV_NOT_INITIALISED);
  if (name != nullptr && strlen(name) >= NAME_BUFFER) return t.ret(URE_RC_BUFFER_TOO_SMALL);
  if (name == nullptr && (port == 0 || port > HIGHEST_PORT)) return t.ret(URE_RC_NOT_FOUND);
  ServicesRec key;
  iPrepareServicesRecord(&key, name, name != nullptr ? 0 : networkPort(port), KEY_PROTOCOL, nullptr,
                         nullptr);
  int rc = registry->OpenScan();
  if (rc != 0) return t.ret(libraryFailure(t.name(), 10, rc));
  rc = registry->GetNext(mask, &key, out);
  int result = 0;
  if (rc == GENREG_RC_NOT_FOUND)
    result = URE_RC_NOT_FOUND;
  else if (rc != 0)
    result = libraryFailure(t.name(), 20, rc);
  int closed = registry->CloseScan();
  if (closed != 0) ureTraceErrorInt(t.name(), 30, closed);
  return t.ret(result);
}

int IServiceFile::getServiceEntry(const char* name, ServicesRec* out) {
  URETraceScope t("IServiceFile::getServiceEntry");
  if (name == nullptr) return t.ret(URE_RC_NOT_FOUND);
  return t.ret(lookup(name, 0, GENREG_MASK_NAME, out));
}

int IServiceFile::getServiceEntry(unsigned long port, ServicesRec* out) {
  URETraceScope t("IServiceFile::getServiceEntry");
  return t.ret(lookup(nullptr, port, GENREG_MASK_PORT, out));
}

unsigned long IServiceFile::getPort(const char* name) {
  URETraceScope t("IServiceFile::getPort");
  ServicesRec entry;
  if (getServiceEntry(name, &entry) != 0) return 0;
  unsigned long port = hostPort(entry);
  t.ret(static_cast<int>(port));
  return port;
}

int IServiceFile::getServiceName(unsigned long port, char* out) {
  URETraceScope t("IServiceFile::getServiceName");
  ServicesRec entry;
  int rc = getServiceEntry(port, &entry);
  if (rc != 0) return t.ret(rc);
  const size_t length = strlen(entry.entry.s_name);
  if (length >= NAME_BUFFER) return t.ret(URE_RC_BUFFER_TOO_SMALL);
  memcpy(out, entry.entry.s_name, length + 1);
  return t.ret(0);
}

int IServiceFile::validate(const char* name, unsigned long port) {
  URETraceScope t("IServiceFile::validate");
  if (initCode != 0) return t.ret(SYS_SRV_NOT_INITIALISED);
  if (port == 0 || port > HIGHEST_PORT) return t.ret(SYS_SRV_PORT_OUT_OF_RANGE);
  int rc = iCheckServiceName(name);
  if (rc != 0) return t.ret(rc);
  ServicesRec entry;
  rc = getServiceEntry(name, &entry);
  if (rc == 0) return t.ret(hostPort(entry) == port ? 0 : SYS_SRV_NAME_HAS_OTHER_PORT);
  // Only a name the file lacks goes on; a library failure is no answer.
  if (rc != URE_RC_NOT_FOUND) return t.ret(rc);
  rc = getServiceEntry(port, &entry);
  if (rc == 0) return t.ret(SYS_SRV_PORT_TAKEN);
  return t.ret(rc == URE_RC_NOT_FOUND ? 0 : rc);
}

// A port between a range's ends: free under "<name>_<index>" or, as an
// earlier install wrote it, under "<name>a".
int IServiceFile::validateRangeMember(const char* name, unsigned int index, unsigned long port) {
  URETraceScope t("IServiceFile::validateRangeMember");
  int rc = validate(memberName(name, index).c_str(), port);
  if (rc == 0 || rc == SYS_SRV_REGISTRY_FAILED) return t.ret(rc);
  return t.ret(validate((std::string(name) + OLD_MEMBER_SUFFIX).c_str(), port));
}

int IServiceFile::validate(const char* name, unsigned long begin, unsigned long end) {
  URETraceScope t("IServiceFile::validate");
  int rc = validate(name, begin);
  if (rc != 0) return t.ret(rc);
  if (end < begin) return t.ret(SYS_SRV_PORT_OUT_OF_RANGE);
  rc = validate(endName(name).c_str(), end);
  if (rc != 0) return t.ret(rc);
  const uint32_t span = static_cast<uint32_t>(end - begin);
  for (uint32_t i = 1; i < span; ++i) {
    rc = validateRangeMember(name, i, begin + i);
    if (rc != 0) return t.ret(rc);
  }
  return t.ret(0);
}

// Refreshes the name's own entry on the record's port, or appends it. The
// key is the name and the port: another name's line on the same port, or a
// line that lists the name only as an alias, stays as it is.
int IServiceFile::writeEntry(ServicesRec* record) {
  URETraceScope t("IServiceFile::writeEntry");
  int rc = registry->Change(GENREG_MASK_NAME | GENREG_MASK_PORT, record, record);
  if (rc == 0 || rc == GENREG_RC_UNCHANGED) return t.ret(0);
  if (rc != GENREG_RC_NO_SUCH_ENTRY) return t.ret(libraryFailure(t.name(), 10, rc));
  rc = registry->Add(GENREG_MASK_NAME | GENREG_MASK_PORT | GENREG_MASK_PROTOCOL, record);
  return t.ret(rc == 0 ? 0 : libraryFailure(t.name(), 20, rc));
}

int IServiceFile::addService(const char* name, unsigned long port, const char* protocol,
                             const char* aliases, const char* comment) {
  URETraceScope t("IServiceFile::addService");
  if (initCode != 0) return t.ret(SYS_SRV_NOT_INITIALISED);
  int rc = validate(name, port);
  if (rc == 0) rc = iCheckServiceTexts(name, protocol, aliases, comment);
  if (rc != 0) return t.ret(rc);
  ServicesRec record;
  iPrepareServicesRecord(&record, name, networkPort(port), protocol, comment, aliases);
  return t.ret(writeEntry(&record));
}

int IServiceFile::addService(const char* name, unsigned long begin, unsigned long end,
                             const char* protocol, const char* aliases, const char* comment) {
  URETraceScope t("IServiceFile::addService");
  if (initCode != 0) return t.ret(SYS_SRV_NOT_INITIALISED);
  // A range has two ends: a single port or a backward range is refused
  // before anything is written.
  if (end <= begin) return t.ret(SYS_SRV_PORT_OUT_OF_RANGE);
  int rc = validate(name, begin, end);
  if (rc == 0) rc = iCheckServiceName(memberName(name, end - begin - 1).c_str());
  if (rc == 0) rc = iCheckServiceName(endName(name).c_str());
  if (rc == 0) rc = iCheckServiceTexts(endName(name).c_str(), protocol, aliases, comment);
  if (rc != 0) return t.ret(rc);
  removeService((std::string(name) + OLD_MEMBER_SUFFIX).c_str(), 0);
  rc = addService(name, begin, protocol, aliases, comment);
  for (unsigned long i = 1; rc == 0 && i < end - begin; ++i)
    rc = addService(memberName(name, i).c_str(), begin + i, protocol, aliases, comment);
  if (rc == 0) rc = addService(endName(name).c_str(), end, protocol, aliases, comment);
  return t.ret(rc);
}

// Deletes the name's own entry on the port; 5021 when the file has none (a
// line that lists the name only as an alias is another's entry and stays).
int IServiceFile::deleteEntry(const char* name, unsigned long port) {
  URETraceScope t("IServiceFile::deleteEntry");
  if (strlen(name) >= NAME_BUFFER) return t.ret(URE_RC_BUFFER_TOO_SMALL);
  ServicesRec key;
  iPrepareServicesRecord(&key, name, networkPort(port), KEY_PROTOCOL, nullptr, nullptr);
  int rc = registry->Delete(GENREG_MASK_NAME | GENREG_MASK_PORT, &key);
  if (rc == 0) return t.ret(0);
  if (rc == GENREG_RC_NO_SUCH_ENTRY) return t.ret(URE_RC_NOT_FOUND);
  return t.ret(libraryFailure(t.name(), 10, rc));
}

// A member or the end of a range: one that is not there counts as deleted.
int IServiceFile::deleteRangeEntry(const char* name) {
  URETraceScope t("IServiceFile::deleteRangeEntry");
  const unsigned long port = getPort(name);
  const int rc = port != 0 ? deleteEntry(name, port) : 0;
  return t.ret(rc == URE_RC_NOT_FOUND ? 0 : rc);
}

int IServiceFile::removeService(const char* name, unsigned int range) {
  URETraceScope t("IServiceFile::removeService");
  if (initCode != 0) return t.ret(SYS_SRV_NOT_INITIALISED);
  unsigned long begin = getPort(name);
  if (begin == 0) return t.ret(URE_RC_NOT_FOUND);
  int rc = deleteEntry(name, begin);
  if (rc != 0 || range == 0) return t.ret(rc);
  // Every member that is there is deleted; a library failure on any of
  // them is the answer once the others were tried.
  unsigned long end = getPort(endName(name).c_str());
  int result = 0;
  for (unsigned long i = 1; end > begin && i < end - begin; ++i) {
    rc = deleteRangeEntry(memberName(name, i).c_str());
    if (rc != 0) result = rc;
  }
  if (end != 0) {
    rc = deleteRangeEntry(endName(name).c_str());
    if (rc != 0) result = rc;
  }
  return t.ret(result);
}
