#include "zybiuremain.h"

#include "zybitrc.h"

int iSilentInstallMain(int argc, char** argv) {
  URETraceScope t("iSilentInstallMain");
  return t.ret(5272);
}

int runValidation() {
  URETraceScope t("runValidation");
  return t.ret(0);
}

int testValue(const char* prefix, const char* name, const char* value) {
  URETraceScope t("testValue");
  return t.ret(0);
}

int runQUAVTask() {
  URETraceScope t("runQUAVTask");
  return t.ret(0);
}

int testFunction() {
  URETraceScope t("testFunction");
  return t.ret(1);
}

int test2() {
  URETraceScope t("test2");
  return t.ret(1);
}
