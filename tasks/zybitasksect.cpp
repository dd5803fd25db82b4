#include "zybitasksect.h"

#include "zybiexp.h"
#include "zybitrc.h"

bool InstanceSections::next(char* section) {
  URETraceScope t("InstanceSections::next");
  section[0] = '\0';
  int at = started ? position + 1 : 0;
  int rc = ureReadRspFile("INSTANCE", URE_RSP_TEXT, started ? 2 : 1, nullptr, section,
                          TSK_SECTION_SIZE, nullptr, &at);
  started = true;
  position = at;
  return t.ret(rc) == 0;
}
