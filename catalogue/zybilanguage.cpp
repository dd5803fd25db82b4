// Languages, encodings and language-encodings (one locale of a language in
// one encoding). A language or encoding counts as installed or on the media
// through its language-specific filesets.
#include <cstring>
#include "zybifilesetinfo.h"
#include "zybilists.h"
#include "zybitrc.h"

bool Language::bInstalledLanguagesAreSelected = true;

Language::Language(const char* token, const char* locale, const LanguageEncodings& languageEncodings)
    : token(token), locale(locale), languageEncodingIds(languageEncodings) {}

Language::~Language() {}

bool Language::isSelected() const {
  return (selected || (bInstalledLanguagesAreSelected && isInstalled())) && isOnCD();
}

bool Language::isAnyEncodingSelected() const {
  URETraceScope t("Language::isAnyEncodingSelected");
  LanguageEncodingList* locales = LanguageEncodingList::getInstance();
  for (uint32_t i = 0; i < languageEncodingIds.count; ++i) {
    const LanguageEncoding* locale = locales->localeAt(languageEncodingIds.ids[i]);
    if (locale != nullptr && locale->isSelected()) return t.ret(1) != 0;
  }
  return t.ret(0) != 0;
}

bool Language::setSelected() {
  URETraceScope t("Language::setSelected");
  selected = true;
  LanguageList* languages = LanguageList::getInstance();
  const Language* defaultLanguage = languages->getDefaultLanguage();
  if (defaultLanguage == nullptr || defaultLanguage == this) return t.ret(1) != 0;

  // Every component chosen or installed in the default language gets its
  // variants in the selected languages.
  LanguageEncodingList* locales = LanguageEncodingList::getInstance();
  FilesetList* filesets = FilesetList::getInstance();
  for (uint32_t i = 0; i < defaultLanguage->languageEncodingIds.count; ++i) {
    const LanguageEncoding* locale = locales->localeAt(defaultLanguage->languageEncodingIds.ids[i]);
    if (locale == nullptr) continue;
    for (uint32_t j = 0; j < locale->filesetIds.count; ++j) {
      Fileset* fileset = filesets->filesetAt(locale->filesetIds.ids[j]);
      if (fileset != nullptr && (fileset->isSelected() || fileset->isInstalled()))
        filesets->selectedLanguages(fileset->componentName);
    }
  }
  return t.ret(1) != 0;
}

bool Language::resetSelected() {
  URETraceScope t("Language::resetSelected");
  if (isInstalled()) return t.ret(0) != 0;
  selected = false;
  if (this == LanguageList::getInstance()->getDefaultLanguage()) return t.ret(1) != 0;

  LanguageEncodingList* locales = LanguageEncodingList::getInstance();
  FilesetList* filesets = FilesetList::getInstance();
  for (uint32_t i = 0; i < languageEncodingIds.count; ++i) {
    const LanguageEncoding* locale = locales->localeAt(languageEncodingIds.ids[i]);
    if (locale == nullptr) continue;
    for (uint32_t j = 0; j < locale->filesetIds.count; ++j) {
      Fileset* fileset = filesets->filesetAt(locale->filesetIds.ids[j]);
      if (fileset != nullptr && fileset->isSelected() && !fileset->isInstalled())
        fileset->resetSelected();
    }
  }
  return t.ret(1) != 0;
}

void Language::Dump() const {}

Encoding::Encoding(const char* token, int code) : token(token), code(code) {}
Encoding::~Encoding() {}

bool Encoding::isSelected() const {
  return (selected || (areInstalledEncodingsSelected() && isInstalled())) && isOnCD();
}

bool Encoding::areInstalledEncodingsSelected() { return Language::bInstalledLanguagesAreSelected; }

LanguageEncoding::LanguageEncoding(unsigned int encodingIndex, unsigned int languageIndex,
                                   const char* locale, const Components& filesets)
    : encodingIndex(encodingIndex), languageIndex(languageIndex), locale(locale), filesetIds(filesets) {}

LanguageEncoding::~LanguageEncoding() {}

Encoding* LanguageEncoding::getEncoding() const {
  return EncodingList::getInstance()->encodingAt(encodingIndex);
}

Language* LanguageEncoding::getLanguage() const {
  return LanguageList::getInstance()->languageAt(languageIndex);
}

bool LanguageEncoding::isInstalled() const {
  const Encoding* encoding = getEncoding();
  return encoding != nullptr && encoding->isInstalled();
}

bool LanguageEncoding::isOnCD() const {
  const Encoding* encoding = getEncoding();
  return encoding != nullptr && encoding->isOnCD();
}

bool LanguageEncoding::isSelected() const {
  const Encoding* encoding = getEncoding();
  return encoding != nullptr && encoding->isSelected();
}
