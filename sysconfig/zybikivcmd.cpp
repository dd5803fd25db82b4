#include "zybikivcmd.h"

#include <cstring>
#include <new>
#include "zybiload.h"
#include "zybisecret.h"
#include "zybitrc.h"
#include "zybosse.h"
#include "zybure.h"

namespace {


const char* orEmpty(const char* text) { return text ? text : ""; }

// The request's common head, traced without the password's value.
template <typename Request>
void fillRequestHead(Request& request, const char* fn, char* command, char* instance, char* host,
                     char* user, char* fifth, char* password, unsigned int noTrace) {
  ureTraceText(fn, 10, orEmpty(host));
  ureTraceText(fn, 11, orEmpty(user));
  ureTraceText(fn, 12, orEmpty(fifth));
  ureTraceText(fn, 13, (password && password[0]) ? URE_MASKED_VALUE : "");
  ureTraceText(fn, 14, noTrace ? "trace turned off" : orEmpty(command));
  ureTraceText(fn, 15, orEmpty(instance));
  memset(&request, 0, sizeof(request));
  request.host = host;
  request.zero = 0;
  request.user = user;
  request.password = password;
  request.fifth = fifth;
  request.instance = instance;
  request.minusOne = -1;
  request.dot = ".";
  request.command = command;
}

// The processor echoes its statement into the output: a command that must
// not be traced keeps its output out of the trace as well.
void traceOutputText(const char* fn, const char* output, unsigned int noTrace) {
  ureTraceText(fn, 70, noTrace ? "trace turned off" : orEmpty(output));
}

// Hands the server's output text to the caller, or releases it.
void handOverOutput(char* text, char** output) {
  if (output != nullptr) {
    *output = text;
  } else if (text != nullptr) {
    void* memory = text;
    _ossMemFree(&memory, 0, 0, "zybikivcmd", __LINE__);
  }
}

int resolveRunFunction(int number, UREFunction* function) {
  char location[1024];
  location[0] = '\0';
  URE::getInstance()->getRuntimeLocation(location);
  return ureCacheGetFunction(location, number, function, 1);
}

}  // namespace

int iRunRemoteZYBCommand(char* command, char* instance, char* host, char* user, char* fifth,
                         char* password, struct sqlca* ca, char** output, int* exitCode,
                         unsigned int noTrace) {
  URETraceScope t("iRunRemoteZYBCommand");
  const char* fn = "iRunRemoteZYBCommand";
  size_t length = strlen(orEmpty(command));
  char* statement = new (std::nothrow) char[length + 2];
  if (statement == nullptr) return t.ret(5002);
  memcpy(statement, orEmpty(command), length);
  statement[length] = ';';
  statement[length + 1] = '\0';

  KivZYBCommandRequest request;
  fillRequestHead(request, fn, statement, instance, host, user, fifth, password, noTrace);
  request.flag0 = 0;
  request.flag1 = 1;
  request.flag2 = 1;
  request.terminator = ';';

  UREFunction function = nullptr;
  int rc = resolveRunFunction(URE_FN_isysZybkivRunZYBCmd, &function);
  if (rc != 0) {
    ureTraceInt(fn, 30, rc);
    delete[] statement;
    return t.ret(rc);
  }
  rc = ureFunctionAs<KivRunZYBCommandFn>(function)(URE_KIV_REQUEST_STAMP, &request, ca);
  if (rc != 0) {
    ureTraceErrorInt(fn, 90, rc);
    delete[] statement;
    handOverOutput(request.output, nullptr);
    return t.ret(rc);
  }
  int delivery = ca->sqlcode;
  ureTraceInt(fn, 40, delivery);
  if (delivery == -22220) delivery = 0;
  if (delivery != 0) {
    delete[] statement;
    handOverOutput(request.output, nullptr);
    return t.ret(delivery);
  }
  ureTraceInt(fn, 50, request.exitCode);
  ureTraceInt(fn, 60, request.ca.sqlcode);
  traceOutputText(fn, request.output, noTrace);
  if (exitCode != nullptr) *exitCode = request.exitCode;
  memcpy(ca, &request.ca, sizeof(*ca));
  handOverOutput(request.output, output);
  delete[] statement;
  return t.ret(0);
}

int iRunRemoteSysCommand(char* command, char* instance, char* host, char* user, char* fifth,
                         char* password, struct sqlca* ca, char** output, int* exitCode,
                         unsigned int noTrace) {
  URETraceScope t("iRunRemoteSysCommand");
  const char* fn = "iRunRemoteSysCommand";
  size_t length = strlen(orEmpty(command));
  char* copy = new (std::nothrow) char[length + 1];
  if (copy == nullptr) return t.ret(5002);
  memcpy(copy, orEmpty(command), length + 1);

  KivSysCommandRequest request;
  fillRequestHead(request, fn, copy, instance, host, user, fifth, password, noTrace);
  request.flag = 1;
  request.terminator = ';';

  UREFunction function = nullptr;
  int rc = resolveRunFunction(URE_FN_isysZybkivRunSysCmd, &function);
  if (rc != 0) {
    ureTraceInt(fn, 30, rc);
    delete[] copy;
    return t.ret(rc);
  }
  rc = ureFunctionAs<KivRunSysCommandFn>(function)(URE_KIV_REQUEST_STAMP, &request, ca);
  if (rc != 0) {
    ureTraceErrorInt(fn, 90, rc);
    delete[] copy;
    handOverOutput(request.output, nullptr);
    return t.ret(rc);
  }
  ureTraceInt(fn, 40, ca->sqlcode);
  ureTraceInt(fn, 50, request.exitCode);
  traceOutputText(fn, request.output, noTrace);
  if (exitCode != nullptr) *exitCode = request.exitCode;
  handOverOutput(request.output, output);
  delete[] copy;
  return t.ret(ca->sqlcode);
}
