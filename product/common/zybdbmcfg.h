// The processor's update of the database manager's configuration:
//   UPDATE DBM CONFIG USING NAME VALUE
// writes the parameter into the statement's instance's "zybsystm" at its
// place in its type (zybinststate.h), or writes nothing.
#ifndef ZYBDBMCFG_H
#define ZYBDBMCFG_H

#include "zybclpanswer.h"
#include "zybstatement.h"

bool zybIsDbmConfigStatement(const ZybStatement& statement);
ClpAnswer zybUpdateDbmConfig(const ZybStatement& statement);

#endif
