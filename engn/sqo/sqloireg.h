// The node registry of an instance: the node list "nodes.reg" in the
// instance directory (a count line, then one record "name:f2:f3:f4:f5" a
// line) and the node profiles beside it. The exported operations are
// declared in zybsqloenv.h; these are the internals they share.
#ifndef SQLOIREG_H
#define SQLOIREG_H

#include <string>
#include <vector>

#include "sqloenvfile.h"
#include "zybsqloenv.h"

enum : int { IREG_FIELD_SIZE = 256 };

// The node list (null key) or the key's file in the instance directory.
int IRegINodesKey(EnvLocation* out, const char* instance, const char* key);
// The node profile of the node name.
int IRegNodeKey(EnvLocation* out, const char* instance, const char* node);
// Reads the records' texts in file order; -303 when the file is missing.
int IRegReadNodes(const char* instance, std::vector<std::string>* records, const char* key);
// Writes the count line (count) and the records; -301 when the directory is
// missing, 0x870f0102 when the number of records is not the count.
int IRegWriteNodes(const char* instance, int count, const std::vector<std::string>& records,
                   const char* key);
std::string IRegNodeData(const sqlo_ireg* record);
void IRegParseNodeData(const char* text, sqlo_ireg* record);

#endif
