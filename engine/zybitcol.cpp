#include "zybitcol.h"

#include <new>
#include "zybikivcfg.h"
#include "zybitaskpi.h"
#include "zybitaskcontacts.h"
#include "zybitaskkiv.h"
#include "zybitasks.h"

namespace {

// A task that cannot be allocated at load leaves its slot empty; the cursor
// and the run loop pass over empty slots rather than crash.
template <class Task>
InstallTask* makeTask() {
  return new (std::nothrow) Task();
}

}  // namespace

InstallTask* _itasks[URE_TASK_COUNT] = {
    makeTask<TaskRunValidatorSteps>(),
    makeTask<TaskRunPI>(),
    makeTask<TaskSetDefGlobalProfReg>(),
    makeTask<TaskKIVConfig>(),
    makeTask<TaskBuildInstanceList>(),
    makeTask<TaskSetupInstances>(),
    makeTask<TaskCreateTIRVGroup>(),
    makeTask<TaskCommitInstances>(),
    makeTask<TaskBuildDBList>(),
    makeTask<TaskUpdateInstances>(),
    makeTask<TaskImportCfgFiles>(),
    makeTask<TaskCommitDBList>(),
    makeTask<TaskUpdateKIVCfg>(),
    makeTask<TaskConfigureTIRV>(),
    makeTask<TaskRegisterTirvoFilesystems>(),
    makeTask<TaskCommitGlobalProfileRegistry>(),
    makeTask<TaskAddContacts>(),
    makeTask<TaskInitToolsCat>(),
    makeTask<TaskUpdateQUAVEnv>(),
    makeTask<TaskUpdateWHServices>(),
    makeTask<TaskInitWarehouseCDB>(),
    makeTask<TaskPrepSatelliteDB>(),
    makeTask<TaskInitMigrateYERK>(),
    makeTask<TaskReserveReplicationPort>(),
    makeTask<TaskUpdateOracleHome>(),
    makeTask<TaskUpdateMarbelHome>(),
    makeTask<TaskUpdateSybaseHome>(),
    makeTask<TaskUpdateSQLServerHome>(),
};
