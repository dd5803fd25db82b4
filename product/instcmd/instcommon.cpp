/*
 * Lays out an instance directory in its owner's home, reads and extends the profile registry's
 * list, and parses the words of the create commands. The layout opens the home first, then sqllib,
 * then its subdirectories, each relative to the descriptor before it, and writes files and links
 * through those descriptors. Registering is a separate call, so a command can list an instance
 * only once its directory is complete.
 */
#include "instcommon.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <vector>
#include "zybclpanswer.h"
#include "zybinststate.h"
#include "zybrewrite.h"
#include "zybsqloenv.h"
#include "zybstandin.h"

namespace {

const size_t TEMPLATE_SIZE = 4096;
const size_t SERVICE_OFFSET = 100;
const size_t SERVICE_FIELD = 15;

// A link `name` under `dir` to target, replacing a link left there.
int linkTo(int dir, const char* name, const std::string& target, const StandinAccount& owner) {
  struct stat info;
  if (fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
    // Only a link may be replaced; a real file or directory of that name stops the layout and
    // stays untouched.
    if (!S_ISLNK(info.st_mode)) return -1;
    if (unlinkat(dir, name, 0) != 0) return -1;
  }
  if (symlinkat(target.c_str(), dir, name) != 0) return -1;
  // Without the no-follow flag the ownership change would hit the target in the install path
  // instead of the link.
  return fchownat(dir, name, owner.uid, owner.gid, AT_SYMLINK_NOFOLLOW);
}

// Prints errno as it stands, so call it directly after the failed call. The fixed result 1 lets
// callers return it as their own.
int fail(const char* what, const std::string& detail) {
  fprintf(stderr, "%s: %s: %s\n", what, detail.c_str(), strerror(errno));
  return 1;
}

// The install path's adm/NAME, when it has one, into the instance's adm
// directory, owned by the owner; 0, or 1 after a message.
int copyAdmCommand(int adm, const StandinAccount& owner, const std::string& installPath,
                   const char* name) {
  std::string program;
  if (standinReadInstallFile(installPath + "/adm/" + name, program) &&
      standinWriteOwned(adm, name, program, 0755, owner) != 0) {
    return fail("instance command", owner.home + "/sqllib/adm/" + name);
  }
  return 0;
}

}  // namespace

int standinIsRegistered(const char* name) {
  std::string copy(name);
  // Every nonzero registry code counts as not listed, including one that reports a failed lookup.
  // The copy supplies a writable, null-terminated buffer.
  return sqloPRegProfilePE(SQLO_PROF_IS_REGISTERED, &copy[0], SQLO_NODE_INSTANCE) == 0 ? 1 : 0;
}

int standinRegister(const char* name) {
  std::string copy(name);
  int rc = sqloPRegProfilePE(SQLO_PROF_ADD_INSTANCE, &copy[0], SQLO_NODE_INSTANCE);
  if (rc != 0) {
    fprintf(stderr, "%s: the profile registry answered 0x%08x\n", name, static_cast<unsigned>(rc));
  }
  return rc;
}

int standinCopyAdmCommand(const StandinAccount& owner, const std::string& installPath,
                          const char* name) {
  int dir = -1;
  if (standinOpenInstanceDir(owner, &dir) != 0) return 1;
  StandinFd sqllib(dir);
  StandinFd adm(standinOpenOwnedDir(sqllib.fd, "adm", owner));
  if (adm.fd < 0) return fail("instance directory", owner.home + "/sqllib/adm");
  return copyAdmCommand(adm.fd, owner, installPath, name);
}

