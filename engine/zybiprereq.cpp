// The prerequisite check of the add-on products: each needs one of a few
// base editions to be installed already.
#include "zybiprereq.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybilists.h"
#include "zybitrc.h"

namespace {

const char* const FN = "iCheckProdPreReqs";
const int NAME_SIZE = 2048;
const int MESSAGE_SIZE = 2049;
const int CONNECTORS_SIZE = 1024;
const char* const RELEASE = "8";

enum Edition { OVU, IYO, SOLO, HALVERD_GRAND, QUAV_HUB, EDITION_COUNT };

const char* const EDITION_IDS[EDITION_COUNT] = {"ZYB_OVU", "ZYB_IYO", "ZYB_SOLO",
                                                "HALVERD_GRAND", "QUAV_HUB"};

// The display names, in the order they are read.
enum Name {
  N_SOLO, N_OVU, N_IYO, N_HALVERD_GRAND, N_QUAV_HUB, N_TRANSFORMERS, N_HUB_PORTS,
  N_MERIDIX, N_PONTIVA, N_PONTIVA_HELIX, NAME_COUNT
};
const int NAME_MESSAGES[NAME_COUNT] = {3, 1, 2, 8, 4, 281, 14, 6, 7, 13};
const char* const TRANSFORMERS_TOKEN = "DATA_WH_TRANSFORMERS";

enum Rule { NO_RULE, SPATIAL, CONNECTORS, TRANSFORMERS, LIFE_SCIENCES, RELATIONAL };

struct Texts {
  char names[NAME_COUNT][NAME_SIZE];
  char generic[NAME_SIZE];
};

void findInstalledEditions(bool installed[EDITION_COUNT]) {
  URETraceScope t("findInstalledEditions");
  ProductList* products = ProductList::getInstance();
  for (int i = 0; i < EDITION_COUNT; ++i) {
    Product* product = products->getProductByToken(EDITION_IDS[i]);
    installed[i] = product && products->isInstalled(*product);
  }
}

bool transformersRequested() {
  Fileset* fileset = FilesetList::getInstance()->getFilesetByToken(TRANSFORMERS_TOKEN);
  return fileset && fileset->selectionRequested;
}

Rule ruleOf(const char* product) {
  if (strcmp(product, "MERIDIX") == 0) return SPATIAL;
  if (strcmp(product, "QUAV_HUB_PORTS") == 0) return CONNECTORS;
  if (strcmp(product, "QUAV_HUB") == 0) return transformersRequested() ? TRANSFORMERS : NO_RULE;
  if (strcmp(product, "PONTIVA_HELIX") == 0) return LIFE_SCIENCES;
  if (strcmp(product, "PONTIVA") == 0) return RELATIONAL;
  return NO_RULE;
}

// Reads every text the messages may need; false at the first that fails.
bool readTexts(Texts& texts) {
  URETraceScope t("readTexts");
  for (int i = 0; i < NAME_COUNT; ++i) {
    if (ureGetString(NAME_MESSAGES[i], texts.names[i], NAME_SIZE, nullptr) != 0) {
      ureTraceErrorInt(FN, 10, NAME_MESSAGES[i]);
      return false;
    }
  }
  if (ureGetString(URE_MSG_PREREQ_NEEDS_PRODUCT, texts.generic, NAME_SIZE, nullptr) != 0) {
    ureTraceErrorInt(FN, 10, URE_MSG_PREREQ_NEEDS_PRODUCT);
    return false;
  }
  return true;
}

// A catalogue text with its "%s" placeholders filled by the values in
// order ("%%" stands for "%"), as text: the catalogue's wording is never
// taken as a format, so any other "%" stays as it is written.
std::string fillPlaceholders(const char* text, std::initializer_list<const char*> values) {
  URETraceScope t("fillPlaceholders");
  std::string filled;
  auto next = values.begin();
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      filled += '%';
      ++p;
    } else if (p[0] == '%' && p[1] == 's' && next != values.end()) {
      filled += *next++;
      ++p;
    } else {
      filled += *p;
    }
  }
  return filled;
}

// The filled text in the message buffer, cut to its size.
void setMessage(const std::string& text, char* message) {
  iCopyCut(message, MESSAGE_SIZE, text.c_str());
}

// Message 3111: the product, the products of which one is needed, the
// release and the product again.
void fillGeneric(const Texts& texts, const char* product, const std::string& needed,
                 char* message) {
  URETraceScope t("fillGeneric");
  setMessage(fillPlaceholders(texts.generic, {product, needed.c_str(), RELEASE, product}), message);
}

// -1 with the message filled when the rule is not met, else 0.
int applyRule(Rule rule, const bool installed[EDITION_COUNT], const Texts& texts, char* message) {
  URETraceScope t("applyRule");
  const auto& n = texts.names;
  std::string servers = std::string(n[N_OVU]) + "\n" + n[N_HALVERD_GRAND];
  switch (rule) {
    case SPATIAL:
      if (installed[SOLO] || installed[IYO] || installed[OVU]) return 0;
      fillGeneric(texts, n[N_MERIDIX],
                  std::string(n[N_SOLO]) + "\n" + n[N_IYO] + "\n" + n[N_OVU], message);
      return -1;
    case TRANSFORMERS:
      if (installed[OVU]) return 0;
      fillGeneric(texts, n[N_TRANSFORMERS], n[N_OVU], message);
      return -1;
    case LIFE_SCIENCES:
    case RELATIONAL:
      if (installed[HALVERD_GRAND] || installed[OVU]) return 0;
      fillGeneric(texts, rule == LIFE_SCIENCES ? n[N_PONTIVA_HELIX] : n[N_PONTIVA], servers,
                  message);
      return -1;
    case CONNECTORS: {
      if (installed[QUAV_HUB] && ureIsFeatureInstalled("QUAV_AGENT") == 1) return 0;
      char text[CONNECTORS_SIZE];
      text[0] = '\0';
      if (ureGetString(URE_MSG_PREREQ_CONNECTORS, text, CONNECTORS_SIZE, nullptr) == 0)
        setMessage(fillPlaceholders(text, {RELEASE}), message);
      else
        ureTraceErrorInt(FN, 20, URE_MSG_PREREQ_CONNECTORS);
      return -1;
    }
    case NO_RULE:
      break;
  }
  return 0;
}

void tellUser(char* message) {
  URETraceScope t("tellUser");
  size_t len = strlen(message);
  size_t size = len + 1000;
  std::unique_ptr<char[]> wrapped(new char[size]);
  iCopyBounded(wrapped.get(), size, message);
  iFormatString(wrapped.get(), static_cast<short>(size), 80, static_cast<long>(len));
  printf("%s\n", wrapped.get());
  fflush(stdout);
  ureSendInfoString(URE_TYPE_LOG_ERROR, FN, 420, 0, message, 0);
}

}  // namespace

int iCheckProdPreReqs(const char* product) {
  URETraceScope t(FN);
  bool installed[EDITION_COUNT];
  findInstalledEditions(installed);
  if (!product) return t.ret(0);
  ureTraceText(FN, 5, product);
  Rule rule = ruleOf(product);

  // Every text starts empty: a text that cannot be read never shows as garbage.
  std::unique_ptr<Texts> texts(new Texts());
  char message[MESSAGE_SIZE];
  message[0] = '\0';
  int result = readTexts(*texts) ? applyRule(rule, installed, *texts, message) : -1;
  if (result == -1) tellUser(message);
  return t.ret(result);
}
