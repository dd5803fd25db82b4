// The instance properties and silent-install steps. Both read the response
// file (or the wizard's page) and the services file; a default FCM range
// stays reserved only on an instance of the engine's own.
#include "zybivalinst.h"

#include <cstring>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybiprodq.h"
#include "zybiprot.h"
#include "zybisrvf.h"
#include "zybisyscodes.h"
#include "zybivalinstfind.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

const char* const DEFAULT_INSTANCE = "DEFAULT_INSTANCE";
const char* const DEFAULT_NODE = "DEFAULT_NODE";
const char* const INSTANCE = "INSTANCE";
const char* const NEW_NODE = "NEW_NODE";

const char* const TYPE = "TYPE";
const char* const NAME = "NAME";
const char* const FCM_PORT_NUMBER = "FCM_PORT_NUMBER";
const char* const MAX_LOGICAL_NODES = "MAX_LOGICAL_NODES";
const char* const PARTITIONED_TYPE = "ovu";
const char* const FCM_SERVICE_PREFIX = "ZYB_";
const int PARTITIONED_NODE_TYPE = 4;

// Value buffers, terminator included; a longer value cannot be read.
const uint32_t SECTION_SIZE = 81;
const uint32_t TYPE_SIZE = 1024;
const uint32_t INSTANCE_NAME_SIZE = 9;
const size_t TEXT_SIZE = 1024;

// Trace points: a code that failed (as a failure's result), and the steps'
// own.
const int32_t TRACE_FAILED_RESULT = 11;
const int32_t TRACE_NODE_TYPE = 13;
const int32_t TRACE_NAME_TOO_LONG = 14;

}  // namespace

// ---------------------------------------------------------------------------
// The default instance and node
// ---------------------------------------------------------------------------

int IValidatorSilentInstall::isValid(char** message) {
  URETraceScope t("IValidatorSilentInstall::isValid");
  return t.ret(handOut(check(), message));
}

VALIDATOR_STEP_ID(IValidatorSilentInstall, VALIDATOR_ID_SILENT_INSTALL)

int IValidatorSilentInstall::check() {
  URETraceScope t("IValidatorSilentInstall::check");
  const int rc = checkDefault(DEFAULT_INSTANCE, INSTANCE);
  if (rc != VAL_STEP_VALID) return t.ret(rc);
  return t.ret(checkDefault(DEFAULT_NODE, NEW_NODE));
}

int IValidatorSilentInstall::checkDefault(const char* keyword, const char* sectionKeyword) {
  URETraceScope t("IValidatorSilentInstall::checkDefault");
  char value[SECTION_SIZE] = {0};
  const int rc = getControlValueVerify(keyword, nullptr, value, sizeof(value));
  // A value too long to read names no section either.
  if (rc != URE_OK && rc != URE_RC_BUFFER_TOO_SMALL) return t.ret(VAL_STEP_VALID);
  if (rc == URE_OK && isListedValue(sectionKeyword, value)) return t.ret(VAL_STEP_VALID);
  MsgTokenHolder tokens(getControlRealValue(keyword, nullptr));
  tokens.addToken(keyword);
  return t.ret(failWithTokens(URE_RC_VALUE_INVALID, &tokens, VAL_STEP_INVALID));
}

// ---------------------------------------------------------------------------
// A partitioned instance's FCM port range
// ---------------------------------------------------------------------------

IValidatorInstanceProperties::IValidatorInstanceProperties() : ownsInstance(0), instance(nullptr) {}

IValidatorInstanceProperties::~IValidatorInstanceProperties() {
  if (ownsInstance) delete instance;
}

void IValidatorInstanceProperties::setInstance(Instance* given) {
  URETraceScope t("IValidatorInstanceProperties::setInstance");
  if (ownsInstance && instance != given) delete instance;
  instance = given;
  ownsInstance = 0;
}

