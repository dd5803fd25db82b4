// Product queries: installed editions, node types and instances that this
// release can take over. Every answer is read from the file system at the
// time of the call.
#include "zybiprodq.h"

#include <cstdio>
#include <cstring>
#include <string>
#include "zybibounded.h"
#include "zybicodes.h"
#include "zybiexp.h"
#include "zybgenreg.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybiuser.h"
#include "zybure.h"
#include "zybosse.h"

const ZYBProdInfo iZYBProdTable[] = {
    {"PROD_OVU", "ovu", "OVU_PRODUCT_SIGNATURE", "Zyb Partitioned Server", 0xC0, 0},
    {"PROD_IYO", "iyo", "IYO_PRODUCT_SIGNATURE", "Zyb Workgroup Server", 0x20, 0},
    {"PROD_SOLO", "sol", "SOLO_PRODUCT_SIGNATURE", "Zyb Personal Server", 0x10, 0},
    {"PROD_QUAVHUB", "qh", "QUAVHUB_PRODUCT_SIGNATURE", "Zyb Warehouse Manager", 0x4000, 0},
    {"PROD_TIRVO", "tirvo", "TIRVO_PRODUCT_SIGNATURE", "Zyb File Link Manager", 0, 0},
    {"PROD_PONTIVA", "pvt", "PONTIVA_PRODUCT_SIGNATURE", "Zyb Relational Connect", 0x10000, 0},
    {"PROD_HALVERD_GRAND", "hvg", "HALVERD_GRAND_PRODUCT_SIGNATURE",
     "Zyb Host Connect Enterprise", 0x8, 0},
    {"PROD_HALVERD_SOLO", "hvs", "HALVERD_SOLO_PRODUCT_SIGNATURE", "Zyb Host Connect Personal",
     0x4, 0},
    {"PROD_MORVENT", "mrv", "MORVENT_PRODUCT_SIGNATURE", "Zyb Administration Client",
     0x200000, 0},
    {"PROD_QUILLOR", "qlr", "QUILLOR_PRODUCT_SIGNATURE", "Zyb Development Client", 0x2, 0},
    {"PROD_VANTRIL", "vnt", "VANTRIL_PRODUCT_SIGNATURE", "Zyb Runtime Client", 0x1, 0},
    {"PROD_NIVRA", "", "OVU_PRODUCT_SIGNATURE", "", 0, 0},
    {"PROD_SKALDIR", "skd", "{PROD_SKALDIR}", "", 0, 0},
    {"PROD_MERIDIX", "mrx", "MERIDIX_PRODUCT_SIGNATURE", "Zyb Spatial Extender", 0, 0},
    {"PROD_GLYNT", "gln", "{PROD_GLYNT}", "", 0, 0},
    {"PROD_PONTIVA_HELIX", "pvh", "PONTIVA_HELIX_PRODUCT_SIGNATURE", "Zyb Life Sciences Connect",
     0, 0},
    {"PROD_QUAVPORT", "qhp", "QUAVPORT_PRODUCT_SIGNATURE", "Zyb Warehouse Connectors", 0x4000,
     0},
    {"PROD_IYO", "iyw", "IYO_PRODUCT_SIGNATURE", "Zyb Workgroup Server", 0x20, 0},
    {"PROD_HALVERD_GRAND", "hvw", "HALVERD_GRAND_PRODUCT_SIGNATURE",
     "Zyb Host Connect Enterprise", 0x8, 0},
    {"PROD_HALVERD_GRAND", "hva", "HALVERD_GRAND_PRODUCT_SIGNATURE",
     "Zyb Host Connect Enterprise", 0x8, 0},
    {"PROD_DOC", "docs", "DOC_PRODUCT_SIGNATURE", "Zyb Documentation", 0x400000, 0},
};
const int iZYBProdTableCount = sizeof(iZYBProdTable) / sizeof(iZYBProdTable[0]);

// In rank order: the first ranks highest.
const ZYBNodeTypeFile INSTANCE_CONFIG_FILE[] = {
    {"zybsysmp", 4}, {"zybsyssv", 1}, {"zybsyssr", 3},
    {"zybsysst", 5}, {"zybsysrq", 2}, {nullptr, -1},
};

