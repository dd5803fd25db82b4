// The services file ("/etc/services"): the machine's table of named ports,
// read and written through the registry library's services class. One
// process-wide object looks entries up (always protocol "tcp"), validates
// names and ports, writes and removes entries and port ranges (a range is
// the name, "<name>_<i>" for the ports between and "<name>_END"), generates
// free ports and names, and keeps in-memory reservations of what it handed
// out so that two users are not given the same port or name.
#ifndef ZYBISRVF_H
#define ZYBISRVF_H

#include <cstdint>

#include "zybgenreg.h"

// Fills a services record: the texts are packed into its pool in the order
// name, protocol, aliases (the text split at every blank), comment; the port
// is taken as given (network byte order in its low 16 bits). Callers check
// first that the texts fit (iServicesRecordFits); what would not fit the pool
// or the alias slots is left out, never written past them.
void iPrepareServicesRecord(ServicesRec* record, const char* name, int port, const char* protocol,
                            const char* comment, const char* aliases);
// Whether iPrepareServicesRecord can hold these texts whole.
bool iServicesRecordFits(const char* name, const char* protocol, const char* comment,
                         const char* aliases);

class IServiceFile {
 public:
  static const uint32_t RESERVATION_SLOTS = 1024;
  static const uint32_t NAME_BUFFER = 80;  // service names of lookups and generation

  static IServiceFile* getInstance();
  // Location of the next singleton (null: the default); a heap copy is kept.
  static void setLocation(const char* location);
  static void cleanup();
  static int getLocation(char* out, unsigned long size);

  unsigned long getBasePort() const { return basePort; }
  void setBasePort(unsigned long port) { basePort = static_cast<uint32_t>(port); }
  unsigned long getFCMBasePort() const { return fcmBasePort; }
  void setFCMBasePort(unsigned long port) { fcmBasePort = static_cast<uint32_t>(port); }

  int validate(const char* name, unsigned long port);
  int validate(const char* name, unsigned long begin, unsigned long end);
  int generatePort(const char* name, unsigned long* port);
  int generatePort(const char* name, unsigned long* begin, unsigned long* end, unsigned long count);
  int generateServiceName(const char* base, char* out, int startIndex);

  int addService(const char* name, unsigned long port, const char* protocol, const char* aliases,
                 const char* comment);
  int addService(const char* name, unsigned long begin, unsigned long end, const char* protocol,
                 const char* aliases, const char* comment);
  int removeService(const char* name, unsigned int range);

  unsigned long getPort(const char* name);
  int getServiceName(unsigned long port, char* out);  // out holds NAME_BUFFER bytes
  int getServiceEntry(unsigned long port, ServicesRec* out);
  int getServiceEntry(const char* name, ServicesRec* out);

  void reservePort(unsigned long begin, unsigned long end);
  void unreservePort(unsigned long begin, unsigned long end);
  void reserveService(const char* name);
  void unreserveService(const char* name);
  unsigned int isPortReserved(unsigned long port) const;
  unsigned int isServiceReserved(const char* name) const;

  int getLastEcfError() const { return lastEcfError; }
  void setLastEcfError(int code) { lastEcfError = code; }

 private:
  explicit IServiceFile(const char* location);
  ~IServiceFile();
  IServiceFile(const IServiceFile&) = delete;
  IServiceFile& operator=(const IServiceFile&) = delete;

  int lookup(const char* name, unsigned long port, uint64_t mask, ServicesRec* out);
  int validateRangeMember(const char* name, unsigned int index, unsigned long port);
  bool anyPortReserved(unsigned long begin, unsigned long end) const;
  int writeEntry(ServicesRec* record);
  int deleteEntry(const char* name, unsigned long port);
  int deleteRangeEntry(const char* name);
  int libraryFailure(const char* function, int32_t tpoint, int code);

  int initCode;
  GenRegServices* registry;
  uint32_t basePort;
  uint32_t fcmBasePort;
  uint32_t reservedPorts[RESERVATION_SLOTS];
  char* reservedNames[RESERVATION_SLOTS];
  int lastEcfError;

  static IServiceFile* pInstance;
  static char* szLocation;
};

// Adds the TCP/IP entry of the name and port; a failure is reported as the
// engine's error event (message 5371: the name and the port) and, when the
// registry library failed, that library's own text follows as a second event.
// 0, or the services file's code.
int iAddTcpServiceReported(const char* function, int tpoint, const char* name, unsigned long port);

#endif
