#include "sqloireg.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "sqloenvcodes.h"
#include "sqloenvint.h"
#include "zybitrc.h"

struct sqlo_iregscan {
  FILE* stream = nullptr;
  int32_t read = 0;
  int32_t count = 0;
};

namespace {

const mode_t NODE_LIST_MODE = 0664;
const mode_t NODE_DIR_MODE = 0775;
const char NODE_LIST[] = "nodes.reg";

bool isBlank(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

std::string withoutLeadingBlanks(const std::string& line) {
  size_t at = 0;
  while (at < line.size() && isBlank(line[at])) ++at;
  return line.substr(at);
}

// Reads up to and including the count line; false when the file has none.
bool skipToCountLine(FILE* in, int32_t* count) {
  std::string line;
  while (EnvReadLine(in, &line)) {
    if (!line.empty() && isdigit(static_cast<unsigned char>(line[0]))) {
      *count = static_cast<int32_t>(atoi(line.c_str()));
      return true;
    }
  }
  return false;
}

std::string recordName(const std::string& text) { return text.substr(0, text.find(':')); }

int findRecord(const std::vector<std::string>& records, const char* node) {
  for (size_t i = 0; i < records.size(); ++i)
    if (recordName(records[i]) == node) return static_cast<int>(i);
  return -1;
}

void setField(char* field, const std::string& text) {
  if (field != nullptr && !text.empty()) EnvCopyCut(field, IREG_FIELD_SIZE, text.c_str());
}

// A record field holding a line feed would add a record of its own.
bool recordWritable(const sqlo_ireg* record) {
  for (const char* field : {record->node, record->field2, record->field3, record->field4,
                            record->field5})
    if (field != nullptr && strchr(field, '\n') != nullptr) return false;
  return true;
}

// The node list and the node directory are the instance account's, with
// that account's primary group, as its profile is: root's writes give them
// to it (the directory when root owns it, made now or by an earlier run), so
// that the account can update them later. An instance without an account
// keeps the writer's owner.
void handOverNodeDirectory(const char* instance, const ZybRewriteAttributes& attributes) {
  EnvLocation nodes;
  if (attributes.setOwner == 0 ||
      EnvKeyName(&nodes, ENV_KEY_HOME_FILE, instance, ENV_KEY_NODE_DIR) != 0)
    return;
  EnvHandOverDir(nodes, attributes.uid, attributes.gid, NODE_DIR_MODE);
}

// Rewrites the node list (or the key's file) with the text, for the
// instance's account; 0 or a code, with *missing set when its directory does
// not exist.
int writeNodeList(const char* instance, const EnvLocation& where, const std::string& text,
                  bool* missing) {
  const ZybRewriteAttributes attributes = EnvAccountAttributes(instance, NODE_LIST_MODE);
  int rc = EnvRewriteFile(where, text, NODE_LIST_MODE, &attributes, ENV_FILE_ATTEMPTS, missing);
  if (rc == 0) handOverNodeDirectory(instance, attributes);
  return rc;
}

}  // namespace

int IRegINodesKey(EnvLocation* out, const char* instance, const char* key) {
  return EnvInstanceFile(out, instance, key != nullptr ? key : NODE_LIST);
}

namespace {

// Opens the instance's node list under the key for reading; *in stays null
// when there is no such file.
int openNodeList(const char* instance, const char* key, FILE** in) {
  EnvLocation where;
  int rc = IRegINodesKey(&where, instance, key);
  if (rc != 0) return rc;
  return EnvOpenFile(in, where, "r", ENV_FILE_ATTEMPTS);
}

}  // namespace

int IRegNodeKey(EnvLocation* out, const char* instance, const char* node) {
  if (!EnvIsPlainName(node)) return SQLO_RC_BAD_ARGUMENT;
  int rc = EnvKeyName(out, ENV_KEY_HOME_FILE, instance, ENV_KEY_NODE_DIR);
  if (rc == 0) out->below.push_back(std::string(node) + ".env");
  return rc;
}

int IRegReadNodes(const char* instance, std::vector<std::string>* records, const char* key) {
  URETraceScope t("IRegReadNodes");
  records->clear();
  FILE* in = nullptr;
  int rc = openNodeList(instance, key, &in);
  if (rc != 0) return t.ret(rc);
  if (in == nullptr) return t.ret(SQLO_RC_NODE_FILE_MISSING);
  int32_t count = 0;
  if (skipToCountLine(in, &count)) {
    std::string line;
    while (EnvReadLine(in, &line)) {
      std::string text = withoutLeadingBlanks(line);
      if (text.empty() || text[0] == '#') continue;
      records->push_back(text);
    }
  }
  fclose(in);
  return t.ret(0);
}

int IRegWriteNodes(const char* instance, int count, const std::vector<std::string>& records,
                   const char* key) {
  URETraceScope t("IRegWriteNodes");
  EnvLocation where;
  int rc = IRegINodesKey(&where, instance, key);
  if (rc != 0) return t.ret(rc);
  std::string text = std::to_string(count) + "\n";
  for (const std::string& record : records) text += record + "\n";
  bool missing = false;
  rc = writeNodeList(instance, where, text, &missing);
  if (missing) return t.ret(SQLO_RC_NO_NODE_LIST);
  if (rc != 0) return t.ret(rc);
  return t.ret(static_cast<size_t>(count) != records.size() ? SQLO_RC_BAD_ARGUMENT : 0);
}

std::string IRegNodeData(const sqlo_ireg* record) {
  auto text = [](const char* field) { return std::string(field != nullptr ? field : ""); };
  return (record->node != nullptr ? record->node : "?") + std::string(":") + text(record->field2) +
         ":" + text(record->field3) + ":" + text(record->field4) + ":" + text(record->field5);
}

void IRegParseNodeData(const char* text, sqlo_ireg* record) {
  char* fields[5] = {record->node, record->field2, record->field3, record->field4, record->field5};
  for (char* field : fields)
    if (field != nullptr) field[0] = '\0';
  const char* at = text;
  // Fields 1 to 4 each end at a colon; without it the parse ends there.
  for (int i = 0; i < 4; ++i) {
    const char* colon = strchr(at, ':');
    if (colon == nullptr) return;
    setField(fields[i], std::string(at, colon));
    at = colon + 1;
  }
  setField(fields[4], at);
}

extern "C" {

int sqloIRegCreateNodeKey(const char* instance) {
  return sqloIRegCreateNodeCfgKey(instance, nullptr);
}

int sqloIRegCreateNodeCfgKey(const char* instance, const char* key) {
  URETraceScope t("sqloIRegCreateNodeCfgKey");
  EnvLocation nodes;
  int rc = EnvKeyName(&nodes, ENV_KEY_HOME_FILE, instance, ENV_KEY_NODE_DIR);
  if (rc != 0) return t.ret(rc);
  EnvCreateDir(nodes, NODE_DIR_MODE);
  EnvLocation where;
  rc = IRegINodesKey(&where, instance, key);
  if (rc != 0) return t.ret(rc);
  bool missing = false;
  rc = writeNodeList(instance, where, "0\n", &missing);
  return t.ret(missing ? SQLO_RC_FILE_OP : rc);
}

int sqloIRegAddNode(const char* instance, const sqlo_ireg* record, const char* key) {
  URETraceScope t("sqloIRegAddNode");
  if (record == nullptr || !recordWritable(record)) return t.ret(SQLO_RC_BAD_ARGUMENT);
  std::vector<std::string> records;
  int rc = IRegReadNodes(instance, &records, key);
  if (rc == SQLO_RC_NODE_FILE_MISSING) {
    if (key == nullptr) return t.ret(SQLO_RC_NO_NODE_LIST);
  } else if (rc != 0) {
    return t.ret(rc);
  }
  if (findRecord(records, record->node != nullptr ? record->node : "?") >= 0)
    return t.ret(SQLO_RC_NODE_EXISTS);
  records.insert(records.begin(), IRegNodeData(record));
  return t.ret(IRegWriteNodes(instance, static_cast<int>(records.size()), records, key));
}

int sqloIRegDelNode(const char* instance, const char* node, const char* key) {
  URETraceScope t("sqloIRegDelNode");
  if (node == nullptr) return t.ret(SQLO_RC_BAD_ARGUMENT);
  std::vector<std::string> records;
  int rc = IRegReadNodes(instance, &records, key);
  if (rc == SQLO_RC_NODE_FILE_MISSING) return t.ret(SQLO_RC_NO_NODE);
  if (rc != 0) return t.ret(rc);
  int at = findRecord(records, node);
  if (at < 0) return t.ret(SQLO_RC_NO_NODE);
  records.erase(records.begin() + at);
  rc = IRegWriteNodes(instance, static_cast<int>(records.size()), records, key);
  if (rc != 0) return t.ret(rc);
  EnvLocation profile;
  rc = IRegNodeKey(&profile, instance, node);
  return t.ret(rc != 0 ? rc : EnvDeleteFile(profile, ENV_FILE_ATTEMPTS));
}

int sqloIRegQryNode(const char* instance, const char* node, sqlo_ireg* record, const char* key) {
  URETraceScope t("sqloIRegQryNode");
  if (node == nullptr || record == nullptr) return t.ret(SQLO_RC_BAD_ARGUMENT);
  std::vector<std::string> records;
  int rc = IRegReadNodes(instance, &records, key);
  if (rc != 0) return t.ret(rc);
  int at = findRecord(records, node);
  if (at < 0) return t.ret(SQLO_RC_NO_NODE);
  IRegParseNodeData(records[static_cast<size_t>(at)].c_str(), record);
  if (record->node != nullptr) EnvCopyCut(record->node, IREG_FIELD_SIZE, node);
  return t.ret(0);
}

int sqloIRegChgNode(const char* instance, const sqlo_ireg* record, const char* key) {
  URETraceScope t("sqloIRegChgNode");
  if (record == nullptr || record->node == nullptr || !recordWritable(record))
    return t.ret(SQLO_RC_BAD_ARGUMENT);
  std::vector<std::string> records;
  int rc = IRegReadNodes(instance, &records, key);
  if (rc != 0) return t.ret(rc);
  int at = findRecord(records, record->node);
  if (at < 0) return t.ret(SQLO_RC_NO_NODE);
  const int count = static_cast<int>(records.size());
  char fields[5][IREG_FIELD_SIZE] = {};
  sqlo_ireg merged{fields[0], fields[1], fields[2], fields[3], fields[4]};
  IRegParseNodeData(records[static_cast<size_t>(at)].c_str(), &merged);
  records.erase(records.begin() + at);
  const char* given[4] = {record->field2, record->field3, record->field4, record->field5};
  for (int i = 0; i < 4; ++i)
    if (given[i] != nullptr) EnvCopyCut(fields[i + 1], IREG_FIELD_SIZE, given[i]);
  EnvCopyCut(fields[0], IREG_FIELD_SIZE, record->node);
  records.insert(records.begin(), IRegNodeData(&merged));
  return t.ret(IRegWriteNodes(instance, count, records, key));
}

int sqloIRegScanFirst(const char* instance, sqlo_iregscan** scan, sqlo_ireg* record,
                      const char* key) {
  URETraceScope t("sqloIRegScanFirst");
  if (scan == nullptr) return t.ret(SQLO_RC_BAD_ARGUMENT);
  *scan = nullptr;
  FILE* in = nullptr;
  int rc = openNodeList(instance, key, &in);
  if (rc != 0) return t.ret(rc);
  if (in == nullptr) return t.ret(SQLO_RC_NO_NODE_LIST);
  std::unique_ptr<sqlo_iregscan> handle(new sqlo_iregscan);
  handle->stream = in;
  skipToCountLine(in, &handle->count);
  if (record != nullptr) {
    rc = sqloIRegScanNext(handle.get(), record);
    if (rc != 0) {
      fclose(in);
      return t.ret(rc);
    }
  }
  const int32_t count = handle->count;
  *scan = handle.release();
  return t.ret(count);
}

int sqloIRegScanNext(sqlo_iregscan* scan, sqlo_ireg* record) {
  if (scan == nullptr || scan->stream == nullptr) return SQLO_RC_NO_MORE;
  std::string line;
  if (!EnvReadLine(scan->stream, &line)) return SQLO_RC_NO_MORE;
  ++scan->read;
  if (record != nullptr) IRegParseNodeData(withoutLeadingBlanks(line).c_str(), record);
  return 0;
}

int sqloIRegScanClose(sqlo_iregscan* scan) {
  if (scan == nullptr) return 0;
  if (scan->stream != nullptr) fclose(scan->stream);
  delete scan;
  return 0;
}

int sqloIRegDelNodeKey(const char* instance) { return sqloIRegDelNodeCfgKey(instance, nullptr); }

int sqloIRegDelNodeCfgKey(const char* instance, const char* key) {
  URETraceScope t("sqloIRegDelNodeCfgKey");
  EnvLocation where;
  int rc = IRegINodesKey(&where, instance, key);
  return t.ret(rc != 0 ? rc : EnvDeleteFile(where, ENV_FILE_ATTEMPTS));
}

int sqloIRegQueryNodeCfgKey(const char* instance, const char* key) {
  URETraceScope t("sqloIRegQueryNodeCfgKey");
  FILE* in = nullptr;
  int rc = openNodeList(instance, key, &in);
  if (rc != 0) return t.ret(rc);
  if (in == nullptr) return t.ret(SQLO_RC_NODE_FILE_MISSING);
  fclose(in);
  return t.ret(0);
}

int sqloIRegMoveNodeCfgKeys(const char* instance, const char* fromKey, const char* toKey) {
  URETraceScope t("sqloIRegMoveNodeCfgKeys");
  EnvLocation from;
  EnvLocation to;
  int rc = IRegINodesKey(&from, instance, fromKey);
  if (rc == 0) rc = IRegINodesKey(&to, instance, toKey);
  return t.ret(rc != 0 ? rc : EnvMoveFile(from, to, ENV_FILE_ATTEMPTS));
}

}  // extern "C"
