// The engine object: the process-wide holder of the install's settings and
// the observable that every message and progress event is sent to.
#ifndef ZYBURE_H
#define ZYBURE_H

#include <cstdint>
#include <jni.h>
#include "zybiexport.h"
#include "zybiobs.h"

class SummaryLabels;
class ResponseFile;
class InstanceManager;
class ZYBCfgHandler;
class IProgressRecieverJava;
class IUser;

class URE : public IObservable {
 public:
  static URE* getInstance();
  static void cleanup();
  ~URE() override;

  // Response file.
  int setResponseFile(const char* path);
  int initResponseFile();
  int massageResponseFile();
  int addKeywordToResponseFile(const char* line);
  ResponseFile* getResponseFile();
  uint32_t isResponseFileValid() const;
  uint32_t isInitialConfig() const;

  // Settings of the install.
  void setCurrentProduct(const char* product);
  char* getCurrentProduct(char* buffer);
  void setLanguage(const char* language);
  void getLanguage(char* buffer) const;
  void setRuntimeLocation(const char* directory);
  char* getRuntimeLocation(char* buffer) const;
  void setPackageLocation(const char* directory);
  char* getPackageLocation(char* buffer) const;
  void setSilentInstall(uint32_t flag);
  uint32_t isSilentInstall() const;
  void setCurrentCallerHandle(JNIEnv* env);
  JNIEnv* getCurrentCallerHandle() const;
  void setProgressReciever(IProgressRecieverJava* receiver);
  IProgressRecieverJava* getProgressReciever() const;
  void startProgressMonitor();

  // Owned services.
  InstanceManager* getInstanceManager();
  ZYBCfgHandler* getGlobalProfileRegHandler();

  // User switching.
  int changeRealUser(int uid) const;
  int changeEffectiveUser(int uid) const;
  int changeRealUser(const char* account) const;
  int changeEffectiveUser(const char* account) const;

  // Run loop.
  int start();
  int stop();
  int pause();
  int resume();
  int profile(const char* fileName);
  int isTaskEnvDisabled(int taskId);

  // Summary and result texts.
  int addToSummaryString(const char* text);
  int addToResultString(const char* text);
  int appendBaseSummary(const char* label, const char* value, int indent);
  int appendBaseSummary(int labelId, const char* value, int indent);
  int appendBaseSummary(int labelId, int valueId, int indent);
  int appendBaseSummary(const char* label, int valueId, int indent);
  int getSummary(char* buffer, int size);
  int getResultSummary(char* buffer, uint32_t size);
  void printSummary() const;
  void printResult() const;
  int writeJavaGUIFile(char* buffer, int size);
  int removeJavaGUIFile();
  void appendProduct();
  void appendTypical();
  void appendComponents();
  void appendLangs();
  void appendEncodings();
  void appendInstances(uint32_t mode);
  void appendAdminServer();
  void appendDatabase(const char* dbKeyword, const char* schemaKeyword, int headingLabel);
  void appendContactInfo();
  void appendTIRVORepDaemon();
  void appendTIRVOTarget(const char* prefix);
  void appendJFS(const char* text);
  void appendUserInfo(IUser* user, int indent);
  void appendTIRVODrives(const char* prefix);
  void appendTIRVOAdmin();

  uint32_t installSize;

 private:
  URE();
  URE(const URE&) = delete;
  URE& operator=(const URE&) = delete;

  static URE* pInstance;

  char* responseFileName;
  char currentProduct[80];
  ResponseFile* responseFile;
  ZYBCfgHandler* globalProfileRegHandler;
  uint32_t responseFileValid;
  InstanceManager* instanceManager;
  JNIEnv* currentCallerHandle;
  IProgressRecieverJava* progressReciever;
  char runtimeLocation[1024];
  char packageLocation[1024];
  char language[12];
  char* summaryString;
  int32_t summaryLength;
  int32_t summaryCapacity;
  char* resultString;
  int32_t resultLength;
  int32_t resultCapacity;
  uint32_t silentInstall;
  char javaGUIFileName[2048];
  // The label texts of the summary being put together, else null.
  SummaryLabels* summaryLabels;

  friend class SummaryLabelScope;
  int lookUpLabel(int labelId, char* buffer, int size);
};

// Scope guard with which a Java entry point makes its JNI environment known.
class UREMSIHandle {
 public:
  explicit UREMSIHandle(JNIEnv* env);
  ~UREMSIHandle();

 private:
  uint32_t ownsHandle;
};

#endif
