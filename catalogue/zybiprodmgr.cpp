// The product manager record.
#include "zybiprodmgr.h"

#include "zybitrc.h"

const int32_t SUPPORTED_PRODUCTS[ZYB_SUPPORTED_PRODUCT_COUNT] = {1, 2, 3, 5, 4, 7, 8, 9, 10, 11, 12, 13, 14, 6};

namespace {

// The identifier is among the first count entries of ids.
bool holds(const int32_t* ids, int32_t count, int productId) {
  if (count > ZYB_SUPPORTED_PRODUCT_COUNT) count = ZYB_SUPPORTED_PRODUCT_COUNT;
  for (int32_t i = 0; i < count; ++i)
    if (ids[i] == productId) return true;
  return false;
}

}  // namespace

ZYBProductManager::ZYBProductManager() : numAvailable(0), numInstalled(0) {
  URETraceScope t("ZYBProductManager::ZYBProductManager");
}

ZYBProductManager::~ZYBProductManager() {
  URETraceScope t("ZYBProductManager::~ZYBProductManager");
}

int ZYBProductManager::getAvailableProducts(int** ids) {
  URETraceScope t("ZYBProductManager::getAvailableProducts");
  if (ids != nullptr) *ids = availableIds;
  return t.ret(0);
}

int ZYBProductManager::getNumAvailableProducts(int* count) {
  URETraceScope t("ZYBProductManager::getNumAvailableProducts");
  if (count != nullptr) *count = numAvailable;
  return t.ret(0);
}

int ZYBProductManager::getInstalledProducts(int* /*ids*/) {
  URETraceScope t("ZYBProductManager::getInstalledProducts");
  return t.ret(0);
}

bool ZYBProductManager::isProductAvailable(int productId) {
  URETraceScope t("ZYBProductManager::isProductAvailable");
  return t.ret(holds(availableIds, numAvailable, productId) ? 1 : 0) != 0;
}

bool ZYBProductManager::isProductInstalled(int productId) {
  URETraceScope t("ZYBProductManager::isProductInstalled");
  return t.ret(holds(installedIds, numInstalled, productId) ? 1 : 0) != 0;
}

bool ZYBProductManager::isProductSelectedForInstall(int /*productId*/) {
  URETraceScope t("ZYBProductManager::isProductSelectedForInstall");
  return t.ret(0) != 0;
}

int ZYBProductManager::getIndexFromProductID(int productId) {
  URETraceScope t("ZYBProductManager::getIndexFromProductID");
  for (int32_t i = 0; i < ZYB_SUPPORTED_PRODUCT_COUNT; ++i)
    if (SUPPORTED_PRODUCTS[i] == productId) return t.ret(i);
  return t.ret(-1);
}
