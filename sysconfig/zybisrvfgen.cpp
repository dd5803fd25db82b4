// The services file: free ports and names, and the in-memory reservations
// that steer their generation.
#include <algorithm>
#include <cstring>
#include <string>

#include "zybibounded.h"
#include "zybicodes.h"
#include "zybisrvf.h"
#include "zybisyscodes.h"
#include "zybitrc.h"

namespace {

const unsigned long HIGHEST_PORT = 65535;
const int HIGHEST_NAME_INDEX = 9999;

}  // namespace

int IServiceFile::generatePort(const char* name, unsigned long* port) {
  URETraceScope t("IServiceFile::generatePort");
  if (initCode != 0) return t.ret(SYS_SRV_NOT_INITIALISED);
  *port = getPort(name);
  if (*port != 0) return t.ret(0);
  // The last candidate is 65534.
  for (unsigned long candidate = basePort; candidate < HIGHEST_PORT; ++candidate) {
    if (isPortReserved(candidate)) continue;
    int rc = validate(name, candidate);
    if (rc == 0) {
      *port = candidate;
      return t.ret(0);
    }
    // A failing library does not mean that no port is free.
    if (rc == SYS_SRV_REGISTRY_FAILED) return t.ret(rc);
  }
  return t.ret(SYS_SRV_PORT_TAKEN);
}

bool IServiceFile::anyPortReserved(unsigned long begin, unsigned long end) const {
  if (end > HIGHEST_PORT) end = HIGHEST_PORT;  // no port above it is ever reserved
  for (unsigned long port = begin; port <= end; ++port)
    if (isPortReserved(port)) return true;
  return false;
}

int IServiceFile::generatePort(const char* name, unsigned long* begin, unsigned long* end,
                               unsigned long count) {
  URETraceScope t("IServiceFile::generatePort");
  const uint32_t savedBasePort = basePort;
  basePort = fcmBasePort;
  int rc = 0;
  if (initCode != 0) {
    rc = SYS_SRV_NOT_INITIALISED;
  } else if (count == 0) {
    rc = SYS_SRV_PORT_OUT_OF_RANGE;  // a range of no ports
  } else if ((*begin = getPort(name)) != 0) {
    // The name is in the file: its range when the end entry is there too,
    // else the range of count ports from its port, if that is free.
    *end = getPort((std::string(name) + "_END").c_str());
    if (*end == 0) {
      *end = *begin + count - 1;
      rc = anyPortReserved(*begin, *end) ? SYS_SRV_PORT_TAKEN : validate(name, *begin, *end);
    }
  } else {
    for (;;) {
      const int single = generatePort(name, begin);
      if (single == 0) {
        *end = *begin + count - 1;
        rc = anyPortReserved(*begin, *end) ? SYS_SRV_PORT_TAKEN : validate(name, *begin, *end);
        if (rc == 0 || rc == SYS_SRV_REGISTRY_FAILED) break;
      } else if (single == SYS_SRV_PORT_TAKEN) {
        // No single port is free from here on, so none is from any higher
        // base either: the base goes where the walk would have ended.
        const long long last =
            static_cast<long long>(HIGHEST_PORT) + 1 - static_cast<long long>(count);
        basePort = static_cast<uint32_t>(std::max<long long>(basePort, last) + 1);
        rc = single;
        break;
      } else {
        rc = single;
        break;
      }
      const uint32_t tried = basePort++;
      if (tried + count > HIGHEST_PORT) {
        rc = SYS_SRV_PORT_TAKEN;
        break;
      }
    }
  }
  // Ports skipped here are not tried again by the next range generation.
  fcmBasePort = basePort;
  basePort = savedBasePort;
  return t.ret(rc);
}

// out holds NAME_BUFFER bytes.
int IServiceFile::generateServiceName(const char* base, char* out, int startIndex) {
  URETraceScope t("IServiceFile::generateServiceName");
  if (base == nullptr || startIndex > HIGHEST_NAME_INDEX) return t.ret(SYS_SRV_NO_FREE_NAME);
  char candidate[NAME_BUFFER];
  // The base itself first, then the base followed by startIndex, startIndex + 1, ...
  for (long index = static_cast<long>(startIndex) - 1; index <= HIGHEST_NAME_INDEX; ++index) {
    int rc = iCopyBounded(candidate, base);
    if (rc == 0 && index >= startIndex)
      rc = iAppendBounded(candidate, std::to_string(index).c_str());
    if (rc != 0) return t.ret(SYS_SRV_NO_FREE_NAME);  // longer than the name buffer
    ServicesRec entry;
    if (getServiceEntry(candidate, &entry) != 0 && !isServiceReserved(candidate)) {
      memcpy(out, candidate, strlen(candidate) + 1);
      return t.ret(0);
    }
  }
  return t.ret(SYS_SRV_NO_FREE_NAME);
}

void IServiceFile::reservePort(unsigned long begin, unsigned long end) {
  URETraceScope t("IServiceFile::reservePort");
  if (end > HIGHEST_PORT) end = HIGHEST_PORT;
  unsigned long port = begin;
  do {
    for (uint32_t& slot : reservedPorts) {
      if (slot == 0) {
        slot = static_cast<uint32_t>(port);
        break;
      }
    }
  } while (port++ < end);
}

void IServiceFile::unreservePort(unsigned long begin, unsigned long end) {
  URETraceScope t("IServiceFile::unreservePort");
  if (end > HIGHEST_PORT) end = HIGHEST_PORT;
  unsigned long port = begin;
  do {
    for (uint32_t& slot : reservedPorts)
      if (slot == port) slot = 0;
  } while (port++ < end);
}

void IServiceFile::reserveService(const char* name) {
  URETraceScope t("IServiceFile::reserveService");
  if (name == nullptr) return;
  for (char*& slot : reservedNames) {
    if (slot == nullptr) {
      slot = iStrDup(name);
      return;
    }
  }
}

void IServiceFile::unreserveService(const char* name) {
  URETraceScope t("IServiceFile::unreserveService");
  if (name == nullptr) return;
  for (char*& slot : reservedNames) {
    if (slot != nullptr && strcmp(slot, name) == 0) {
      delete[] slot;
      slot = nullptr;
    }
  }
}

unsigned int IServiceFile::isPortReserved(unsigned long port) const {
  if (port == 0) return 0;
  for (uint32_t slot : reservedPorts)
    if (slot == port) return 1;
  return 0;
}

unsigned int IServiceFile::isServiceReserved(const char* name) const {
  if (name == nullptr) return 0;
  for (const char* slot : reservedNames)
    if (slot != nullptr && strcmp(slot, name) == 0) return 1;
  return 0;
}
