// Fallback bodies of the package-tool operations of the fileset kinds
// (check installed, check on media, install, remove). The package-tool driver
// defines the real ones; these weak definitions only keep the catalogue
// linkable on its own and are replaced at link time wherever the driver's
// definitions are present. They find nothing and install nothing.
#include "zybifilesetinfo.h"

#define ZYB_FALLBACK __attribute__((weak))

ZYB_FALLBACK bool Fileset::checkInstalled() { return false; }
ZYB_FALLBACK bool Fileset::checkOnCD(const char*) { return false; }
ZYB_FALLBACK int Fileset::install(const char*) { return -1; }
ZYB_FALLBACK int Fileset::remove() { return -1; }

ZYB_FALLBACK bool DocFileset::checkInstalled() { return false; }
ZYB_FALLBACK bool DocFileset::checkOnCD(const char*) { return false; }
ZYB_FALLBACK int DocFileset::install(const char*) { return -1; }
ZYB_FALLBACK int DocFileset::remove() { return 0; }

ZYB_FALLBACK bool JavaFileset::checkInstalled() { return false; }
ZYB_FALLBACK bool JavaFileset::checkOnCD(const char*) { return false; }
ZYB_FALLBACK int JavaFileset::install(const char*) { return -1; }
