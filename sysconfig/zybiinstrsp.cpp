// An instance's settings from its response-file section.
#include <string.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include "zybiinfo.h"
#include "zybibounded.h"
#include "zybiexp.h"
#include "zybiinst.h"
#include "zybincfg.h"
#include "zybiprodq.h"
#include "zybiprot.h"
#include "zybirspf.h"
#include "zybisrvf.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

const char* const FUNCTION = "UREInstance::initializeSettings";
const int VALUE_SIZE = 1024;

// A response-file value of one section; rc is the read's code (0: present).
struct SectionValue {
  char text[VALUE_SIZE];
  int number = 0;
  int rc = 0;

  SectionValue(const char* keyword, const char* section, int type = URE_RSP_TEXT) {
    text[0] = '\0';
    rc = ureReadRspFile(keyword, type, 1, &number, text, sizeof(text), section, nullptr);
    if (rc != 0) text[0] = '\0';
  }
  // Secrets leave no copy behind.
  ~SectionValue() { explicit_bzero(text, sizeof(text)); }
  bool present() const { return rc == 0; }
};

void sendInstanceEvent(int type, int tpoint, int rc, int message, const char* instanceName) {
  MsgTokenHolder tokens(instanceName);
  ureSendInfo(type, FUNCTION, tpoint, rc, message, &tokens, 0, 1);
}

int nodeTypeOfText(const char* text) {
  static const struct {
    const char* text;
    int type;
  } TYPES[] = {{"ovu", 4}, {"iyo", 1}, {"standalone", 3}, {"satellite", 5}, {"client", 2}};
  for (const auto& row : TYPES)
    if (iStricmp(text, row.text) == 0) return row.type;
  return -1;
}

// Absolute form of a path made relative to the working directory.
std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[VALUE_SIZE];
  if (!getcwd(cwd, sizeof(cwd))) return path;
  return std::string(cwd) + "/" + path;
}

}  // namespace

UREInstance::UREInstance(const char* instanceName, unsigned int existing) : Instance(instanceName) {
  URETraceScope t("UREInstance::UREInstance");
  if (!existing) return;
  setExists(1);
  char value[VALUE_SIZE];
  value[0] = '\0';
  if (getProfileRegVar("ZYBAUTOSTART", value) == 0) {
    setAutostart(isBoolValueTrue(value) ? 1 : 0);
  } else {
    setAutostart(0);
  }
}

int UREInstance::readNodeType() {
  URETraceScope t("UREInstance::readNodeType");
  SectionValue type("TYPE", rspSetID);
  int wanted = type.present() ? nodeTypeOfText(type.text) : -1;
  if (wanted < 0 && iGetDefaultNodeType(&wanted) != 0) {
    sendInstanceEvent(URE_TYPE_LOG_ERROR, type.present() ? 180 : 190, type.present() ? 0 : type.rc,
                      SYS_INST_NO_NODE_TYPE, name);
    return t.ret(SYS_INST_NO_NODE_TYPE);
  }
  if (!exists()) {
    setNodeType(wanted);
  } else if (iIsNodeTypeGreater(wanted, getOldNodeType()) ||
             !iIsNodeTypeInstalled(getOldNodeType())) {
    setNodeType(wanted);
  }
  return t.ret(0);
}

int UREInstance::readOwner(IUser& working) {
  URETraceScope t("UREInstance::readOwner");
  working.setName(name);
  {
    SectionValue password("PASSWORD", rspSetID);
    if (password.present()) {
      working.setPassword(password.text);
    } else if (!working.exists()) {
      sendInstanceEvent(URE_TYPE_LOG_ERROR, 30, password.rc, SYS_INST_NO_PASSWORD, name);
      return t.ret(SYS_INST_NO_PASSWORD);
    }
  }
  if (!working.exists()) {
    SectionValue uid("UID", rspSetID, URE_RSP_INT);
    if (uid.present()) working.setUID(uid.number);
    SectionValue home("HOME_DIRECTORY", rspSetID);
    if (home.present()) working.setHomeDir(home.text);
    SectionValue group("GROUP_NAME", rspSetID);
    if (group.present()) working.setGroupName(group.text);
    SectionValue gid("GID", rspSetID, URE_RSP_INT);
    if (gid.present()) working.setGID(gid.number);
  }
  setUser(working);
  return t.ret(0);
}

void UREInstance::readFencedUser(IUser& working) {
  URETraceScope t("UREInstance::readFencedUser");
  SectionValue login("FENCED_USERNAME", rspSetID);
  if (login.present()) working.setName(login.text);
  SectionValue uid("FENCED_UID", rspSetID, URE_RSP_INT);
  if (uid.present()) working.setUID(uid.number);
  if (!working.exists()) {
    SectionValue password("FENCED_PASSWORD", rspSetID);
    if (password.present()) working.setPassword(password.text);
    SectionValue home("FENCED_HOME_DIRECTORY", rspSetID);
    if (home.present()) working.setHomeDir(home.text);
    SectionValue group("FENCED_GROUP_NAME", rspSetID);
    if (group.present()) working.setGroupName(group.text);
    SectionValue gid("FENCED_GID", rspSetID, URE_RSP_INT);
    if (gid.present()) working.setGID(gid.number);
  }
  char fencedName[IUser::NAME_SIZE + 1];
  working.getName(fencedName);
  if (fencedName[0] == '\0') {
    setFencedUser(*owner);
  } else {
    setFencedUser(working);
  }
}

void UREInstance::readAutostart() {
  URETraceScope t("UREInstance::readAutostart");
  SectionValue value("AUTOSTART", rspSetID);
  if (value.present()) {
    setAutostart(isBoolValueTrue(value.text) ? 1 : 0);
  } else if (exists() && getOldNodeType() == 2 && getNodeType() != 2) {
    // A client that becomes a server starts with the machine.
    setAutostart(1);
  }
}

