// The response file: every line parsed into a keyword, checked against the
// keyword table, with its section names, enciphered-name declarations, the
// checks across keywords and an overall status.
#ifndef ZYBIRSPF_H
#define ZYBIRSPF_H

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "zybikeyw.h"
#include "zybirspfsect.h"
#include "zybirspkwidx.h"

struct RspLineCache;

// Response-file statuses.
enum : int {
  RSP_STATUS_OK = 0,
  RSP_STATUS_INVALID = 1,
  RSP_STATUS_CANNOT_OPEN = 2,
  RSP_STATUS_READ_ERROR = 3,
  RSP_STATUS_WRITE_ERROR = 4,
  RSP_STATUS_NO_MEMORY = 5,
};

class ResponseFile {
 public:
  explicit ResponseFile(const char* path);
  explicit ResponseFile(FILE* file);
  ~ResponseFile();
  ResponseFile(const ResponseFile&) = delete;
  ResponseFile& operator=(const ResponseFile&) = delete;

  int getStatus() const { return status; }
  const char* getPath() const { return path; }

  keyword* getKeyword(int i);
  keyword* getKeyword(const char* name, int start);
  int getKeywordIndex(const char* name, int start) const;
  int numberOfKeywords(const char* name, int start) const;
  int numberOfKeywords() const { return keywordCount; }
  // Parses one line (modified) and adds it; see the keyword line grammar.
  void addKeyword(char* line, int lineNumber, int& invalidCount);

  void addInstance(const char* name);
  void addContact(const char* name);
  void addDatabase(const char* name);
  void addNode(const char* name);

  int IsEncrypted(const char* name) const;
  int getListPrefixVals(const char* kind, char*** list, int* count) const;
  const char* getTirvInstance() const { return tirvInstance; }
  int getInstanceCount() const { return instanceCount; }
  const char* getInstanceName(int i) const;
  // The declared and added section names, indexed for the keyword match.
  const RspSectionIndex& getSectionIndex() const;
  // Where the keywords of this file keep their texts.
  RspNameStore& keptTexts() const { return keywordTexts; }

  int outputToFile(const char* path);

 protected:
  ResponseFile();  // no file: the fileless form
  char tirvInstance[81];

 private:
  void initEmpty();
  void readStream(FILE* file);
  void RetrieveEncrypted(FILE* file);
  void AddEncryptedEntry(const char* name);
  void ParseResponseFile(FILE* file);
  void RetrieveInstances(FILE* file);
  void RetrievePrefixInfo(FILE* file, const char* kind, int size, int* count, char*** list,
                          int* capacity);
  bool runKeywordPass(FILE* file);
  void markInvalid();
  void CheckDirectoryNames();
  void CheckBackupTarget();
  void CheckAgentKeywords(int set);
  int ExpandListIfRequired();
  void dropAllKeywords();
  void removeEarlierDuplicate(int earlierIndex, int& invalidCount);
  void sectionsChanged() { sectionIndex.reset(); }
  int indexParsedKeyword(int index);
  void unindexKeyword(int index);

  int keywordCount;
  int keywordCapacity;
  int status;
  keyword* keywords;
  char path[1024];
  char** instances;
  int instanceCount;
  int instanceCapacity;
  int contactCapacity;
  int databaseCapacity;
  int nodeCapacity;
  char** nodes;
  int nodeCount;
  char** contacts;
  int contactCount;
  char** databases;
  int databaseCount;
  char** encrypted;
  int encryptedCount;
  int encryptedCapacity;
  // Positions of the keywords by upper-case name, ascending: lookups and
  // the duplicate check find a name without walking the array.
  RspKeywordIndex keywordIndex;
  // The names and values of the keywords read from the file, in a few large
  // blocks instead of two allocations a line; they go with the file.
  mutable RspNameStore keywordTexts;
  // The upper-case name of the keyword last parsed.
  RspUpperName parsedUpperName;
  // Built on first use after the section lists last changed.
  mutable std::unique_ptr<RspSectionIndex> sectionIndex;
  // While the file is read: its lines as the first pass read them.
  RspLineCache* passLines;
};

// A response file without a file: the wizard registers section names in it
// and checks single values with IsValueOk.
class FilelessResponseFile : public ResponseFile {
 public:
  FilelessResponseFile();
  explicit FilelessResponseFile(unsigned int first);
  FilelessResponseFile(unsigned int first, unsigned int second);
  void setTirvInstance(const char* name);

 private:
  unsigned int firstValue;
  unsigned int secondValue;
};

// 1 when prefix "." name (name alone for a null prefix) is valid with value.
int IsValueOk(const char* prefix, const char* name, const char* value, ResponseFile* file);
// 1 for yes, true, 1, on, y, t, ACCEPT in any letter case.
int isBoolValueTrue(const char* value);
int strcmp_ci(const char* a, const char* b);
int strncmp_ci(const char* a, const char* b, unsigned int n);
// Copies src without its trailing blanks into dst (strlen(src) + 1 bytes).
int trimTrailingSpaceAndNewline(char* dst, const char* src);
// Appends a copy of name (cut to size - 1) unless the list holds it already.
void iAppendToList(const char* name, char*** list, int* count, int* capacity, unsigned int size);

#endif
