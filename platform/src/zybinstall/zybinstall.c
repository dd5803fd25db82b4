/* placeholder until the stand-in is written */
#include "zybinstall.h"
