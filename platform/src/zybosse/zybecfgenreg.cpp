// Texts of the codes of the registry library's text files.
#include "zybecfgenreg.h"

#include "zybgenreg.h"

namespace {

struct GenRegCodeText {
  int code;
  const char* text;
};

const GenRegCodeText genregTexts[] = {
    {GENREG_RC_NOT_FOUND, "No further entry of the registry matches the key."},
    {GENREG_RC_NO_SUCH_ENTRY, "The registry holds no entry that matches the key."},
    {GENREG_RC_UNCHANGED, "The registry entry already holds these values."},
    {GENREG_RC_FILE_MISSING, "The registry file does not exist or is not a regular file."},
    {GENREG_RC_READ_FAILED, "The registry file could not be read."},
    {GENREG_RC_WRITE_FAILED, "The registry file could not be rewritten; it was left as it was."},
    {GENREG_RC_NO_SCAN, "No scan of the registry is open."},
    {GENREG_RC_BAD_RECORD,
     "The registry record lacks a field the request needs, or holds a text the file cannot hold."},
    {GENREG_RC_BAD_MASK, "The match mask is not one this request takes."},
    {GENREG_RC_NOT_SUPPORTED, "This kind of registry does not offer the request."},
    {GENREG_RC_ENTRY_TOO_LARGE, "The registry entry does not fit into the record."},
    {GENREG_RC_BAD_ARGUMENT, "A location or record passed to the registry is missing."},
    {GENREG_RC_CANNOT_OPEN, "The global registry cannot be opened or read."},
};

}  // namespace

const char* genregErrorText(int code) {
  for (const GenRegCodeText& entry : genregTexts)
    if (entry.code == code) return entry.text;
  return nullptr;
}
