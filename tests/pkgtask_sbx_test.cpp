// The package install task against Debian's real rpm, in the sandbox: the
// selection read from the response file, the install walk in catalogue order
// with its progress events, the rollback on a failure, the space check, a
// second run in one process, and the product queries over what got installed.
//
// Installed packages and the catalogue's installed flags stay for the whole
// program, so every test selects filesets of its own (only the base client
// and the runtime client's signature are shared, and they are never erased).
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include "zybifilesetun.h"
#include "zybiimage.h"
#include "zybiinfo.h"
#include "zybilists.h"
#include "zybiobs.h"
#include "zybiprodq.h"
#include "zybitaskpi.h"
#include "zybure.h"
