#include "zybitaskqel.h"

#include <cstring>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybgenreg.h"
#include "zybiinst.h"
#include "zybitrc.h"

namespace {

const char* const CONFIG_FILE = "/cfg/zybqel.ini";
// Look-ups give a variable by name; writes carry name and value.
const uint64_t LOOKUP_OPTION = GENREG_MASK_NAME;
const uint64_t WRITE_OPTION = GENREG_VAR_MASK_NAME_VALUE;

bool hasControlCharacter(const char* text) {
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != '\0'; ++c)
    if (*c < 0x20 || *c == 0x7f) return true;
  return false;
}

GenRegVarRec variableRecord(const char* name, const char* value) {
  GenRegVarRec record;
  memset(&record, 0, sizeof(record));
  record.kind = GENREG_VAR_KIND_TEXT;
  record.name = const_cast<char*>(name);
  record.value = const_cast<char*>(value);
  return record;
}

}  // namespace

bool iFederationConfigPath(const Instance& instance, char* path, size_t size) {
  URETraceScope t("iFederationConfigPath");
  char directory[TSK_QEL_PATH_SIZE] = {0};
  instance.getInstanceDirectory(directory, sizeof(directory));
  if (directory[0] != '/') {
    ureTraceErrorText(t.name(), 10, directory);
    return t.ret(0) != 0;
  }
  if (iCopyBounded(path, size, directory) != URE_OK ||
      iAppendBounded(path, size, CONFIG_FILE) != URE_OK) {
    path[0] = '\0';
    ureTraceErrorText(t.name(), 20, directory);
    return t.ret(0) != 0;
  }
  return t.ret(1) != 0;
}

FederationConfigFile::FederationConfigFile(const char* path) : openCode(0) {
  URETraceScope t("FederationConfigFile::FederationConfigFile");
  filePath[0] = '\0';
  if (iCopyBounded(filePath, path) != URE_OK) {
    openCode = GENREG_RC_BAD_ARGUMENT;
    return;
  }
  unsigned int result = 0;
  file.reset(new GenRegVarVal(filePath, &result));
  openCode = static_cast<int>(result);
  if (openCode != 0) {
    file.reset();
    return;
  }
  bCompactFormattedLine = 1;
  ureTraceText(t.name(), 10, filePath);
}

FederationConfigFile::~FederationConfigFile() {}

int FederationConfigFile::set(const char* name, const char* value) {
  URETraceScope t("FederationConfigFile::set");
  if (!file) return t.ret(openCode != 0 ? openCode : GENREG_RC_BAD_ARGUMENT);
  if (hasControlCharacter(value)) {
    ureTraceErrorText(t.name(), 10, name);
    return t.ret(GENREG_RC_BAD_RECORD);
  }
  GenRegVarRec lookup = variableRecord(name, nullptr);
  std::unique_ptr<GenRegVarRec> found(new GenRegVarRec());
  GenRegVarRec wanted = variableRecord(name, value);
  const int rc = file->Get(LOOKUP_OPTION, &lookup, found.get());
  if (rc == GENREG_RC_NO_SUCH_ENTRY) return t.ret(file->Add(WRITE_OPTION, &wanted));
  if (rc != 0) {
    ureTraceErrorInt(t.name(), 20, rc);
    return t.ret(rc);
  }
  if (found->value != nullptr && strcmp(found->value, value) == 0) return t.ret(0);
  return t.ret(file->Change(WRITE_OPTION, found.get(), &wanted));
}
