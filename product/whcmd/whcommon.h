// What the database commands of the warehouse and the catalogues share: the
// instance they act on, its local databases, the database users' passwords
// and their refusals.
//
// The instance is ZYBINSTANCE's, else the calling user's. Its directory
// holds "zybdbdir" (the databases) and "zybdbusers", further users a
// database of the instance accepts: one line "user<TAB>password hash"
// (crypt), which the tests write. The account that runs the command is
// accepted with its own password, checked as a user checks its own: through
// the system's own-password helper (unix_chkpwd), where there is one.
#ifndef WHCOMMON_H
#define WHCOMMON_H

#include <string>

// Exit status of a refusal (after an SQL message on standard output) and of
// words the command does not take (after its usage on standard error).
const int STANDIN_EXIT_REFUSED = 4;
const int STANDIN_EXIT_USAGE = 2;

// The instance the command acts on and its directory ("" when it has none).
struct StandinDbInstance {
  std::string name;
  std::string dir;
};
StandinDbInstance standinDbInstance();

// Null when the instance's database directory holds the database (name or
// alias, any case) as a local entry; else the refusal's message
// (STANDIN_MSG_NO_DATABASE, or STANDIN_MSG_IO when the directory is refused
// or cannot be read).
const char* standinLocalDatabaseRefusal(const StandinDbInstance& instance,
                                        const std::string& database);

// Null when the instance's databases accept the user with this password:
// the calling account with its own password, or a user of "zybdbusers";
// else the refusal's message (STANDIN_MSG_BAD_LOGIN, or STANDIN_MSG_IO when
// "zybdbusers" is refused or cannot be read).
const char* standinLoginRefusal(const StandinDbInstance& instance, const std::string& user,
                                const std::string& password);

// The messages of the refusals the commands share.
extern const char* const STANDIN_MSG_NO_DATABASE;  // SQL1013N
extern const char* const STANDIN_MSG_BAD_LOGIN;    // SQL30082N
extern const char* const STANDIN_MSG_NO_INSTANCE;  // SQL1390N
extern const char* const STANDIN_MSG_IO;           // SQL0902C

// Prints the SQL message of a refusal and answers STANDIN_EXIT_REFUSED.
int standinRefuse(const char* sqlMessage);

// The test's asked-for failure of the command: true with *code set, after a
// line on standard output and one on standard error (so that a caller has
// output to show).
bool standinCommandFails(const char* name, int* code);

#endif
