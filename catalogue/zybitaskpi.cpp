// The package install task, with the one-time system scan and the reading
// of the selection from the response file.
#include "zybitaskpi.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include "zybicatcodes.h"
#include "zybiexp.h"
#include "zybifilesetun.h"
#include "zybiinfo.h"
#include "zybikeyw.h"
#include "zybilists.h"
#include "zybirspf.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybure.h"

int rspFileOK = 0;

namespace {

int systemScanned = 0;
int rspFileRead = 0;

const int PATH_SIZE = 1024;

const char* const READ_FN = "TaskRunPI::readRspFile";
const char* const EXECUTE_FN = "TaskRunPI::execute";

// ---------------------------------------------------------------------------
// Reading the selection
// ---------------------------------------------------------------------------

void reportProblem(int probe, const char* value, const char* keywordName) {
  URETraceScope t("TaskRunPI::reportProblem");
  rspFileOK = 0;
  MsgTokenHolder tokens;
  tokens.addToken(value ? value : "");
  tokens.addToken(keywordName);
  ureSendInfo(URE_TYPE_LOG_ERROR, READ_FN, probe, 0, URE_RC_VALUE_INVALID, &tokens, 0, 1);
}

// Selects the item a value names, or reports the value as rejected.
template <class Item>
void selectOrReport(Item* item, int probe, const char* value, const char* keywordName) {
  if (item)
    item->setSelected();
  else
    reportProblem(probe, value, keywordName);
}

const char* valueAt(ResponseFile* rsp, int index) {
  keyword* k = rsp->getKeyword(index);
  return k ? k->getValue() : nullptr;
}

// Calls visit(index, value) for every line of the keyword in [from, to).
template <typename Visit>
void forEachLine(ResponseFile* rsp, const char* name, int from, int to, Visit visit) {
  for (int i = rsp->getKeywordIndex(name, from); i >= 0 && (to < 0 || i < to);
       i = rsp->getKeywordIndex(name, i + 1))
    visit(i, valueAt(rsp, i));
}

template <typename Item>
bool installedOrOnMedia(const Item* item) {
  return item && (item->isInstalled() || item->isOnCD());
}

void checkValues(ResponseFile* rsp) {
  URETraceScope t("TaskRunPI::checkValues");
  FilesetList* filesets = FilesetList::getInstance();
  LanguageList* languages = LanguageList::getInstance();
  EncodingList* encodings = EncodingList::getInstance();
  forEachLine(rsp, "COMP", 0, -1, [&](int, const char* value) {
    if (!installedOrOnMedia(value ? filesets->getFilesetByToken(value) : nullptr))
      reportProblem(81, value, "COMP");
  });
  forEachLine(rsp, "LANG", 0, -1, [&](int, const char* value) {
    if (!installedOrOnMedia(languages->getLanguage(value))) reportProblem(82, value, "LANG");
  });
  forEachLine(rsp, "ENCODING", 0, -1, [&](int, const char* value) {
    if (!installedOrOnMedia(value ? encodings->getEncoding(value) : nullptr))
      reportProblem(83, value, "ENCODING");
  });
}

void selectEncoding(ResponseFile* rsp) {
  URETraceScope t("TaskRunPI::selectEncoding");
  int first = rsp->getKeywordIndex("ENCODING", 0);
  if (first < 0) return;
  const char* value = valueAt(rsp, first);
  selectOrReport(value ? EncodingList::getInstance()->getEncoding(value) : nullptr, 9, value,
                 "ENCODING");
}

void selectLanguages(ResponseFile* rsp) {
  URETraceScope t("TaskRunPI::selectLanguages");
  LanguageList* languages = LanguageList::getInstance();
  forEachLine(rsp, "LANG", 0, -1, [&](int, const char* value) {
    selectOrReport(languages->getLanguage(value), 6, value, "LANG");
  });
}

// One product section: from its "PROD" line up to the next (end < 0: the
// end of the file).
void selectProductSection(ResponseFile* rsp, int prodIndex, int end) {
  URETraceScope t("TaskRunPI::selectProductSection");
  ProductList* products = ProductList::getInstance();
  const char* product = valueAt(rsp, prodIndex);
  if (!product) return;
  products->selected(product);
  int typeIndex = rsp->getKeywordIndex("INSTALL_TYPE", prodIndex + 1);
  const char* installType =
      typeIndex >= 0 && (end < 0 || typeIndex < end) ? valueAt(rsp, typeIndex) : nullptr;
  if (installType && strcmp(installType, "COMPACT") == 0) return;
  if (installType && strcmp(installType, "TYPICAL") == 0) {
    products->selectTypical(product, "TYPICAL");
    forEachLine(rsp, "TYPICAL_OPTION", prodIndex + 1, end, [&](int, const char* option) {
      if (option) products->selectTypical(product, option);
    });
    return;
  }
  FilesetList* filesets = FilesetList::getInstance();
  forEachLine(rsp, "COMP", prodIndex + 1, end, [&](int, const char* value) {
    selectOrReport(value ? filesets->getFilesetByToken(value) : nullptr, 29, value, "COMP");
  });
}

void selectProducts(ResponseFile* rsp) {
  URETraceScope t("TaskRunPI::selectProducts");
  for (int i = rsp->getKeywordIndex("PROD", 0); i >= 0;) {
    int next = rsp->getKeywordIndex("PROD", i + 1);
    selectProductSection(rsp, i, next);
    i = next;
  }
}

// Tells the user which filesets a selection needed that are neither
// installed nor on the media (the selection itself only traces them).
void reportMissingFilesets(const char* function) {
  URETraceScope t("reportMissingFilesets");
  FilesetList* filesets = FilesetList::getInstance();
  for (unsigned int i = 0; i < filesets->cData; ++i) {
    Fileset* fileset = filesets->filesetAt(i);
    if (!fileset || !fileset->selectionRequested || installedOrOnMedia(fileset)) continue;
    MsgTokenHolder tokens;
    tokens.addToken(fileset->packageName ? fileset->packageName : "");
    tokens.addToken(fileset->token ? fileset->token : "");
    ureSendInfo(URE_TYPE_LOG_ERROR, function, 5, 0, CAT_MSG_NOT_ON_MEDIA, &tokens, 0, 1);
  }
}

// ---------------------------------------------------------------------------
// Installing
// ---------------------------------------------------------------------------

bool toBeInstalled(const Fileset* fileset) {
  // An installed fileset is never installed again: a second run in the same
  // process must not reinstall (and on a failure erase) the first run's work.
  return fileset && fileset->isSelected() && !fileset->isInstalled();
}

// Sends one captured output of the package tool as a text event.
void sendOutput(bool standardError, int type, int probe, int rc) {
  URETraceScope t("TaskRunPI::sendOutput");
  FilesetUtility* driver = FilesetUtility::getInstance();
  unsigned long len =
      standardError ? driver->getStderrOutputLength() : driver->getStdoutOutputLength();
  std::unique_ptr<char[]> text(new (std::nothrow) char[len + 1]);
  if (!text) return;
  if (standardError)
    driver->getStderrOutput(text.get(), len + 1);
  else
    driver->getStdoutOutput(text.get(), len + 1);
  ureSendInfoString(type, EXECUTE_FN, probe, rc, text.get(), 0);
}

void sendOutputs(int type, int stdoutProbe, int stderrProbe, int rc) {
  sendOutput(false, type, stdoutProbe, rc);
  sendOutput(true, type, stderrProbe, rc);
}

// 0 when there is room for `needed` kilobytes under the install path (or the
// disk cannot be queried), else 3 after message 5519.
int checkFreeSpace(uint64_t needed) {
  URETraceScope t("TaskRunPI::checkFreeSpace");
  char path[PATH_SIZE];
  path[0] = '\0';
  if (iGetZYBInstallPath(path, PATH_SIZE) != 0) path[0] = '\0';
  iGetValidPath(path);
  uint64_t freeKB = 0;
  const int rc = iGetFreeSpaceKB(path, &freeKB);
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 1, rc);
    return t.ret(URE_TASK_SUCCESS);
  }
  if (freeKB >= needed) return t.ret(URE_TASK_SUCCESS);
  MsgTokenHolder tokens(path);
  ureSendInfo(URE_TYPE_LOG_ERROR, EXECUTE_FN, 2, 0, URE_RC_NO_SPACE, &tokens, 0, 1);
  char text[64];
  snprintf(text, sizeof text, "free KB %llu", static_cast<unsigned long long>(freeKB));
  ureTraceErrorText(t.name(), 2, text);
  return t.ret(URE_TASK_FATAL);
}

