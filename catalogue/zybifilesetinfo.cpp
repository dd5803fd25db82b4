// Item bases and filesets: the installed / on-media / selected flags and the
// selection rules that spread a selection along prerequisites and language
// variants, and take it back along the same links.
#include "zybifilesetinfo.h"

#include <cstring>
#include "zybilists.h"
#include "zybitrc.h"
#include "zybiutility.h"

namespace {

// Owns a fileset's re-entry flag for the duration of one walk. Only the call
// that set the flag clears it: a walk that comes back to a fileset already
// on the stack answers at once and leaves the flag to its owner, so a third
// visit within the same walk is still caught.
class WalkGuard {
 public:
  explicit WalkGuard(bool& flag) : flag(flag) { flag = true; }
  ~WalkGuard() { flag = false; }

 private:
  bool& flag;
};

// Calls fn on every fileset that externalPrereqTable names for mask, in table
// order; false when some call answered false (all are still made).
template <class Fn>
bool forEachExternalPrereq(uint32_t mask, Fn fn) {
  bool result = true;
  if (mask == 0) return result;
  FilesetList* list = FilesetList::getInstance();
  for (const ExternalPrereq* row = externalPrereqTable; row->mask != 0; ++row) {
    if ((row->mask & mask) == 0) continue;
    Fileset* fileset = list->getFilesetByToken(row->token);
    if (fileset != nullptr && !fn(*fileset)) result = false;
  }
  return result;
}

}  // namespace

const ExternalPrereq externalPrereqTable[] = {
    {1, "JDK"},
    {2, "JDK"},
    {0, nullptr},
};

uint32_t Fileset::cSelected = 0;

Installable::~Installable() {}

InstallableData::InstallableData() : installed(false), onCD(false), selected(false) {}
InstallableData::~InstallableData() {}
bool InstallableData::isInstalled() const { return installed; }
bool InstallableData::isOnCD() const { return onCD; }
bool InstallableData::isSelected() const { return selected; }
bool InstallableData::setInstalled() { installed = true; return true; }
bool InstallableData::setOnCD() { onCD = true; return true; }
bool InstallableData::setSelected() { selected = true; return true; }

bool InstallableData::resetSelected() {
  if (isInstalled()) return false;
  selected = false;
  return true;
}

Fileset::Fileset(const char* token, const char* packageName, const char* componentName,
                 const char* languageToken, const char* encodingToken, int nameId,
                 const Prereqs& prereqs, const ReqBys& reqBys, bool userSelectable,
                 unsigned long extMask)
    : packageName(packageName),
      prereqIds(prereqs),
      reqByIds(reqBys),
      token(token),
      componentName(componentName),
      languageToken(languageToken),
      encodingToken(encodingToken),
      selectionRequested(false),
      nameId(nameId),
      size(0),
      extMask(static_cast<uint32_t>(extMask)),
      inProgress(false),
      userSelectable(userSelectable) {}

Fileset::~Fileset() {}

void Fileset::markLanguageAndEncoding(bool installedFlag) {
  if (languageToken != nullptr) {
    Language* language = LanguageList::getInstance()->getLanguage(languageToken);
    if (language != nullptr) installedFlag ? language->setInstalled() : language->setOnCD();
  }
  if (encodingToken != nullptr) {
    Encoding* encoding = EncodingList::getInstance()->getEncoding(encodingToken);
    if (encoding != nullptr) installedFlag ? encoding->setInstalled() : encoding->setOnCD();
  }
}

bool Fileset::setInstalled() {
  URETraceScope t("Fileset::setInstalled");
  ureTraceText(t.name(), 10, packageName != nullptr ? packageName : "");
  installed = true;
  markLanguageAndEncoding(true);
  return t.ret(1) != 0;
}

bool Fileset::setOnCD() {
  URETraceScope t("Fileset::setOnCD");
  ureTraceText(t.name(), 10, packageName != nullptr ? packageName : "");
  onCD = true;
  markLanguageAndEncoding(false);
  return t.ret(1) != 0;
}

