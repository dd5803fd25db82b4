// The silent-install entry and the plain test entry points of the library.
#ifndef ZYBIUREMAIN_H
#define ZYBIUREMAIN_H

#include "zybiexport.h"

extern "C" {
// The whole install from a command line; answers the process exit code.
URE_EXPORT int iSilentInstallMain(int argc, char** argv);
// Runs the validator task once; always 0.
URE_EXPORT int runValidation();
// 1 when the value is valid for the (prefix-qualified) keyword, else 0.
URE_EXPORT int testValue(const char* prefix, const char* name, const char* value);
// Runs the warehouse environment task when it is needed; its status, else 0.
URE_EXPORT int runQUAVTask();
URE_EXPORT int testFunction();
URE_EXPORT int test2();
}

#endif