// Takes back the failed fileset and, newest first, every fileset this run
// installed (those that went on with errors included).
void rollBack(Fileset* failed, const std::vector<Fileset*>& attempted) {
  URETraceScope t("TaskRunPI::rollBack");
  std::vector<Fileset*> order(1, failed);
  order.insert(order.end(), attempted.rbegin(), attempted.rend());
  for (Fileset* fileset : order) {
    // Kinds whose remove runs nothing must not report the last command's output.
    FilesetUtility::getInstance()->clearProcessOutput();
    int rc = fileset->remove();
    // A failed erase of a package that is still there leaves it installed:
    // the user must hear which. (The failed fileset itself is often not
    // installed at all, and its erase fails for that reason alone.)
    bool leftInstalled = rc != 0 && fileset->packageName &&
                         FilesetUtility::getInstance()->isInstalled(fileset->packageName);
    sendOutputs(leftInstalled ? URE_TYPE_LOG_ERROR : URE_TYPE_LOG, 50, 60, rc);
    if (leftInstalled) {
      MsgTokenHolder tokens(fileset->packageName);
      ureSendInfo(URE_TYPE_LOG_ERROR, EXECUTE_FN, 70, rc, CAT_MSG_PACKAGE_LEFT_INSTALLED, &tokens,
                  0, 1);
    }
    // An erased package is no longer installed: a later run must install it
    // again rather than skip it. Documentation sets are never removed.
    if (rc == 0 && fileset != failed && !dynamic_cast<DocFileset*>(fileset))
      fileset->installed = false;
  }
}

}  // namespace

