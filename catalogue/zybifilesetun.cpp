// The package-tool driver: runs rpm and the documentation installer through
// the command runner and answers from the listings they print.
#include "zybifilesetun.h"

#include <dirent.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "zybibounded.h"
#include "zybicatcodes.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybilists.h"
#include "zybiproc.h"
#include "zybiquote.h"
#include "zybitaskpi.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybosse.h"
#include "zybure.h"

FilesetUtility* FilesetUtility::pInstance = nullptr;

namespace {

// One line per package: "name-version-release version-release"; the line
// feed stands in the format itself.
const char* const LISTING_FORMAT =
    " --queryformat '%{NAME}-%{VERSION}-%{RELEASE} %{VERSION}-%{RELEASE}\n'";
const char* const LISTING_DELIMITERS = " \t\n-";
const char* const VERSION_END = " \t\n";
const char* const DOC_INSTALLER = "/../../doc_install";
const char* const NATIVE_COPY_SUFFIX = "instance/native";
const int RC_NOT_FOUND = -1;

void freeText(char*& text) {
  delete[] text;
  text = nullptr;
}

// One captured output of a runner as a new text (empty when none).
char* takeOutput(InstallProcess& process, bool standardError) {
  URETraceScope t("takeOutput");
  unsigned long len =
      standardError ? process.getErrorOutputLength() : process.getStdOutputLength();
  char* text = new char[len + 1];
  text[0] = '\0';
  if (len && standardError) process.getErrorOutput(text, len + 1);
  if (len && !standardError) process.getStdOutput(text, len + 1);
  return text;
}

// Runs a command; its exit code, or URE_FS_NO_EXIT_CODE when none can be had.
int runCommand(InstallProcess& process, bool announce, const char* function, int failPoint) {
  URETraceScope t("runCommand");
  unsigned long code = 0;
  int rc = process.execute(1, announce ? 1 : 0);
  int exitCode = URE_FS_NO_EXIT_CODE;
  if (rc == 0 && process.exitCode(code) == 0) exitCode = static_cast<int>(code);
  if (exitCode != 0) process.traceOutput(function, failPoint);
  return exitCode;
}

// Standard output of a listing query; the output counts as the listing even
// when the query failed. The package tool's queries run under the English
// locale.
char* runListing(const std::string& command, const char* function, bool english) {
  URETraceScope t("runListing");
  InstallProcess process(command.c_str());
  if (english) process.runAsEnglish(1);
  runCommand(process, false, function, 10);
  return takeOutput(process, false);
}

bool endsWith(const char* text, const char* suffix) {
  size_t n = strlen(text), m = strlen(suffix);
  return n >= m && strcmp(text + n - m, suffix) == 0;
}

bool isEmpty(const char* text) { return !text || !*text; }

// rpm reads a word that starts with "-" as an option even when it is quoted
// (and "--eval" runs macros), so outside values must never start one. A
// path gets "./" in front (the same directory); a package name, which is the
// command's last word, comes after the end of the options.
std::string pathWord(const std::string& path) {
  return iShellQuote((path.compare(0, 1, "-") == 0 ? "./" + path : path).c_str());
}

std::string packageWord(const char* name) {
  return "-- " + iShellQuote(name);
}

// The word after a found name: from the end of the name skip blanks, tabs
// and line feeds, then up to the next of them.
int versionAfter(const char* listing, const char* name, char* buffer, int size,
                 const char* function) {
  URETraceScope t("versionAfter");
  const char* found = iFindToken(listing, name, LISTING_DELIMITERS);
  if (!found) return RC_NOT_FOUND;
  const char* start = found + strlen(name);
  start += strspn(start, VERSION_END);
  size_t len = strcspn(start, VERSION_END);
  if (!buffer || size <= 0 || len >= static_cast<size_t>(size)) {
    ureTraceErrorText(function, 10, "version buffer too small");
    return URE_RC_BUFFER_TOO_SMALL;
  }
  memcpy(buffer, start, len);
  buffer[len] = '\0';
  return 0;
}

// Copies at most size - 1 characters; answers how many were left out.
unsigned long copyOut(const char* text, char* buffer, unsigned long size) {
  URETraceScope t("copyOut");
  if (!buffer || size == 0) return 0;
  size_t len = text ? strlen(text) : 0;
  size_t copied = len < size - 1 ? len : size - 1;
  if (copied) memcpy(buffer, text, copied);
  buffer[copied] = '\0';
  return len + 1 > size ? len + 1 - size : 0;
}

// ---------------------------------------------------------------------------
// The media listing
//
// The package tool expands macros ("%(...)" runs a command) in the names of
// the package files it is asked to read, and reads braces, brackets, "*",
// "?", quotes and backslashes in them as patterns or quoting. So the shell
// never expands the package names: the driver lists the directory itself,
// changes into it (the location never reaches the package tool), hands every
// file name over with its "%" made literal, and refuses a name the tool
// would read as another one. A file that is no package is not taken as a
// list of further files to read (--nomanifest). The install form names the
// package file by the location, so a location the tool would read as
// another one is refused as a whole.

const char* const PACKAGE_SUFFIX = ".rpm";
const char* const PATTERN_CHARACTERS = "{[*?'\"\\";
// Room for one listing command, well inside the runner's run line.
const size_t LISTING_COMMAND_BUDGET = 2048;

bool takenAsWritten(const std::string& name) {
  return name.find_first_of(PATTERN_CHARACTERS) == std::string::npos;
}

std::string literalPercent(const std::string& name) {
  std::string escaped;
  for (char c : name) escaped += c == '%' ? std::string("%%") : std::string(1, c);
  return escaped;
}

void tellMedia(int message, const char* location, const char* name) {
  MsgTokenHolder tokens(location);
  if (name) tokens.addToken(name);
  ureSendInfo(URE_TYPE_LOG_ERROR, "FilesetUtility::scanMedia", 40, 0, message, &tokens, 0, 1);
}

// The names the shell pattern "*.rpm" stood for, in byte order; false when
// the directory cannot be read.
bool packageFileNames(const char* location, std::vector<std::string>& names) {
  URETraceScope t("packageFileNames");
  DIR* directory = opendir(location);
  if (!directory) return false;
  size_t suffix = strlen(PACKAGE_SUFFIX);
  while (struct dirent* entry = readdir(directory)) {
    std::string name = entry->d_name;
    if (name[0] == '.' || name.size() <= suffix ||
        name.compare(name.size() - suffix, suffix, PACKAGE_SUFFIX) != 0)
      continue;
    names.push_back(name);
  }
  closedir(directory);
  std::sort(names.begin(), names.end());
  return true;
}

// The directory word for "cd": a relative location gets "./" so that the
// shell neither searches CDPATH nor reads it as an option.
std::string directoryWord(const char* location) {
  return iShellQuote(location[0] == '/' ? location : (std::string("./") + location).c_str());
}

// One run of the package tool over a batch of names; its exit code.
int listBatch(const std::string& start, const std::string& words, std::string& listing,
              std::string& errors) {
  URETraceScope t("listBatch");
  std::string command = start + words + LISTING_FORMAT;
  InstallProcess process(command.c_str());
  process.runAsEnglish(1);
  int rc = runCommand(process, false, "FilesetUtility::scanMedia", 10);
  std::unique_ptr<char[]> out(takeOutput(process, false));
  std::unique_ptr<char[]> err(takeOutput(process, true));
  listing += out.get();
  errors += err.get();
  return t.ret(rc);
}

// Standard output of the package tool over every package file at the
// location. What cannot be read is told to the user, with the tool's error
// output in the log.
char* listPackageMedia(const char* location) {
  URETraceScope t("listPackageMedia");
  // The install form names the package file by the location: a location the
  // tool would read as another one is no media to install from.
  if (!takenAsWritten(location) || location[0] == '~') {
    tellMedia(CAT_MSG_MEDIA_PATH_REFUSED, location, nullptr);
    return iStrDup("");
  }
  std::vector<std::string> names;
  bool readable = packageFileNames(location, names);
  std::string start =
      std::string("cd ") + directoryWord(location) + " && /bin/rpm -q -p --nomanifest";
  std::string listing, errors, words;
  bool complete = readable;
  int listed = 0;
  for (const std::string& name : names) {
    if (!takenAsWritten(name)) {
      tellMedia(CAT_MSG_MEDIA_NAME_REFUSED, location, name.c_str());
      continue;
    }
    std::string word = " " + iShellQuote(literalPercent("./" + name).c_str());
    size_t commandSize = start.size() + words.size() + word.size() + strlen(LISTING_FORMAT);
    if (!words.empty() && commandSize > LISTING_COMMAND_BUDGET) {
      complete = listBatch(start, words, listing, errors) == 0 && complete;
      words.clear();
    }
    words += word;
    ++listed;
  }
  if (!words.empty()) complete = listBatch(start, words, listing, errors) == 0 && complete;
  if (!complete || listed == 0) {
    tellMedia(CAT_MSG_MEDIA_NOT_READ, location, nullptr);
    if (!errors.empty()) {
      ureSendInfoString(URE_TYPE_LOG_ERROR, "FilesetUtility::scanMedia", 50, 0, &errors[0], 0);
    }
  }
  return iStrDup(listing.c_str());
}

std::string packageLocation() {
  const char* location = URE::getInstance()->getPackageLocation(nullptr);
  return location ? location : "";
}

}  // namespace