int IValidatorInstanceProperties::isValid(char** message) {
  URETraceScope t("IValidatorInstanceProperties::isValid");
  const int rc = check();
  // An instance made for the check goes with it, and with it the default
  // range its protocol reserved: the next run and the commit find the same.
  dropOwnedInstance();
  return t.ret(handOut(rc, message));
}

// Each check looks the instance up again, by the section's NAME.
int IValidatorInstanceProperties::findInstance(const char* name) {
  URETraceScope t("IValidatorInstanceProperties::findInstance");
  dropOwnedInstance();
  instance = nullptr;
  return t.ret(iFindStepInstance(name, &instance, &ownsInstance));
}

void IValidatorInstanceProperties::dropOwnedInstance() {
  if (!ownsInstance) return;
  delete instance;
  instance = nullptr;
  ownsInstance = 0;
}

VALIDATOR_STEP_ID(IValidatorInstanceProperties, VALIDATOR_ID_INSTANCE_PROPERTIES)

int IValidatorInstanceProperties::check() {
  URETraceScope t("IValidatorInstanceProperties::check");
  const int prefixRc = isValidPrefix();
  if (prefixRc != VAL_STEP_VALID) {
    return t.ret(fail(VAL_MSG_INSTANCE_NO_SECTION, nullptr, prefixRc));
  }
  if (!isPartitioned()) return t.ret(VAL_STEP_VALID);

  char name[INSTANCE_NAME_SIZE] = {0};
  if (getControlValueVerify(NAME, prefix, name, sizeof(name)) != URE_OK) {
    MsgTokenHolder tokens(name);
    return t.ret(failWithTokens(VAL_MSG_INSTANCE_NAME_UNREADABLE, &tokens, VAL_STEP_INVALID));
  }
  char serviceName[TEXT_SIZE] = {0};
  if (iCopyBounded(serviceName, FCM_SERVICE_PREFIX) != 0 ||
      iAppendBounded(serviceName, name) != 0) {
    ureTraceErrorText(t.name(), TRACE_NAME_TOO_LONG, name);
    return t.ret(VAL_STEP_NOT_CHECKED);
  }

  int32_t firstPort = 0;
  int32_t nodes = 0;
  const int portRc = getControlValueVerify(FCM_PORT_NUMBER, prefix, &firstPort);
  const int nodesRc = getControlValueVerify(MAX_LOGICAL_NODES, prefix, &nodes);
  if (nodesRc == URE_RC_KEYWORD_ABSENT || nodesRc == URE_RC_KEYWORD_NO_VALUE) {
    int result = VAL_STEP_INVALID;
    if (!isSilent()) {
      result = nodesRc == URE_RC_KEYWORD_ABSENT ? VAL_STEP_VALUE_MISSING : VAL_STEP_INVALID_WIZARD;
    }
    return t.ret(fail(VAL_MSG_FCM_NO_NODE_COUNT, nullptr, result));
  }
  if (portRc == URE_RC_KEYWORD_NO_VALUE) {
    MsgTokenHolder tokens(prefix);
    return t.ret(failWithTokens(SYS_INST_NO_FCM_RANGE, &tokens, VAL_STEP_NOT_CHECKED));
  }
  if ((portRc != URE_OK && portRc != URE_RC_KEYWORD_ABSENT) || nodesRc != URE_OK) {
    return t.ret(fail(VAL_MSG_FCM_VALUES_UNREADABLE, nullptr, VAL_STEP_VALUE_MISSING));
  }
  const int instanceRc = findInstance(name);
  if (instanceRc != VAL_STEP_VALID) return t.ret(instanceRc);
  if (instance->getTCPIP() == nullptr) {
    MsgTokenHolder tokens(prefix);
    return t.ret(failWithTokens(VAL_MSG_INSTANCE_NO_PROTOCOL, &tokens, VAL_STEP_NOT_CHECKED));
  }
  if (portRc == URE_RC_KEYWORD_ABSENT) {
    if (!isSilent()) {
      MsgTokenHolder tokens(prefix);
      return t.ret(failWithTokens(VAL_MSG_INSTANCE_NO_PROTOCOL, &tokens, VAL_STEP_VALUE_MISSING));
    }
    return t.ret(checkDefaultRange(name, nodes));
  }
  return t.ret(checkRange(serviceName, firstPort, nodes));
}

