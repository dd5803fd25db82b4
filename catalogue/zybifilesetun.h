// The package-tool driver: everything the engine learns about packages on the
// machine and on the install media, and everything it installs or erases, goes
// through FilesetUtility. It keeps two listings (installed packages, media
// packages) and refreshes them only when they may have changed.
#ifndef ZYBIFILESETUN_H
#define ZYBIFILESETUN_H

#include <cstdint>
#include <string>
#include "zybiexport.h"

class InstallProcess;
class Fileset;

class FilesetUtility {
 public:
  static FilesetUtility* getInstance();
  ~FilesetUtility();

  bool isDocCD();
  bool isInstalled(const char* packageName);
  bool isAvailable(const char* packageName, const char* location);
  // 0, -1 not found, 5006 buffer too small (buffer unchanged).
  int getInstalledFilesetVersion(const char* packageName, char* buffer, int size);
  int getAvailableFilesetVersion(const char* packageName, const char* location, char* buffer,
                                 int size);
  // Kilobytes; 0 for an index or token that no fileset has.
  unsigned long getAvailableZYBFilesetSize(unsigned int index);
  unsigned long getAvailableZYBFilesetSize(const char* token);

  // Exit code of the package tool (non-zero when it cannot be had).
  int installFileset(const char* packageName, const char* location);
  int installDocFileset(const char* directory, const char* locale, const char* destination,
                        const char* location);
  int removeFileset(const char* packageName);

  void scanSystem();
  void scanMedia(const char* location);

  void storeProcessOutput(InstallProcess* process);
  void clearProcessOutput();
  unsigned long getStdoutOutputLength() const;
  unsigned long getStderrOutputLength() const;
  // Number of characters that did not fit (0 when all did).
  unsigned long getStdoutOutput(char* buffer, unsigned long size) const;
  unsigned long getStderrOutput(char* buffer, unsigned long size) const;

 private:
  FilesetUtility();
  FilesetUtility(const FilesetUtility&) = delete;
  FilesetUtility& operator=(const FilesetUtility&) = delete;

  // Runs an install or erase: traced, output kept, installed listing stale.
  int runChange(const std::string& command, bool announce);

  static FilesetUtility* pInstance;

  uint32_t systemDirty;
  char* installedList;
  char* lastLocation;
  char* mediaList;
  char* lastStdout;
  char* lastStderr;
  int32_t docMedia;
};

// The answer when a command's exit status cannot be had. (Install and erase
// by a catalogue index outside the catalogue answer URE_RC_NOT_FOUND_ID.)
enum : int {
  URE_FS_NO_EXIT_CODE = -1,
};

// Exported functions by package name (C linkage) and by catalogue index.
extern "C" {
URE_EXPORT int iInstallFileset(const char* packageName, const char* location);
URE_EXPORT int iRemoveFileset(const char* packageName);
URE_EXPORT int iGetInstalledFilesetVersion(const char* packageName, char* buffer, int size);
URE_EXPORT int iGetAvailableFilesetVersion(const char* packageName, const char* location,
                                           char* buffer, int size);
URE_EXPORT unsigned long iGetAvailableZYBFilesetSize(const char* token);
URE_EXPORT bool iIsFilesetAvailable(Fileset& fileset, const char* location);
URE_EXPORT bool iIsFilesetInstalled(Fileset& fileset);
}

URE_EXPORT int iInstallFileset(unsigned int index, const char* location);
URE_EXPORT int iRemoveFileset(unsigned int index);
URE_EXPORT int iGetInstalledFilesetVersion(unsigned int index, char* buffer, int size);
URE_EXPORT int iGetAvailableFilesetVersion(unsigned int index, const char* location, char* buffer,
                                           int size);
URE_EXPORT unsigned long iGetAvailableZYBFilesetSize(unsigned int index);

#endif