TaskRunPI::TaskRunPI() {}

TaskRunPI::~TaskRunPI() {}

int TaskRunPI::getId() { return URE_TASK_ID_PI; }

int TaskRunPI::isNeeded() {
  URETraceScope t("TaskRunPI::isNeeded");
  char value[10];
  value[0] = '\0';
  int unused = 0;
  int rc = ureReadRspFile("CONFIG_ONLY", URE_RSP_TEXT, 1, &unused, value, sizeof value, nullptr,
                          nullptr);
  if (rc == 0 && iStricmp(value, "YES") == 0) return t.ret(0);
  return t.ret(1);
}

void TaskRunPI::scanSystem() {
  URETraceScope t("TaskRunPI::scanSystem");
  if (systemScanned) return;
  // Set first: the fileset list's first construction calls back into here.
  systemScanned = 1;
  const char* location = URE::getInstance()->getPackageLocation(nullptr);
  std::string media = location ? location : "";
  FilesetList* filesets = FilesetList::getInstance();
  for (unsigned int i = 0; i < filesets->cData; ++i) {
    Fileset* fileset = filesets->filesetAt(i);
    if (!fileset) continue;
    ureTraceText(t.name(), 10, fileset->packageName ? fileset->packageName : "");
    fileset->checkInstalled();
    fileset->checkOnCD(media.c_str());
  }
}

