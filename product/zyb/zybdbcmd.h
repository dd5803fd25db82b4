// The processor's database commands on its instance's database directory.
#ifndef ZYBDBCMD_H
#define ZYBDBCMD_H

// zyb CREATE DATABASE NAME [ON PATH] [ALIAS ALIAS]: the words after
// CREATE DATABASE. The exit code.
int zybCreateDatabase(int count, char** words);
// zyb LIST DB DIRECTORY. The exit code.
int zybListDbDirectory();

#endif
