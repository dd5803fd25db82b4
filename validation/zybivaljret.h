// The wizard's value source: the wizard's response-file-info object, asked
// through its getProperty methods during the native call that validates a
// page. One per process.
#ifndef ZYBIVALJRET_H
#define ZYBIVALJRET_H

#include <jni.h>
#include "zybivalret.h"

class IValidatorValueRetrieverJava : public IValidatorValueRetriever {
 public:
  // The process-wide Java retriever, created on first use, never destroyed.
  static IValidatorValueRetrieverJava* getInstance();

  // getProperty(prefix, keyword) for a prefix that is not null (an empty one
  // included), else getProperty(keyword). Besides the codes of the base: a
  // getProperty that cannot be found, a Java string that cannot be made or
  // read, and an exception thrown by getProperty answer 5020 (the exception
  // is traced and cleared); the buffer is then left as it was.
  int getValue(const char* keyword, const char* prefix, char* buffer, uint32_t size) override;
  int getValue(const char* keyword, const char* prefix, int32_t* value) override;

  // The environment of the native call in progress; valid only during it.
  void setJNIEnv(JNIEnv* environment);
  // A global reference to the wizard's response-file-info object.
  void setRspFileInfo(jobject info);

 private:
  IValidatorValueRetrieverJava();
  ~IValidatorValueRetrieverJava() override;

  jstring javaString(const char* text, int32_t tpoint);
  int callGetProperty(const char* keyword, const char* prefix, jobject* result);

  static IValidatorValueRetrieverJava* pInstance;

  jobject rspFileInfo;
  JNIEnv* env;
};

#endif
