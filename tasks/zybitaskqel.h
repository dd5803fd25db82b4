// An instance's federation configuration: the name=value file
// "<instance directory>/cfg/zybqel.ini" that tells the product's federation
// support where each data source's client software is, edited one variable
// at a time through the registry library.
#ifndef ZYBITASKQEL_H
#define ZYBITASKQEL_H

#include <cstddef>
#include <memory>

class GenRegVarVal;
class Instance;

// The size of the file's path, terminator included.
const size_t TSK_QEL_PATH_SIZE = 1024;

// The file's path under the instance's directory into path; false when the
// instance has no absolute directory (no owner, no home) or the path does
// not fit, and nothing is to be written for it.
bool iFederationConfigPath(const Instance& instance, char* path, size_t size);

class FederationConfigFile {
 public:
  // Opens the file; code() tells whether it can be used.
  explicit FederationConfigFile(const char* path);
  ~FederationConfigFile();
  FederationConfigFile(const FederationConfigFile&) = delete;
  FederationConfigFile& operator=(const FederationConfigFile&) = delete;

  // 0 when the file can be used, else the registry library's code.
  int code() const { return openCode; }
  const char* path() const { return filePath; }

  // Gives the variable the value: 0 once the file holds it (added, changed,
  // or there already, then untouched); otherwise the library's code and the
  // file as it was. A failed look-up is a failed write, never compared, and
  // a value with a line end or another control character is not written.
  int set(const char* name, const char* value);

 private:
  std::unique_ptr<GenRegVarVal> file;
  int openCode;
  char filePath[TSK_QEL_PATH_SIZE];
};

#endif