FilesetUtility::FilesetUtility()
    : systemDirty(1), installedList(nullptr), lastLocation(nullptr), mediaList(nullptr),
      lastStdout(nullptr), lastStderr(nullptr), docMedia(-1) {}

FilesetUtility::~FilesetUtility() {
  freeText(installedList);
  freeText(lastLocation);
  freeText(mediaList);
  freeText(lastStdout);
  freeText(lastStderr);
}

FilesetUtility* FilesetUtility::getInstance() {
  if (!pInstance) pInstance = new FilesetUtility();
  return pInstance;
}

bool FilesetUtility::isDocCD() {
  URETraceScope t("FilesetUtility::isDocCD");
  if (docMedia < 0) {
    std::string installer = packageLocation() + DOC_INSTALLER;
    docMedia = ossIsFile(installer.c_str()) ? 1 : 0;
  }
  return t.ret(docMedia) != 0;
}

void FilesetUtility::scanSystem() {
  URETraceScope t("FilesetUtility::scanSystem");
  if (!systemDirty) return;
  freeText(installedList);
  installedList = runListing(std::string("/bin/rpm -qa") + LISTING_FORMAT, t.name(), true);
  systemDirty = 0;
}

void FilesetUtility::scanMedia(const char* location) {
  URETraceScope t("FilesetUtility::scanMedia");
  if (isEmpty(location)) return;
  if (lastLocation && strcmp(lastLocation, location) == 0) return;
  freeText(lastLocation);
  lastLocation = iStrDup(location);
  // An installed copy of the engine is no media: keep the earlier listing.
  if (strlen(location) > 15 && endsWith(location, NATIVE_COPY_SUFFIX)) return;
  freeText(mediaList);
  if (isDocCD()) {
    std::string installer = packageLocation() + DOC_INSTALLER;
    mediaList = runListing(iShellQuote(installer.c_str()) + " -q -a", t.name(), false);
  } else {
    mediaList = listPackageMedia(location);
  }
}

