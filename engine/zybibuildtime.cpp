// The library's build stamp, given by the build as ZYB_BUILD_TIME.
#include "zybibuildtime.h"

#ifndef ZYB_BUILD_TIME
#error "the build sets ZYB_BUILD_TIME"
#endif

extern "C" const uint32_t build_time = ZYB_BUILD_TIME;
