// Token insertion: "%N" in a message text stands for the N-th token.
#include <cstdlib>
#include <cstring>
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybitrc.h"

namespace {

// Appends as much of the text as fits; false when some of it did not.
bool appendBounded(char* output, size_t size, size_t& used, const char* text, size_t length) {
  URETraceScope t("appendBounded");
  size_t room = size - 1 - used;
  size_t take = length < room ? length : room;
  memcpy(output + used, text, take);
  used += take;
  return take == length;
}

}  // namespace

int iInsertTokens(char* output, size_t outputSize, const char* input,
                  const MsgTokenHolder* tokens) {
  URETraceScope t("iInsertTokens");
  if (!output || outputSize == 0) return t.ret(URE_RC_BUFFER_TOO_SMALL);
  size_t used = 0;
  int rc = 0;
  bool cut = false;
  const char* p = input ? input : "";
  while (*p && !cut) {
    if (*p != '%') {
      cut = !appendBounded(output, outputSize, used, p, 1);
      ++p;
      continue;
    }
    char* end = nullptr;
    unsigned long number = strtoul(p + 1, &end, 10);
    if (end == p + 1 || number == 0) {
      // Not a marker: the "%" is dropped and what follows is plain text.
      rc = -1;
      ++p;
      continue;
    }
    const char* token = nullptr;
    if (tokens && number <= tokens->getNumberOfTokens()) {
      token = tokens->getTokenAt(static_cast<uint32_t>(number - 1));
    }
    if (token) cut = !appendBounded(output, outputSize, used, token, strlen(token));
    p = end;
  }
  output[used] = '\0';
  return t.ret(cut ? URE_RC_BUFFER_TOO_SMALL : rc);
}

int iInsertTokens(char* output, char* input, MsgTokenHolder* tokens) {
  URETraceScope t("iInsertTokens");
  size_t bound = (input ? strlen(input) : 0) + (tokens ? tokens->getTotalTokenSize() : 0) + 1;
  return t.ret(iInsertTokens(output, bound, input, tokens));
}