bool FilesetUtility::isInstalled(const char* packageName) {
  URETraceScope t("FilesetUtility::isInstalled");
  scanSystem();
  if (isEmpty(packageName) || !installedList) return t.ret(0) != 0;
  ureTraceText(t.name(), 10, packageName);
  return t.ret(iFindToken(installedList, packageName, LISTING_DELIMITERS) ? 1 : 0) != 0;
}

bool FilesetUtility::isAvailable(const char* packageName, const char* location) {
  URETraceScope t("FilesetUtility::isAvailable");
  scanMedia(location);
  if (isEmpty(packageName) || !mediaList) return t.ret(0) != 0;
  ureTraceText(t.name(), 10, packageName);
  return t.ret(iFindToken(mediaList, packageName, LISTING_DELIMITERS) ? 1 : 0) != 0;
}

int FilesetUtility::getInstalledFilesetVersion(const char* packageName, char* buffer, int size) {
  URETraceScope t("FilesetUtility::getInstalledFilesetVersion");
  scanSystem();
  if (isEmpty(packageName) || !installedList) return t.ret(RC_NOT_FOUND);
  return t.ret(versionAfter(installedList, packageName, buffer, size, t.name()));
}

int FilesetUtility::getAvailableFilesetVersion(const char* packageName, const char* location,
                                               char* buffer, int size) {
  URETraceScope t("FilesetUtility::getAvailableFilesetVersion");
  scanMedia(location);
  if (isEmpty(packageName) || !mediaList) return t.ret(RC_NOT_FOUND);
  return t.ret(versionAfter(mediaList, packageName, buffer, size, t.name()));
}

