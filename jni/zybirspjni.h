// The wizard's response file: no backing file, only the section names the
// wizard registers, so that its prefixed keywords pass the keyword check.
#ifndef ZYBIRSPJNI_H
#define ZYBIRSPJNI_H

#include "zybirspf.h"

// Created on first use, never destroyed.
FilelessResponseFile* getGUIRspFile();

#endif