// An instance section without TYPE is checked when the machine's default
// node type is a partitioned server's; a failed query checks nothing.
bool IValidatorInstanceProperties::isPartitioned() {
  URETraceScope t("IValidatorInstanceProperties::isPartitioned");
  char type[TYPE_SIZE] = {0};
  bool partitioned = false;
  if (getControlValueVerify(TYPE, prefix, type, sizeof(type)) == URE_OK) {
    // The keyword table writes the type in capitals: the case is not read.
    partitioned = iStricmp(type, PARTITIONED_TYPE) == 0;
  } else {
    int nodeType = -1;
    const int rc = iGetDefaultNodeType(&nodeType);
    ureTraceInt(t.name(), TRACE_NODE_TYPE, rc == 0 ? nodeType : -rc);
    partitioned = rc == 0 && nodeType == PARTITIONED_NODE_TYPE;
  }
  t.ret(partitioned ? 1 : 0);
  return partitioned;
}

// Without a first port a silent install takes a default range of that many
// ports: the instance's protocol must find one.
int IValidatorInstanceProperties::checkDefaultRange(const char* name, int32_t nodes) {
  URETraceScope t("IValidatorInstanceProperties::checkDefaultRange");
  char serviceName[ITCP::SERVICE_NAME_SIZE] = {0};
  unsigned long first = 0;
  unsigned long last = 0;
  int rc = SYS_SRV_PORT_OUT_OF_RANGE;
  if (nodes > 0) {
    rc = instance->getTCPIP()->getDefaultFCMInfo(name, serviceName, &first, &last,
                                                 static_cast<unsigned long>(nodes));
  }
  if (rc == URE_OK) return t.ret(VAL_STEP_VALID);
  ureTraceErrorInt(t.name(), TRACE_FAILED_RESULT, rc);
  char location[TEXT_SIZE] = {0};
  IServiceFile::getLocation(location, sizeof(location));
  MsgTokenHolder tokens;
  tokens.addToken(nodes);
  tokens.addToken(location);
  return t.ret(failWithTokens(VAL_MSG_FCM_NO_DEFAULT_RANGE, &tokens, VAL_STEP_INVALID));
}

// The range from the first port over the node count must be free under the
// service name.
int IValidatorInstanceProperties::checkRange(const char* serviceName, int32_t firstPort,
                                             int32_t nodes) {
  URETraceScope t("IValidatorInstanceProperties::checkRange");
  // Ports outside 1 to 65535 and a range that runs backwards are refused by
  // the services file's own check.
  const long long last = static_cast<long long>(firstPort) + nodes - 1;
  const int rc = IServiceFile::getInstance()->validate(
      serviceName, static_cast<unsigned long>(firstPort), static_cast<unsigned long>(last));
  if (rc == URE_OK) return t.ret(VAL_STEP_VALID);
  ureTraceErrorInt(t.name(), TRACE_FAILED_RESULT, rc);
  if (!isSilent()) return t.ret(fail(SYS_SRV_PORT_TAKEN, nullptr, VAL_STEP_INVALID));
  char keyword[TEXT_SIZE] = {0};
  if (iCopyBounded(keyword, prefix) != 0 || iAppendBounded(keyword, ".") != 0 ||
      iAppendBounded(keyword, MAX_LOGICAL_NODES) != 0) {
    iCopyBounded(keyword, MAX_LOGICAL_NODES);
  }
  MsgTokenHolder tokens(keyword);
  tokens.addToken(nodes);
  return t.ret(failWithTokens(VAL_MSG_VALUE_UNUSABLE, &tokens, VAL_STEP_INVALID));
}