void TaskRunPI::readRspFile() {
  URETraceScope t(READ_FN);
  rspFileRead = 1;
  scanSystem();
  ResponseFile* rsp = URE::getInstance()->getResponseFile();
  PIResetAllSelected();
  rspFileOK = 1;
  if (!rsp) return;
  int langs = rsp->getKeywordIndex("SELECT_INSTALLED_LANGS", 0);
  if (langs >= 0) Language::bInstalledLanguagesAreSelected = isBoolValueTrue(valueAt(rsp, langs));
  checkValues(rsp);
  selectEncoding(rsp);
  selectLanguages(rsp);
  selectProducts(rsp);
}

int TaskRunPI::isRspFileOK() {
  URETraceScope t("TaskRunPI::isRspFileOK");
  if (!rspFileRead) readRspFile();
  if (!rspFileOK) return t.ret(0);
  // execute refuses a selection that needs a fileset missing from the media,
  // so the verdict must too.
  if (!FilesetList::getInstance()->selectionOk) {
    reportMissingFilesets("TaskRunPI::isRspFileOK");
    return t.ret(0);
  }
  return t.ret(1);
}

int TaskRunPI::execute() {
  URETraceScope t(EXECUTE_FN);
  if (!rspFileRead) readRspFile();
  FilesetList* filesets = FilesetList::getInstance();
  if (!rspFileOK) return t.ret(URE_TASK_FATAL);
  if (!filesets->selectionOk) {
    reportMissingFilesets(EXECUTE_FN);
    return t.ret(URE_TASK_FATAL);
  }

  unsigned int count = 0;
  uint64_t needed = 0;
  for (unsigned int i = 0; i < filesets->cData; ++i) {
    Fileset* fileset = filesets->filesetAt(i);
    if (!toBeInstalled(fileset)) continue;
    ++count;
    needed += fileset->getSize();
  }
  // A shortfall stops the task before anything is installed.
  if (checkFreeSpace(needed) != URE_TASK_SUCCESS) return t.ret(URE_TASK_FATAL);

  int status = URE_TASK_SUCCESS;
  unsigned int done = 0;
  std::vector<Fileset*> attempted;
  FilesetUtility* driver = FilesetUtility::getInstance();
  for (unsigned int i = 0; i < filesets->cData; ++i) {
    Fileset* fileset = filesets->filesetAt(i);
    if (!toBeInstalled(fileset)) continue;
    ureSendProgressFileset(URE_PROGRESS_START, fileset->nameId, fileset->getEstTime(),
                           "InstallTask::beginExecute", 10, fileset->nameId);
    driver->clearProcessOutput();
    const char* location = URE::getInstance()->getPackageLocation(nullptr);
    std::string media = location ? location : "";
    int rc = fileset->install(media.c_str());
    ureSendProgressFileset(URE_PROGRESS_END, fileset->nameId, static_cast<unsigned long>(rc),
                           "InstallTask::endExecute", 20, fileset->nameId);
    bool failed = rc != 0 && rc != URE_RC_RUN_FAILED;
    if (rc == URE_RC_RUN_FAILED) status = URE_TASK_FAILED;
    sendOutputs(failed ? URE_TYPE_LOG_ERROR : URE_TYPE_LOG_OUTPUT, 10, 20, rc);
    if (failed) {
      MsgTokenHolder tokens(fileset->packageName ? fileset->packageName : "");
      ureSendInfo(URE_TYPE_LOG_ERROR, EXECUTE_FN, 40, rc, CAT_MSG_PACKAGE_FAILED, &tokens, 0, 1);
      rollBack(fileset, attempted);
      return t.ret(URE_TASK_FATAL);
    }
    attempted.push_back(fileset);
    ++done;
    ureSendProgress(URE_PROGRESS_PERCENT, getId(), done * 100u / count, "TastRunPI::execute()",
                    30);
  }
  return t.ret(status);
}