// On success the caller owns the descriptor and must close it; the home's own descriptor is
// released here. A sqllib that is itself a link is refused by O_NOFOLLOW.
int standinOpenInstanceDir(const StandinAccount& owner, int* fd) {
  int home = standinOpenDirectory(owner.home);
  if (home < 0) return fail("instance directory", owner.home);
  StandinFd guard(home);
  *fd = openat(home, "sqllib", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (*fd < 0) return fail("instance directory", owner.home + "/sqllib");
  return 0;
}

int standinLayInstance(const StandinAccount& owner, const std::string& installPath,
                       const char* templateName, const char* service) {
  std::string config;
  const std::string templatePath = installPath + "/cfg/" + templateName;
  if (!standinReadInstallFile(templatePath, config) || config.size() < TEMPLATE_SIZE) {
    fprintf(stderr, "the node type's template %s is missing or short\n", templatePath.c_str());
    return 1;
  }
  // A longer template is cut to 4096 bytes; a shorter one was refused above, so the service field
  // at offset 100 lies inside the text.
  config.resize(TEMPLATE_SIZE);
  std::string field(SERVICE_FIELD, '\0');
  if (service) {
    // At most 14 bytes are copied into the 15-byte field, so it keeps a closing null: a
    // 20-character name loses its last 6, and a 4-character one is followed by 11 nulls. With no
    // service the field is all nulls and clears whatever the template held there.
    const size_t length = std::min(strlen(service), SERVICE_FIELD - 1);
    field.replace(0, length, service, length);
  }
  config.replace(SERVICE_OFFSET, SERVICE_FIELD, field);

  int home = standinOpenDirectory(owner.home);
  if (home < 0) return fail("home directory", owner.home);
  StandinFd homeGuard(home);
  StandinFd sqllib(standinOpenOwnedDir(home, "sqllib", owner));
  if (sqllib.fd < 0) return fail("instance directory", owner.home + "/sqllib");
  StandinFd ctrl(standinOpenOwnedDir(sqllib.fd, "ctrl", owner));
  StandinFd adm(standinOpenOwnedDir(sqllib.fd, "adm", owner));
  StandinFd cfg(standinOpenOwnedDir(sqllib.fd, "cfg", owner));
  if (ctrl.fd < 0 || adm.fd < 0 || cfg.fd < 0)
    return fail("instance directory", owner.home + "/sqllib");
  if (standinWriteOwned(ctrl.fd, ".instuse", "INSTVER=81\n", 0644, owner) != 0 ||
      standinWriteOwned(sqllib.fd, "zybsystm", config, 0644, owner) != 0) {
    return fail("instance files", owner.home + "/sqllib");
  }
  // No further message here, since the copy has already printed its own.
  if (copyAdmCommand(adm.fd, owner, installPath, "zybstart") != 0) return 1;
  if (linkTo(sqllib.fd, "lib", installPath + "/lib", owner) != 0 ||
      linkTo(sqllib.fd, "bin", installPath + "/bin", owner) != 0) {
    return fail("links to the install path", owner.home + "/sqllib");
  }
  return 0;
}

void standinRecordArgs(int argc, char** argv, const char* name) {
  std::string line = name;
  for (int i = 1; i < argc; ++i) line += " " + standinEscape(argv[i]);
  // The line goes through "%s" so that a percent sign in an argument is not read as a format.
  standinRecord("%s", line.c_str());
}

int standinInstanceRunning(const char* name) {
  if (standinIsRunning(name)) return 1;
  int code = 0;
  // A test setting counts only with a nonzero code; with 0 the instance still passes as stopped.
  return standinFailure("isysIsInstanceActive", &code) && code != 0 ? 1 : 0;
}

bool standinParseCreateWords(int argc, char** argv,
                             const std::vector<std::pair<std::string, std::string*>>& options,
                             const char** name, std::string* error) {
  *name = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "-d") continue;
    std::string* value = nullptr;
    // An option given twice keeps its last value.
    for (const auto& option : options)
      if (word == option.first) value = option.second;
    if (value == nullptr && !word.empty() && word[0] == '-') {
      *error = "unknown option " + word;
      return false;
    }
    if (value != nullptr) {
      // The next word is taken as the value even when it starts with a dash: "-p -d inst1" stores
      // "-d" for -p and leaves inst1 as the name. The name points into argv rather than to a copy.
      if (i + 1 >= argc) {
        *error = "no value for " + word;
        return false;
      }
      *value = argv[++i];
    } else if (*name == nullptr) {
      *name = argv[i];
    } else {
      *error = "more than one instance name";
      return false;
    }
  }
  return true;
}
