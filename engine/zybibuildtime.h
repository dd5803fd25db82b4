// The library's build stamp.
#ifndef ZYBIBUILDTIME_H
#define ZYBIBUILDTIME_H

#include <cstdint>
#include "zybiexport.h"

extern "C" {
// Seconds since 1970-01-01 00:00 UTC at the library's build: the build's
// SOURCE_DATE_EPOCH when set, else the time the build was configured.
URE_EXPORT extern const uint32_t build_time;
}

#endif
