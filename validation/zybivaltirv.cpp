// The file-link manager steps. The service step checks names and ports
// against the services file without writing it; the backup step proves that
// the backup directory can be made or written, and leaves nothing behind.
#include "zybivaltirv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybisrvf.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

const char* const PRODUCT = "PROD";
const char* const INSTANCE = "INSTANCE";
const char* const TIRV_SVCENAME = "TIRV_SVCENAME";
const char* const TIRV_PORT = "TIRV_PORT";
const char* const OQACOPYD_PORT = "TIRV_OQACOPYD_PORT";
const char* const OQACOPYD_SVCENAME = "TIRV_OQACOPYD_SVCENAME";
const char* const BACKUP_TARGET = "TIRV_BACKUP_TARGET";
const char* const BACKUP_DIR_NAME = "TIRV_BACKUP_DIR_NAME";

// Compared without regard to case, unlike LOCAL_TARGET, which must match exactly.
const char* const TIRV_PRODUCT = "TIRVEX_SUITE";
const char* const LOCAL_TARGET = "LOCAL";
const char* const TIRV_SERVICE_BASE = "zybtirv";
const char* const REPLICATION_SERVICE_BASE = "tirv_repl";
// The token for a refused pair of name and port, where either keyword may be the one to change.
const char* const BOTH_REPLICATION_KEYWORDS = "TIRV_OQACOPYD_SVCENAME or TIRV_OQACOPYD_PORT";

// Value buffers, terminator included; a longer value cannot be read.
const uint32_t PRODUCT_SIZE = 80;
const uint32_t INSTANCE_SIZE = 81;
const uint32_t SERVICE_NAME_SIZE = 15;
const uint32_t BACKUP_TARGET_SIZE = 9;
const uint32_t DIRECTORY_SIZE = 1024;

// The probe file's first name; each taken name gets one more "p".
const char* const PROBE_NAME = "dtmp";
// With the first name of 4 characters, the loop tries at most 252 names, of 4 to 255 characters.
const size_t PROBE_NAME_LIMIT = 255;
// Serves the probe file and the probe directory alike. The directory is removed without being
// entered, so it needs no search permission.
const mode_t PROBE_MODE = 0600;

IServiceFile* services() { return IServiceFile::getInstance(); }

}  // namespace

// The wizard skips the silent block and uses the prefix the step already has; both ways then meet
// in the same prefix check.
int IValidatorTirvStep::startCheck() {
  URETraceScope t("IValidatorTirvStep::startCheck");
  if (isSilent()) {
    char product[PRODUCT_SIZE] = {0};
    if (getControlValueVerify(PRODUCT, nullptr, product, sizeof(product)) != URE_OK) {
      return t.ret(fail(VAL_MSG_PRODUCT_UNREADABLE, nullptr, VAL_STEP_INVALID));
    }
    // For another product the step passes without a message, and neither INSTANCE nor any section
    // is read.
    if (iStricmp(product, TIRV_PRODUCT) != 0) return t.ret(VAL_STEP_VALID);
    char instance[INSTANCE_SIZE] = {0};
    if (getControlValueVerify(INSTANCE, nullptr, instance, sizeof(instance)) != URE_OK) {
      return t.ret(fail(VAL_MSG_INSTANCE_NO_SECTION, nullptr, VAL_STEP_INVALID));
    }
    // Must come before isValidPrefix and the section reads of the derived steps, which all use
    // this prefix.
    setPrefix(instance);
  }
  const int prefixRc = isValidPrefix();
  if (prefixRc != VAL_STEP_VALID) return t.ret(fail(VAL_MSG_INSTANCE_NO_SECTION, nullptr, prefixRc));
  return t.ret(CONTINUE_CHECK);
}

// ---------------------------------------------------------------------------
// The services
// ---------------------------------------------------------------------------

int IValidatorTirvTCPIP::isValid(char** message) {
  URETraceScope t("IValidatorTirvTCPIP::isValid");
  return t.ret(handOut(check(), message));
}

VALIDATOR_STEP_ID(IValidatorTirvTCPIP, VALIDATOR_ID_TIRV_TCPIP)

