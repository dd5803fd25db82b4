// The fixture of the tasks that run a product command of an instance as its
// owner (inside the sandbox): a copy of the stand-in tree as the install
// path, an owner account with its registered instance, whose "bin" is the
// install path's, one local database and the users that database accepts,
// the install log in a file and every stand-in's call record.
#ifndef ZYBOWNEDTEST_H
#define ZYBOWNEDTEST_H

#include <string>
#include <vector>
#include "zybenginetest.h"

class ZybOwnedInstanceTest : public ZybLogTest {
 protected:
  static const char* const OWNER;     // the instance owner and instance name
  static const char* const DATABASE;  // its local database

  void SetUp() override;
  void TearDown() override;

  // Parses the response file (valid by the keyword table) into the engine,
  // then adds the lines of `added` as the wizard adds its values: beyond
  // the table's rules (a long password, a schema in double quotes, blanks),
  // which the tasks must carry whole all the same.
  void loadRsp(const std::string& text, const std::string& added = std::string());
  // The database accepts the user with this password (its crypt hash kept).
  void acceptUser(const std::string& user, const std::string& password);

  // The call records, and those of one command split into its words: the
  // first is "name uid=R euid=E", then each argument as recorded.
  std::vector<std::string> recorded() const;
  std::vector<std::vector<std::string>> wordsOf(const std::string& command) const;
  std::string installLog() const;
  // The owner's uid as the records show it: "uid=N euid=N".
  std::string ownerIds() const;

  std::string install, sqllib, calls, logFile;
};

#endif
