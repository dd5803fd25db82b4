// The SQL communication area, the outcome record of a database statement:
// it crosses the boundary to the product's libraries unchanged, so it is
// declared with their other records in zybisys.h.
#ifndef ZYBISQLCA_H
#define ZYBISQLCA_H

#include "zybisys.h"

#endif