namespace {

const int PATH_SIZE = 1024;
const char* const INSTUSE_FILE = "/sqllib/ctrl/.instuse";
const char* const INSTUSE_VARIABLE = "INSTVER";
const char* const THIS_RELEASE = "81";

// The install directory with a trailing "/"; false when it is unknown.
bool installDirWithSlash(char* buffer) {
  if (iGetZYBInstallPath(buffer, PATH_SIZE) != 0) return false;
  size_t len = strlen(buffer);
  if (len == 0 || buffer[len - 1] != '/') {
    if (len + 1 >= static_cast<size_t>(PATH_SIZE)) return false;
    buffer[len] = '/';
    buffer[len + 1] = '\0';
  }
  return true;
}

// 1 when the level file of one table row exists under the install directory.
int levelFileExists(const ZYBProdInfo& row) {
  URETraceScope t("levelFileExists");
  char path[PATH_SIZE];
  if (!installDirWithSlash(path)) return t.ret(0);
  if (strlen(path) + strlen(row.levelFileTag) + 11 >= static_cast<size_t>(PATH_SIZE)) {
    ureTraceErrorText(t.name(), 10, path);
    return t.ret(0);
  }
  size_t len = strlen(path);
  snprintf(path + len, PATH_SIZE - len, "cfg/zyb%s.lvl", row.levelFileTag);
  ureTraceText(t.name(), 20, path);
  return t.ret(iFileExists(path) ? 1 : 0);
}

const ZYBProdInfo* firstRowOf(const char* productKey) {
  for (int i = 0; i < iZYBProdTableCount; ++i)
    if (strcmp(iZYBProdTable[i].productKey, productKey) == 0) return &iZYBProdTable[i];
  return nullptr;
}

int nodeTypeRank(int nodeType) {
  for (int i = 0; INSTANCE_CONFIG_FILE[i].fileName; ++i)
    if (INSTANCE_CONFIG_FILE[i].nodeType == nodeType) return i;
  return -1;
}

// Copies dir + file into the caller's 1024-byte buffer; false when it does not fit.
bool joinPath(char* out, const char* dir, const char* file) {
  return iCopyBounded(out, PATH_SIZE, dir) == URE_OK &&
         iAppendBounded(out, PATH_SIZE, file) == URE_OK;
}

// The node type that the current product gets without looking at the
// machine, or 0 when the configuration directory decides.
struct FixedNodeType {
  const char* product;
  int nodeType;
  const char* fileName;
};

const FixedNodeType FIXED_NODE_TYPES[] = {
    {"VANTRIL", 2, "zybsysrq"},       {"MORVENT", 2, "zybsysrq"},
    {"QUAV_HUB", 2, "zybsysrq"},      {"QUILLOR", 2, "zybsysrq"},
    {"HALVERD_SOLO", 2, "zybsysrq"},  {"HALVERD_GRAND", 1, "zybsyssv"},
    {"ZYB_IYO", 1, "zybsyssv"},       {"ZYB_SOLO", 3, "zybsyssr"},
    {"TIRVEX_SUITE", 3, "zybsyssr"},  {"ZYB_OVU", 4, "zybsysmp"},
};

const FixedNodeType* fixedNodeTypeOf(const char* product) {
  for (const FixedNodeType& row : FIXED_NODE_TYPES)
    if (iStricmp(product, row.product) == 0) return &row;
  return nullptr;
}

// The first configuration file of the node-type table that exists in the
// install directory's "cfg" (dir ends with "/").
int scanConfigDirectory(const char* dir, int* nodeType, char* file) {
  URETraceScope t("scanConfigDirectory");
  char cfg[PATH_SIZE];
  if (!joinPath(cfg, dir, "cfg") || !iDirectoryExists(cfg)) return t.ret(URE_RC_NOT_FOUND_ID);
  if (!joinPath(cfg, dir, "cfg/")) return t.ret(URE_RC_NOT_FOUND_ID);
  for (int i = 0; INSTANCE_CONFIG_FILE[i].fileName; ++i) {
    char candidate[PATH_SIZE];
    if (!joinPath(candidate, cfg, INSTANCE_CONFIG_FILE[i].fileName)) continue;
    if (iFileExists(candidate)) {
      *nodeType = INSTANCE_CONFIG_FILE[i].nodeType;
      iCopyBounded(file, PATH_SIZE, candidate);
      return t.ret(0);
    }
  }
  return t.ret(URE_RC_NOT_FOUND_ID);
}

// Value of one variable of a name=value file; false when it is not there.
// Blank lines and lines starting with "#" are comments.
// The text of a registry code for the trace.
const char* registryText(int code) {
  const char* text = ecfErrorGetDescription(code);
  return text != nullptr ? text : "";
}

// The release the instance's use file records (INSTVER), read through the
// registry library's name=value registry; false after a registry error
// (traced with the library's text).
bool readRecordedRelease(const char* path, std::string& release) {
  URETraceScope t("readRecordedRelease");
  unsigned int openCode = 0;
  GenRegVarVal useFile(path, &openCode);
  if (openCode != 0) {
    ureTraceText(t.name(), 10, registryText(static_cast<int>(openCode)));
    return false;
  }
  GenRegVarRec query;
  GenRegVarRec answer;
  memset(&query, 0, sizeof query);
  query.kind = GENREG_VAR_KIND_TEXT;
  query.name = const_cast<char*>(INSTUSE_VARIABLE);
  int rc = useFile.Get(GENREG_MASK_NAME, &query, &answer);
  if (rc != 0) {
    ureTraceErrorText(t.name(), 20, registryText(rc));
    return false;
  }
  release = answer.value != nullptr ? answer.value : "";
  return true;
}

}  // namespace

