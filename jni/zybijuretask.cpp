// Natives of the URE class that hand the wizard the run's plan: the selected
// filesets in catalogue order, then the needed tasks in task-table order.
#include <climits>
#include <vector>

#include "com_vorlix_zyb_install_core_URE.h"
#include "zybifilesetinfo.h"
#include "zybijniutil.h"
#include "zybilists.h"
#include "zybitask.h"
#include "zybitaskpi.h"
#include "zybitrc.h"

namespace {

const int PACKAGE_TASK_ID = 9;

enum class PlanValue { IDS, EST_TIMES };

// The tasks whose isNeeded answers true, each asked once.
std::vector<InstallTask*> neededTasks() {
  URETraceScope t("neededTasks");
  std::vector<InstallTask*> needed;
  InstallTaskList tasks;
  InstallTask* task = nullptr;
  while (tasks.next(&task) == 0) {
    if (task && task->isNeeded()) needed.push_back(task);
  }
  return needed;
}

// The filesets of the response file's selection, in catalogue order.
std::vector<Fileset*> selectedFilesets(const char* function) {
  URETraceScope t("selectedFilesets");
  InstallTaskList tasks;
  InstallTask* packageTask = nullptr;
  if (tasks.getTask(PACKAGE_TASK_ID, &packageTask) == 0) {
    TaskRunPI::readRspFile();
  } else {
    ureTraceErrorText(function, 10, "NO PI TASK");
  }
  std::vector<Fileset*> selected;
  FilesetList* list = FilesetList::getInstance();
  if (!list) return selected;
  for (uint32_t i = 0; i < list->cData; ++i) {
    Fileset* fileset = list->filesetAt(i);
    if (fileset && fileset->isSelected()) selected.push_back(fileset);
  }
  return selected;
}

jintArray buildPlan(JNIEnv* env, PlanValue value, const char* function) {
  URETraceScope t("buildPlan");
  const std::vector<InstallTask*> tasks = neededTasks();
  const std::vector<Fileset*> filesets = selectedFilesets(function);
  std::vector<jint> entries;
  entries.reserve(tasks.size() + filesets.size());
  for (Fileset* fileset : filesets) {
    entries.push_back(value == PlanValue::IDS ? static_cast<jint>(fileset->nameId)
                                              : static_cast<jint>(fileset->getEstTime()));
  }
  for (InstallTask* task : tasks) {
    entries.push_back(value == PlanValue::IDS ? static_cast<jint>(task->getId())
                                              : static_cast<jint>(task->getEstTime()));
  }
  if (entries.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  const jsize count = static_cast<jsize>(entries.size());
  jintArray array = env->NewIntArray(count);
  if (iJavaFailed(env, function, 10) || !array) {
    ureTraceErrorText(function, 10, "Null intArray");
    return nullptr;
  }
  env->SetIntArrayRegion(array, 0, count, entries.data());
  if (iJavaFailed(env, function, 20)) {
    env->DeleteLocalRef(array);
    return nullptr;
  }
  return array;
}

}  // namespace

extern "C" {

JNIEXPORT jintArray JNICALL Java_com_vorlix_zyb_install_core_URE_getTaskIDsNative(JNIEnv* env,
                                                                                  jclass) {
  URETraceScope t(__func__);
  return buildPlan(env, PlanValue::IDS, t.name());
}

JNIEXPORT jintArray JNICALL
Java_com_vorlix_zyb_install_core_URE_getTaskEstTimesNative(JNIEnv* env, jclass) {
  URETraceScope t(__func__);
  return buildPlan(env, PlanValue::EST_TIMES, t.name());
}

}  // extern "C"
