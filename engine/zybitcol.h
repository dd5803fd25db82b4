// The task table: one object of every install task a run executes, in the
// order the run loop walks them. Built when the library is loaded.
#ifndef ZYBITCOL_H
#define ZYBITCOL_H

#include "zybitask.h"

#endif