int IValidatorTirvTCPIP::check() {
  URETraceScope t("IValidatorTirvTCPIP::check");
  const int startRc = startCheck();
  if (startRc != CONTINUE_CHECK) return t.ret(startRc);
  unsigned long port = 0;
  const int rc = checkService(&port);
  if (rc != CONTINUE_CHECK) return t.ret(rc);
  return t.ret(checkReplication(port));
}

// The file-link manager's own service: what is not given is generated, and
// the pair must suit the services file. The port checked goes to port.
int IValidatorTirvTCPIP::checkService(unsigned long* port) {
  URETraceScope t("IValidatorTirvTCPIP::checkService");
  char name[SERVICE_NAME_SIZE] = {0};
  int32_t givenPort = 0;
  const int nameRc = getControlValueVerify(TIRV_SVCENAME, prefix, name, sizeof(name));
  const int portRc = getControlValueVerify(TIRV_PORT, prefix, &givenPort);
  // Returns a pass and not CONTINUE_CHECK, so the replication settings are not checked either when
  // the file-link manager's service is not configured.
  if (nameRc == URE_RC_KEYWORD_ABSENT && portRc == URE_RC_KEYWORD_ABSENT) {
    return t.ret(VAL_STEP_VALID);
  }
  // A name of 15 or more characters does not fit the buffer. The whole text is fetched for the
  // message and used at once, since the next such call reuses its buffer.
  if (nameRc == URE_RC_BUFFER_TOO_SMALL) {
    const char* whole = getControlRealValue(TIRV_SVCENAME, prefix);
    return t.ret(fail(VAL_MSG_TIRV_SVCENAME_TOO_LONG, whole, VAL_STEP_INVALID_WIZARD));
  }
  if (nameRc == URE_RC_KEYWORD_NO_VALUE) {
    return t.ret(fail(VAL_MSG_TIRV_SVCENAME_WITHOUT_VALUE, nullptr, invalidResult()));
  }
  if (portRc == URE_RC_KEYWORD_NO_VALUE) {
    return t.ret(fail(VAL_MSG_TIRV_PORT_WITHOUT_VALUE, nullptr, invalidResult()));
  }
  // One absent half is fine, as it is generated below; every other failed read ends the check
  // here.
  if ((nameRc != URE_OK && nameRc != URE_RC_KEYWORD_ABSENT) ||
      (portRc != URE_OK && portRc != URE_RC_KEYWORD_ABSENT)) {
    return t.ret(fail(VAL_MSG_TIRV_SERVICE_UNREADABLE, nullptr, VAL_STEP_INVALID));
  }
  *port = static_cast<uint32_t>(givenPort);
  // Only the name was given, and a port is generated for it. It is written through port, so
  // checkReplication later compares with the generated number and not with 0.
  if (portRc == URE_RC_KEYWORD_ABSENT && services()->generatePort(name, port) != URE_OK) {
    return t.ret(failFormatted(VAL_MSG_TIRV_SERVICE_REFUSED, nullptr, VAL_STEP_INVALID));
  }
  // Declared outside the block below because serviceName may point to it until validate has run.
  char generated[IServiceFile::NAME_BUFFER] = {0};
  const char* serviceName = name;
  if (nameRc == URE_RC_KEYWORD_ABSENT) {
    if (services()->generateServiceName(TIRV_SERVICE_BASE, generated, 0) != URE_OK) {
      return t.ret(failFormatted(VAL_MSG_TIRV_SERVICE_REFUSED, nullptr, VAL_STEP_INVALID));
    }
    serviceName = generated;
  }
  // Generated halves are validated together with given ones: a free port and a valid name may
  // still not suit each other.
  if (services()->validate(serviceName, *port) != URE_OK) {
    return t.ret(failFormatted(VAL_MSG_TIRV_SERVICE_REFUSED, nullptr, VAL_STEP_INVALID));
  }
  return t.ret(CONTINUE_CHECK);
}

