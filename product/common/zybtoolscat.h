// The processor's tools-catalog statement:
//   CREATE TOOLS CATALOG SCHEMA USE EXISTING DATABASE DATABASE [FORCE]
#ifndef ZYBTOOLSCAT_H
#define ZYBTOOLSCAT_H

#include "zybclpanswer.h"
#include "zybstatement.h"

// true when the words are that statement (any case for the fixed words).
bool zybIsToolsCatalogStatement(const ZybStatement& statement);
// Creates the catalog.
ClpAnswer zybCreateToolsCatalog(const ZybStatement& statement);

#endif
