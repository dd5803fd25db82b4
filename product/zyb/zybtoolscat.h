// The processor's tools-catalog statement, its words as separate arguments:
//   zyb CREATE TOOLS CATALOG SCHEMA USE EXISTING DATABASE DATABASE [FORCE]
#ifndef ZYBTOOLSCAT_H
#define ZYBTOOLSCAT_H

// true when the words are that statement (any case for the fixed words).
bool zybIsToolsCatalogStatement(int argc, char** argv);
// Records the words and creates the catalog; the exit code.
int zybCreateToolsCatalog(int argc, char** argv);

#endif
