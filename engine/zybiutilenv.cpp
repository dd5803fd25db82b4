// Environment variables, the English locale around parsed commands and the
// host name.
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "zybicodes.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zyblocale.h"

namespace {

// State of the LANG switch: set while the English locale is in effect.
uint32_t englishLocaleSwitched = 0;
std::string savedLang;

}  // namespace

int iPutenv(const char* name, const char* value) {
  URETraceScope t("iPutenv");
  if (name == nullptr) return t.ret(URE_RC_NOT_SUPPORTED);
  if (value == nullptr) value = "";
  const size_t size = strlen(name) + strlen(value) + 2;
  // The environment refers to this text from now on: it is never released.
  char* entry = new (std::nothrow) char[size];
  if (entry == nullptr) return t.ret(URE_RC_NO_MEMORY);
  snprintf(entry, size, "%s=%s", name, value);
  return t.ret(putenv(entry));
}

int iSetEnglishLocale(unsigned int restore) {
  URETraceScope t("iSetEnglishLocale");
  if (restore) {
    if (!englishLocaleSwitched) return t.ret(0);
    englishLocaleSwitched = 0;
    return t.ret(iPutenv("LANG", savedLang.c_str()));
  }
  const char* current = getenv("LANG");
  savedLang = current ? current : "";
  const char* english = sqloGetLocaleFromLanguage("en");
  if (english == nullptr || *english == '\0') english = "en_US";
  ureTraceText(t.name(), 10, english);
  englishLocaleSwitched = 1;
  return t.ret(iPutenv("LANG", english));
}

int iGetHostName(char* buffer, int length) {
  URETraceScope t("iGetHostName");
  if (buffer == nullptr || length <= 0) return t.ret(EINVAL);
  if (gethostname(buffer, static_cast<size_t>(length)) != 0) return t.ret(errno);
  buffer[length - 1] = '\0';
  return t.ret(0);
}
