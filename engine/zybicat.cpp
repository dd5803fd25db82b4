// Message catalogue lookups: where the installer's and the Xiq catalogues
// are, how a number becomes a text, and the tokens put into it.
#include <nl_types.h>
#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiutility.h"
#include "zybure.h"
#include "zybitrc.h"
#include "zyblocale.h"

namespace {

const int PATH_SIZE = 1024;
const int LANGUAGE_SIZE = 100;
const char* const LOAD_FAILED_TEXT = "Could not load the resource library ";
const char* const DEFAULT_LANGUAGE_DIR = "en_US";

// Appends to a path buffer; false when the text does not fit.
bool appendPath(char* path, size_t size, const char* text) {
  URETraceScope t("appendPath");
  return iAppendBounded(path, size, text) == URE_OK;
}

// A language goes into a catalogue path only as one plain directory name.
bool isSafePathComponent(const char* name) {
  URETraceScope t("isSafePathComponent");
  return name && *name && !strchr(name, '/') && strstr(name, "..") == nullptr;
}

const char* safeLocaleDir(const char* dir) {
  URETraceScope t("safeLocaleDir");
  return isSafePathComponent(dir) ? dir : DEFAULT_LANGUAGE_DIR;
}

// What both catalogue paths are made of: the engine's install-image
// location and its language.
struct EngineSettings {
  char location[PATH_SIZE] = {0};
  char language[LANGUAGE_SIZE] = {0};

  EngineSettings() {
    URETraceScope t("EngineSettings::EngineSettings");
    URE* engine = URE::getInstance();
    engine->getRuntimeLocation(location);
    engine->getLanguage(language);
  }
};

const char* normalizedLocaleDir(const char* language) {
  URETraceScope t("normalizedLocaleDir");
  return safeLocaleDir(sqloNormalizedLocaleDir(language, 1));
}

// "<base><middle><locale directory>/": the directory of a catalogue.
bool appendCatalogueDir(char* path, size_t size, const char* base, const char* middle,
                        const char* localeDir) {
  URETraceScope t("appendCatalogueDir");
  return appendPath(path, size, base) && appendPath(path, size, middle) &&
         appendPath(path, size, localeDir) && appendPath(path, size, "/");
}

// An install image keeps both catalogues under "/locale/".
bool appendImageDir(char* path, size_t size, const EngineSettings& engine) {
  URETraceScope t("appendImageDir");
  return appendCatalogueDir(path, size, engine.location, "/locale/",
                            normalizedLocaleDir(engine.language));
}

// Without an install image the installer's catalogue is under the install
// path's "/msg/" directory; without an install path its name stays bare.
bool appendInstallPathDir(char* path, size_t size, const EngineSettings& engine) {
  URETraceScope t("appendInstallPathDir");
  char installPath[PATH_SIZE] = {0};
  if (iGetZYBInstallPath(installPath, PATH_SIZE - 1) != 0 || !installPath[0]) return true;
  return appendCatalogueDir(path, size, installPath, "/msg/",
                            normalizedLocaleDir(engine.language));
}

// Without an install image the Xiq catalogue is under HOME, by the language
// as the engine holds it. Without HOME the name stays bare and the catalogue
// service's own search rules apply, as for the installer's catalogue.
bool appendHomeDir(char* path, size_t size, const EngineSettings& engine) {
  URETraceScope t("appendHomeDir");
  const char* home = getenv("HOME");
  if (!home || !*home) return true;
  return appendCatalogueDir(path, size, home, "/build/cur/install/msg/",
                            safeLocaleDir(engine.language));
}

// The catalogue's directory (the install image's locale directory, else the
// fallback's) and its file name into path; 0, or 5001 when it does not fit.
int cataloguePath(char* path, size_t size, const char* fileName,
                  bool (*appendFallbackDir)(char*, size_t, const EngineSettings&)) {
  URETraceScope t("cataloguePath");
  memset(path, 0, size);
  const EngineSettings engine;
  bool fits = engine.location[0] ? appendImageDir(path, size, engine)
                                 : appendFallbackDir(path, size, engine);
  fits = fits && appendPath(path, size, fileName);
  return t.ret(fits ? 0 : URE_RC_CATALOGUE_MISSING);
}

void copyCut(char* buffer, unsigned long size, const char* text) {
  URETraceScope t("copyCut");
  iCopyCut(buffer, size, text);
}

// The text names the path, cut to what the text buffer holds.
int loadFailed(char* buffer, unsigned long size, const char* path) {
  URETraceScope t("loadFailed");
  char text[PATH_SIZE + 64];
  const size_t lead = strlen(LOAD_FAILED_TEXT);
  memcpy(text, LOAD_FAILED_TEXT, lead);
  const size_t tail = strnlen(path, sizeof(text) - 1 - lead);
  memcpy(text + lead, path, tail);
  text[lead + tail] = '\0';
  copyCut(buffer, size, text);
  return URE_RC_CATALOGUE_MISSING;
}

// A catalogue path that leads to no file cannot be opened. Asking for its
// status costs the system much less than a failed open, and the summary
// looks up hundreds of labels where no catalogue is installed. A file that
// is there is opened as before, whatever its status says; a bare name is
// left to the catalogue service's own search.
bool leadsNowhere(const char* path) {
  struct stat info;
  return path != nullptr && strchr(path, '/') != nullptr && stat(path, &info) != 0;
}

// Fills in the tokens of a text that the raw lookup put into the buffer.
int insertTokens(char* buffer, int size, MsgTokenHolder* tokens) {
  URETraceScope t("insertTokens");
  size_t textLength = strlen(buffer);
  if (static_cast<size_t>(size) <= tokens->getTotalTokenSize() + textLength)
    return URE_RC_BUFFER_TOO_SMALL;
  std::unique_ptr<char[]> scratch(new (std::nothrow) char[static_cast<size_t>(size)]);
  if (!scratch) return URE_RC_NO_MEMORY;
  int rc = iInsertTokens(scratch.get(), static_cast<size_t>(size), buffer, tokens);
  if (rc == 0) rc = iCopyBounded(buffer, static_cast<size_t>(size), scratch.get());
  return rc;
}

int lookUp(int catalogueNumber, char* buffer, int size, MsgTokenHolder* tokens,
           int (*pathOf)(char*, size_t)) {
  URETraceScope t("lookUp");
  if (!buffer || size <= 0) return URE_RC_BUFFER_TOO_SMALL;
  char path[PATH_SIZE] = {0};
  if (pathOf(path, sizeof(path)) != 0) {
    return loadFailed(buffer, static_cast<unsigned long>(size), path);
  }
  int rc = iGetString(catalogueNumber, buffer, static_cast<unsigned long>(size), path);
  if (rc == 0 && tokens) rc = insertTokens(buffer, size, tokens);
  return rc;
}

}  // namespace

