#include "zybiprog.h"

#include <sys/time.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <new>
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybitrc.h"

namespace {

uint64_t nowMillis() {
  struct timeval now;
  gettimeofday(&now, nullptr);
  return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_usec) / 1000u;
}

void sendThreadError(const char* function, int tpoint, int code, int msg, const int* token) {
  MsgTokenHolder tokens;
  if (token != nullptr) tokens.addToken(static_cast<int32_t>(*token));
  ureSendInfo(URE_TYPE_LOG_ERROR, function, tpoint, code, msg, token ? &tokens : nullptr, 0, 0);
}

}  // namespace

// --- Java receiver ---------------------------------------------------------

void IProgressRecieverJava::taskStart(const UREProgressInfo* record) {
  URETraceScope t("IProgressRecieverJava::taskStart");
  generateJavaEvent(record);
}

void IProgressRecieverJava::taskEnd(const UREProgressInfo* record) {
  URETraceScope t("IProgressRecieverJava::taskEnd");
  generateJavaEvent(record);
}

// --- Thread functions ------------------------------------------------------

int ureCreateThread(UREThreadRoutine routine, void* argument, SQLO_APPTHD_INFO* thread) {
  URETraceScope t("ureCreateThread");
  const char* fn = "ureCreateThread";
  if (routine == nullptr || thread == nullptr) {
    sendThreadError(fn, 10, URE_RC_TYPE_NOT_SUPPORTED, URE_RC_TYPE_NOT_SUPPORTED, nullptr);
    ureTraceErrorInt(fn, 10, URE_RC_TYPE_NOT_SUPPORTED);
    return t.ret(URE_RC_TYPE_NOT_SUPPORTED);
  }
  ureTraceInt(fn, 20, static_cast<int32_t>(thread->stackSize));
  pthread_attr_t attributes;
  int error = pthread_attr_init(&attributes);
  if (error != 0) {
    sendThreadError(fn, 30, error, URE_RC_THREAD_NOT_STARTED, &error);
    return t.ret(URE_RC_THREAD_NOT_STARTED);
  }
  error = pthread_attr_setdetachstate(&attributes, thread->joinable ? PTHREAD_CREATE_JOINABLE
                                                                     : PTHREAD_CREATE_DETACHED);
  if (error == 0 && thread->stackSize != 0) error = pthread_attr_setstacksize(&attributes, thread->stackSize);
  if (error == 0) {
    error = pthread_create(&thread->handle, &attributes, routine, argument);
    if (error == 0) thread->threadId = static_cast<uint32_t>(thread->handle);
  }
  if (error != 0) sendThreadError(fn, 40, error, URE_RC_THREAD_NOT_STARTED, &error);
  int destroyed = pthread_attr_destroy(&attributes);
  if (destroyed != 0) ureTraceErrorInt(fn, 50, destroyed);
  return t.ret(error != 0 ? URE_RC_THREAD_NOT_STARTED : 0);
}

int ureWaitOnThread(SQLO_APPTHD_INFO* thread) {
  URETraceScope t("ureWaitOnThread");
  if (thread == nullptr || !thread->joinable) {
    sendThreadError("ureWaitOnThread", 10, URE_RC_TYPE_NOT_SUPPORTED, URE_RC_TYPE_NOT_SUPPORTED,
                    nullptr);
    return t.ret(URE_RC_TYPE_NOT_SUPPORTED);
  }
  int error = pthread_join(thread->handle, nullptr);
  if (error == 0 || error == ESRCH) return t.ret(0);
  ureTraceErrorInt("ureWaitOnThread", 20, error);
  return t.ret(error);
}

void ureExitThread() {
  URETrace::trcEntry("ureExitThread");
  pthread_exit(nullptr);
}

// --- Thread wrapper --------------------------------------------------------

IThreaded::IThreaded() : thread(nullptr), active(0) {
  URETraceScope t("IThreaded::IThreaded");
}

IThreaded::~IThreaded() {
  URETraceScope t("IThreaded::~IThreaded");
  wait();
  awaitEnd();
  delete thread;
}

int IThreaded::run(void*) {
  URETraceScope t("IThreaded::run");
  delete thread;
  thread = new (std::nothrow) SQLO_APPTHD_INFO();
  if (thread == nullptr) return t.ret(URE_RC_NO_MEMORY);
  // Counted, not flagged: a second run may start before the first returned.
  active.fetch_add(1);
  int rc = ureCreateThread(&IThreaded::entryPoint, this, thread);
  if (rc != 0) active.fetch_sub(1);
  return t.ret(rc);
}

