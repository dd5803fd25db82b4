// The global-registry value reader of the Java bridge: one request record
// to the registry library, the value copied out of its answer.
#include <cstring>
#include <string>
#include "zybgenregbin.h"
#include "zybibounded.h"
#include "zybijnicodes.h"
#include "zybijniutil.h"
#include "zybitrc.h"
#include "zybosse.h"

namespace {

// Where a record type's request and answer keep their texts.
struct RecordLayout {
  unsigned long type;
  uint64_t selector;
  size_t componentAt, keyAt, keySize, valueAt;
};

const RecordLayout LAYOUTS[] = {
    {GENREG_RECORD_VALUE, GENREG_VALUE_FIELD_COMPONENT | GENREG_VALUE_FIELD_KEY,
     offsetof(GenRegValueRec, component), offsetof(GenRegValueRec, key),
     sizeof(GenRegValueRec::key), offsetof(GenRegValueRec, value)},
    {GENREG_RECORD_INSTANCE, GENREG_FIELD_PRODUCT | GENREG_FIELD_INSTANCE,
     offsetof(GenRegInstanceRec, product), offsetof(GenRegInstanceRec, instance),
     sizeof(GenRegInstanceRec::instance), offsetof(GenRegInstanceRec, directory)},
};
const size_t COMPONENT_SIZE = sizeof(GenRegValueRec::component);
const size_t RECORD_SIZE = sizeof(GenRegValueRec);
static_assert(sizeof(GenRegValueRec) == sizeof(GenRegInstanceRec), "one record size");

const RecordLayout* layoutOf(unsigned long recordType) {
  for (const RecordLayout& layout : LAYOUTS)
    if (layout.type == recordType) return &layout;
  return nullptr;
}

// The request of the layout: record type, selector and the two texts, each
// refused (5006) when it does not fit its field.
int fillRequest(const RecordLayout& layout, const char* component, const char* key,
                unsigned char* request) {
  const uint32_t type = static_cast<uint32_t>(layout.type);
  memcpy(request, &type, sizeof type);
  memcpy(request + offsetof(GenRegValueRec, mask), &layout.selector, sizeof layout.selector);
  int rc = iCopyBounded(reinterpret_cast<char*>(request + layout.componentAt), COMPONENT_SIZE,
                        component);
  if (rc != 0) return rc;
  return iCopyBounded(reinterpret_cast<char*>(request + layout.keyAt), layout.keySize, key);
}

// The answer's value text, read no further than the record's end.
std::string valueOf(const RecordLayout& layout, const unsigned char* answer) {
  const char* value = reinterpret_cast<const char*>(answer + layout.valueAt);
  return std::string(value, strnlen(value, RECORD_SIZE - layout.valueAt));
}

}  // namespace

char* getGlobalRegValue(JNIEnv* env, unsigned long recordType, const char* component,
                        const char* key, bool* raised) {
  URETraceScope t("getGlobalRegValue");
  if (raised) *raised = false;
  ureTraceText(t.name(), 10, key ? key : "");
  ureTraceText(t.name(), 20, component ? component : "");
  const RecordLayout* layout = layoutOf(recordType);
  if (!layout) {
    ureTraceErrorText(t.name(), 20, "Unsupported record type");
    return nullptr;
  }
  unsigned char request[RECORD_SIZE] = {};
  unsigned char answer[RECORD_SIZE] = {};
  if (!key || !component || fillRequest(*layout, component, key, request) != 0) {
    ureTraceErrorText(t.name(), 20, "Key or component too long");
    return iStrDup("");
  }
  GlobalReg registry;
  const int rc = registry.Get(layout->selector, request, answer);
  if (rc == 0) {
    const std::string value = valueOf(*layout, answer);
    ureTraceText(t.name(), 80, value.c_str());
    return iStrDup(value.c_str());
  }
  const char* description = ecfErrorGetDescription(rc);
  ureTraceInt(t.name(), 30, rc);
  ureTraceText(t.name(), 40, description ? description : "");
  if (static_cast<unsigned int>(rc) == JNI_GREG_NO_RECORD) {
    ureTraceText(t.name(), 50, "No matching record in global reg");
  } else if (static_cast<unsigned int>(rc) == JNI_GREG_CANNOT_OPEN) {
    ureTraceText(t.name(), 60, "Couldn't open the global registry");
  } else {
    ureTraceErrorText(t.name(), 70, description ? description : "");
    if (env) generateNativeException(env, rc, "getGlobalRegValue", " GlobalRegObj::Get");
    if (raised) *raised = env != nullptr;
  }
  return iStrDup("");
}
