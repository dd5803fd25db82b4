// The state the product keeps of each instance, in files in the instance's
// directory (the owner's home "/sqllib"), so that what one process did a
// later one sees:
//   zybrunning   present while the instance runs (its start command makes
//                it, the engine library's stop removes it)
//   zybdbdir     the database directory: one line per database
//                "alias<TAB>name<TAB>type<TAB>node<TAB>path"
//   zybnodedir   catalogued nodes: "node<TAB>host<TAB>service"
//   zybdcsdir    DCS entries: "database<TAB>target"
//   zybsystm     the database manager's configuration, each parameter at the
//                place, in the type and length of its descriptor
// The owner writes them (its start command, the processor it runs, and the
// catalogue calls made with its effective user id).
#ifndef ZYBINSTSTATE_H
#define ZYBINSTSTATE_H

#include <climits>
#include <string>
#include <vector>
#include "zybstandinlines.h"

struct sqlf_param_info;

// SQL codes of the stand-ins' own refusals.
enum : int {
  STANDIN_SQL_NO_INSTANCE = -1390,    // no such instance, or none is current
  STANDIN_SQL_NOT_ACTIVE = -1026,     // the instance is not running
  STANDIN_SQL_DUPLICATE = -1005,      // the alias, node or entry is catalogued already
  STANDIN_SQL_BAD_NAME = -104,        // a name that is empty or too long
  STANDIN_SQL_NO_CONFIG = -1093,      // the instance has no "zybsystm"
  STANDIN_SQL_BAD_PARAMETER = -5130,  // unknown parameter, or one the file has no place for
  STANDIN_SQL_BAD_VALUE = -5131,      // a value that does not fit the parameter's type
  STANDIN_SQL_IO = -902,              // a state file could not be read or written
};

// The instance's directory ("" when no account has the name).
std::string standinInstanceDir(const std::string& instance);
// The processor's instance: ZYBINSTANCE, else the calling user's name.
std::string standinProcessorInstance();

bool standinIsRunning(const std::string& instance);
// 0, or an errno value.
int standinMarkRunning(const std::string& instance);
// 0, STANDIN_SQL_NOT_ACTIVE, or STANDIN_SQL_IO.
int standinClearRunning(const std::string& instance);

// The record files (zybdbdir, zybnodedir, ...) lie in the owner's directory
// and are read and written as product/common/zybstandinlines.h says: a link,
// a FIFO, a file with further names or of a third owner, or one larger than
// STANDIN_RECORDS_LIMIT is refused (STANDIN_SQL_IO), never taken for an
// empty file, so an append never rewrites a file from nothing. A file the
// superuser makes there belongs to the directory's owner.
// The largest record: a path and the short names beside it.
const size_t STANDIN_RECORD_SIZE = PATH_MAX + 256;
// The largest record file: a thousand of the largest records.
const size_t STANDIN_RECORDS_LIMIT = 1024 * STANDIN_RECORD_SIZE;

// The records of the file split at tabs into *records (none when it does
// not exist); 0 or STANDIN_SQL_IO.
int standinReadRecords(const std::string& path, StandinLines* records);
// Appends one record; 0, STANDIN_SQL_BAD_NAME for a field with a tab or a
// line feed, or STANDIN_SQL_IO (the file as it was).
int standinAppendRecord(const std::string& path, const std::vector<std::string>& fields);
// Replaces the file with the records; 0 or STANDIN_SQL_IO.
int standinRewriteRecords(const std::string& path, const StandinLines& records);

// The value's bytes in a parameter's field (text: length + 1 bytes).
size_t standinFieldSize(const sqlf_param_info& info);
// Reads a parameter's field of "zybsystm" into out (standinFieldSize bytes);
// bytes beyond the file's end read as zero. 0 or an SQL code.
int standinReadParameter(const std::string& instance, int token, void* out);
// Writes the value of the parameter named as the configuration command
// names it; nothing is written on failure. 0 or an SQL code, with a
// message in *why.
int standinWriteParameter(const std::string& instance, const std::string& name,
                          const std::string& value, std::string* why);

#endif
