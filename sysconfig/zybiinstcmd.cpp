// Command lines of the instance commands.
#include "zybiinstcmd.h"

#include <cstdio>
#include <string>
#include "zybibounded.h"
#include "zybiquote.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiutility.h"

namespace {

// The program under the install path, as one word.
std::string program(const char* installPath, const char* relative) {
  return iShellQuote((std::string(installPath ? installPath : "") + relative).c_str());
}

// The service piece: " -p " and the name, else the port when not 0.
std::string servicePiece(const char* serviceName, unsigned long port) {
  if (serviceName && serviceName[0] != '\0') return " -p " + iShellQuote(serviceName);
  if (port != 0) return " -p " + iShellQuote(std::to_string(port).c_str());
  return "";
}

int deliver(const std::string& line, char* buffer, size_t size) {
  URETraceScope t("deliverCommandLine");
  int rc = buffer ? iCopyBounded(buffer, size, line.c_str()) : URE_RC_BUFFER_TOO_SMALL;
  if (rc != URE_OK) {
    if (buffer && size > 0) buffer[0] = '\0';
    ureTraceErrorText(t.name(), 10, "COMMAND_LINE_TOO_LONG");
    return t.ret(URE_RC_BUFFER_TOO_SMALL);
  }
  return t.ret(0);
}

}  // namespace

int iBuildInstanceCreateLine(const InstanceCreateArgs& args, char* buffer, size_t size) {
  URETraceScope t("iBuildInstanceCreateLine");
  if (buffer && size > 0) buffer[0] = '\0';
  const bool client = args.nodeType == 2;
  const bool haveFenced = args.fencedUser && args.fencedUser[0] != '\0';
  if (!client && !haveFenced) return t.ret(SYS_INST_NO_FENCED_USER);
  std::string line =
      program(args.installPath, "/instance/zybicrt") + " -a " + iShellQuote(args.authType);
  if (args.traceOn) line += " -d ";
  const char* typeText = args.nodeTypeText ? args.nodeTypeText : "";
  if (iStricmp(typeText, "standalone") != 0) line += " -s " + iShellQuote(typeText);
  if (!client) line += " -u " + iShellQuote(args.fencedUser);
  line += servicePiece(args.serviceName, args.port);
  line += " " + iShellQuote(args.instanceName);
  return t.ret(deliver(line, buffer, size));
}

int iBuildTirvCreateLine(const TirvCreateArgs& args, char* buffer, size_t size) {
  URETraceScope t("iBuildTirvCreateLine");
  if (buffer && size > 0) buffer[0] = '\0';
  std::string line =
      program(args.installPath, "/instance/tirvcrt") + " -g " + iShellQuote(args.group);
  if (args.traceOn) line += " -d ";
  if (args.backupDir) line += " -b " + iShellQuote(args.backupDir);
  line += servicePiece(args.serviceName, args.port);
  line += " " + iShellQuote(args.instanceName);
  return t.ret(deliver(line, buffer, size));
}

int iBuildInstanceUpdateLine(const char* installPath, int tirv, const char* fencedUser,
                             const char* instanceName, char* buffer, size_t size) {
  URETraceScope t("iBuildInstanceUpdateLine");
  if (buffer && size > 0) buffer[0] = '\0';
  std::string line;
  if (tirv) {
    line = program(installPath, "/instance/tirvupdt") + " ";
  } else if (fencedUser) {
    line = program(installPath, "/instance/zybiupdt") + " -u " + iShellQuote(fencedUser) + " ";
  } else {
    line = program(installPath, "/instance/zybiupdt") + " -k ";
  }
  line += iShellQuote(instanceName);
  return t.ret(deliver(line, buffer, size));
}

int iBuildProfileImportLine(const char* installPath, const char* profile, char* buffer,
                            size_t size) {
  URETraceScope t("iBuildProfileImportLine");
  if (buffer && size > 0) buffer[0] = '\0';
  std::string line = program(installPath, "/bin/zybcfimp") + " " + iShellQuote(profile);
  return t.ret(deliver(line, buffer, size));
}
