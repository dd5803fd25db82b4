// Profile objects: one loaded profile file (the global profile, an instance
// profile or a node profile) with its values, and the profile text format.
//
// Format: one line per value, NAME='value' (NAME="value" for a value that
// holds a single quote, NAME=value for one that holds both kinds of quote,
// no blank and no leading quote; a rewrite that cannot write a value so that
// it reads back the same is refused and leaves the file as it was). Reading
// skips blank and '#' lines and names that are not in the variable table,
// takes a quoted value up to its closing quote and any other value up to the
// first blank, and cuts values to 255 characters.
#ifndef SQLOENVPRF_H
#define SQLOENVPRF_H

#include <cstdint>
#include <string>
#include <vector>

#include "sqloenvfile.h"

// Longest value a profile holds, and the buffer it is copied into.
enum : int { ENV_VALUE_MAX = 255, ENV_VALUE_SIZE = 256, ENV_INSTANCE_SIZE = 12 };

enum : uint32_t {
  ENV_PRF_GLOBAL = 0x01,        // the global profile
  ENV_PRF_ADMIN = 0x04,         // the administration server's own instance profile
  ENV_PRF_JUST_LOADED = 0x08,   // loaded by the profile get that last returned it
  ENV_PRF_FILE_MISSING = 0x10,  // the file did not exist when it was loaded
};

struct EnvValue {
  int32_t index;
  std::string value;
};

struct SEnvProfile {
  char path[256] = {};  // the file, for traces
  uint32_t flags = 0;
  int32_t count = 0;
  int32_t cursor = 0;
  // Descending variable index; the lines of one variable keep their file
  // order, and the last of them is the variable's value.
  std::vector<EnvValue> values;
  int pendingSets = 0;
  int pendingDeletes = 0;
  char instance[ENV_INSTANCE_SIZE] = {};
  EnvLocation location;
};

int EnvPrfOpen(const char* instance, int node, SEnvProfile** out);
int EnvPrfRefresh(SEnvProfile* profile);
// The variable's value: 0 with a pointer into the profile, else
// SQLO_RC_NOT_SET with null stored.
int EnvPrfGetValue(SEnvProfile* profile, int index, char** value);
// The value at a position of the list: 0, or SQLO_RC_NO_MORE with index -1
// and null stored; either output may be null.
int EnvPrfGetValue(SEnvProfile* profile, int position, int* index, char** value);
// A value holding a line feed or both kinds of quote, or longer than
// ENV_VALUE_MAX (a read would answer it cut), is refused with
// SQLO_RC_BAD_ARGUMENT.
int EnvPrfSetValue(SEnvProfile* profile, int index, const char* value, int batch, int write);
int EnvPrfDelValue(SEnvProfile* profile, int index, int batch);
int EnvPrfExecBatch(SEnvProfile* profile);
int EnvPrfExecSetList(SEnvProfile* profile);
int EnvPrfExecDelList(SEnvProfile* profile);
// Moves every value to the pending deletes (the next batch write empties the file).
void EnvPrfDropAllValues(SEnvProfile* profile);
int EnvPrfAddToList(int index, const char* value, std::vector<EnvValue>* list);
bool EnvPrfValueWritable(const char* value);
char* EnvToUpper(char* text);
// Parsing of one profile line's parts.
int EnvParseValName(const char** cursor);
void EnvParseValData(const char* text, int upper, char* out, int* length);
void EnvProfileFree(SEnvProfile* profile);
int EnvPrfClose(SEnvProfile* profile);

#endif
