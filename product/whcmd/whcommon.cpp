/*
 * Answers whether a database is local to an instance and whether a user's password is accepted
 * there, reading the instance's state files afresh on each call. The two refusal functions return
 * null for acceptance and otherwise a shared message, which a command hands to standinRefuse for
 * its output and exit status. A login is tried first as the calling account's own password,
 * through a child process, and only then against the instance's user list.
 */
#include "whcommon.h"

#include <crypt.h>
#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>
#include <memory>
#include <vector>
#include "zybinststate.h"
#include "zybsame.h"
#include "zybstandin.h"

const char* const STANDIN_MSG_NO_DATABASE =
    "SQL1013N  The database alias name or database name could not be found.";
const char* const STANDIN_MSG_BAD_LOGIN =
    "SQL30082N  Security processing failed with reason \"24\" "
    "(\"USERNAME AND/OR PASSWORD INVALID\").";
const char* const STANDIN_MSG_NO_INSTANCE = "SQL1390N  No instance is current.";
const char* const STANDIN_MSG_IO = "SQL0902C  A state file of the instance could not be read.";

StandinDbInstance standinDbInstance() {
  StandinDbInstance instance;
  instance.name = standinProcessorInstance();
  instance.dir = standinInstanceDir(instance.name);
  return instance;
}

const char* standinLocalDatabaseRefusal(const StandinDbInstance& instance,
                                        const std::string& database) {
  if (instance.dir.empty()) return STANDIN_MSG_NO_DATABASE;
  StandinLines entries;
  if (standinReadRecords(instance.dir + "/zybdbdir", &entries) != 0) return STANDIN_MSG_IO;
  for (const std::vector<std::string>& entry : entries) {
    // Only entries whose third field is "0" count as local. With the fields SALES, SALES1 and 0, a
    // request for "sales1" matches the second field and is accepted.
    if (entry.size() < 3 || entry[2] != "0") continue;
    if (strcasecmp(entry[0].c_str(), database.c_str()) == 0 ||
        strcasecmp(entry[1].c_str(), database.c_str()) == 0)
      return nullptr;
  }
  return STANDIN_MSG_NO_DATABASE;
}

namespace {

// The system's own-password helper: setgid to the shadow file's group, it
// checks the password of the account that runs it (read from standard input,
// ended by a zero byte) and exits 0 when it is that account's.
const char* const OWN_PASSWORD_HELPERS[] = {"/usr/sbin/unix_chkpwd", "/sbin/unix_chkpwd"};

const char* ownPasswordHelper() {
  for (const char* helper : OWN_PASSWORD_HELPERS)
    if (access(helper, X_OK) == 0) return helper;
  return nullptr;
}

bool isCallingAccount(const std::string& user) {
  struct passwd entry;
  struct passwd* found = nullptr;
  // If the account entry does not fit this buffer, getpwuid_r reports an error and the user counts
  // as not the calling account.
  std::vector<char> buffer(16384);
  return getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
         found != nullptr && user == found->pw_name;
}

// A password to the helper's standard input; a helper that stops reading
// early must not end the command through SIGPIPE.
class IgnoredPipeSignal {
 public:
  IgnoredPipeSignal() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &saved);
  }
  ~IgnoredPipeSignal() { sigaction(SIGPIPE, &saved, nullptr); }

 private:
  struct sigaction saved = {};
};

bool helperAccepts(const char* helper, const std::string& user, const std::string& password) {
  int input[2];
  // Close-on-exec keeps the pipe's write end out of the helper, which would otherwise hold its own
  // input open and never see it end.
  if (pipe2(input, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    if (dup2(input[0], STDIN_FILENO) < 0 || quiet < 0 || dup2(quiet, STDOUT_FILENO) < 0 ||
        dup2(quiet, STDERR_FILENO) < 0)
      _exit(127);
    // The word "nonull" asks the helper to reject an account that has no password.
    execl(helper, "unix_chkpwd", user.c_str(), "nonull", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  bool written = false;
  if (child > 0) {
    // The signal is ignored only after the fork, because an ignored signal stays ignored across
    // exec and the helper would inherit it. The old handling returns when this block ends.
    IgnoredPipeSignal ignored;
    // The zero byte ends the password.
    written = write(input[1], password.c_str(), password.size() + 1) ==
              static_cast<ssize_t>(password.size() + 1);
  }
  close(input[1]);
  if (child < 0) return false;
  int status = 0;
  // An interrupted wait is repeated, since status has not been filled in at that point.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The account that runs the command checks its own password, as any user
// can through the system's helper; no other account's.
bool ownPasswordAccepted(const std::string& user, const std::string& password) {
  const char* helper = ownPasswordHelper();
  // The cheap tests come first, so no process is started for an empty password or for another
  // account.
  return helper != nullptr && !password.empty() && isCallingAccount(user) &&
         helperAccepts(helper, user, password);
}

}  // namespace

const char* standinLoginRefusal(const StandinDbInstance& instance, const std::string& user,
                                const std::string& password) {
  if (instance.dir.empty() || user.empty()) return STANDIN_MSG_BAD_LOGIN;
  // A failure here is not final: the calling account may also be listed in "zybdbusers" with a
  // different password.
  if (ownPasswordAccepted(user, password)) return nullptr;
  StandinLines entries;
  if (standinReadRecords(instance.dir + "/zybdbusers", &entries) != 0) return STANDIN_MSG_IO;
  for (const std::vector<std::string>& entry : entries) {
    // Entries without a hash are skipped, but the first one with a hash decides. A later line for
    // the same user is not tried after a mismatch.
    if (entry.size() < 2 || entry[0] != user || entry[1].empty()) continue;
    // The parentheses zero the structure, which crypt_r requires before its first use.
    std::unique_ptr<struct crypt_data> work(new struct crypt_data());
    const char* encoded = crypt_r(password.c_str(), entry[1].c_str(), work.get());
    // crypt_r signals failure by null or by a text starting with '*', and neither may count as a
    // match.
    const bool same =
        encoded != nullptr && encoded[0] != '*' && zybSameSecret(encoded, entry[1].c_str());
    explicit_bzero(work.get(), sizeof(*work));
    return same ? nullptr : STANDIN_MSG_BAD_LOGIN;
  }
  return STANDIN_MSG_BAD_LOGIN;
}

int standinRefuse(const char* sqlMessage) {
  printf("%s\n", sqlMessage);
  return STANDIN_EXIT_REFUSED;
}

bool standinCommandFails(const char* name, int* code) {
  if (!standinFailure(name, code)) return false;
  printf("%s: failed as asked\n", name);
  fprintf(stderr, "%s: exit code %d\n", name, *code);
  return true;
}
