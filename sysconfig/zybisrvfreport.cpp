// The services file: an entry added with its failure reported to the user.
#include <string>

#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybisrvf.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybosse.h"

int iAddTcpServiceReported(const char* function, int tpoint, const char* name, unsigned long port) {
  URETraceScope t("iAddTcpServiceReported");
  IServiceFile* services = IServiceFile::getInstance();
  const int rc = services->addService(name, port, "tcp", "", "");
  if (rc == 0) return t.ret(0);
  MsgTokenHolder tokens(name);
  tokens.addToken(static_cast<uint32_t>(port));
  ureSendInfo(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, function, tpoint, rc,
              SYS_PROT_SERVICE_NOT_WRITTEN, &tokens, 0, 1);
  if (rc == SYS_SRV_REGISTRY_FAILED) {
    const char* description = ecfErrorGetDescription(services->getLastEcfError());
    std::string text = description != nullptr ? description : "";
    ureSendInfoString(URE_TYPE_LOG_ERROR, function, tpoint + 10, rc, &text[0], 0);
  }
  return t.ret(rc);
}