int iGetStringCataloguePath(char* path, size_t size) {
  URETraceScope t("iGetStringCataloguePath");
  return t.ret(cataloguePath(path, size, "zybistring.cat", appendInstallPathDir));
}

int iGetXIQCataloguePath(char* path, size_t size) {
  URETraceScope t("iGetXIQCataloguePath");
  return t.ret(cataloguePath(path, size, "zybinst.cat", appendHomeDir));
}

int iGetString(int number, char* buffer, unsigned long size, const char* cataloguePath) {
  URETraceScope t("iGetString");
  if (!buffer || size == 0) return t.ret(URE_RC_BUFFER_TOO_SMALL);
  nl_catd catalogue = leadsNowhere(cataloguePath) ? reinterpret_cast<nl_catd>(-1)
                                                  : catopen(cataloguePath, NL_CAT_LOCALE);
  if (catalogue == reinterpret_cast<nl_catd>(-1)) {
    return t.ret(loadFailed(buffer, size, cataloguePath));
  }
  int rc = 0;
  const char* text = catgets(catalogue, 1, number, buffer);
  if (text == buffer) {
    char missing[80];
    snprintf(missing, sizeof(missing), "Unable to find the string resource %d", number);
    copyCut(buffer, size, missing);
    rc = URE_RC_NOT_FOUND_ID;
  } else {
    size_t length = strlen(text);
    copyCut(buffer, size, text);
    rc = length >= size ? URE_RC_BUFFER_TOO_SMALL : 0;
  }
  catclose(catalogue);
  return t.ret(rc);
}

extern "C" int ureGetString(int number, char* buffer, int size, MsgTokenHolder* tokens) {
  URETraceScope t("ureGetString");
  return t.ret(lookUp(number, buffer, size, tokens, iGetStringCataloguePath));
}

extern "C" int ureGetXIQMsg(int number, char* buffer, int size, MsgTokenHolder* tokens) {
  URETraceScope t("ureGetXIQMsg");
  return t.ret(lookUp(number - URE_MSG_XIQ_OFFSET, buffer, size, tokens, iGetXIQCataloguePath));
}
