// The global profile-registry tasks: the registry and its host-name variable
// early in the run, the pending global variables written late in it.
#include <cstring>
#include "zybiexec.h"
#include "zybiexp.h"
#include "zybifilesetun.h"
#include "zybiinfo.h"
#include "zybilog.h"
#include "zybincfg.h"
#include "zybisyscodes.h"
#include "zybitaskcodes.h"
#include "zybitasks.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybsqloenv.h"
#include "zybure.h"

namespace {

const char* const REGISTRY_FILES[] = {"/var/zyb/v81/default.env", "/var/zyb/v81/profiles.reg"};
const int HOST_NAME_SIZE = 256;
const int INSTALL_PATH_SIZE = 1024;
const int STATUS_FAILED = 2;

// One of the two files is enough for the registry to count as present, and it is then not created
// again.
bool registryExists() {
  for (const char* file : REGISTRY_FILES)
    if (iFileExists(file)) return true;
  return false;
}

// For messages whose text shows the return code, codeToken adds it as the only token. The others
// go out with no tokens, though the event still carries the code.
void sendError(int type, const char* fn, int rc, int message, bool codeToken) {
  MsgTokenHolder tokens;
  if (codeToken) tokens.addToken(static_cast<int32_t>(rc));
  ureSendInfo(type, fn, 10, rc, message, &tokens, 0, 1);
}

}  // namespace

TaskSetDefGlobalProfReg::TaskSetDefGlobalProfReg() { setEstTime(1); }

int TaskSetDefGlobalProfReg::getId() { return 18; }

int TaskSetDefGlobalProfReg::isNeeded() {
  URETraceScope t("TaskSetDefGlobalProfReg::isNeeded");
  // The one case in which the task is left out is a non-zero isDocCD().
  return t.ret(FilesetUtility::getInstance()->isDocCD() ? 0 : 1);
}

int TaskSetDefGlobalProfReg::execute() {
  URETraceScope t("TaskSetDefGlobalProfReg::execute");
  const char* fn = t.name();
  beginExecute();
  int status = 0;
  char installPath[INSTALL_PATH_SIZE];
  int rc = iGetZYBInstallPath(installPath, sizeof(installPath));
  // Without an install path nothing else is tried. The failures further down only set the status,
  // and the remaining steps still run.
  if (rc != 0) {
    sendError(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, fn, rc, TSK_GREG_NO_INSTALL_PATH, false);
    endExecute(0, STATUS_FAILED);
    return t.ret(STATUS_FAILED);
  }
  if (!registryExists()) {
    // The registry library makes its files with their final modes.
    rc = sqloPRegProfilePE(SQLO_PROF_CREATE_REGISTRY, nullptr, SQLO_NODE_INSTANCE);
    // A registry that could not be made does not end the task: the host name is still looked up
    // and its variable still tried.
    if (rc != 0) {
      sendError(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, fn, rc, TSK_GREG_CREATE_FAILED, true);
      status = STATUS_FAILED;
    }
  }
  char host[HOST_NAME_SIZE];
  memset(host, 0, sizeof(host));
  rc = iGetHostName(host, sizeof(host));
  if (rc != 0) {
    sendError(URE_TYPE_LOG_ERROR, fn, rc, TSK_GREG_NO_HOST_NAME, true);
    status = STATUS_FAILED;
  } else {
    // The value reaches the registry command as one argument.
    rc = iAddProfileRegVar(nullptr, "ZYBSYSTEM", host, nullptr, SQLO_NODE_INSTANCE);
    if (rc != 0) {
      // Tokens by position: the variable, the refused value, the code.
      MsgTokenHolder tokens("ZYBSYSTEM");
      tokens.addToken(host);
      tokens.addToken(static_cast<int32_t>(rc));
      ureSendInfo(URE_TYPE_LOG_ERROR, fn, 20, rc, SYS_CFG_VAR_REFUSED, &tokens, 0, 1);
      status = STATUS_FAILED;
    }
  }
  // This comes after the registry's creation and the ZYBSYSTEM write, and also after their
  // failure. A missing handler is passed over here without changing the status.
  ZYBCfgHandler* global = URE::getInstance()->getGlobalProfileRegHandler();
  if (global) global->initializeParms();
  endExecute(0, status);
  return t.ret(status);
}

TaskCommitGlobalProfileRegistry::TaskCommitGlobalProfileRegistry() { setEstTime(3); }

int TaskCommitGlobalProfileRegistry::getId() { return 52; }

int TaskCommitGlobalProfileRegistry::isNeeded() { return 1; }

int TaskCommitGlobalProfileRegistry::execute() {
  URETraceScope t("TaskCommitGlobalProfileRegistry::execute");
  beginExecute();
  int status = 0;
  ZYBCfgHandler* global = URE::getInstance()->getGlobalProfileRegHandler();
  // A missing handler is turned into a return code, so it takes the same message and status as a
  // failed commit.
  const int rc = global ? global->commitProfileReg() : URE_RC_NO_MEMORY;
  if (rc != 0) {
    // The message names the log file rather than the code; the code travels in the event itself.
    MsgTokenHolder tokens(URELogObserver::getInstance()->getLogFileName(nullptr));
    ureSendInfo(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, t.name(), 10, rc,
                TSK_GREG_COMMIT_FAILED, &tokens, 0, 1);
    status = STATUS_FAILED;
  }
  endExecute(0, status);
  return t.ret(status);
}