bool Fileset::setSelected() {
  URETraceScope t("Fileset::setSelected");
  if (inProgress) return t.ret(1) != 0;   // this walk already passed here
  if (isSelected()) return t.ret(1) != 0;
  WalkGuard guard(inProgress);
  if (isInstalled()) return t.ret(1) != 0;   // installed filesets are never marked selected
  selectionRequested = true;
  FilesetList* list = FilesetList::getInstance();
  if (!isOnCD()) {
    ureTraceErrorText(t.name(), 100, "Not on CD, not installed");
    list->selectionOk = false;
    return t.ret(0) != 0;
  }
  ureTraceText(t.name(), 222, "set as selected");

  bool result = true;
  for (uint32_t i = 0; i < prereqIds.count && result; ++i) {
    Fileset* prereq = list->filesetAt(prereqIds.ids[i]);
    if (prereq == nullptr) continue;
    if (prereq->languageToken != nullptr) {
      Language* language = LanguageList::getInstance()->getLanguage(prereq->languageToken);
      if (language != nullptr) {
        result = list->selectedLanguage(prereq->componentName, *language);
        if (result) result = list->selectedLanguages(prereq->componentName);
      }
    }
    if (result) result = prereq->setSelected();
  }
  if (result) result = forEachExternalPrereq(extMask, [](Fileset& f) { return f.setSelected(); });
  if (result) {
    selected = true;
    ++cSelected;
  }
  return t.ret(result ? 1 : 0) != 0;
}

bool Fileset::resetSelected() {
  URETraceScope t("Fileset::resetSelected");
  if (inProgress) return t.ret(1) != 0;
  if (!isSelected()) return t.ret(1) != 0;
  WalkGuard guard(inProgress);
  if (isInstalled()) return t.ret(1) != 0;
  FilesetList* list = FilesetList::getInstance();

  // A selected language-neutral dependant still needs this fileset.
  for (uint32_t i = 0; i < reqByIds.count; ++i) {
    Fileset* dependant = list->filesetAt(reqByIds.ids[i]);
    if (dependant != nullptr && dependant->languageToken == nullptr && dependant->isSelected()) {
      ureTraceText(t.name(), 11, dependant->token);
      return t.ret(0) != 0;
    }
  }
  selected = false;

  bool result = true;
  for (uint32_t i = 0; i < prereqIds.count; ++i) {
    Fileset* prereq = list->filesetAt(prereqIds.ids[i]);
    if (prereq == nullptr || prereq->userSelectable) continue;
    if (languageToken != nullptr && prereq->languageToken != nullptr) continue;
    ureTraceText(t.name(), 21, prereq->token);
    if (!prereq->resetSelected()) result = false;
  }
  if (!forEachExternalPrereq(extMask, [](Fileset& f) { return f.resetSelected(); })) result = false;

  // Language variants that came with this fileset go with it.
  for (uint32_t i = 0; i < reqByIds.count; ++i) {
    Fileset* dependant = list->filesetAt(reqByIds.ids[i]);
    if (dependant != nullptr && dependant->languageToken != nullptr && dependant->isSelected())
      dependant->resetSelected();
  }
  return t.ret(result ? 1 : 0) != 0;
}

unsigned long Fileset::getEstTime() const {
  URETraceScope t("Fileset::getEstTime");
  unsigned long minutes = getSize() / 900 + 3;
  t.ret(static_cast<int>(minutes));
  return minutes;
}

unsigned long Fileset::getSize() const { return size; }

bool Fileset::setSelectedLanguages() {
  URETraceScope t("Fileset::setSelectedLanguages");
  return t.ret(FilesetList::getInstance()->selectedLanguages(componentName) ? 1 : 0) != 0;
}

void Fileset::Dump() const {}

DocFileset::DocFileset(const char* token, const char* packageName, const char* componentName,
                       const char* languageToken, const char* encodingToken, int /*nameId*/,
                       const Prereqs& prereqs, const ReqBys& reqBys, bool userSelectable,
                       unsigned long extMask)
    : Fileset(token, packageName, componentName, languageToken, encodingToken, 0, prereqs, reqBys,
              userSelectable, extMask) {}

DocFileset::~DocFileset() {}

JavaFileset::JavaFileset(const char* token, int nameId)
    : Fileset(token, token, nullptr, nullptr, nullptr, nameId, Prereqs(), ReqBys(), false, 0) {}

JavaFileset::~JavaFileset() {}

bool JavaFileset::setSelected() {
  URETraceScope t("JavaFileset::setSelected");
  ureTraceText(t.name(), 10, token);
  if (isSelected()) return t.ret(1) != 0;
  if (isInstalled()) {
    ureTraceText(t.name(), 15, "installed");
    return t.ret(1) != 0;
  }
  // Absent from the media the runtime is simply not brought: the machine's
  // own Java serves, and the selection goes on.
  if (!isOnCD()) {
    ureTraceText(t.name(), 20, "not on CD");
    return t.ret(1) != 0;
  }
  ureTraceText(t.name(), 30, "set as selected");
  selected = true;
  ++cSelected;
  return t.ret(1) != 0;
}

unsigned long JavaFileset::getSize() const {
  return token != nullptr && std::strcmp(token, "JDK") == 0 ? 130637UL : 0UL;
}
