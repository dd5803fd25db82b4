#include "zybitaskkiv.h"

#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybikivcfg.h"
#include "zybitaskcodes.h"
#include "zybitrc.h"

namespace {

const char* const EXECUTE_FUNCTION = "TaskUpdateKIVCfg::execute";
const int SECOND_MESSAGE_TPOINT = 115;

// One setting: where it comes from, where it goes, what a failure adds.
struct KivSetting {
  const char* keyword;
  int size;
  int parameter;
  const char* parameterName;
  int tpoint;
  int secondMessage;  // 0: none
  bool secondHasValue;
};

const KivSetting SETTINGS[] = {
    {"KIV_GROUP_NAME", 9, 1002, "KIVADM_GRP", 30, TSK_MSG_KIV_GROUP_NOT_SET, false},
    {"KIV_SMTP_SERVER", 1024, 1013, "SMTP_SERVER", 110, TSK_MSG_KIV_SMTP_NOT_SET, true},
    {"KIV_CONTACT_LIST_HOSTNAME", 1024, 1019, "CONTACT_LIST_HOSTNAME", 70, 0, false},
};

// Writes one setting; false when the server refused it (its messages sent).
bool writeSetting(const KivSetting& setting) {
  URETraceScope t("TaskUpdateKIVCfg::writeSetting");
  char value[1024];
  value[0] = '\0';
  if (ureReadRspFile(setting.keyword, URE_RSP_TEXT, 1, nullptr, value, setting.size, nullptr,
                     nullptr) != 0)
    return true;
  const int rc = iZybKivCfgSet(nullptr, nullptr, nullptr, nullptr, setting.parameter, value,
                               TSK_KIV_CFG_VERSION);
  if (rc == 0) return true;
  MsgTokenHolder tokens(setting.parameterName);
  tokens.addToken(value);
  tokens.addToken(static_cast<int32_t>(rc));
  ureSendInfo(URE_TYPE_LOG_ERROR, EXECUTE_FUNCTION, setting.tpoint, rc,
              TSK_MSG_KIV_SETTING_FAILED, &tokens, 0, 1);
  if (setting.secondMessage != 0) {
    MsgTokenHolder second(setting.secondHasValue ? value : nullptr);
    ureSendInfo(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, EXECUTE_FUNCTION,
                SECOND_MESSAGE_TPOINT, 0, setting.secondMessage, &second, 0, 1);
  }
  return false;
}

}  // namespace

TaskUpdateKIVCfg::TaskUpdateKIVCfg() {
  URETraceScope t("TaskUpdateKIVCfg::TaskUpdateKIVCfg");
}

TaskUpdateKIVCfg::~TaskUpdateKIVCfg() {
  URETraceScope t("TaskUpdateKIVCfg::~TaskUpdateKIVCfg");
}

int TaskUpdateKIVCfg::isNeeded() {
  URETraceScope t("TaskUpdateKIVCfg::isNeeded");
  setEstTime(3);
  return t.ret(1);
}

int TaskUpdateKIVCfg::getId() { return TSK_ID_UPDATE_KIV_CFG; }

int TaskUpdateKIVCfg::execute() {
  URETraceScope t(EXECUTE_FUNCTION);
  beginExecute();
  int status = URE_TASK_SUCCESS;
  for (const KivSetting& setting : SETTINGS)
    if (!writeSetting(setting)) status = URE_TASK_FAILED;
  endExecute(0, status);
  return t.ret(status);
}