int FilesetUtility::runChange(const std::string& command, bool announce) {
  URETraceScope t("FilesetUtility::runChange");
  ureTraceText(t.name(), 20, command.c_str());
  InstallProcess process(command.c_str());
  int rc = runCommand(process, announce, t.name(), 30);
  storeProcessOutput(&process);
  systemDirty = 1;
  return t.ret(rc);
}

int FilesetUtility::installFileset(const char* packageName, const char* location) {
  URETraceScope t("FilesetUtility::installFileset");
  std::string file = std::string(location ? location : "") + "/" + (packageName ? packageName : "");
  return t.ret(runChange("/bin/rpm -ivh " + pathWord(file) + ".i386.rpm", true));
}

int FilesetUtility::installDocFileset(const char* directory, const char* locale,
                                      const char* destination, const char* location) {
  URETraceScope t("FilesetUtility::installDocFileset");
  std::string installer = packageLocation() + DOC_INSTALLER;
  std::string command = iShellQuote(installer.c_str()) + " -t " + iShellQuote(directory) +
                        " -l " + iShellQuote(locale) + " -p " + iShellQuote(destination);
  return t.ret(runChange(command, false));
}

int FilesetUtility::removeFileset(const char* packageName) {
  URETraceScope t("FilesetUtility::removeFileset");
  return t.ret(runChange("/bin/rpm -ev --nodeps " + packageWord(packageName), true));
}

void FilesetUtility::storeProcessOutput(InstallProcess* process) {
  URETraceScope t("FilesetUtility::storeProcessOutput");
  clearProcessOutput();
  if (!process) return;
  lastStdout = takeOutput(*process, false);
  lastStderr = takeOutput(*process, true);
}

void FilesetUtility::clearProcessOutput() {
  URETraceScope t("FilesetUtility::clearProcessOutput");
  freeText(lastStdout);
  freeText(lastStderr);
}

unsigned long FilesetUtility::getStdoutOutputLength() const {
  URETraceScope t("FilesetUtility::getStdoutOutputLength");
  return lastStdout ? strlen(lastStdout) : 0;
}

unsigned long FilesetUtility::getStderrOutputLength() const {
  URETraceScope t("FilesetUtility::getStderrOutputLength");
  return lastStderr ? strlen(lastStderr) : 0;
}