// Both halves of the service, a missing one from the services file or the
// instance's default service.
void UREInstance::readService(int tirv) {
  URETraceScope t("UREInstance::readService");
  SectionValue serviceName(tirv ? "TIRV_SVCENAME" : "SVCENAME", rspSetID);
  SectionValue port(tirv ? "TIRV_PORT" : "PORT_NUMBER", rspSetID, URE_RSP_INT);
  if (!serviceName.present() && !port.present()) return;
  std::string chosenName = serviceName.text;
  unsigned long chosenPort = port.present() ? static_cast<unsigned long>(port.number) : 0;
  IServiceFile* services = IServiceFile::getInstance();
  if (!port.present()) {
    if (!services || services->generatePort(serviceName.text, &chosenPort) != 0) {
      ureTraceErrorText(t.name(), 10, serviceName.text);
      return;
    }
  } else if (!serviceName.present()) {
    char found[IServiceFile::NAME_BUFFER];
    found[0] = '\0';
    unsigned long defaultPort = 0;
    if (services && services->getServiceName(chosenPort, found) == 0 && found[0] != '\0') {
      chosenName = found;
    } else if (tcpip && tcpip->getDefaultService(name, found, &defaultPort) == 0) {
      chosenName = found;
    } else {
      ureTraceErrorInt(t.name(), 20, port.number);
      return;
    }
  }
  int rc = setService(chosenName.c_str(), static_cast<int>(chosenPort));
  if (rc != 0) ureTraceErrorInt(t.name(), 30, rc);
}

void UREInstance::readClientProfile() {
  URETraceScope t("UREInstance::readClientProfile");
  SectionValue profile("CLIENT_IMPORT_PROFILE", rspSetID);
  if (!profile.present()) return;
  std::string path = profile.text;
  if (path[0] != '/') {
    ResponseFile* file = URE::getInstance()->getResponseFile();
    const std::string rsp = file && file->getPath() ? file->getPath() : "";
    const std::string::size_type slash = rsp.rfind('/');
    if (slash != std::string::npos) path = absolute(rsp.substr(0, slash + 1) + path);
  }
  char kept[PROFILE_SIZE];
  iCopyCut(kept, sizeof(kept), path.c_str());
  setClientImportProfile(kept);
}

int UREInstance::readFCMPorts() {
  URETraceScope t("UREInstance::readFCMPorts");
  SectionValue first("FCM_PORT_NUMBER", rspSetID, URE_RSP_INT);
  if (!first.present()) {
    sendInstanceEvent(URE_TYPE_LOG | URE_TYPE_INFO_EXTRA, 200, first.rc, SYS_INST_NO_FCM_RANGE,
                      name);
  }
  SectionValue count("MAX_LOGICAL_NODES", rspSetID, URE_RSP_INT);
  if (!count.present()) {
    sendInstanceEvent(URE_TYPE_LOG | URE_TYPE_INFO_EXTRA, 210, count.rc, SYS_INST_MAX_NODES_ABSENT,
                      name);
  }
  unsigned long begin = first.present() ? static_cast<unsigned long>(first.number) : 0;
  unsigned long nodes = count.present() ? static_cast<unsigned long>(count.number) : 0;
  if (nodes == 0) nodes = 4;
  unsigned long end = 0;
  if (begin != 0) {
    end = begin + nodes - 1;
  } else {
    char service[4 + NAME_SIZE];
    snprintf(service, sizeof(service), "ZYB_%s", name);
    IServiceFile* services = IServiceFile::getInstance();
    int rc = services ? services->generatePort(service, &begin, &end, 4) : URE_RC_NO_MEMORY;
    if (rc != 0) {
      sendInstanceEvent(URE_TYPE_LOG_ERROR, 210, rc, SYS_INST_NO_FCM_RANGE, name);
      return t.ret(SYS_INST_NO_FCM_RANGE);
    }
  }
  setFCMPorts(static_cast<int>(begin), static_cast<int>(end));
  return t.ret(0);
}

int UREInstance::initializeSettings() {
  URETraceScope t("UREInstance::initializeSettings");
  ureTraceText(t.name(), 10, rspSetID);
  int rc = readNodeType();
  if (rc != 0) return t.ret(rc);
  IUser ownerWorking(nullptr, nullptr, nullptr, nullptr, -1, -1);
  rc = readOwner(ownerWorking);
  if (rc != 0) return t.ret(rc);
  char tirvSection[SECTION_SIZE];
  tirvSection[0] = '\0';
  const bool tirv = ureReadRspFile("TIRV_INSTANCE", URE_RSP_TEXT, 1, nullptr, tirvSection,
                                   sizeof(tirvSection), nullptr, nullptr) == 0 &&
                    strcmp(tirvSection, rspSetID) == 0;
  if (getNodeType() != 2 && !tirv) {
    IUser fencedWorking(nullptr, nullptr, nullptr, nullptr, -1, -1);
    readFencedUser(fencedWorking);
  }
  SectionValue width("WORDWIDTH", rspSetID);
  if (width.present()) setWordWidth(width.text);
  readAutostart();
  SectionValue authentication("AUTHENTICATION", rspSetID);
  setAuthType(authentication.present() ? authentication.text : "server");
  readService(tirv ? 1 : 0);
  readClientProfile();
  if (getNodeType() == 4) {
    rc = readFCMPorts();
    if (rc != 0) return t.ret(rc);
  }
  return t.ret(cfgHandler ? cfgHandler->initializeParms() : URE_RC_NO_MEMORY);
}
