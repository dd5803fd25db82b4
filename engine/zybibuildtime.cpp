// The library's build stamp, configured by the build into zybibuildstamp.h.
#include "zybibuildtime.h"

#include "zybibuildstamp.h"

extern "C" const uint32_t build_time = ZYB_BUILD_TIME;
