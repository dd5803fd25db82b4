// The instance an instance step checks.
#include "zybivalinstfind.h"

#include <new>
#include "zybiexp.h"
#include "zybiinst.h"
#include "zybivalcodes.h"
#include "zybure.h"

int iFindStepInstance(const char* name, Instance** out, int32_t* owns) {
  URETraceScope t("iFindStepInstance");
  *out = nullptr;
  *owns = 0;
  InstanceManager* manager = URE::getInstance()->getInstanceManager();
  if (manager == nullptr) {
    ureTraceErrorText(t.name(), 10, "no instance manager");
    return t.ret(VAL_STEP_NOT_CHECKED);
  }
  Instance* found = nullptr;
  if (manager->getInstance(name, &found) == 0 && found != nullptr) {
    *out = found;
    return t.ret(VAL_STEP_VALID);
  }
  // A new instance, not existing: what its protocol reserves goes with it.
  *out = new (std::nothrow) UREInstance(name, 0);
  if (*out == nullptr) {
    ureTraceErrorText(t.name(), 20, "no memory");
    return t.ret(VAL_STEP_NOT_CHECKED);
  }
  *owns = 1;
  return t.ret(VAL_STEP_VALID);
}
