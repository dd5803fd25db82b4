// Traps planted by an unprivileged account at a name.
#include "zybplanted.h"

#include "zybimage.h"
#include "zybiquote.h"

const char* const ZYB_PLANTED_TEXT = "planted by another account\n";

const char* zybTrapName(ZybTrapKind trap) {
  switch (trap) {
    case ZybTrapKind::LINK:
      return "a link to root's file";
    case ZybTrapKind::FIFO:
      return "a FIFO";
    case ZybTrapKind::FOREIGN_FILE:
      return "another account's file";
  }
  return "";
}

namespace {

// The shell words that plant the trap; the file is made anew, never written
// over (noclobber).
std::string plantCommand(ZybTrapKind trap, const std::string& path, const std::string& target) {
  const std::string at = iShellQuote(path.c_str());
  switch (trap) {
    case ZybTrapKind::LINK:
      return "ln -s -- " + iShellQuote(target.c_str()) + " " + at;
    case ZybTrapKind::FIFO:
      return "mkfifo -m 0666 -- " + at;
    case ZybTrapKind::FOREIGN_FILE:
      return "set -C; umask 022; printf '%s' " + iShellQuote(ZYB_PLANTED_TEXT) + " > " + at;
  }
  return "false";
}

}  // namespace

bool zybPlantAs(const char* account, ZybTrapKind trap, const std::string& path,
                const std::string& target) {
  return zybEnsureAccount(account) && zybAsAccount(account, plantCommand(trap, path, target)) == 0;
}