// The replication copy daemon's service, beside the file-link manager's on
// port.
int IValidatorTirvTCPIP::checkReplication(unsigned long port) {
  URETraceScope t("IValidatorTirvTCPIP::checkReplication");
  int32_t givenPort = 0;
  const int rc = getControlValueVerify(OQACOPYD_PORT, nullptr, &givenPort);
  // Going through uint32_t keeps a negative number from being widened with its sign: -1 becomes
  // 4294967295, not a 64-bit value.
  const unsigned long replicationPort = static_cast<uint32_t>(givenPort);
  // Without a replication port the wizard has nothing to check, while a silent install must still
  // look for a name given alone.
  if (rc == URE_RC_KEYWORD_ABSENT) {
    if (!isSilent()) return t.ret(VAL_STEP_VALID);
    // A name alone: with the preset port 0, which no service can have.
    char name[SERVICE_NAME_SIZE] = {0};
    const int nameRc = getControlValueVerify(OQACOPYD_SVCENAME, nullptr, name, sizeof(name));
    if (nameRc == URE_RC_KEYWORD_ABSENT) return t.ret(VAL_STEP_VALID);
    // Both failures report the preset port, so the message shows "0".
    if (nameRc != URE_OK || services()->validate(name, replicationPort) != URE_OK) {
      return t.ret(failReplication(replicationPort, VAL_STEP_INVALID));
    }
    // Reached when the services file accepts the name with port 0. The step still fails, so in a
    // silent install a name without a port does not pass.
    return t.ret(fail(VAL_MSG_REPLICATION_PORT_UNREADABLE, nullptr, VAL_STEP_INVALID));
  }
  if (rc != URE_OK) {
    return t.ret(fail(VAL_MSG_REPLICATION_PORT_UNREADABLE, nullptr, invalidResult()));
  }
  // Two services cannot share a port: with 50000 given for both, the check ends here and the
  // message shows 50000. Port 0 is left to validate.
  if (replicationPort != 0 && replicationPort == port) {
    return t.ret(failReplication(replicationPort, invalidResult()));
  }
  // The wizard's check reads no replication name and always tests the port with a generated one. A
  // name that cannot be generated and a pair that is refused give different results.
  if (!isSilent()) {
    return t.ret(
        checkGeneratedReplicationName(replicationPort, VAL_STEP_INVALID_WIZARD, VAL_STEP_INVALID));
  }
  return t.ret(checkGivenReplicationName(replicationPort));
}

int IValidatorTirvTCPIP::checkGivenReplicationName(unsigned long replicationPort) {
  URETraceScope t("IValidatorTirvTCPIP::checkGivenReplicationName");
  char name[SERVICE_NAME_SIZE] = {0};
  const int rc = getControlValueVerify(OQACOPYD_SVCENAME, prefix, name, sizeof(name));
  // Only an absent name is replaced by a generated one. An empty or overlong name falls to the
  // next check and fails.
  if (rc == URE_RC_KEYWORD_ABSENT) {
    return t.ret(
        checkGeneratedReplicationName(replicationPort, VAL_STEP_INVALID, VAL_STEP_INVALID));
  }
  if (rc != URE_OK) return t.ret(failReplication(replicationPort, VAL_STEP_INVALID));
  if (services()->validate(name, replicationPort) != URE_OK) {
    return t.ret(fail(VAL_MSG_KEYWORD_VALUE_UNUSABLE, BOTH_REPLICATION_KEYWORDS, VAL_STEP_INVALID));
  }
  return t.ret(VAL_STEP_VALID);
}

int IValidatorTirvTCPIP::checkGeneratedReplicationName(unsigned long replicationPort,
                                                       int generateResult, int validateResult) {
  URETraceScope t("IValidatorTirvTCPIP::checkGeneratedReplicationName");
  char name[IServiceFile::NAME_BUFFER] = {0};
  // The generated name only serves to test the port; it is dropped when the method returns.
  if (services()->generateServiceName(REPLICATION_SERVICE_BASE, name, 0) != URE_OK) {
    return t.ret(failReplication(replicationPort, generateResult));
  }
  if (services()->validate(name, replicationPort) != URE_OK) {
    return t.ret(failReplication(replicationPort, validateResult));
  }
  return t.ret(VAL_STEP_VALID);
}

int IValidatorTirvTCPIP::failReplication(unsigned long replicationPort, int result) {
  URETraceScope t("IValidatorTirvTCPIP::failReplication");
  // Kept in a local so that the text passed to fail stays valid during the call.
  const std::string token = std::to_string(replicationPort);
  return t.ret(fail(VAL_MSG_REPLICATION_SERVICE_REFUSED, token.c_str(), result));
}

