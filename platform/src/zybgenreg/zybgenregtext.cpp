// The calls every text registry answers, and the file registry they build on.
#include "zybgenreg.h"

GenRegText::~GenRegText() {}

int GenRegText::Get(uint64_t, void*, void*) { return GENREG_RC_NOT_SUPPORTED; }

int GenRegText::GetNext(uint64_t, void*, void*) { return GENREG_RC_NOT_SUPPORTED; }

int GenRegText::Add(uint64_t, void*) { return GENREG_RC_NOT_SUPPORTED; }

int GenRegText::Change(uint64_t, void*, void*) { return GENREG_RC_NOT_SUPPORTED; }

int GenRegText::Delete(uint64_t, void*) { return GENREG_RC_NOT_SUPPORTED; }

GenRegFile::GenRegFile(const char* location) : path(location != nullptr ? location : "") {}

GenRegFile::~GenRegFile() {}

int GenRegFile::OpenScan() { return GENREG_RC_NOT_SUPPORTED; }

int GenRegFile::CloseScan() { return GENREG_RC_NOT_SUPPORTED; }