int iIsProductInstalled(const char* productKey) {
  URETraceScope t("iIsProductInstalled");
  if (!productKey) return t.ret(0);
  ureTraceText(t.name(), 10, productKey);
  const ZYBProdInfo* row = firstRowOf(productKey);
  if (!row) return t.ret(0);
  return t.ret(levelFileExists(*row));
}

int iIsAnyProductInstalled() {
  URETraceScope t("iIsAnyProductInstalled");
  for (int i = 0; i < iZYBProdTableCount; ++i)
    if (levelFileExists(iZYBProdTable[i])) return t.ret(1);
  return t.ret(0);
}

int iGetNumberOfProductsInstalled() {
  URETraceScope t("iGetNumberOfProductsInstalled");
  int count = 0;
  for (int i = 0; i < iZYBProdTableCount; ++i) {
    // Count each key once: only at its first row.
    if (firstRowOf(iZYBProdTable[i].productKey) != &iZYBProdTable[i]) continue;
    count += iIsProductInstalled(iZYBProdTable[i].productKey);
  }
  return t.ret(count);
}

int iIsServerProductInstalled() {
  URETraceScope t("iIsServerProductInstalled");
  static const char* const servers[] = {"PROD_OVU", "PROD_IYO", "PROD_HALVERD_GRAND",
                                        "PROD_TIRVO"};
  for (const char* key : servers)
    if (iIsProductInstalled(key)) return t.ret(1);
  return t.ret(0);
}

const ZYBProdInfo* iGetProductInfoAt(int index) {
  URETraceScope t("iGetProductInfoAt");
  if (index < 0 || index >= iZYBProdTableCount) return nullptr;
  return &iZYBProdTable[index];
}

int iIsAnyWarehouseFeatureInstalled() {
  URETraceScope t("iIsAnyWarehouseFeatureInstalled");
  static const char* const features[] = {"QUAV_SERVER", "QUAV_DESK", "QUAV_AGENT"};
  for (const char* token : features)
    if (ureIsFeatureInstalled(token) == 1) return t.ret(1);
  return t.ret(0);
}

int iIsCurrentProductAddOn() {
  URETraceScope t("iIsCurrentProductAddOn");
  char product[80];
  product[0] = '\0';
  URE::getInstance()->getCurrentProduct(product);
  product[sizeof product - 1] = '\0';
  static const char* const addOns[] = {"QUAV_HUB", "PONTIVA", "PONTIVA_HELIX"};
  for (const char* addOn : addOns)
    if (strcmp(product, addOn) == 0) return t.ret(1);
  return t.ret(0);
}

int iGetDBMFileFromNodeType(int nodeType, char* buffer) {
  URETraceScope t("iGetDBMFileFromNodeType");
  int rank = nodeTypeRank(nodeType);
  if (rank < 0 || !buffer) return t.ret(URE_RC_NOT_FOUND_ID);
  char dir[PATH_SIZE];
  if (iGetZYBInstallPath(dir, PATH_SIZE - 1) != 0) return t.ret(URE_RC_NOT_FOUND_ID);
  int n = snprintf(buffer, PATH_SIZE, "%s/cfg/%s", dir, INSTANCE_CONFIG_FILE[rank].fileName);
  if (n < 0 || n >= PATH_SIZE) return t.ret(URE_RC_NOT_FOUND_ID);
  ureTraceText(t.name(), 10, buffer);
  return t.ret(iFileExists(buffer) ? 0 : URE_RC_NOT_FOUND_ID);
}

int iIsNodeTypeInstalled(int nodeType) {
  URETraceScope t("iIsNodeTypeInstalled");
  char scratch[PATH_SIZE];
  return t.ret(iGetDBMFileFromNodeType(nodeType, scratch) == 0 ? 1 : 0);
}

