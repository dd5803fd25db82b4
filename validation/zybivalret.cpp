// The validator steps' value sources: the common base with the wizard's
// section prefixes and the whole-value buffer, and the response-file source.
#include "zybivalret.h"

#include <climits>
#include <cstdlib>
#include <new>
#include "zybibounded.h"
#include "zybiexp.h"
#include "zybisecret.h"
#include "zybitrc.h"
#include "zybivalcodes.h"

namespace {

// Doubling from 1024 reaches the limit of 16777216 exactly, after 14 steps.
const uint32_t REAL_VALUE_FIRST_SIZE = 1024;
// The whole-value buffer grows no further: a longer value reads as empty.
const uint32_t REAL_VALUE_SIZE_LIMIT = 16u << 20;

// A section for the response-file reader: none for a null or empty prefix.
const char* sectionOf(const char* prefix) {
  // Null and empty prefixes both become null, so the reader sees one form of "no section".
  URETraceScope t("sectionOf");
  return prefix != nullptr && prefix[0] != '\0' ? prefix : nullptr;
}

}  // namespace

// No buffer is allocated until getRealValue needs one; its first delete[] then meets a null
// pointer, which is harmless.
IValidatorValueRetriever::IValidatorValueRetriever()
    : realValueSize(REAL_VALUE_FIRST_SIZE), realValue(nullptr) {
  URETraceScope t("IValidatorValueRetriever::IValidatorValueRetriever");
  instancePrefix[0] = '\0';
  contactPrefix[0] = '\0';
}

IValidatorValueRetriever::~IValidatorValueRetriever() {
  URETraceScope t("IValidatorValueRetriever::~IValidatorValueRetriever");
  delete[] realValue;
}

// Calls the virtual getValue, so a derived source that implements only getValue serves this form
// too.
int IValidatorValueRetriever::getValueVerify(const char* keyword, const char* prefix, char* buffer,
                                             uint32_t size) {
  URETraceScope t("IValidatorValueRetriever::getValueVerify");
  return t.ret(getValue(keyword, prefix, buffer, size));
}

int IValidatorValueRetriever::getValueVerify(const char* keyword, const char* prefix,
                                             int32_t* value) {
  URETraceScope t("IValidatorValueRetriever::getValueVerify");
  return t.ret(getValue(keyword, prefix, value));
}

// Reads the value again with a doubled buffer until it fits. From the first size, a text of 3000
// characters fails at 1024 and 2048 bytes and succeeds at 4096.
char* IValidatorValueRetriever::getRealValue(const char* keyword, const char* prefix) {
  URETraceScope t("IValidatorValueRetriever::getRealValue");
  // The fallback when no memory is left. Callers get a writable pointer to this shared byte, so it
  // is reset before each return.
  static char noValue[1];
  int rc = URE_RC_BUFFER_TOO_SMALL;
  while (rc == URE_RC_BUFFER_TOO_SMALL) {
    // The old text need not be copied, since the value is read afresh. This is where a pointer
    // from an earlier call stops being valid.
    delete[] realValue;
    // A failed allocation gives null here instead of an exception, and the caller still receives
    // an empty text.
    realValue = new (std::nothrow) char[realValueSize];
    if (realValue == nullptr) {
      ureTraceErrorInt(t.name(), 10, static_cast<int32_t>(realValueSize));
      noValue[0] = '\0';
      return noValue;
    }
    realValue[0] = '\0';
    rc = getValue(keyword, prefix, realValue, realValueSize);
    if (rc != URE_RC_BUFFER_TOO_SMALL) break;
    // At the limit the code stays "too small", so the check below empties the text instead of
    // returning a cut one.
    if (realValueSize >= REAL_VALUE_SIZE_LIMIT) break;
    // The grown size is kept in the object, so later calls start with it and not with 1024 again.
    realValueSize *= 2;
  }
  // A failed read may leave part of a value behind; clearing the first byte keeps it from being
  // taken for the whole.
  if (rc != URE_OK) {
    ureTraceInt(t.name(), 20, rc);
    realValue[0] = '\0';
  }
  return realValue;
}

// Points into the object: the pointer lasts as long as the retriever, but its text changes with
// the next setInstancePrefix.
const char* IValidatorValueRetriever::getInstancePrefix() const {
  URETraceScope t("IValidatorValueRetriever::getInstancePrefix");
  return instancePrefix;
}

const char* IValidatorValueRetriever::getContactPrefix() const {
  URETraceScope t("IValidatorValueRetriever::getContactPrefix");
  return contactPrefix;
}

void IValidatorValueRetriever::setInstancePrefix(const char* text) {
  URETraceScope t("IValidatorValueRetriever::setInstancePrefix");
  if (iCopyBounded(instancePrefix, text) != URE_OK) ureTraceErrorText(t.name(), 10, "prefix refused");
}

void IValidatorValueRetriever::setContactPrefix(const char* text) {
  URETraceScope t("IValidatorValueRetriever::setContactPrefix");
  if (iCopyBounded(contactPrefix, text) != URE_OK) ureTraceErrorText(t.name(), 10, "prefix refused");
}

// The value passes through iShownValue with its keyword, which decides whether the text is masked.
// Callers must therefore pass the real keyword, not a label.
void IValidatorValueRetriever::traceValue(const char* function, const char* keyword,
                                          const char* value) {
  URETraceScope t("IValidatorValueRetriever::traceValue");
  ureTraceText(function, 50, keyword != nullptr ? keyword : "");
  ureTraceText(function, 51, iShownValue(keyword, value != nullptr ? value : ""));
}

IValidatorValueRetrieverSilent::IValidatorValueRetrieverSilent() {
  URETraceScope t("IValidatorValueRetrieverSilent::IValidatorValueRetrieverSilent");
}

IValidatorValueRetrieverSilent::~IValidatorValueRetrieverSilent() {
  URETraceScope t("IValidatorValueRetrieverSilent::~IValidatorValueRetrieverSilent");
}

int IValidatorValueRetrieverSilent::getValue(const char* keyword, const char* prefix, char* buffer,
                                             uint32_t size) {
  URETraceScope t("IValidatorValueRetrieverSilent::getValue");
  // The reader takes an int size; without the cap, a size above INT_MAX could turn negative in the
  // conversion.
  const int bytes = size > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
  const int rc = ureReadRspFile(keyword, URE_RSP_TEXT, 1, nullptr, buffer, bytes, sectionOf(prefix),
                                nullptr);
  // The buffer is defined only after success, so nothing else is traced.
  if (rc == URE_OK) traceValue(t.name(), keyword, buffer);
  return t.ret(rc);
}

int IValidatorValueRetrieverSilent::getValue(const char* keyword, const char* prefix,
                                             int32_t* value) {
  URETraceScope t("IValidatorValueRetrieverSilent::getValue");
  return t.ret(ureReadRspFile(keyword, URE_RSP_INT, 1, value, nullptr, 0, sectionOf(prefix),
                             nullptr));
}
