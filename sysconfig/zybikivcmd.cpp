#include "zybikivcmd.h"

#include <cstring>
#include <memory>
#include <new>

#include "zybibounded.h"
#include "zybiload.h"
#include "zybisecret.h"
#include "zybitrc.h"
#include "zybosse.h"
#include "zybisyscodes.h"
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

// The server's output text, in the product's memory: released on the way
// out unless it was handed to the caller.
class ServerOutput {
 public:
  explicit ServerOutput(char*& text) : text(text) {}
  ~ServerOutput() {
    if (text == nullptr) return;
    void* memory = text;
    _ossMemFree(&memory, 0, 0, "zybikivcmd", __LINE__);
    text = nullptr;
  }
  // The caller takes the text over when it asked for it.
  void handTo(char** output) {
    if (output == nullptr) return;
    *output = text;
    text = nullptr;
  }

 private:
  char*& text;
};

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
  const size_t size = strlen(orEmpty(command)) + 2;
  std::unique_ptr<char[]> statement(new (std::nothrow) char[size]);
  if (!statement) return t.ret(URE_RC_NO_MEMORY);
  iCopyBounded(statement.get(), size, orEmpty(command));
  iAppendBounded(statement.get(), size, ";");

  KivZYBCommandRequest request;
  fillRequestHead(request, fn, statement.get(), instance, host, user, fifth, password, noTrace);
  request.flag0 = 0;
  request.flag1 = 1;
  request.flag2 = 1;
  request.terminator = ';';
  ServerOutput serverOutput(request.output);

  UREFunction function = nullptr;
  int rc = resolveRunFunction(URE_FN_isysZybkivRunZYBCmd, &function);
  if (rc != 0) {
    ureTraceInt(fn, 30, rc);
    return t.ret(rc);
  }
  rc = ureFunctionAs<KivRunZYBCommandFn>(function)(URE_KIV_REQUEST_STAMP, &request, ca);
  if (rc != 0) {
    ureTraceErrorInt(fn, 90, rc);
    return t.ret(rc);
  }
  int delivery = ca->sqlcode;
  ureTraceInt(fn, 40, delivery);
  if (delivery == SYS_SQL_KIV_DELIVERED) delivery = 0;
  if (delivery != 0) return t.ret(delivery);
  ureTraceInt(fn, 50, request.exitCode);
  ureTraceInt(fn, 60, request.ca.sqlcode);
  traceOutputText(fn, request.output, noTrace);
  if (exitCode != nullptr) *exitCode = request.exitCode;
  memcpy(ca, &request.ca, sizeof(*ca));
  serverOutput.handTo(output);
  return t.ret(0);
}

int iRunRemoteSysCommand(char* command, char* instance, char* host, char* user, char* fifth,
                         char* password, struct sqlca* ca, char** output, int* exitCode,
                         unsigned int noTrace) {
  URETraceScope t("iRunRemoteSysCommand");
  const char* fn = "iRunRemoteSysCommand";
  std::unique_ptr<char[]> copy(iStrDup(orEmpty(command)));
  if (!copy) return t.ret(URE_RC_NO_MEMORY);

  KivSysCommandRequest request;
  fillRequestHead(request, fn, copy.get(), instance, host, user, fifth, password, noTrace);
  request.flag = 1;
  request.terminator = ';';
  ServerOutput serverOutput(request.output);

  UREFunction function = nullptr;
  int rc = resolveRunFunction(URE_FN_isysZybkivRunSysCmd, &function);
  if (rc != 0) {
    ureTraceInt(fn, 30, rc);
    return t.ret(rc);
  }
  rc = ureFunctionAs<KivRunSysCommandFn>(function)(URE_KIV_REQUEST_STAMP, &request, ca);
  if (rc != 0) {
    ureTraceErrorInt(fn, 90, rc);
    return t.ret(rc);
  }
  ureTraceInt(fn, 40, ca->sqlcode);
  ureTraceInt(fn, 50, request.exitCode);
  traceOutputText(fn, request.output, noTrace);
  if (exitCode != nullptr) *exitCode = request.exitCode;
  serverOutput.handTo(output);
  return t.ret(ca->sqlcode);
}