void* IThreaded::entryPoint(void* object) {
  URETraceScope t("IThreaded::entryPoint");
  IThreaded* self = static_cast<IThreaded*>(object);
  intptr_t rc = self->realEntryPoint();
  // The last touch of the object: its destructor may go on from here.
  self->active.fetch_sub(1);
  t.ret(static_cast<int>(rc));
  return reinterpret_cast<void*>(rc);
}

int IThreaded::wait() {
  URETraceScope t("IThreaded::wait");
  if (thread == nullptr) return t.ret(0);
  return t.ret(ureWaitOnThread(thread));
}

void IThreaded::awaitEnd() const {
  while (active.load() != 0) usleep(10000);
}

// --- Progress observer -----------------------------------------------------

IProgressObserver* IProgressObserver::pInstance = nullptr;

IProgressObserver::IProgressObserver()
    : taskID(0), status(0), estTime(0), taskEnded(0), receiver(nullptr) {
  URETraceScope t("IProgressObserver::IProgressObserver");
  for (auto& word : progress) word.store(0);
}

IProgressObserver::~IProgressObserver() {
  URETraceScope t("IProgressObserver::~IProgressObserver");
  if (receiver != nullptr) {
    taskEnded.store(1);
    wait();
  }
  // The estimator reads this object's fields: it must have stopped first.
  taskEnded.store(1);
  awaitEnd();
}

IProgressObserver* IProgressObserver::getInstance() {
  URETraceScope t("IProgressObserver::getInstance");
  if (pInstance == nullptr) pInstance = new IProgressObserver();
  return pInstance;
}

void IProgressObserver::cleanup() {
  URETraceScope t("IProgressObserver::cleanup");
  delete pInstance;
  pInstance = nullptr;
}

void IProgressObserver::setProgressReciever(IProgressReciever* value) {
  URETraceScope t("IProgressObserver::setProgressReciever");
  receiver = value;
}

void IProgressObserver::update(const UREBaseInfo& event) {
  URETraceScope t("IProgressObserver::update");
  if (event.getObjectType() != 1) return;
  const UREProgressInfo* record = static_cast<const UREProgressInfo*>(&event);
  if (event.getType() & URE_PROGRESS_START)
    taskStart(record);
  else if (event.getType() & URE_PROGRESS_END)
    taskEnd(record);
}

void IProgressObserver::taskStart(const UREProgressInfo* record) {
  URETraceScope t("IProgressObserver::taskStart");
  taskEnded.store(0);
  if (receiver != nullptr) receiver->taskStart(record);
}

void IProgressObserver::taskEnd(const UREProgressInfo* record) {
  URETraceScope t("IProgressObserver::taskEnd");
  taskEnded.store(1);
  if (receiver != nullptr) receiver->taskEnd(record);
}

void IProgressObserver::setTaskID(int32_t id) {
  URETraceScope t("IProgressObserver::setTaskID");
  if (id == taskID) return;
  taskID = id;
  for (auto& word : progress) word.store(0);
}

void IProgressObserver::setEstTime(uint64_t seconds) {
  URETraceScope t("IProgressObserver::setEstTime");
  estTime.store(seconds * 1000u);
}

int32_t IProgressObserver::getStatus() const {
  URETraceScope t("IProgressObserver::getStatus");
  return status;
}

void IProgressObserver::setStatus(int32_t value) {
  URETraceScope t("IProgressObserver::setStatus");
  status = value;
}

uint64_t IProgressObserver::estimate(uint64_t elapsed, uint64_t& base, uint64_t& steps,
                                     int& rebase) const {
  URETraceScope t("IProgressObserver::estimate");
  uint64_t estimated = estTime.load();
  // Without an estimated time only the rebased part counts (no division by 0).
  uint64_t value = base * steps + (estimated ? elapsed * 100u / estimated : 0);
  uint64_t reported = progress[0].load();
  if (value <= reported) {
    if (rebase) {
      steps = 0;
      rebase = 0;
      base = (reported - value) / 4;
    }
    ++steps;
  } else {
    rebase = 1;
  }
  return value;
}

int IProgressObserver::realEntryPoint() {
  URETraceScope t("IProgressObserver::realEntryPoint");
  uint64_t start = nowMillis();
  // A task without an estimated time has nothing to estimate.
  if (taskEnded.load() || estTime.load() == 0) return t.ret(0);
  uint64_t base = 0;
  uint64_t steps = 1;
  int rebase = 1;
  while (!taskEnded.load()) {
    uint64_t value = estimate(nowMillis() - start, base, steps, rebase);
    if (value > 85 && value > progress[0].load()) sleep(1);
  }
  return t.ret(0);
}
