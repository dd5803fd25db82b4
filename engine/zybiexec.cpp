#include "zybiexec.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include "zybicodes.h"
#include "sqloenvint.h"
#include "zybiproc.h"
#include "zybiquote.h"
#include "zybisecret.h"
#include "zybitrc.h"
#include "zybiutility.h"

namespace {

// Longest command line of the profile-registry tool.
const size_t PROFILE_COMMAND_MAX = 2047;

}  // namespace

int iExec(const char* command, unsigned long&, unsigned long) {
  URETraceScope t("iExec");
  return t.ret(system(command ? command : ""));
}

int iAddProfileRegVar(SQLO_ENV_INDEX*, const char* variable, const char* value,
                      const char* instance, int node) {
  URETraceScope t("iAddProfileRegVar");
  if (variable == nullptr) return t.ret(URE_RC_NOT_SUPPORTED);
  char installPath[1024];
  int rc = iGetZYBInstallPath(installPath, sizeof(installPath));
  if (rc != 0) return t.ret(rc);

  // The instance and the assignment reach the tool as exactly the given text.
  std::string line = iShellQuote((std::string(installPath) + "/instance/zybiset").c_str());
  if (instance != nullptr && instance[0] != '\0') {
    line += " -i ";
    line += iShellQuote(instance);
  }
  line += " ";
  line += iShellQuote((std::string(variable) + "=" + (value ? value : "")).c_str());
  if (line.size() > PROFILE_COMMAND_MAX) {
    ureTraceErrorText("iAddProfileRegVar", 10, "COMMAND_TOO_LONG");
    return t.ret(URE_RC_BUFFER_TOO_SMALL);
  }

  // A variable whose name marks it as a secret is set without tracing its value.
  const uint32_t secret = iIsSecretKeyword(variable) ? 1 : 0;
  InstallProcess process(line.c_str(), nullptr, 0, 0, secret);
  process.execute(1, 0);
  // The tool may echo what it set: a secret's output stays out of the trace.
  if (!secret) process.traceOutput("iAddProfileRegVar", 20);
  unsigned long code = 0;
  rc = process.exitCode(code);
  if (rc != 0) return t.ret(rc);
  // The tool changed the profile file in another process: the next read of
  // this process sees the new contents, not its cached copy.
  if (code == 0) EnvRefreshCachedProfiles(instance, node);
  return t.ret(static_cast<int>(code));
}
