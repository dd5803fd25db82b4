// Progress reporting: the observer that passes task start and end events to
// a progress receiver, the wizard's receiver, and the thread wrapper on which
// the observer's estimator would run.
#ifndef ZYBIPROG_H
#define ZYBIPROG_H

#include <pthread.h>
#include <atomic>
#include <cstdint>
#include "zybiobs.h"

class UREProgressInfo;

class IProgressReciever {
 public:
  virtual void taskStart(const UREProgressInfo* record) = 0;
  virtual void taskEnd(const UREProgressInfo* record) = 0;
  virtual ~IProgressReciever() {}
};

// Hands task start and end records to the Java listeners.
class IProgressRecieverJava : public IProgressReciever {
 public:
  void taskStart(const UREProgressInfo* record) override;
  void taskEnd(const UREProgressInfo* record) override;
};

// The platform's thread record.
struct SQLO_APPTHD_INFO {
  uint32_t threadId;     // filled in when the thread is created
  uint32_t stackSize;    // bytes; 0 = the system default
  unsigned char joinable;  // non-zero: joinable, 0: detached
  pthread_t handle;      // the POSIX thread behind the record
};

typedef void* (*UREThreadRoutine)(void*);

extern "C" {
int ureCreateThread(UREThreadRoutine routine, void* argument, SQLO_APPTHD_INFO* thread);
int ureWaitOnThread(SQLO_APPTHD_INFO* thread);
void ureExitThread();
}

class IThreaded {
 public:
  IThreaded();
  // Starts realEntryPoint on a new detached thread; the argument is not used.
  virtual int run(void* unused);
  virtual int wait();
  virtual int realEntryPoint() = 0;

  static void* entryPoint(void* object);

 protected:
  // Not virtual: waits for the thread and frees its record.
  ~IThreaded();
  // Returns once a started realEntryPoint has returned: a detached thread
  // cannot be joined, and it must not outlive the object it runs on. Every
  // derived class calls it in its own destructor, before its part is gone.
  void awaitEnd() const;

 private:
  SQLO_APPTHD_INFO* thread;
  std::atomic<int32_t> active;  // threads started by run that have not returned
};

class IProgressObserver : public IObserver, public IThreaded {
 public:
  static IProgressObserver* getInstance();
  static void cleanup();
  ~IProgressObserver() override;

  void update(const UREBaseInfo& event) override;
  int realEntryPoint() override;

  void setProgressReciever(IProgressReciever* receiver);
  void taskStart(const UREProgressInfo* record);
  void taskEnd(const UREProgressInfo* record);
  void setTaskID(int32_t id);
  int32_t getTaskID() const { return taskID; }
  void setEstTime(uint64_t seconds);
  uint64_t getEstTime() const { return estTime; }
  int32_t getStatus() const;
  void setStatus(int32_t value);
  uint32_t getProgress() const { return progress[0].load(); }
  void setProgress(uint32_t value) { progress[0].store(value); }
  int32_t isTaskEnded() const { return taskEnded.load(); }

  // One pass of the estimator: the estimate for `elapsed` milliseconds with
  // the working values of the loop, which it updates.
  uint64_t estimate(uint64_t elapsed, uint64_t& base, uint64_t& steps, int& rebase) const;

 private:
  IProgressObserver();

  static IProgressObserver* pInstance;

  int32_t taskID;
  int32_t status;
  std::atomic<uint32_t> progress[3];
  std::atomic<uint64_t> estTime;
  std::atomic<int32_t> taskEnded;
  IProgressReciever* receiver;
};

#endif
