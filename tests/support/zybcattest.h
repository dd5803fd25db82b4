// Small message catalogues for the engine's tests.
#ifndef ZYBCATTEST_H
#define ZYBCATTEST_H

#include <string>
#include <utility>
#include <vector>
#include "zybscratch.h"

typedef std::vector<std::pair<int, std::string>> ZybMessages;

// Compiles the messages with gencat into path (directories are made), all in
// set 1 unless otherSet names a second set for the second list; 0 on success.
int zybWriteCatalogue(const std::string& path, const ZybMessages& set1,
                      const ZybMessages& set2 = ZybMessages());

#endif
