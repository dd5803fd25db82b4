// Build identification of the engine library.
#include "zybiexport.h"

extern "C" URE_EXPORT const char* ureBuildLevel() { return "zybure 1.0"; }
