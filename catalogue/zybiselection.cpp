// Clearing the whole catalogue selection.
#include "zybilists.h"

void PIResetAllSelected() {
  FilesetList* filesets = FilesetList::getInstance();
  // Dependants stand after their prerequisites: walking down releases them first.
  for (uint32_t i = filesets->cData; i > 0; --i) {
    Fileset* fileset = filesets->filesetAt(i - 1);
    if (fileset != nullptr) fileset->resetSelected();
  }
  LanguageList* languages = LanguageList::getInstance();
  for (uint32_t i = 0; i < languages->cData; ++i) languages->pData[i].resetSelected();
  EncodingList* encodings = EncodingList::getInstance();
  for (uint32_t i = 0; i < encodings->cData; ++i) encodings->pData[i].resetSelected();
  Language::bInstalledLanguagesAreSelected = false;
  filesets->selectionOk = true;
}
