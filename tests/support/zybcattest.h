// Small message catalogues and scratch directories for the engine's tests.
#ifndef ZYBCATTEST_H
#define ZYBCATTEST_H

#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<int, std::string>> ZybMessages;

// A new empty directory under the temporary directory.
std::string zybScratchDir();

// Compiles the messages with gencat into path (directories are made), all in
// set 1 unless otherSet names a second set for the second list; 0 on success.
int zybWriteCatalogue(const std::string& path, const ZybMessages& set1,
                      const ZybMessages& set2 = ZybMessages());

// Removes a scratch directory with everything in it.
void zybRemoveScratch(const std::string& dir);

// Whole content of a file ("" when it cannot be read).
std::string zybReadFile(const std::string& path);

#endif
