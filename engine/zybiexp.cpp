// The engine's exported service functions: event senders, response-file
// access and the queries of the product, the file-link group and features.
#include "zybiexp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiinfo.h"
#include "zybifilesetun.h"
#include "zybiinst.h"
#include "zybilists.h"
#include "zybirspf.h"
#include "zybisecret.h"
#include "zybitrc.h"
#include "zybiuser.h"
#include "zybiutility.h"
#include "zybure.h"

const char* const URE_MASKED_VALUE = "********";

namespace {

// Read cursor shared by every response-file read.
int32_t iIndex = 0;

const char* const READ_FUNCTION = "ureReadRspFile";
const char* const TIRV_GROUP_DEFAULT = "tirvxgrp";

struct ProductName {
  const char* product;
  int message;
};

const ProductName PRODUCT_NAMES[] = {
    {"VANTRIL", 12},      {"MORVENT", 10},       {"QUILLOR", 11},       {"TIRVEX_SUITE", 5},
    {"HALVERD_SOLO", 9},  {"HALVERD_GRAND", 8},  {"ZYB_SOLO", 3},       {"ZYB_IYO", 2},
    {"ZYB_OVU", 1},       {"QUAV_HUB", 4},       {"PONTIVA", 7},        {"PONTIVA_HELIX", 13},
    {"QUAV_HUB_PORTS", 14}, {"MERIDIX", 6},      {"ZYB_HTML_DOCUMENTATION", 20},
};

// prefix "." keyword, or the keyword alone. Names up to the local buffer's
// size are joined there; a longer one goes to the heap, and text() is null
// when there is no memory for it.
class QualifiedName {
 public:
  QualifiedName(const char* keyword, const char* prefix) {
    URETraceScope t("qualifiedName");
    const char* name = keyword ? keyword : "";
    size_t nameLength = strlen(name);
    size_t prefixLength = prefix ? strlen(prefix) : 0;
    size_t length = nameLength + (prefix ? prefixLength + 1 : 0) + 1;
    char* target = local;
    if (length > sizeof(local)) {
      heap.reset(new (std::nothrow) char[length]);
      target = heap.get();
      if (!target) return;
    }
    // The length is counted above: every piece fits.
    char* end = target;
    if (prefix) {
      memcpy(end, prefix, prefixLength);
      end += prefixLength;
      *end++ = '.';
    }
    memcpy(end, name, nameLength + 1);
    joined = target;
  }
  QualifiedName(const QualifiedName&) = delete;
  QualifiedName& operator=(const QualifiedName&) = delete;

  const char* text() const { return joined; }

 private:
  char local[256];
  std::unique_ptr<char[]> heap;
  const char* joined = nullptr;
};

void sendReadError(int tpoint, int message) {
  URETraceScope t("sendReadError");
  ureSendInfo(URE_TYPE_LOG_ERROR, READ_FUNCTION, tpoint, 0, message, nullptr, 0, 1);
}

int convertValue(const char* name, const char* value, int type, int* intValue, char* textValue,
                 int size) {
  URETraceScope t("convertValue");
  if (type == URE_RSP_TEXT) {
    // A value that does not fit leaves the caller's buffer as it was.
    if (!textValue || size <= 0 || strlen(value) >= static_cast<size_t>(size))
      return URE_RC_BUFFER_TOO_SMALL;
    iCopyBounded(textValue, static_cast<size_t>(size), value);
    if (URETrace::isActive()) ureTraceText(READ_FUNCTION, 67, iShownValue(name, value));
    return 0;
  }
  if (type == URE_RSP_INT) {
    if (!intValue) return URE_RC_VALUE_INVALID;
    *intValue = atoi(value);
    return 0;
  }
  return URE_RC_TYPE_NOT_SUPPORTED;
}

int readQualified(const char* name, int type, int first, int* intValue, char* textValue,
                  int size, int* index) {
  URETraceScope t("readQualified");
  URE* engine = URE::getInstance();
  if (!engine->isResponseFileValid()) {
    sendReadError(20, URE_RC_RSP_INVALID);
    ureTraceInt(READ_FUNCTION, 25, iIndex);
    return URE_RC_RSP_INVALID;
  }
  if (first == 1) {
    iIndex = 0;
  } else if (index && *index > 0) {
    iIndex = *index;
  }
  ResponseFile* file = engine->getResponseFile();
  if (!file) return URE_RC_KEYWORD_ABSENT;
  int found = file->getKeywordIndex(name, iIndex);
  if (found < 0) return URE_RC_KEYWORD_ABSENT;
  iIndex = found;
  if (index) *index = found;
  keyword* entry = file->getKeyword(iIndex);
  ++iIndex;
  if (!entry) return URE_RC_KEYWORD_ABSENT;
  const char* value = entry->getValue();
  if (!value) return URE_RC_KEYWORD_NO_VALUE;
  return convertValue(name, value, type, intValue, textValue, size);
}

// Section of the file-link instance; none when there is no such instance.
const char* tirvSection(char* buffer) {
  URETraceScope t("tirvSection");
  InstanceManager* manager = URE::getInstance()->getInstanceManager();
  Instance* instance = manager ? manager->getTirvInstance() : nullptr;
  if (!instance) return nullptr;
  return instance->getRspSetID(buffer);
}

}  // namespace

