/* placeholder until the stand-in is written */
#include "zybosse.h"
