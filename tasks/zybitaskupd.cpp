// The instance update task: the machine's instances that the response file
// does not name are brought to the installed level, or the user is told
// which command to run.
#include <cstring>
#include <string>
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiinst.h"
#include "zybilog.h"
#include "zybisyscodes.h"
#include "zybitaskcodes.h"
#include "zybitasks.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

const unsigned int FILE_LINK_TYPE = 8;
const int PATH_SIZE = 1024;
const int STATUS_FAILED = 2;

// Null and empty answers from getRspSetID both count as not named by the response file. An
// instance that does not exist is ruled out before it is asked.
bool isCandidate(Instance* instance) {
  if (!instance || !instance->exists()) return false;
  char section[Instance::SECTION_SIZE];
  const char* named = instance->getRspSetID(section);
  return named == nullptr || named[0] == '\0';
}

// The command's path under the install path, or its bare name; rc gets the
// install-path lookup's code.
std::string commandPath(const char* command, int* rc) {
  char path[PATH_SIZE];
  memset(path, 0, sizeof(path));
  *rc = iGetZYBInstallPath(path, sizeof(path));
  if (*rc != 0) return command;
  return std::string(path) + "/instance/" + command;
}

}  // namespace

TaskUpdateInstances::TaskUpdateInstances() {}

int TaskUpdateInstances::getId() { return 54; }

int TaskUpdateInstances::isNeeded() {
  URETraceScope t("TaskUpdateInstances::isNeeded");
  InstanceManager* instances = URE::getInstance()->getInstanceManager();
  // Uses the same test as execute, so one candidate is enough to need the task. Without an
  // instance manager the walk is empty and the answer is 0.
  for (INODE<Instance>* node = instances ? instances->head : nullptr; node; node = node->next)
    if (isCandidate(node->element)) return t.ret(1);
  return t.ret(0);
}

int TaskUpdateInstances::execute() {
  URETraceScope t("TaskUpdateInstances::execute");
  const char* fn = t.name();
  beginExecute();
  int status = 0;
  InstanceManager* instances = URE::getInstance()->getInstanceManager();
  for (INODE<Instance>* node = instances ? instances->head : nullptr; node; node = node->next) {
    Instance* instance = node->element;
    if (!isCandidate(instance)) continue;
    char name[InstanceData::NAME_SIZE];
    instance->getName(name);
    // Compared for equality, not as a bit test: a types value of 8 selects the tirv commands,
    // while 9 would select the zybi ones.
    const bool fileLink = instances->getTypesForInstance(instance) == FILE_LINK_TYPE;
    MsgTokenHolder tokens(name);
    int pathRc = 0;
    // An updatable instance is updated here. Otherwise an active one gets the update command to
    // run later, and an inactive one the drop command.
    if (instance->isUpdatable()) {
      const int rc = instance->update(0);
      if (rc == 0) {
        ureSendInfo(URE_TYPE_LOG | URE_TYPE_INFO_EXTRA, fn, 10, 0, TSK_UPD_UPDATED, &tokens, 0, 1);
        continue;
      }
      // The update's code travels as a token, because the event's own code is pathRc. commandPath
      // sets pathRc, so it has to run before the send.
      tokens.addToken(static_cast<int32_t>(rc));
      tokens.addToken(commandPath("zybiupdt", &pathRc).c_str());
      ureSendInfo(URE_TYPE_LOG_ERROR, fn, 20, pathRc, SYS_INST_UPDATE_FAILED, &tokens, 0, 1);
    } else if (instance->isActive()) {
      tokens.addToken(commandPath(fileLink ? "tirvupdt" : "zybiupdt", &pathRc).c_str());
      ureSendInfo(URE_TYPE_LOG_WARNING, fn, 30, pathRc, TSK_UPD_RUNNING, &tokens, 0, 1);
    } else {
      tokens.addToken(commandPath(fileLink ? "tirvdrop" : "zybidrop", &pathRc).c_str());
      ureSendInfo(URE_TYPE_LOG_WARNING, fn, 40, pathRc, TSK_UPD_DROP_IT, &tokens, 0, 1);
    }
    // A successful update has already continued with the next instance, so this marks the other
    // outcomes. The walk goes on, and one leftover instance is enough to fail the task.
    status = STATUS_FAILED;
  }
  if (status == STATUS_FAILED) {
    MsgTokenHolder tokens(URELogObserver::getInstance()->getLogFileName(nullptr));
    ureSendInfo(URE_TYPE_LOG_WARNING | URE_TYPE_OUTPUT_EXTRA, fn, 50, STATUS_FAILED,
                TSK_UPD_SOME_LEFT, &tokens, 0, 1);
  }
  endExecute(0, status);
  return t.ret(status);
}