bool iIsSecretKeyword(const char* keyword) {
  URETraceScope t("iIsSecretKeyword");
  if (!keyword) return false;
  return iStristr(keyword, "PASSWORD") != nullptr || iStristr(keyword, "PWD") != nullptr;
}

extern "C" {

void ureSendInfo(int type, const char* function, int tpoint, int rc, int msgNumber,
                 MsgTokenHolder* tokens, int unused, unsigned int formatFlag) {
  URETraceScope t("ureSendInfo");
  (void)unused;
  UREInfo record(type, function, tpoint, static_cast<int64_t>(rc), msgNumber, tokens,
                 formatFlag);
  URE::getInstance()->notifyObservers(record);
}

void ureSendInfoString(int type, const char* function, int tpoint, int rc, char* text,
                       unsigned int formatFlag) {
  URETraceScope t("ureSendInfoString");
  UREInfo record(type, function, tpoint, static_cast<int64_t>(rc), text, formatFlag);
  URE::getInstance()->notifyObservers(record);
}

void ureSendProgress(int progressType, int taskId, unsigned long value, const char* function,
                     int tpoint) {
  URETraceScope t("ureSendProgress");
  UREProgressInfo record(progressType, taskId, static_cast<int64_t>(value), function, tpoint, 0);
  URE::getInstance()->notifyObservers(record);
}

void ureSendProgressFileset(int progressType, int taskId, unsigned long value,
                            const char* function, int tpoint, int nameNumber) {
  URETraceScope t("ureSendProgressFileset");
  UREProgressInfo record(progressType, taskId, static_cast<int64_t>(value), function, tpoint, 1);
  char name[1024] = {0};
  if (ureGetString(nameNumber, name, sizeof(name), nullptr) != 0) {
    ureGetString(URE_MSG_PACKAGE_INSTALLATION, name, sizeof(name), nullptr);
  }
  record.setTaskName(name);
  URE::getInstance()->notifyObservers(record);
}

int ureReadRspFile(const char* keyword, int type, int first, int* intValue, char* textValue,
                   int size, const char* prefix, int* index) {
  URETraceScope t("ureReadRspFile");
  ureTraceText(READ_FUNCTION, 10, keyword ? keyword : "");
  QualifiedName name(keyword, prefix);
  if (!name.text()) {
    sendReadError(15, URE_RC_NO_MEMORY);
    return t.ret(URE_RC_NO_MEMORY);
  }
  return t.ret(readQualified(name.text(), type, first, intValue, textValue, size, index));
}

// Without a response file there is nothing to count.
int ureNumberOfRspFileKeywords(const char* keyword, const char* prefix, int start) {
  URETraceScope t("ureNumberOfRspFileKeywords");
  QualifiedName name(keyword, prefix);
  if (!name.text()) {
    sendReadError(15, URE_RC_NO_MEMORY);
    return t.ret(URE_RC_NO_MEMORY);
  }
  ResponseFile* file = URE::getInstance()->getResponseFile();
  return t.ret(file ? file->numberOfKeywords(name.text(), start) : 0);
}

int ureGetProductString(char* buffer, unsigned int size) {
  URETraceScope t("ureGetProductString");
  char product[256] = {0};
  int rc = ureReadRspFile("PROD", URE_RSP_TEXT, 1, nullptr, product, sizeof(product), nullptr,
                          nullptr);
  if (rc != 0) return t.ret(rc);
  for (const ProductName& entry : PRODUCT_NAMES) {
    if (iStricmp(product, entry.product) == 0) {
      return t.ret(ureGetString(entry.message, buffer, static_cast<int>(size), nullptr));
    }
  }
  return t.ret(0);
}

// This platform has no file-link manager instance: the keywords are then
// read without a section.
int ureGetTIRVGroup(char* buffer, unsigned int size, int* gid) {
  URETraceScope t("ureGetTIRVGroup");
  char sectionBuffer[256] = {0};
  const char* section = tirvSection(sectionBuffer);
  int rc = ureReadRspFile("TIRVO_GROUP", URE_RSP_TEXT, 1, nullptr, buffer,
                          static_cast<int>(size), section, nullptr);
  if (rc != 0) {
    ureTraceInt("ureGetTIRVGroup", 10, rc);
    if (buffer && size > 0) snprintf(buffer, size, "%s", TIRV_GROUP_DEFAULT);
  }
  int value = -1;
  rc = ureReadRspFile("TIRVO_GID", URE_RSP_INT, 1, &value, nullptr, 0, section, nullptr);
  if (rc != 0) {
    ureTraceInt("ureGetTIRVGroup", 20, rc);
    value = -1;
  }
  if (gid) *gid = value;
  return t.ret(0);
}

unsigned int ureIsFeatureInstalled(const char* token) {
  URETraceScope t("ureIsFeatureInstalled");
  ureTraceText("ureIsFeatureInstalled", 10, token ? token : "");
  if (!token) return static_cast<unsigned int>(t.ret(0));
  Fileset* fileset = FilesetList::getInstance()->getFilesetByToken(token);
  unsigned int installed = fileset && iIsFilesetInstalled(*fileset) ? 1u : 0u;
  return static_cast<unsigned int>(t.ret(static_cast<int>(installed)));
}

int DEBUGureInstTest(unsigned int detail) {
  URETraceScope t("DEBUGureInstTest");
  // The observers stay registered with the trace, so they live as long as
  // the process.
  static UtilityObserver textObserver;
  textObserver.setCallback(otherCallback);
  URETrace* trace = URETrace::getInstance();
  if (!getenv("USEHTMLTRACE")) {
    trace->addObserver(textObserver);
  } else {
    trace->addObserver(*new URETraceUtility(std::cerr));
  }
  trace->setTraceFile("instance_unittest.out");
  trace->setEnabled(1);
  InstanceManager* instances = URE::getInstance()->getInstanceManager();
  if (!instances) return t.ret(0);
  instances->reset();
  for (Instance* instance = instances->getNext(); instance; instance = instances->getNext()) {
    char text[1024];
    printf("\nInstance Name: %s\n", instance->getName(text));
    IUser* owner = instance->getUser();
    printf("Instance username: %s\n", owner ? owner->getName(text) : "");
    IUser* fenced = instance->getFencedUser();
    printf("Fenced Username: %s\n", fenced ? fenced->getName(text) : "");
    printf("Instance Node type: %d, %s\n", instance->getNodeType(),
           instance->getNodeTypeStr(text));
    printf("Instance Version: %d\n", instance->getVersion());
    printf("Instance path: %s\n", instance->getPath(text));
    printf("Instance wordwidth: %s\n", instance->getWordWidth(text));
    printf("Authentication type: %s\n", instance->getAuthType(text));
    printf("Instance State: %s\n", instance->isActive() ? "Active" : "Not Active");
    if (detail) {
      instance->printDBMCfg();
      instance->printProfileReg();
    }
  }
  return t.ret(0);
}

}  // extern "C"
