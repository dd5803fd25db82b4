/* placeholder until the stand-in is written */
#include "zyblocale.h"
