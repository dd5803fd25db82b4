// The processor's database commands on the statement's instance's database
// directory.
#ifndef ZYBDBCMD_H
#define ZYBDBCMD_H

#include "zybclpanswer.h"
#include "zybstatement.h"

// CREATE DATABASE NAME [ON PATH] [ALIAS ALIAS].
ClpAnswer zybCreateDatabase(const ZybStatement& statement);
// LIST DB DIRECTORY: every entry, or SQL1057W for an empty directory.
ClpAnswer zybListDbDirectory(const ZybStatement& statement);

#endif