unsigned long FilesetUtility::getStdoutOutput(char* buffer, unsigned long size) const {
  URETraceScope t("FilesetUtility::getStdoutOutput");
  return copyOut(lastStdout, buffer, size);
}

unsigned long FilesetUtility::getStderrOutput(char* buffer, unsigned long size) const {
  URETraceScope t("FilesetUtility::getStderrOutput");
  return copyOut(lastStderr, buffer, size);
}

unsigned long FilesetUtility::getAvailableZYBFilesetSize(unsigned int index) {
  URETraceScope t("FilesetUtility::getAvailableZYBFilesetSize");
  Fileset* fileset = FilesetList::getInstance()->filesetAt(index);
  return fileset ? fileset->getSize() : 0;
}

unsigned long FilesetUtility::getAvailableZYBFilesetSize(const char* token) {
  URETraceScope t("FilesetUtility::getAvailableZYBFilesetSize");
  Fileset* fileset = token ? FilesetList::getInstance()->getFilesetByToken(token) : nullptr;
  if (!fileset) {
    ureTraceErrorText(t.name(), 11, token ? token : "");
    return 0;
  }
  return fileset->getSize();
}

// ---------------------------------------------------------------------------
// Checks, installs and removes of the three fileset kinds
// ---------------------------------------------------------------------------

namespace {

const char* const JAVA_TOKEN = "JDK";
const char* const JAVA_SDK = "VorlixJava2-SDK-1.3.1";
const char* const JAVA_JRE = "VorlixJava2-JRE-1.3.1";
const char* const JAVA_SDK_PACKAGE = "VorlixJava2-SDK-1.3.1-2.0";
const char* const JAVA_MEDIA_DIR = "/Java-1.3";
const char* const DOC_ROOT = "/var/zyb/v81/doc/htmlcd";
const char* const DOC_LINK = "/var/zyb/v81/doc";
const char* const FALLBACK_LOCALE = "en_US";
const int PATH_SIZE = 1024;

bool isJavaToken(const Fileset& fileset) {
  return fileset.token && strcmp(fileset.token, JAVA_TOKEN) == 0;
}

const char* defaultLocale() {
  Language* language = LanguageList::getInstance()->getDefaultLanguage();
  return language && language->locale ? language->locale : FALLBACK_LOCALE;
}

// The language of a documentation set, or null when it has none or the
// language list does not know its token.
Language* docLanguage(const Fileset& fileset) {
  if (!fileset.languageToken) return nullptr;
  return LanguageList::getInstance()->getLanguage(fileset.languageToken);
}

const char* docLocale(const Fileset& fileset) {
  URETraceScope t("docLocale");
  Language* language = docLanguage(fileset);
  return language && language->locale ? language->locale : defaultLocale();
}

// Where documentation sets are installed: the response file's FILE, else
// the product's install path.
std::string docDestination() {
  URETraceScope t("docDestination");
  char destination[PATH_SIZE];
  destination[0] = '\0';
  int unused = 0;
  if (ureReadRspFile("FILE", URE_RSP_TEXT, 1, &unused, destination, PATH_SIZE - 1, nullptr,
                     nullptr) != 0 ||
      destination[0] == '\0') {
    if (iGetZYBInstallPath(destination, PATH_SIZE) != 0) destination[0] = '\0';
  }
  return destination;
}

}  // namespace

bool Fileset::checkInstalled() {
  URETraceScope t("Fileset::checkInstalled");
  if (!FilesetUtility::getInstance()->isInstalled(packageName)) return t.ret(0) != 0;
  setInstalled();
  return t.ret(1) != 0;
}

bool Fileset::checkOnCD(const char* location) {
  URETraceScope t("Fileset::checkOnCD");
  if (!location || !ossPathExists(location)) return t.ret(0) != 0;
  if (!FilesetUtility::getInstance()->isAvailable(packageName, location)) return t.ret(0) != 0;
  setOnCD();
  return t.ret(1) != 0;
}