// ---------------------------------------------------------------------------
// The backup directory
// ---------------------------------------------------------------------------

int IValidatorBackup::isValid(char** message) {
  URETraceScope t("IValidatorBackup::isValid");
  const int rc = check();
  // Whatever happened, the step ends as the superuser.
  URE::getInstance()->changeEffectiveUser(0);
  return t.ret(handOut(rc, message));
}

VALIDATOR_STEP_ID(IValidatorBackup, VALIDATOR_ID_BACKUP)

int IValidatorBackup::check() {
  URETraceScope t("IValidatorBackup::check");
  const int startRc = startCheck();
  if (startRc != CONTINUE_CHECK) return t.ret(startRc);
  char target[BACKUP_TARGET_SIZE] = {0};
  // An absent, empty or overlong target counts as LOCAL, so the directory is checked unless
  // another target was clearly given.
  if (getControlValueVerify(BACKUP_TARGET, prefix, target, sizeof(target)) != URE_OK) {
    iCopyBounded(target, LOCAL_TARGET);
  }
  // Only a local backup needs a directory on this machine; for another target the directory
  // keyword is not even read.
  if (strcmp(target, LOCAL_TARGET) != 0) return t.ret(VAL_STEP_VALID);
  char directory[DIRECTORY_SIZE] = {0};
  // There is no default directory: once the target is local, an absent keyword fails the step just
  // as an unreadable one does.
  if (getControlValueVerify(BACKUP_DIR_NAME, prefix, directory, sizeof(directory)) != URE_OK) {
    return t.ret(fail(VAL_MSG_BACKUP_DIR_UNREADABLE, nullptr, VAL_STEP_INVALID));
  }
  // A missing directory is tested by making one, an existing one by writing into it.
  if (!iDirectoryExists(directory)) return t.ret(checkNewDirectory(directory));
  return t.ret(checkExistingDirectory(directory));
}

// The topmost missing directory is made and removed again at once; mkdir
// never follows a link in its place.
int IValidatorBackup::checkNewDirectory(const char* directory) {
  URETraceScope t("IValidatorBackup::checkNewDirectory");
  char top[DIRECTORY_SIZE] = {0};
  // For /a/b/c where only /a exists, top is /a/b, and making it shows that /a can be written. The
  // order matters: mkdir runs only once a non-empty top was found.
  if (iFindTopNonExistingDir(directory, top) == nullptr || top[0] == '\0' ||
      mkdir(top, PROBE_MODE) != 0) {
    return t.ret(fail(VAL_MSG_BACKUP_DIR_NOT_CREATABLE, directory, VAL_STEP_NOT_CHECKED));
  }
  // A failed removal is only traced, because making the directory has already answered the
  // question.
  if (rmdir(top) != 0) ureTraceErrorText(t.name(), 10, top);
  return t.ret(VAL_STEP_VALID);
}

// A probe file is made in the directory, exclusively and without following
// a link, and removed again.
int IValidatorBackup::checkExistingDirectory(const char* directory) {
  URETraceScope t("IValidatorBackup::checkExistingDirectory");
  std::string name = PROBE_NAME;
  const char* probe = iGetNewFileName(directory, name.c_str());
  // Moves from "dtmp" to "dtmpp" and so on until a name is accepted. The length limit ends the
  // loop when none ever is.
  while (probe == nullptr && name.size() < PROBE_NAME_LIMIT) {
    name += 'p';
    probe = iGetNewFileName(directory, name.c_str());
  }
  // Without a name, open is skipped and -1 stands for the failure, so one test below covers both
  // cases. O_EXCL makes open fail if the name was taken after it was chosen, so the unlink below
  // cannot remove a file that was already there.
  const int fd =
      probe == nullptr
          ? -1
          : open(probe, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, PROBE_MODE);
  if (fd < 0) {
    return t.ret(fail(VAL_MSG_BACKUP_DIR_NOT_WRITABLE, directory, VAL_STEP_NOT_CHECKED));
  }
  close(fd);
  // As with the directory probe, a leftover file is traced but does not change the result.
  if (unlink(probe) != 0) ureTraceErrorText(t.name(), 10, probe);
  return t.ret(VAL_STEP_VALID);
}
