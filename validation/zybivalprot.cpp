// The instance protocol step: an instance's TCP/IP service name and port,
// with a missing half taken from the instance's default service, accepted by
// the instance's own protocol object against the services file.
#include "zybivalprot.h"

#include <string>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybiprot.h"
#include "zybivalinstfind.h"
#include "zybure.h"

namespace {

const char* const NAME = "NAME";
const char* const SVCENAME = "SVCENAME";
const char* const PORT_NUMBER = "PORT_NUMBER";
// Service names of at most 14 characters.
const uint32_t SERVICE_NAME_SIZE = 15;

const int32_t TRACE_FAILED_RESULT = 11;

// A value that is present but cannot be used. Absent, empty and overlong values have their own
// codes and are left out, because isValidTCPIP answers each of them differently.
bool isUnreadable(int rc) {
  return rc == URE_RC_RSP_INVALID || rc == URE_RC_TYPE_NOT_SUPPORTED || rc == URE_RC_VALUE_INVALID;
}

}  // namespace

// Starting with nothing owned lets dropInstance run from the destructor even when isValid was
// never called.
IValidatorProtocol::IValidatorProtocol() : instance(nullptr), ownsInstance(0) {
  instanceName[0] = '\0';
}

// Covers the path where isValid returns on a failed setInstance before its own dropInstance call.
IValidatorProtocol::~IValidatorProtocol() { dropInstance(); }

VALIDATOR_STEP_ID(IValidatorProtocol, VALIDATOR_ID_PROTOCOL)

int IValidatorProtocol::isValid(char** message) {
  URETraceScope t("IValidatorProtocol::isValid");
  const int prefixRc = isValidPrefix();
  if (prefixRc != VAL_STEP_VALID) {
    return t.ret(handOut(fail(VAL_MSG_INSTANCE_NO_SECTION, nullptr, prefixRc), message));
  }
  int rc = setInstance();
  if (rc != VAL_STEP_VALID) return t.ret(rc);
  rc = isValidTCPIP();
  // An instance made for the check goes with it, and with it whatever its
  // protocol reserved: the next run and the commit find the same defaults.
  dropInstance();
  return t.ret(handOut(rc, message));
}

// The previous instance is dropped first, so a second run on the same step neither leaks an owned
// instance nor checks a stale one.
int IValidatorProtocol::setInstance() {
  URETraceScope t("IValidatorProtocol::setInstance");
  dropInstance();
  // The buffer holds 8 characters and the terminator. A NAME of 9 characters fails the read like
  // an absent one, and the section's name is tried; if that does not fit either, the lookup gets
  // an empty name.
  if (getControlValueVerify(NAME, prefix, instanceName, sizeof(instanceName)) != URE_OK &&
      iCopyBounded(instanceName, prefix) != 0) {
    instanceName[0] = '\0';
  }
  return t.ret(iFindStepInstance(instanceName, &instance, &ownsInstance));
}

// Only an instance the step owns is deleted; the engine's own is just forgotten. Clearing both
// fields makes a repeated call harmless.
void IValidatorProtocol::dropInstance() {
  if (ownsInstance) delete instance;
  instance = nullptr;
  ownsInstance = 0;
}

int IValidatorProtocol::isValidTCPIP() {
  URETraceScope t("IValidatorProtocol::isValidTCPIP");
  char serviceName[SERVICE_NAME_SIZE] = {0};
  int32_t port = 0;
  const int nameRc = getControlValueVerify(SVCENAME, prefix, serviceName, sizeof(serviceName));
  const int portRc = getControlValueVerify(PORT_NUMBER, prefix, &port);
  // With neither half given there is nothing to check, so the step passes before it needs a
  // protocol object.
  if (nameRc == URE_RC_KEYWORD_ABSENT && portRc == URE_RC_KEYWORD_ABSENT) {
    return t.ret(VAL_STEP_VALID);
  }
  // serviceName cannot hold a name of 15 or more characters, so the message gets the whole text
  // from the retriever's own buffer.
  if (nameRc == URE_RC_BUFFER_TOO_SMALL) {
    return t.ret(fail(VAL_MSG_TIRV_SVCENAME_TOO_LONG, getControlRealValue(SVCENAME, prefix),
                      VAL_STEP_INVALID_WIZARD));
  }
  // Only the wizard stops at an empty value. In a silent install it goes on and counts as a
  // missing half, filled from the default service below.
  if (!isSilent() && nameRc == URE_RC_KEYWORD_NO_VALUE) {
    return t.ret(fail(VAL_MSG_TIRV_SVCENAME_WITHOUT_VALUE, nullptr, VAL_STEP_INVALID_WIZARD));
  }
  if (!isSilent() && portRc == URE_RC_KEYWORD_NO_VALUE) {
    return t.ret(fail(VAL_MSG_TIRV_PORT_WITHOUT_VALUE, nullptr, VAL_STEP_INVALID_WIZARD));
  }
  if (isUnreadable(nameRc) || isUnreadable(portRc)) return t.ret(VAL_STEP_INVALID);
  ITCP* protocol = instance != nullptr ? instance->getTCPIP() : nullptr;
  if (protocol == nullptr) {
    return t.ret(fail(VAL_MSG_INSTANCE_NO_PROTOCOL, prefix, VAL_STEP_NOT_CHECKED));
  }

  if (nameRc == URE_OK && portRc == URE_OK) {
    return t.ret(acceptService(protocol, serviceName, static_cast<unsigned long>(port), nullptr));
  }
  // From here at least one half is missing, and the default service supplies it.
  char defaultName[ITCP::SERVICE_NAME_SIZE] = {0};
  unsigned long defaultPort = 0;
  const int defaultRc = protocol->getDefaultService(instanceName, defaultName, &defaultPort);
  if (defaultRc != URE_OK) {
    ureTraceErrorInt(t.name(), TRACE_FAILED_RESULT, defaultRc);
    return t.ret(failFormatted(VAL_MSG_TIRV_SERVICE_REFUSED, nullptr, defaultRc));
  }
  // The port is the missing half. If the name was not read either, no given value is left to
  // check; otherwise the name is paired with the default port, and a refusal names it.
  if (portRc != URE_OK) {
    if (nameRc != URE_OK) return t.ret(VAL_STEP_INVALID);
    return t.ret(acceptService(protocol, serviceName, defaultPort, serviceName));
  }
  // Only the port was given: 50000, for example, is tried with the default name, and a refusal
  // shows "50000". The string is a local so that its text lasts through the call.
  const std::string portText = std::to_string(port);
  return t.ret(acceptService(protocol, defaultName, static_cast<unsigned long>(port),
                             portText.c_str()));
}

int IValidatorProtocol::acceptService(ITCP* protocol, const char* serviceName,
                                      unsigned long port, const char* token) {
  URETraceScope t("IValidatorProtocol::acceptService");
  const int rc = protocol->setService(serviceName, port);
  if (rc == URE_OK) return t.ret(VAL_STEP_VALID);
  ureTraceErrorInt(t.name(), TRACE_FAILED_RESULT, rc);
  return t.ret(failFormatted(VAL_MSG_TIRV_SERVICE_REFUSED, token, rc));
}
