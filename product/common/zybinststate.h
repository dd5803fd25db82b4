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

#include <string>
#include <vector>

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

// Lines of a state file split at tabs ([] when it does not exist).
std::vector<std::vector<std::string>> standinReadRecords(const std::string& path);
// Appends one record; 0, or STANDIN_SQL_IO.
int standinAppendRecord(const std::string& path, const std::vector<std::string>& fields);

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