int Fileset::install(const char* location) {
  URETraceScope t("Fileset::install");
  int rc = iInstallFileset(packageName, location);
  if (rc == 0) setInstalled();
  return t.ret(rc);
}

int Fileset::remove() {
  URETraceScope t("Fileset::remove");
  return t.ret(iRemoveFileset(packageName));
}

bool DocFileset::checkInstalled() {
  URETraceScope t("DocFileset::checkInstalled");
  char path[PATH_SIZE];
  int n = snprintf(path, sizeof path, "%s/%s/%s", DOC_ROOT, docLocale(*this),
                   packageName ? packageName : "");
  if (n < 0 || n >= PATH_SIZE || !ossIsDirectory(path)) return t.ret(0) != 0;
  setInstalled();
  ureTraceText(t.name(), 200, "Found");
  return t.ret(1) != 0;
}

bool DocFileset::checkOnCD(const char* location) {
  URETraceScope t("DocFileset::checkOnCD");
  FilesetUtility* driver = FilesetUtility::getInstance();
  if (!driver->isDocCD()) return t.ret(0) != 0;
  std::string name = packageName ? packageName : "";
  if (Language* language = docLanguage(*this))
    name += std::string("-") + (language->locale ? language->locale : "");
  else if (languageToken)
    name += "??";
  if (!driver->isAvailable(name.c_str(), location)) return t.ret(0) != 0;
  setOnCD();
  ureTraceText(t.name(), 200, "Available");
  return t.ret(1) != 0;
}

int DocFileset::install(const char* location) {
  URETraceScope t("DocFileset::install");
  // The language-neutral set only stands for its topic.
  if (!languageToken) {
    setInstalled();
    return t.ret(0);
  }
  std::string destination = docDestination();
  int rc = FilesetUtility::getInstance()->installDocFileset(packageName, docLocale(*this),
                                                            destination.c_str(), location);
  if (rc == 0) setInstalled();
  return t.ret(rc);
}

int DocFileset::remove() {
  URETraceScope t("DocFileset::remove");
  return t.ret(0);
}

bool DocFileset::getDocInstallDir(char* buffer, int size) {
  URETraceScope t("DocFileset::getDocInstallDir");
  if (!buffer || size <= 0) return t.ret(0) != 0;
  std::unique_ptr<char[]> target(new char[static_cast<size_t>(size) + 1]);
  ssize_t length = readlink(DOC_LINK, target.get(), static_cast<size_t>(size));
  // A target that fills the whole buffer may have been cut.
  if (length < 0 || length >= size) {
    ureTraceErrorText(t.name(), 10, DOC_LINK);
    return t.ret(0) != 0;
  }
  target[static_cast<size_t>(length)] = '\0';
  if (ossDirectoryName(target.get(), buffer, static_cast<size_t>(size)) != 0) {
    ureTraceErrorText(t.name(), 20, target.get());
    return t.ret(0) != 0;
  }
  return t.ret(1) != 0;
}

bool JavaFileset::checkInstalled() {
  URETraceScope t("JavaFileset::checkInstalled");
  FilesetUtility* driver = FilesetUtility::getInstance();
  if (isJavaToken(*this) && driver->isInstalled(JAVA_SDK)) setInstalled();
  if (!isInstalled() && driver->isInstalled(JAVA_JRE)) setInstalled();
  return t.ret(isInstalled() ? 1 : 0) != 0;
}

bool JavaFileset::checkOnCD(const char* location) {
  URETraceScope t("JavaFileset::checkOnCD");
  std::string media = std::string(location ? location : "") + JAVA_MEDIA_DIR;
  if (!ossPathExists(media.c_str())) return t.ret(0) != 0;
  if (!isJavaToken(*this) || !FilesetUtility::getInstance()->isAvailable(JAVA_SDK, media.c_str()))
    return t.ret(0) != 0;
  setOnCD();
  return t.ret(1) != 0;
}