int iIsNodeTypeGreater(int a, int b) {
  URETraceScope t("iIsNodeTypeGreater");
  int rankA = nodeTypeRank(a);
  int rankB = nodeTypeRank(b);
  return t.ret(rankA >= 0 && rankB >= 0 && rankA < rankB ? 1 : 0);
}

int iIsServer(int nodeType) {
  URETraceScope t("iIsServer");
  return t.ret(nodeType == 1 || nodeType == 3 || nodeType == 4 || nodeType == 20 ? 1 : 0);
}

int iGetNodeTypeStr(int nodeType, char* buffer) {
  URETraceScope t("iGetNodeTypeStr");
  if (!buffer) return t.ret(URE_RC_NOT_SUPPORTED);
  const char* text = nullptr;
  switch (nodeType) {
    case 1: text = "iyo"; break;
    case 5: text = "satellite"; break;
    case 0:
    case 3: text = "standalone"; break;
    case 2: text = "client"; break;
    case 4: text = "ovu"; break;
    default: break;
  }
  strcpy(buffer, text ? text : "");
  return t.ret(text ? 0 : URE_RC_NOT_SUPPORTED);
}

int iGetDefaultNodeTypeAndFile(int* nodeType, char* buffer) {
  URETraceScope t("iGetDefaultNodeTypeAndFile");
  char dir[PATH_SIZE];
  if (iGetSafeZYBInstallPath(dir, PATH_SIZE) != 0) return t.ret(URE_RC_NOT_FOUND_ID);
  dir[PATH_SIZE - 1] = '\0';
  size_t len = strlen(dir);
  if (len + 1 >= static_cast<size_t>(PATH_SIZE)) return t.ret(URE_RC_NOT_FOUND_ID);
  dir[len] = '/';
  dir[len + 1] = '\0';

  char product[80];
  product[0] = '\0';
  URE::getInstance()->getCurrentProduct(product);
  product[sizeof product - 1] = '\0';
  ureTraceText(t.name(), 10, product);

  int type = -1;
  char file[PATH_SIZE];
  file[0] = '\0';
  int rc = URE_RC_NOT_FOUND_ID;
  const FixedNodeType* fixed = nullptr;
  bool hubWithProducts = iStricmp(product, "QUAV_HUB") == 0 && iIsAnyProductInstalled();
  if (product[0] != '\0' && !hubWithProducts) fixed = fixedNodeTypeOf(product);
  if (fixed) {
    type = fixed->nodeType;
    char name[32];
    snprintf(name, sizeof name, "cfg/%s", fixed->fileName);
    rc = joinPath(file, dir, name) ? 0 : URE_RC_NOT_FOUND_ID;
  } else {
    rc = scanConfigDirectory(dir, &type, file);
  }
  if (rc == 0) {
    if (nodeType) *nodeType = type;
    if (buffer) iCopyBounded(buffer, PATH_SIZE, file);
  }
  return t.ret(rc);
}

int iGetDefaultNodeType(int* nodeType) {
  URETraceScope t("iGetDefaultNodeType");
  char scratch[PATH_SIZE];
  return t.ret(iGetDefaultNodeTypeAndFile(nodeType, scratch));
}

int iGetDefaultDBMCfgFile(char* buffer) {
  URETraceScope t("iGetDefaultDBMCfgFile");
  int scratch = 0;
  return t.ret(iGetDefaultNodeTypeAndFile(&scratch, buffer));
}

int iGetDefaultNodeTypeStr(char* buffer) {
  URETraceScope t("iGetDefaultNodeTypeStr");
  if (!buffer) return t.ret(URE_RC_NOT_SUPPORTED);
  buffer[0] = '\0';
  int type = 0;
  int rc = iGetDefaultNodeType(&type);
  if (rc != 0) return t.ret(rc);
  return t.ret(iGetNodeTypeStr(type, buffer));
}

int iIsInstanceValid(const char* instanceName) {
  URETraceScope t("iIsInstanceValid");
  if (!instanceName) return t.ret(0);
  ossOneTimeOnly();
  IUser owner(instanceName, nullptr, nullptr, nullptr, -1, -1);
  if (!owner.exists()) return t.ret(0);
  char path[PATH_SIZE];
  owner.getHomeDir(path);
  if (iAppendBounded(path, INSTUSE_FILE) != URE_OK) return t.ret(0);
  ureTraceText(t.name(), 10, path);
  if (!iFileExists(path)) return t.ret(0);
  std::string release;
  if (!readRecordedRelease(path, release)) return t.ret(0);
  if (release == THIS_RELEASE) return t.ret(1);
  if (!release.empty()) ureTraceErrorText(t.name(), 30, release.c_str());
  return t.ret(0);
}
