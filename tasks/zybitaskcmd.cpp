#include "zybitaskcmd.h"

#include <cstring>

#include "zybiquote.h"
#include "zybisecret.h"

// Room for the whole line at once, so that no growth leaves a copy of a
// secret behind in memory given back.
TaskCommandLine::TaskCommandLine(size_t size) : capacity(size), fitting(size > 0) {
  clear.reserve(capacity);
}

TaskCommandLine::~TaskCommandLine() { wipe(); }

// The clear line may hold a password: overwritten before its memory is
// given back.
void TaskCommandLine::wipe() {
  if (!clear.empty()) explicit_bzero(&clear[0], clear.size());
  clear.clear();
  shown.clear();
}

void TaskCommandLine::append(const std::string& clearWord, const std::string& shownWord) {
  if (!fitting) return;
  size_t separator = clear.empty() ? 0 : 1;
  if (clear.size() + separator + clearWord.size() + 1 > capacity ||
      shown.size() + separator + shownWord.size() + 1 > capacity) {
    wipe();
    fitting = false;
    return;
  }
  if (separator) {
    clear += ' ';
    shown += ' ';
  }
  clear += clearWord;
  shown += shownWord;
}

TaskCommandLine& TaskCommandLine::program(const std::string& path) {
  std::string quoted = iShellQuote(path.c_str());
  append(quoted, quoted);
  return *this;
}

TaskCommandLine& TaskCommandLine::word(const char* fixed) {
  append(fixed ? fixed : "", fixed ? fixed : "");
  return *this;
}

TaskCommandLine& TaskCommandLine::value(const char* text) {
  std::string quoted = iShellQuote(text);
  append(quoted, quoted);
  return *this;
}

TaskCommandLine& TaskCommandLine::secret(const char* text) {
  std::string quoted = iShellQuote(text);
  append(quoted, URE_MASKED_VALUE);
  if (!quoted.empty()) explicit_bzero(&quoted[0], quoted.size());
  return *this;
}