int JavaFileset::install(const char* location) {
  URETraceScope t("JavaFileset::install");
  if (!isJavaToken(*this)) return t.ret(0);
  std::string media = std::string(location ? location : "") + JAVA_MEDIA_DIR;
  if (iInstallFileset(JAVA_SDK_PACKAGE, media.c_str()) != 0) return t.ret(URE_RC_RUN_FAILED);
  setInstalled();
  return t.ret(0);
}

// ---------------------------------------------------------------------------
// Exported functions
// ---------------------------------------------------------------------------

namespace {

const char* packageAt(unsigned int index) {
  Fileset* fileset = FilesetList::getInstance()->filesetAt(index);
  return fileset ? fileset->packageName : nullptr;
}

}  // namespace

int iInstallFileset(const char* packageName, const char* location) {
  URETraceScope t("iInstallFileset");
  return t.ret(FilesetUtility::getInstance()->installFileset(packageName, location));
}

int iRemoveFileset(const char* packageName) {
  URETraceScope t("iRemoveFileset");
  return t.ret(FilesetUtility::getInstance()->removeFileset(packageName));
}

int iGetInstalledFilesetVersion(const char* packageName, char* buffer, int size) {
  URETraceScope t("iGetInstalledFilesetVersion");
  return t.ret(FilesetUtility::getInstance()->getInstalledFilesetVersion(packageName, buffer, size));
}

int iGetAvailableFilesetVersion(const char* packageName, const char* location, char* buffer,
                                int size) {
  URETraceScope t("iGetAvailableFilesetVersion");
  return t.ret(FilesetUtility::getInstance()->getAvailableFilesetVersion(packageName, location,
                                                                          buffer, size));
}

unsigned long iGetAvailableZYBFilesetSize(const char* token) {
  URETraceScope t("iGetAvailableZYBFilesetSize");
  return FilesetUtility::getInstance()->getAvailableZYBFilesetSize(token);
}

bool iIsFilesetAvailable(Fileset& fileset, const char* location) {
  URETraceScope t("iIsFilesetAvailable");
  TaskRunPI::scanSystem();
  return t.ret(fileset.isOnCD() ? 1 : 0) != 0;
}

bool iIsFilesetInstalled(Fileset& fileset) {
  URETraceScope t("iIsFilesetInstalled");
  return t.ret(fileset.isInstalled() ? 1 : 0) != 0;
}

int iInstallFileset(unsigned int index, const char* location) {
  URETraceScope t("iInstallFileset");
  const char* packageName = packageAt(index);
  if (!packageName) return t.ret(URE_RC_NOT_FOUND_ID);
  return t.ret(iInstallFileset(packageName, location));
}

int iRemoveFileset(unsigned int index) {
  URETraceScope t("iRemoveFileset");
  const char* packageName = packageAt(index);
  if (!packageName) return t.ret(URE_RC_NOT_FOUND_ID);
  return t.ret(iRemoveFileset(packageName));
}

int iGetInstalledFilesetVersion(unsigned int index, char* buffer, int size) {
  URETraceScope t("iGetInstalledFilesetVersion");
  const char* packageName = packageAt(index);
  if (!packageName) return t.ret(-1);
  return t.ret(iGetInstalledFilesetVersion(packageName, buffer, size));
}

int iGetAvailableFilesetVersion(unsigned int index, const char* location, char* buffer, int size) {
  URETraceScope t("iGetAvailableFilesetVersion");
  const char* packageName = packageAt(index);
  if (!packageName) return t.ret(-1);
  return t.ret(iGetAvailableFilesetVersion(packageName, location, buffer, size));
}

unsigned long iGetAvailableZYBFilesetSize(unsigned int index) {
  URETraceScope t("iGetAvailableZYBFilesetSize");
  return FilesetUtility::getInstance()->getAvailableZYBFilesetSize(index);
}
